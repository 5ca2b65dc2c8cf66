// The listing of an image: the image is accepted as DATA READ accepts it into a program
// that has just chosen the image's range, and every value is read back through the
// restore and the channel decoder. Whatever those values would not give back byte for
// byte (a record they re-encode differently, a header byte no setting writes, bank 1's
// header unlike bank 0's) is listed in hex, so no two images list alike.
#include "files/image_listing.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "files/channel_list.h"
#include "program/field_text.h"
#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/channel_record.h"
#include "rom/channel_work.h"
#include "rom/range.h"
#include "rom/restore.h"
#include "rom/setting_rules.h"
#include "rom/settings_codes.h"
#include "rom/stored_record.h"

namespace files {

using program::ProgramState;

namespace {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    std::array<char, 160> text{};
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text.data(), text.size(), fmt, args);
    va_end(args);
    return text.data();
}

std::string hex(unsigned byte) {
    return format("0x%02X", byte);
}

std::string_view withoutBlanks(std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
}

std::string unpadded(const program::FieldText& field) {
    return std::string(withoutBlanks(field.data()));
}

const char* onOffText(bool on) {
    return on ? "ON" : "OFF";
}

// Where the other groups stand in the listing; compareImages pairs values by these.
constexpr int ORDER_HEADER_BYTES = 40;
constexpr int ORDER_CHANNELS = 100;
constexpr int ORDER_PER_SLOT = 32;  // ten fields, then the twelve record bytes
constexpr int ORDER_BANK_1_HEADER = ORDER_CHANNELS + rom::SLOT_COUNT * ORDER_PER_SLOT;
constexpr int ORDER_UNUSED_BYTES = ORDER_BANK_1_HEADER + rom::header::SIZE;

// The main menu's labels and the units it shows under their values.
struct SettingLine {
    const char* label;
    const char* unit;
};
constexpr std::array<SettingLine, 10> SETTING_LINES = {{
    {"FREQ RANGE", ""},
    {"MINIMUM CH STEP", "[KHz]"},
    {"BATTERY SAVE", ""},
    {"TIME OUT TIMER", "[min]"},
    {"SCAN RESUME", "[sec]"},
    {"SCAN SPEED", "[msec]"},
    {"DW PAUSE", ""},
    {"NO TONE DELAY", ""},
    {"AUTO RESET", ""},
    {"CH DATA", ""},
}};

// The restore keeps a text as it was when no value gives the byte read; on a fresh
// program that is the range's default, which the image does not hold. Says so, per item.
std::string undecodedNote(const char* what, unsigned value,
                          const char* kept = "the menu shows its default") {
    return format("  (%s 0x%02X is no known value; %s)", what, value, kept);
}

std::string menuNotes(const rom::RomImage& rom, int item) {
    const rom::UndecodedBytes undecoded = rom::undecodedBytes(rom);
    const std::uint8_t step = rom.headerByte(rom::header::REF_DIVIDER_LOW);
    const std::uint8_t txTime = rom.headerByte(rom::header::TX_TIME);
    const std::uint8_t txInhibit = rom.headerByte(rom::header::TX_INHIBIT_TIME);
    const std::uint8_t speed = rom.headerByte(rom::header::SCAN_SPEED_AUTO_RESET) & 0x0Fu;
    const std::uint8_t dwPause = rom.headerByte(rom::header::DW_PAUSE);
    std::string notes;
    switch (item) {
        case program::ITEM_CH_STEP:
            if (undecoded.step) notes = undecodedNote("byte 2", step);
            break;
        case program::ITEM_TIME_OUT_TIMER:
            // Byte 7 is not on the menu, but its editor opens on the value it gives.
            if (undecoded.txTime) notes = undecodedNote("byte 6", txTime);
            if (undecoded.txInhibit) {
                notes += undecodedNote("byte 7", txInhibit, "Tx inh TIME keeps its default");
            }
            break;
        case program::ITEM_SCAN_SPEED:
            if (undecoded.scanSpeed) notes = undecodedNote("byte 9 low nibble", speed);
            break;
        case program::ITEM_DW_PAUSE:
            if (undecoded.dwPause) notes = undecodedNote("byte 0", dwPause);
            break;
        default:
            break;
    }
    return notes;
}

// A time as the restore reads it into its editor; where no editor value makes the byte,
// the editor shows its default and the byte is named beside it.
std::string restoredTime(const std::string& value, bool decoded, int headerByte,
                         std::uint8_t byte) {
    if (decoded) return value;
    return value + format("  (byte %d 0x%02X is no known value; the editor shows its default)",
                          headerByte, byte);
}

std::string milliseconds(std::uint8_t byte, int headerByte, int restoredMs) {
    const bool decoded = rom::restoredValue(byte, rom::timeCode, rom::SAVE_ON_TIME_RULE) >= 0;
    return restoredTime(format("%d ms", restoredMs), decoded, headerByte, byte);
}

using enum ListedSetting;
constexpr int SETTING_COUNT = static_cast<int>(ListedSetting::COUNT);
constexpr std::array<const char*, SETTING_COUNT> SETTING_NAMES = {
    "BATTERY SAVE ON TIME", "BATTERY SAVE OFF TIME", "BATTERY SAVE RESUME TIME", "Tx TIME",
    "Tx inh TIME",          "PRI DELAY TIME",        "NO TONE DELAY TIME",       "AUTO RESET TIME",
    "PRIORITY CHANNEL"};
static_assert(settingOrder(ListedSetting::COUNT) <= ORDER_HEADER_BYTES);

class Listing {
  public:
    explicit Listing(const rom::RomImage& image) : rom_(image) {}

    std::vector<ListedValue> values;

    void menu(int order, const std::string& name, std::string value) {
        add({name, std::move(value), ListedKind::MENU, order});
    }
    void setting(ListedSetting which, std::string value) {
        add({SETTING_NAMES.at(static_cast<std::size_t>(which)), std::move(value),
             ListedKind::SETTING, settingOrder(which)});
    }
    void channel(int slot, int column, bool stored, std::string value) {
        ListedValue v{format("CH %d  %s", slot + 1, CHANNEL_COLUMNS.at(column)), std::move(value),
                      ListedKind::CHANNEL, ORDER_CHANNELS + slot * ORDER_PER_SLOT + column};
        v.slot = slot;
        v.column = column;
        v.stored = stored;
        add(std::move(v));
    }
    // A byte at bank/offset that no value explains unless it is `expected`.
    void byteUnless(int bank, int offset, std::uint8_t expected) {
        const std::uint8_t byte = rom_.at(bank, offset);
        if (byte == expected) return;
        ListedValue v{format("BANK %d BYTE %d", bank, offset), hex(byte), ListedKind::BYTE,
                      bank == 0 && offset < rom::header::SIZE ? ORDER_HEADER_BYTES + offset
                      : offset < rom::header::SIZE
                          ? ORDER_BANK_1_HEADER + offset
                          : ORDER_UNUSED_BYTES + bank * rom::BANK_SIZE + offset};
        v.bank = bank;
        v.offset = offset;
        add(std::move(v));
    }
    void recordByteUnless(int slot, int j, std::uint8_t expected) {
        const rom::SlotLocation where = rom::slotLocation(slot);
        const int offset = rom::recordByteOffset(where.position, j);
        const std::uint8_t byte = rom_.at(where.bank, offset);
        if (byte == expected) return;
        ListedValue v{format("CH %d  RECORD BYTE %d", slot + 1, j), hex(byte), ListedKind::BYTE,
                      ORDER_CHANNELS + slot * ORDER_PER_SLOT + CHANNEL_COLUMN_COUNT + j};
        v.slot = slot;
        v.bank = where.bank;
        v.offset = offset;
        add(std::move(v));
    }

  private:
    void add(ListedValue v) { values.push_back(std::move(v)); }

    const rom::RomImage& rom_;
};

void listMenu(Listing& l, const ProgramState& s, const rom::RomImage& image) {
    for (int k = 0; k < static_cast<int>(SETTING_LINES.size()); ++k) {
        const SettingLine& line = SETTING_LINES.at(static_cast<std::size_t>(k));
        const std::string_view text = withoutBlanks(rom::view(s.valueText[k]));
        // A restored TIME OUT TIMER can read OFF, which has no unit.
        const bool withUnit = line.unit[0] != '\0' && text != "OFF";
        std::string value(text);
        if (withUnit) value = value + " " + line.unit;
        rom::FreqRange range = rom::RANGE_CHOICE_U;
        if (k == program::ITEM_FREQ_RANGE && !rom::rangeOfImage(image, range)) {
            value =
                format("0x%02X  (no known range; read as U)", image.headerByte(rom::header::RANGE));
        }
        l.menu(k, line.label, value + menuNotes(image, k));
    }
    l.menu(ORDER_BANK_1, "BANK 1", s.twoBanks() ? "in use" : "not in use");
}

int slotsInUse(const ProgramState& s) {
    return s.twoBanks() ? rom::SLOT_COUNT : rom::SLOTS_PER_BANK;
}

// The settings the main menu does not show, each where the image holds it; a byte the
// radio does not read in the image's state (a battery time while BATTERY SAVE is OFF, a
// priority delay with PRICH) is listed in hex when it is not 0, as the editors leave it.
void listSettings(Listing& l, const ProgramState& s, const rom::RomImage& image) {
    namespace h = rom::header;
    const auto byte = [&](int offset) { return image.headerByte(offset); };
    const program::WorkValues& w = s.workValues;

    if (byte(h::SAVE_OFF_TIME) != 0) {
        l.setting(SAVE_ON_TIME,
                  milliseconds(byte(h::SAVE_ON_TIME), h::SAVE_ON_TIME, w.saveOnTime()));
        l.setting(SAVE_OFF_TIME,
                  milliseconds(byte(h::SAVE_OFF_TIME), h::SAVE_OFF_TIME, w.saveOffTime()));
        const std::uint8_t resume = byte(h::RESUME_TIME);
        l.setting(RESUME_TIME, restoredTime(format("%d s", w.resumeTime()),
                                            rom::restoredValue(resume, rom::resumeTimeByte,
                                                               rom::RESUME_TIME_RULE) >= 0,
                                            h::RESUME_TIME, resume));
    } else {
        l.byteUnless(0, h::SAVE_ON_TIME, 0);
        l.byteUnless(0, h::RESUME_TIME, 0);
    }

    // With byte 6 at 0 the timer is off and the restore does not read byte 7.
    const std::uint8_t txTime = byte(h::TX_TIME);
    const std::uint8_t txInhibit = byte(h::TX_INHIBIT_TIME);
    if (txTime != 0) {
        const rom::UndecodedBytes undecoded = rom::undecodedBytes(image);
        l.setting(TX_TIME, restoredTime(format("%.1f min", w.txTime() / 10.0), !undecoded.txTime,
                                        h::TX_TIME, txTime));
        l.setting(TX_INHIBIT_TIME, restoredTime(format("%d s", w.txInhTime()),
                                                !undecoded.txInhibit, h::TX_INHIBIT_TIME,
                                                txInhibit));
    } else {
        l.byteUnless(0, h::TX_INHIBIT_TIME, 0);
    }

    if (byte(h::DW_PAUSE) == rom::DW_PAUSE_BUSYCH) {
        l.setting(PRI_DELAY_TIME, format("%.1f s", w.priDelayTime() / 10.0));
    } else {
        l.byteUnless(0, h::PRI_DELAY, 0);
    }
    if (byte(h::NO_TONE_DELAY) != 0) {
        l.setting(NO_TONE_DELAY_TIME,
                  milliseconds(byte(h::NO_TONE_DELAY), h::NO_TONE_DELAY, w.noToneDelayTime()));
    }
    const int autoReset = byte(h::SCAN_SPEED_AUTO_RESET) >> 4;
    if (autoReset != 0) l.setting(AUTO_RESET_TIME, format("%d s", autoReset * 2));

    const int priority = byte(h::PRIORITY_CHANNEL);
    std::string priorityText = "none";
    if (priority >= 1 && priority <= rom::SLOT_COUNT) {
        priorityText = format("CH %d", priority);
        if (priority > slotsInUse(s)) {
            priorityText += "  (bank 1 is not in use)";
        } else if (!rom::slotStored(image, priority - 1)) {
            priorityText += "  (no channel is stored there)";
        }
    } else if (priority != 0) {
        priorityText = format("0x%02X  (no channel has this number)", priority);
    }
    l.setting(PRIORITY_CHANNEL, priorityText);

    // Byte 1 is the step's, or with 2.5 kHz what the range's own step left there.
    rom::FreqRange range = rom::RANGE_CHOICE_U;
    rom::rangeOfImage(image, range);
    const rom::ChannelStep step =
        !rom::dividersPerChannel(s.stepIndex) ? s.stepIndex : rom::rangeDefaults(range).step;
    l.byteUnless(0, h::REF_DIVIDER_HIGH, rom::refDividerBytes(step, 0).high);
    l.byteUnless(0, h::UNUSED, 0);
    l.byteUnless(0, h::ID, rom::IMAGE_ID);
}

void listChannels(Listing& l, const ChannelList& list) {
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        const ListedChannel& c = list.at(slot);
        if (!c.listed) continue;
        const ChannelFields fields = channelFieldTexts(c);
        for (int column = 0; column < CHANNEL_COLUMN_COUNT; ++column) {
            l.channel(slot, column, c.stored, fields.at(static_cast<std::size_t>(column)));
        }
        const rom::ChannelRecord expected = rom::recordForShownValues(c.values, list.synth);
        for (int j = 0; j < rom::RECORD_SIZE; ++j) {
            l.recordByteUnless(slot, j, expected.at(static_cast<std::size_t>(j)));
        }
    }
}

// Bank 1's header is the copy of bank 0's a transfer makes; the bytes of no CH IND entry
// keep the start-up pattern.
void listOtherBytes(Listing& l, const ProgramState& s, const rom::RomImage& image) {
    if (s.twoBanks()) {
        for (int k = 0; k < rom::header::SIZE; ++k) l.byteUnless(1, k, image.at(0, k));
    }
    const rom::RomImage blank = rom::blankImage();
    for (int bank = 0; bank < (s.twoBanks() ? 2 : 1); ++bank) {
        for (int k = 0; k < rom::UNUSED_CH_IND_COUNT; ++k) {
            const int offset = rom::unusedChIndOffset(k);
            l.byteUnless(bank, offset, blank.at(bank, offset));
        }
    }
}

std::string rangeName(const rom::RomImage& image) {
    rom::FreqRange range = rom::RANGE_CHOICE_U;
    if (!rom::rangeOfImage(image, range)) return hex(image.headerByte(rom::header::RANGE));
    return std::string(rom::rangeLetter(range));
}

std::vector<ValueDifference> byteDifferences(const rom::RomImage& a, const rom::RomImage& b) {
    std::vector<ValueDifference> differences;
    for (int bank = 0; bank < rom::BANK_COUNT; ++bank) {
        for (int offset = 0; offset < rom::BANK_SIZE; ++offset) {
            if (a.at(bank, offset) == b.at(bank, offset)) continue;
            differences.push_back({format("BANK %d BYTE %d", bank, offset), hex(a.at(bank, offset)),
                                   hex(b.at(bank, offset)), ""});
        }
    }
    return differences;
}

// What the other image has where one lists a value: a byte in hex is that image's byte
// at the same place; a value it does not hold at all is "".
std::string otherSide(const ListedValue& v, const rom::RomImage& other) {
    if (v.kind == ListedKind::BYTE) return hex(other.at(v.bank, v.offset));
    return "";
}

// An empty slot only one image uses (bank 1 in use in one of them) says nothing.
bool onlyAnEmptySlot(const ListedValue& v) {
    return v.kind == ListedKind::CHANNEL && !v.stored;
}

}  // namespace

ChannelFields channelFieldTexts(const ListedChannel& c) {
    const rom::ChannelWork& w = c.values;
    return {std::to_string(c.chInd),
            unpadded(program::frequencyFieldText(w.rxFrequency, w.rxUndefined)),
            unpadded(program::toneFieldText(w.rxTone, w.rxToneCode)),
            unpadded(program::frequencyFieldText(w.txFrequency, w.txUndefined)),
            unpadded(program::toneFieldText(w.txTone, w.txToneCode)),
            onOffText(w.channelSwitch[rom::TX_TIMER] != 0),
            onOffText(w.channelSwitch[rom::TX_INHIBIT_TIMER] != 0),
            onOffText(w.channelSwitch[rom::BUSY_LOCK_OUT] != 0),
            onOffText(w.channelSwitch[rom::CTCSS_BUSY_LOCK_OUT] != 0),
            onOffText(c.priority)};
}

ChannelFields channelFields(const ProgramState& s, int slot) {
    return channelFieldTexts(channelListOf(s).at(slot));
}

std::vector<ListedValue> listImageValues(const rom::RomImage& image) {
    ProgramState s;
    program::acceptImage(s, image);
    Listing l(image);
    listMenu(l, s, image);
    listSettings(l, s, image);
    listChannels(l, channelListOf(s));
    listOtherBytes(l, s, image);
    std::stable_sort(l.values.begin(), l.values.end(),
                     [](const ListedValue& x, const ListedValue& y) { return x.order < y.order; });
    return std::move(l.values);
}

std::vector<ValueDifference> compareImages(const rom::RomImage& a, const rom::RomImage& b) {
    if (rangeName(a) != rangeName(b)) {
        std::vector<ValueDifference> differences = {
            {"FREQ RANGE", rangeName(a), rangeName(b),
             "images of different ranges: the bytes that differ follow"}};
        for (ValueDifference& d : byteDifferences(a, b)) differences.push_back(std::move(d));
        return differences;
    }
    const std::vector<ListedValue> la = listImageValues(a);
    const std::vector<ListedValue> lb = listImageValues(b);
    std::vector<ValueDifference> differences;
    const auto differ = [&](const ListedValue& v, const std::string& x, const std::string& y) {
        if (x != y) differences.push_back({v.name, x, y, "", v.slot});
    };
    std::size_t i = 0, j = 0;
    while (i < la.size() || j < lb.size()) {
        if (j == lb.size() || (i < la.size() && la[i].order < lb[j].order)) {
            if (!onlyAnEmptySlot(la[i])) differ(la[i], la[i].value, otherSide(la[i], b));
            ++i;
        } else if (i == la.size() || lb[j].order < la[i].order) {
            if (!onlyAnEmptySlot(lb[j])) differ(lb[j], otherSide(lb[j], a), lb[j].value);
            ++j;
        } else {
            differ(la[i], la[i].value, lb[j].value);
            ++i;
            ++j;
        }
    }
    // The listing tells every two images apart; should it ever not, the bytes still do.
    if (differences.empty() && !(a == b)) return byteDifferences(a, b);
    return differences;
}

std::string differenceText(const ValueDifference& d) {
    const auto shown = [](const std::string& value) { return value.empty() ? "(none)" : value; };
    std::string text = d.name + "  " + shown(d.a) + " -> " + shown(d.b);
    if (!d.note.empty()) text += "  (" + d.note + ")";
    return text;
}

}  // namespace files
