// romwriter --dump: the image file is accepted as DATA READ accepts an image into a
// program that has just chosen the file's range, then shown as the main menu and the
// CH DATA screen would show it.
#include "app/dump.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "app/commands.h"
#include "channels/channel_display.h"
#include "link/read.h"
#include "platform/image_file.h"
#include "platform/printable_name.h"
#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/channel_record.h"
#include "rom/channel_work.h"
#include "rom/image.h"
#include "rom/range.h"
#include "rom/restore.h"
#include "rom/settings_codes.h"
#include "rom/wire.h"

namespace app {

using program::ProgramState;
using rom::view;

namespace {

platform::PrintableName shown(const char* path) {
    return platform::PrintableName(path);
}

void fail(std::FILE* err, const char* format, ...) __attribute__((format(printf, 2, 3)));
void fail(std::FILE* err, const char* format, ...) {
    std::fputs("romwriter: ", err);
    va_list args;
    va_start(args, format);
    std::vfprintf(err, format, args);
    va_end(args);
    std::fputc('\n', err);
}

// One stored channel as the CH DATA screen shows it, each value without padding.
struct ChannelRow {
    int chNo = 0;
    int chInd = 0;
    std::array<char, 16> rxFrequency{}, rxTone{}, txFrequency{}, txTone{};
    // Tx TIMER, Tx inh TIMER, BUSY LOCK OUT, CTCSS BUSY LOCK OUT, PRIORITY
    std::array<bool, 5> switches{};
};

std::string_view trimmed(std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
}

// A field's text as the CH DATA screen shows it, without its padding.
std::array<char, 16> unpadded(const channels::FieldText& field) {
    const std::string_view v = trimmed(field.data());
    std::array<char, 16> text{};
    v.copy(text.data(), text.size() - 1);
    return text;
}

ChannelRow channelRow(const ProgramState& s, int slot) {
    const rom::ChannelRecord record = rom::readRecord(s.romImage, slot);
    const rom::ChannelWork w =
        rom::decodeChannel(record, rom::ChannelWork{}, program::synthesizerSettings(s));
    ChannelRow row;
    row.chNo = slot + 1;
    row.chInd = s.channelNumberTable.at(static_cast<std::size_t>(slot));
    row.rxFrequency = unpadded(channels::frequencyFieldText(w.rxFrequency, w.rxUndefined));
    row.rxTone = unpadded(channels::toneFieldText(w.rxTone, w.rxToneCode));
    row.txFrequency = unpadded(channels::frequencyFieldText(w.txFrequency, w.txUndefined));
    row.txTone = unpadded(channels::toneFieldText(w.txTone, w.txToneCode));
    row.switches = {
        w.channelSwitch[rom::TX_TIMER] != 0, w.channelSwitch[rom::TX_INHIBIT_TIMER] != 0,
        w.channelSwitch[rom::BUSY_LOCK_OUT] != 0, w.channelSwitch[rom::CTCSS_BUSY_LOCK_OUT] != 0,
        s.romImage.headerByte(rom::header::PRIORITY_CHANNEL) == slot + 1};
    return row;
}

int slotsInUse(const ProgramState& s) {
    return s.twoBanks() ? rom::SLOT_COUNT : rom::SLOTS_PER_BANK;
}

const char* onOff(bool on) {
    return on ? "ON" : "OFF";
}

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
bool known(std::uint8_t byte, std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t v : values) {
        if (byte == v) return true;
    }
    return false;
}

// Whether some editor value first..last (in steps) encodes to byte: the restore's own test.
bool encodes(std::uint8_t byte, std::uint8_t (*encode)(int), int first, int last, int step) {
    for (int v = first; v <= last; v += step) {
        if (encode(v) == byte) return true;
    }
    return false;
}

void noteUndecoded(const rom::RomImage& rom, int item, std::FILE* out) {
    const auto note = [out](const char* what, unsigned value,
                            const char* kept = "the menu shows its default") {
        std::fprintf(out, "  (%s 0x%02X is no known value; %s)", what, value, kept);
    };
    const std::uint8_t step = rom.headerByte(rom::header::REF_DIVIDER_LOW);
    const std::uint8_t txTime = rom.headerByte(rom::header::TX_TIME);
    const std::uint8_t txInhibit = rom.headerByte(rom::header::TX_INHIBIT_TIME);
    const std::uint8_t speed = rom.headerByte(rom::header::SCAN_SPEED_AUTO_RESET) & 0x0Fu;
    const std::uint8_t dwPause = rom.headerByte(rom::header::DW_PAUSE);
    switch (item) {
        case 1:
            if (!known(step, {0x01, 0x60, 0x80, 0xC0, 0xE0})) note("byte 2", step);
            break;
        case 3:
            // Byte 6 of 0 is OFF, and then byte 7 is not looked at. Otherwise byte 6 is
            // one of 15, 30, .., 255 and byte 7 one of 1..250, or the restore keeps the
            // value it had; byte 7 is not on the menu but its editor opens on it.
            if (txTime == 0) break;
            if (!encodes(txTime, rom::txTimeByte, 5, 85, 5)) note("byte 6", txTime);
            if (!encodes(txInhibit, rom::txInhibitByte, 2, 500, 2)) {
                note("byte 7", txInhibit, "Tx inh TIME keeps its default");
            }
            break;
        case 5:
            if (!known(speed, {0x4, 0x5, 0x6, 0xC})) note("byte 9 low nibble", speed);
            break;
        case 6:
            if (!known(dwPause, {rom::DW_PAUSE_PRICH, rom::DW_PAUSE_BUSYCH})) {
                note("byte 0", dwPause);
            }
            break;
        default:
            break;
    }
}

// file is the image as read: the restore rewrites the reference-divider bytes.
void printSettings(const ProgramState& s, const rom::RomImage& file, const char* path,
                   std::FILE* out) {
    std::fprintf(out, "%-17s%s\n", "IMAGE FILE", shown(path).c_str());
    for (std::size_t k = 0; k < SETTING_LINES.size(); ++k) {
        const std::string_view value = trimmed(view(s.valueText[static_cast<int>(k)]));
        const SettingLine& line = SETTING_LINES[k];
        // A restored TIME OUT TIMER can read OFF, which has no unit.
        const bool withUnit = line.unit[0] != '\0' && value != "OFF";
        std::fprintf(out, "%-17s%.*s%s%s", line.label, static_cast<int>(value.size()), value.data(),
                     withUnit ? " " : "", withUnit ? line.unit : "");
        noteUndecoded(file, static_cast<int>(k), out);
        std::fputc('\n', out);
    }
    std::fprintf(out, "%-17s%s\n", "BANK 1", s.twoBanks() ? "in use" : "not in use");
}

void printTable(const ProgramState& s, std::FILE* out) {
    std::fputc('\n', out);
    if (s.storedChannelCount == 0) {
        std::fputs("No channels stored.\n", out);
        return;
    }
    std::fputs("CH NO. CH IND   Rx FREQ Rx TONE   Tx FREQ Tx TONE TIMER INHIB  BUSY CTCSS   PRI\n",
               out);
    for (int slot = 0; slot < slotsInUse(s); ++slot) {
        if (!rom::slotStored(s.romImage, slot)) continue;
        const ChannelRow r = channelRow(s, slot);
        std::fprintf(out, "%6d %6d %9s %7s %9s %7s %5s %5s %5s %5s %5s\n", r.chNo, r.chInd,
                     r.rxFrequency.data(), r.rxTone.data(), r.txFrequency.data(), r.txTone.data(),
                     onOff(r.switches[0]), onOff(r.switches[1]), onOff(r.switches[2]),
                     onOff(r.switches[3]), onOff(r.switches[4]));
    }
    std::fputs(
        "\nFrequencies in MHz, tones in Hz. TIMER = Tx TIMER, INHIB = Tx inh TIMER,\n"
        "BUSY = BUSY LOCK OUT, CTCSS = CTCSS BUSY LOCK OUT, PRI = PRIORITY.\n",
        out);
}

void printCsv(const ProgramState& s, std::FILE* out) {
    std::fputs(
        "CH NO.,CH IND,Rx FREQ [MHz],Rx TONE [Hz],Tx FREQ [MHz],Tx TONE [Hz],Tx TIMER,"
        "Tx inh TIMER,BUSY LOCK OUT,CTCSS BUSY LOCK OUT,PRIORITY\n",
        out);
    for (int slot = 0; slot < slotsInUse(s); ++slot) {
        if (!rom::slotStored(s.romImage, slot)) continue;
        const ChannelRow r = channelRow(s, slot);
        std::fprintf(out, "%d,%d,%s,%s,%s,%s,%s,%s,%s,%s,%s\n", r.chNo, r.chInd,
                     r.rxFrequency.data(), r.rxTone.data(), r.txFrequency.data(), r.txTone.data(),
                     onOff(r.switches[0]), onOff(r.switches[1]), onOff(r.switches[2]),
                     onOff(r.switches[3]), onOff(r.switches[4]));
    }
}

}  // namespace

int dumpImageFile(const std::string& path, bool csv, std::FILE* out, std::FILE* err) {
    rom::RomImage file{};
    const platform::Status read = platform::readAcceptedImageFile(path.c_str(), file);
    if (!read.ok) {
        fail(err, "%s", read.reason.data());
        return 1;
    }
    ProgramState state;
    program::acceptImage(state, file);
    if (csv) {
        printCsv(state, out);
    } else {
        printSettings(state, file, path.c_str(), out);
        printTable(state, out);
    }
    // A dump that did not reach its reader (a full disk, a closed pipe) is no success.
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
        const int error = errno;
        fail(err, "cannot write the dump of %s: %s", shown(path.c_str()).c_str(),
             std::strerror(error));
        return 1;
    }
    return 0;
}

int runDump(const DumpOptions& o, std::FILE* out, std::FILE* err) {
    return dumpImageFile(o.image, o.csv, out, err);
}

}  // namespace app
