// A long run of random keys through the whole program on the virtual screen, with a
// writer that sends back transfers, made-up images and noise: before every key the
// image, the menu texts, the counters and the cursor must still make sense.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "program/program_state.h"
#include "rom/channel_record.h"
#include "rom/image.h"
#include "rom/wire.h"
#include "support/test_program.h"

namespace {

using testing_support::ScriptExhausted;
using testing_support::TestProgram;
using namespace platform;

constexpr long TOTAL_KEYS = 120000;  // over all runs
constexpr int KEYS_PER_RUN = 6000;   // a run also ends at END

// Every code the terminal can deliver: printable ASCII, Backspace, Enter, Esc, the other
// control codes, and 0 followed by a PC scan code for the cursor and function keys.
constexpr int SCAN_CODES[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, 71, 79, 73, 81, 82, 83,  59,
                              60,     61,       62,       63,        64, 65, 66, 67, 68, 133, 134};
constexpr int CURSOR_CODES[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};

// Where the failure came from: enough to replay it.
struct Trace {
    std::uint32_t seed = 0;
    long keysInRun = 0;
    long keysBefore = 0;     // keys of the earlier runs
    std::deque<int> recent;  // the last keys read
    std::string describe() const {
        std::ostringstream s;
        s << "seed " << seed << ", key " << keysInRun << " of the run (" << keysBefore + keysInRun
          << " in all); last keys:";
        for (int k : recent) s << ' ' << k;
        return s.str();
    }
};

struct InvariantBroken {};

// What the soak got to see; a soak that never reaches the deep screens proves little.
struct Reach {
    long mainMenuWaits = 0;
    bool chDataScreen = false;
    bool channelStored = false;
    bool bankOneUsed = false;
    bool transferred = false;
    bool readAccepted = false;
    bool readRefused = false;
};

bool mainMenuWaiting(const Console& con) {
    return con.text(30, 1, 18) == "ROM WRITER PROGRAM" &&
           con.text(28, 14, 17) == "[    CH DATA    ]" &&
           con.text(28, 20, 17) == "[      END      ]" && con.cell(22, 14).bg != GREEN;
}

// An image a writer might hold: a random header of the given range and records that are
// either empty or arbitrary bytes with a marker a stored channel can have.
rom::RomImage madeUpImage(std::mt19937& rng, std::uint8_t range, bool twoBanks) {
    rom::RomImage rom = rom::blankImage();
    constexpr std::uint8_t STEP_BYTES[] = {0x01, 0x60, 0x80, 0xC0, 0xE0, 0x40};
    for (int b = 0; b < rom::BANK_COUNT; ++b) {
        for (int p = 0; p < rom::SLOTS_PER_BANK; ++p) {
            if (rng() % 2 == 0) continue;
            for (int j = 0; j < rom::RECORD_SIZE; ++j) {
                auto v = static_cast<std::uint8_t>(rng());
                if ((j == 1 || j == 5) && v != rom::EMPTY_MARKER) v &= 0xFDu;
                if (j == 5 && rng() % 4 == 0) v = rom::EMPTY_MARKER;
                rom.at(b, rom::recordByteOffset(p, j)) = v;
            }
        }
        for (int e = 0; e < rom::SLOTS_PER_BANK; ++e) {
            rom.at(b, rom::chIndOffset(e)) = static_cast<std::uint8_t>(rng() % 100);
        }
    }
    for (int i = 0; i < rom::header::SIZE; ++i) {
        rom.headerByte(i) = static_cast<std::uint8_t>(rng());
    }
    if (rng() % 2 == 0) rom.headerByte(rom::header::REF_DIVIDER_LOW) = STEP_BYTES[rng() % 6];
    rom.headerByte(rom::header::PRIORITY_CHANNEL) = static_cast<std::uint8_t>(rng() % 40);
    rom.headerByte(rom::header::RANGE) = range;
    rom.headerByte(rom::header::ID) = rng() % 8 == 0 ? 0x55 : rom::IMAGE_ID;
    for (int i = 0; i < rom::header::SIZE; ++i) rom.at(1, i) = rom.headerByte(i);
    if (!twoBanks) rom.bank[1] = rom.bank[0];
    return rom;
}

// The keys, drawn one group at a time with a bias that reaches the deep screens; Enter
// on a highlighted END is mostly replaced, so a run does not end too soon.
class SoakKeyboard : public Keyboard {
  public:
    SoakKeyboard(TestProgram& t, std::uint32_t seed, Trace& trace, Reach& reach)
        : t_(t), rng_(seed), trace_(trace), reach_(reach) {
        t_.link.watchKeys = seed % 4 == 0;  // some runs let keys cancel a read byte by byte
    }

    int readKey() override {
        check();
        if (pending_.empty()) {
            if (budget_ <= 0) throw ScriptExhausted();
            drawGroup();
        }
        const int code = pending_.front();
        pending_.pop_front();
        --budget_;
        ++trace_.keysInRun;
        trace_.recent.push_back(code);
        if (trace_.recent.size() > 40) trace_.recent.pop_front();
        return code;
    }
    // Always: a spent script then ends the run at the next read, even in DATA TRANSFER,
    // which reads only a waiting key and would otherwise send passes for ever.
    bool keyWaiting() override { return true; }

    // The invariants, run before every key and once more when a run ends.
    void check() {
        const program::ProgramState& s = t_.state;
        const Console& con = t_.console;
        const rom::RomImage& rom = s.romImage;
        for (int b = 0; b < rom::BANK_COUNT; ++b) {
            for (int p = 0; p < rom::SLOTS_PER_BANK; ++p) {
                for (int j : {1, 5}) {
                    const std::uint8_t marker = rom.at(b, rom::recordByteOffset(p, j));
                    expect(marker == rom::EMPTY_MARKER || (marker & 0x02u) == 0, [&] {
                        return "bank " + std::to_string(b) + " position " + std::to_string(p) +
                               " byte " + std::to_string(j) + " is " + std::to_string(marker);
                    });
                }
            }
        }
        const std::uint8_t id = rom.headerByte(rom::header::ID);
        const std::uint8_t range = rom.headerByte(rom::header::RANGE);
        expect(id == 0 || id == rom::IMAGE_ID,
               [&] { return "header byte 15 is " + std::to_string(id); });
        expect(range == 0 || range == rom::RANGE_U || range == rom::RANGE_V,
               [&] { return "header byte 14 is " + std::to_string(range); });
        for (int k = 0; k < 16; ++k) {
            const rom::Text6& text = s.valueText[k];
            bool printable = text[6] == '\0';
            for (int i = 0; i < 6; ++i)
                printable = printable && text.at(i) >= ' ' && text.at(i) < 127;
            expect(printable,
                   [&] { return "ValueText " + std::to_string(k) + " is not six characters"; });
        }
        const program::WorkValues& w = s.workValues;
        expect(w.slot[0] >= 0 && w.slot[0] < rom::SLOT_COUNT,
               [&] { return "currentChannel out of range"; });
        expect(w.slot[1] >= 0 && w.slot[1] <= 99, [&] { return "chIndEdit out of range"; });
        expect(w.slot[2] >= 0 && w.slot[2] <= 3, [&] { return "editState out of range"; });
        expect(w.slot[12] == 0 || w.slot[12] == 1, [&] { return "twoBanks is not a flag"; });
        expect(s.toneIndex >= 0 && s.toneIndex <= 38, [&] { return "toneIndex out of range"; });
        for (std::uint16_t number : s.channelNumberTable)
            expect(number <= 99, [&] { return "CH IND above 99"; });
        expect(con.cursorColumn() >= 1 && con.cursorColumn() <= SCREEN_COLUMNS + 1 &&
                   con.cursorRow() >= 1 && con.cursorRow() <= SCREEN_ROWS,
               [&] { return "cursor off the screen"; });
        if (con.version() != checkedVersion_) {
            checkedVersion_ = con.version();
            for (int row = 1; row <= SCREEN_ROWS; ++row) {
                for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
                    const char c = con.cell(column, row).ch;
                    expect(c >= ' ' && c < 127, [&] {
                        return "a control character on the screen at column " +
                               std::to_string(column) + ", row " + std::to_string(row);
                    });
                }
            }
            noteReach(con);
        }
        // CH STORE is the only change to the image made on the CH DATA screen.
        if (con.text(11, 5, 7) == "CH DATA" && !(rom == lastImage_)) reach_.channelStored = true;
        lastImage_ = rom;
        if (mainMenuWaiting(con)) {
            ++reach_.mainMenuWaits;
            expect(w.slot[2] == 0, [&] { return "editState not 0 on the main menu"; });
            const int count = rom::countStoredChannels(rom, s.twoBanks());
            expect(s.storedChannelCount == count, [&] {
                return "storedChannelCount " + std::to_string(s.storedChannelCount) + ", recount " +
                       std::to_string(count);
            });
            // Until a range is chosen nothing stands beside CH DATA.
            expect(
                s.valueText[9] == (s.rangeChosen() ? rom::storedCountText(count) : rom::SIX_BLANKS),
                [&] { return "the CH DATA text is not the count"; });
            reach_.bankOneUsed = reach_.bankOneUsed || s.twoBanks();
        }
        feedWriter();
    }

  private:
    // The message is built only when the check fails: the checks run millions of times.
    template <typename Message>
    void expect(bool ok, Message&& what) {
        if (ok) return;
        ADD_FAILURE() << std::string(what()) << "\n"
                      << trace_.describe() << "\n"
                      << t_.screenDump();
        throw InvariantBroken{};
    }

    void noteReach(const Console& con) {
        if (con.text(11, 5, 7) == "CH DATA") reach_.chDataScreen = true;
        if (con.text(28, 20, 20) == "[ END OF DATA READ ]") reach_.readAccepted = true;
        if (con.text(30, 20, 15) == "[ NOT ID DATA ]" ||
            con.text(28, 20, 23) == "[ FREQ RENGE UNMACHED ]") {
            reach_.readRefused = true;
        }
    }

    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }

    // The writer's side: whenever less than a stream is waiting, it gets something new to
    // send, and what was sent to it is trimmed to the last stream's worth.
    void feedWriter() {
        testing_support::RecordingLink& link = t_.link;
        constexpr std::size_t STREAM = rom::RX_STREAM_LENGTH;
        if (!link.sent.empty()) reach_.transferred = true;
        if (link.sent.size() > 2 * STREAM) {
            link.sent.erase(link.sent.begin(),
                            link.sent.end() - static_cast<std::ptrdiff_t>(STREAM));
        }
        if (t_.pauses.events.size() > 100000) t_.pauses.events.clear();
        if (link.toReceive.size() >= STREAM) return;
        link.toReceive.clear();
        const std::uint32_t choice = below(10);
        if (choice < 3 && link.sent.size() >= STREAM) {
            // The last transfer, back as the writer received it.
            link.toReceive.assign(link.sent.end() - static_cast<std::ptrdiff_t>(STREAM),
                                  link.sent.end());
        } else if (choice < 8) {
            const std::uint8_t current = t_.state.romImage.headerByte(rom::header::RANGE);
            const std::uint8_t other = current == rom::RANGE_U ? rom::RANGE_V : rom::RANGE_U;
            const bool twoBanks = below(2) == 0;
            const rom::RomImage rom = madeUpImage(rng_, below(4) == 0 ? other : current, twoBanks);
            // Five passes as the writer repeats them, read from anywhere in the first.
            std::vector<std::uint8_t> passes;
            for (int pass = 0; pass < 5; ++pass) {
                const int bank = twoBanks ? pass % 2 : 0;
                const rom::PassBytes bytes = rom::encodePass(rom.bank.at(bank), bank);
                passes.insert(passes.end(), bytes.begin(), bytes.end());
            }
            const std::size_t start = below(rom::PASS_LENGTH);
            const std::size_t length = below(5) == 0 ? below(STREAM) : STREAM;  // some stop short
            link.toReceive.assign(passes.begin() + static_cast<std::ptrdiff_t>(start),
                                  passes.begin() + static_cast<std::ptrdiff_t>(start + length));
        } else if (choice < 9) {
            // Noise that never starts a bank.
            for (std::size_t i = 0; i < STREAM; ++i) {
                auto v = static_cast<std::uint8_t>(rng_());
                link.toReceive.push_back(v == rom::BANK_COMMAND_0 ? 0 : v);
            }
        }
        // Otherwise the writer stays silent.
    }

    void push(int code) { pending_.push_back(code); }
    void pushCursor(int scan) {
        push(KEY_PREFIX);
        push(scan);
    }

    // A frequency on every step's grid (whole 25 kHz), in the band of the range or not.
    std::string gridFrequency() {
        const bool v = t_.state.romImage.headerByte(rom::header::RANGE) == rom::RANGE_V;
        const std::uint32_t mhz = below(8) == 0 ? below(1100)
                                  : v           ? 136 + below(39)
                                                : 400 + below(71);
        const std::uint32_t khz = 25 * below(40);
        return std::to_string(mhz) + "." + std::to_string(1000 + khz).substr(1);
    }

    // On the CH DATA screen: from any field to CH NO., maybe another channel, a receive
    // and a transmit frequency, a tone, PRIORITY, and CH STORE. Random keys alone store
    // a channel too seldom to exercise the store, the renumbering and bank 1.
    void fillAndStoreChannel() {
        for (int i = 0; i < 5; ++i) pushCursor(KEY_UP);
        pushCursor(KEY_LEFT);
        if (below(2) == 0) {
            push(KEY_ENTER);
            for (std::uint32_t i = below(36); i > 0; --i) pushCursor(KEY_RIGHT);
            push(KEY_ENTER);
        }
        if (below(3) == 0) {  // CH IND
            pushCursor(KEY_RIGHT);
            push(KEY_ENTER);
            for (std::uint32_t i = below(30); i > 0; --i)
                pushCursor(below(3) == 0 ? KEY_LEFT : KEY_RIGHT);
            push(KEY_ENTER);
            pushCursor(KEY_LEFT);
        }
        pushCursor(KEY_DOWN);
        push(KEY_ENTER);
        for (char c : gridFrequency()) push(c);
        push(KEY_ENTER);
        pushCursor(KEY_RIGHT);
        push(KEY_ENTER);
        for (std::uint32_t i = below(40); i > 0; --i) pushCursor(KEY_RIGHT);
        push(KEY_ENTER);
        pushCursor(KEY_LEFT);
        pushCursor(KEY_DOWN);
        push(KEY_ENTER);
        if (below(2) == 0) {
            for (char c : gridFrequency()) push(c);
        }
        push(KEY_ENTER);
        for (int i = 0; i < 3; ++i) pushCursor(KEY_DOWN);
        if (below(3) == 0) {  // PRIORITY on or off
            push(KEY_ENTER);
            pushCursor(KEY_RIGHT);
            push(KEY_ENTER);
        }
        pushCursor(KEY_RIGHT);
        push(KEY_ENTER);
    }

    void drawGroup() {
        const bool channelEditor = t_.console.text(11, 5, 7) == "CH DATA" &&
                                   t_.state.workValues.editState() == program::EDIT_NONE;
        if (channelEditor && below(100) < 6) {
            fillAndStoreChannel();
            return;
        }
        const std::uint32_t r = below(100);
        if (r < 20) {
            // Enter, except mostly on a highlighted END of the main menu.
            const bool onEnd =
                mainMenuWaiting(t_.console) && t_.console.cell(46, 20).bg == LIGHT_GREY;
            if (onEnd && below(10) != 0) {
                pushCursor(KEY_LEFT);
            } else {
                push(KEY_ENTER);
            }
        } else if (r < 52) {
            pushCursor(CURSOR_CODES[below(4)]);
        } else if (r < 64) {
            push('0' + static_cast<int>(below(10)));
        } else if (r < 67) {
            push('.');
        } else if (r < 71) {
            // A frequency as a technician types it, in either band.
            const std::uint32_t mhz = below(2) == 0 ? 136 + below(39) : 400 + below(71);
            const std::string text = std::to_string(mhz) + "." + std::to_string(below(100000));
            for (char c : text) push(c);
            push(KEY_ENTER);
        } else if (r < 74) {
            push(KEY_BACKSPACE);
        } else if (r < 78) {
            push(KEY_ESC);
        } else if (r < 81) {
            push("HPKM"[below(4)]);
        } else if (r < 88) {
            push(' ' + static_cast<int>(below(95)));
        } else if (r < 93) {
            int code = 1 + static_cast<int>(below(31));
            if (code == 10) code = 9;  // the terminal turns a line feed into Enter
            push(code);
        } else {
            pushCursor(SCAN_CODES[below(sizeof SCAN_CODES / sizeof SCAN_CODES[0])]);
        }
    }

    TestProgram& t_;
    std::mt19937 rng_;
    Trace& trace_;
    Reach& reach_;
    std::deque<int> pending_;
    long budget_ = KEYS_PER_RUN;
    std::uint64_t checkedVersion_ = ~std::uint64_t{0};
    rom::RomImage lastImage_{};
};

TEST(Soak, RandomKeysThroughTheWholeProgramKeepTheStateSound) {
    Reach reach;
    long keys = 0;
    int runs = 0;
    for (std::uint32_t seed = 1; keys < TOTAL_KEYS; ++seed) {
        Trace trace;
        trace.seed = seed;
        trace.keysBefore = keys;
        TestProgram t;
        SoakKeyboard keyboard(t, seed, trace, reach);
        program::Program program{t.state,  t.console,    keyboard, t.speaker,
                                 t.pauses, t.linkPauses, t.link};
        try {
            try {
                menu::runMainMenu(program);
            } catch (const ScriptExhausted&) {
            }
            keyboard.check();
        } catch (const InvariantBroken&) {
            return;  // reported with its seed and keys
        }
        keys += trace.keysInRun;
        ++runs;
    }
    SCOPED_TRACE(std::to_string(runs) + " runs, " + std::to_string(keys) + " keys");
    EXPECT_GT(reach.mainMenuWaits, 0);
    EXPECT_TRUE(reach.chDataScreen);
    EXPECT_TRUE(reach.channelStored);
    EXPECT_TRUE(reach.bankOneUsed);
    EXPECT_TRUE(reach.transferred);
    EXPECT_TRUE(reach.readAccepted);
    EXPECT_TRUE(reach.readRefused);
}

}  // namespace
