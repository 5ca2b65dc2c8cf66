// The profile written as commented TOML a technician can read, edit and keep in git.
// Written by hand rather than by toml++'s formatter, for the comments and the order.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "files/profile.h"
#include "rom/setting_rules.h"
#include "rom/settings_codes.h"
#include "rom/tones.h"

namespace files {

namespace {

// Turns a Profile into one TOML text, appended piece by piece to a Writer that profileText creates
// and the helpers share by reference. The order of calls matters because a TOML key belongs to the
// last table header above it: the top-level keys come first, then [settings], the [[channel]]
// entries and [raw]. Small functions turn single values into text, and rawByteName works back from
// a byte's bank and offset to what it holds. Numbers are written as the Profile holds them,
// without a check against the ranges the notes state.
class Writer {
  public:
    // The format indexes start at 2 because the implicit this counts as argument 1. One call holds
    // at most 511 characters: vsnprintf cuts the rest, and the newline is added after the cut.
    void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char buffer[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        text += buffer;
        text += '\n';
    }
    void blank() { text += '\n'; }
    // A value and its comment: the comments of one table stand in one column, whatever
    // the values' widths.
    void commented(const std::string& assignment, const char* note, std::size_t column) {
        text += assignment;
        // At least one space, so an assignment that reaches the column still stands apart from its
        // note; without the test the unsigned subtraction would wrap to a huge count.
        text.append(assignment.size() < column ? column - assignment.size() : 1, ' ');
        text += "# ";
        text += note;
        text += '\n';
    }
    std::string text;
};

// Where the comments of [settings] and of [raw] begin: past the longest value each holds.
constexpr std::size_t SETTING_COMMENT_COLUMN = 29;  // no_tone_delay_ms = 2000
// The example is 14 characters long, so two spaces follow it.
constexpr std::size_t RAW_COMMENT_COLUMN = 16;      // "1.255" = 0xFF

// Declared apart from its body because GCC takes no attribute after the parameter list of a free
// function's definition.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// A comment broken between words into lines of at most 80 columns, each opened with "# ".
void comment(Writer& w, const std::string& text) {
    constexpr std::size_t WIDTH = 80;
    std::string line = "#";
    std::size_t at = 0;
    while (at < text.size()) {
        // For the last word find gives npos, which min turns into the end of the text; at then
        // lands one past the end and the loop stops.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        // A line that is still a bare "#" takes its word whatever the length, so an overlong word
        // gets a line of its own. The 1 added is the space: 70 characters and a 9-letter word make
        // exactly 80 and stay together.
        if (line.size() > 1 && line.size() + 1 + word.size() > WIDTH) {
            w.line("%s", line.c_str());
            line = "#";
        }
        line += " " + word;
        at = end + 1;
    }
    w.line("%s", line.c_str());
}

const char* boolText(bool b) {
    return b ? "true" : "false";
}

// Integer tenths avoid any rounding: 85 splits into 8 and 5 and gives "8.5", while 5 gives "0.5".
std::string decimalTenths(int tenths) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    return text;
}

std::string toneText(int row) {
    // Tested before the table lookup, because at() throws for a row outside the table. No tone is
    // a quoted string, a tone a bare number.
    if (row == rom::NO_TONE_ROW) return "\"none\"";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", rom::CtcssToneTable.at(static_cast<std::size_t>(row)));
    return text;
}

// What a raw byte is, for the comment beside it.
std::string rawByteName(int bank, int offset) {
    char text[96];
    if (offset < rom::header::SIZE) {
        std::snprintf(text, sizeof text, "header byte %d: %s%s", offset,
                      rom::header::NAMES.at(static_cast<std::size_t>(offset)),
                      bank == 1 ? " (bank 1's copy)" : "");
        return text;
    }
    // Inverts recordByteOffset by trying each record and byte until one lands on the offset. The
    // first SLOTS_PER_BANK records are channels; the two after them hold the CH IND numbers, one
    // byte per channel.
    for (int p = 0; p < 20; ++p) {
        for (int j = 0; j < rom::RECORD_SIZE; ++j) {
            if (rom::recordByteOffset(p, j) != offset) continue;
            if (p < rom::SLOTS_PER_BANK) {
                std::snprintf(text, sizeof text, "channel %d, record byte %d",
                              bank * rom::SLOTS_PER_BANK + p + 1, j);
            } else {
                // Counts bytes on from the first CH IND record. With 18 slots and twelve-byte
                // records, p = 19 and j = 5 give e = 17, channel 18 in bank 0 or 36 in bank 1; j =
                // 6 gives 18, past the last slot.
                const int e = (p - rom::SLOTS_PER_BANK) * rom::RECORD_SIZE + j;
                if (e < rom::SLOTS_PER_BANK) {
                    std::snprintf(text, sizeof text, "CH IND of channel %d",
                                  bank * rom::SLOTS_PER_BANK + e + 1);
                } else {
                    std::snprintf(text, sizeof text, "unused");
                }
            }
            return text;
        }
    }
    return "unused";
}

void setting(Writer& w, const std::string& assignment, const char* note) {
    w.commented(assignment, note, SETTING_COMMENT_COLUMN);
}

void writeSettings(Writer& w, const Profile& p) {
    w.line("# The radio-wide settings, in the units of their editors on the main menu.");
    w.line("[settings]");
    setting(w, formatted("battery_save = %s", boolText(p.batterySave)),
              "BATTERY SAVE; the three times count only when on");
    setting(w, formatted("save_on_time_ms = %d", p.saveOnTimeMs), "50..2000 in steps of 50");
    setting(w, formatted("save_off_time_ms = %d", p.saveOffTimeMs), "200..2000 in steps of 50");
    setting(w, formatted("resume_time_s = %d", p.resumeTimeS), "0..500 in steps of 2");
    setting(w, formatted("tx_time_min = %s", decimalTenths(p.txTimeTenthsMin).c_str()),
              "TIME OUT TIMER: 0.5..8.5 in steps of 0.5");
    setting(w, formatted("tx_inh_time_s = %d", p.txInhTimeS), "2..500 in steps of 2");
    setting(w, formatted("scan_resume_s = %s", decimalTenths(p.scanResumeTenthsS).c_str()),
              "SCAN RESUME: 0.0..10.0 in steps of 0.2");
    // The profile keeps an index into the table, not milliseconds; [] does not check it, so it
    // must be in range.
    setting(w, formatted("scan_speed_ms = %d", rom::SCAN_SPEED_MS[p.scanSpeedChoice]),
              "SCAN SPEED: 30, 40, 50 or 100");
    setting(w, formatted("dw_pause = \"%s\"", p.busych ? "BUSYCH" : "PRICH"),
              "DW PAUSE: \"PRICH\" or \"BUSYCH\"");
    // PRI DELAY belongs to BUSYCH alone, so with PRICH the key is left out and the profile's value
    // does not show in the text.
    if (p.busych) {
        setting(w, formatted("pri_delay_s = %s", decimalTenths(p.priDelayTenthsS).c_str()),
                  "BUSYCH's PRI DELAY: 0.0..25.0 in steps of 0.1");
    }
    // Zero stands for off and is written as a string, so this key holds either a string or an
    // integer, as does auto_reset_s.
    setting(w, p.noToneDelayMs == 0 ? std::string("no_tone_delay_ms = \"off\"")
                                   : formatted("no_tone_delay_ms = %d", p.noToneDelayMs),
              "NO TONE DELAY: \"off\" or 50..2000 in steps of 50");
    setting(w, p.autoResetS == 0 ? std::string("auto_reset_s = \"off\"")
                                : formatted("auto_reset_s = %d", p.autoResetS),
              "AUTO RESET: \"off\" or 2..30 in steps of 2");
}

void writeChannel(Writer& w, const ProfileChannel& c) {
    w.blank();
    w.line("[[channel]]");
    w.line("ch_no = %d", c.slot + 1);
    w.line("ch_ind = %d", c.chInd);
    // A channel takes one of three forms: empty, raw record or values. This test comes first, so a
    // cleared channel is written as empty even if asRecord is set too.
    if (c.cleared) {
        w.line(
            "rx_mhz = \"none\"  # stored empty: the slot as CH STORE leaves it without a "
            "frequency");
        return;
    }
    if (c.asRecord) {
        w.line("priority = %s", boolText(c.priority));
        w.line("# No values make this record (what the CH DATA screen shows of it cannot be");
        w.line("# entered again): its twelve bytes stand as they are. Replace the line with");
        w.line("# rx_mhz, tx_mhz, ... to enter the channel anew.");
        std::string bytes;
        for (std::size_t j = 0; j < c.record.size(); ++j) {
            char b[8];
            std::snprintf(b, sizeof b, "%s0x%02X", j == 0 ? "" : ", ", c.record.at(j));
            bytes += b;
        }
        w.line("record = [%s]", bytes.c_str());
        return;
    }
    w.line("rx_mhz = %s", frequencyText(c.rxMhz).c_str());
    // Exactly 0.0 marks a receive-only channel; other values go out as frequencies.
    if (c.txMhz == 0.0) {
        w.line("tx_mhz = \"none\"");
    } else {
        w.line("tx_mhz = %s", frequencyText(c.txMhz).c_str());
    }
    w.line("rx_tone_hz = %s", toneText(c.rxToneRow).c_str());
    w.line("tx_tone_hz = %s", toneText(c.txToneRow).c_str());
    w.line("timer = %s", boolText(c.timer));
    w.line("inhib = %s", boolText(c.inhibit));
    w.line("busy = %s", boolText(c.busy));
    w.line("ctcss = %s", boolText(c.ctcss));
    w.line("priority = %s", boolText(c.priority));
}

}  // namespace

std::string profileText(const Profile& p, const std::string& source) {
    Writer w;
    w.line("# romwriter profile: the whole set-up of one radio's programming ROM, as the");
    w.line("# settings and CH DATA screens show it. Edit the values, then make the image with");
    w.line("#   romwriter import THIS-FILE -o IMAGE");
    w.line("# and check it with romwriter dump IMAGE before sending it. Exported from %s.",
           source.c_str());
    w.blank();
    // The lists are appended as C strings, so data() must point to terminated text.
    comment(w, std::string("FREQ RANGE and MINIMUM CH STEP (kHz: V offers ") +
                   rom::offeredStepList(rom::RANGE_CHOICE_V, "and").data() + ", U offers " +
                   rom::offeredStepList(rom::RANGE_CHOICE_U, "and").data() +
                   "), and whether bank 1 (channels 19..36) is in use.");
    w.line("range = \"%s\"", rom::rangeLetter(p.range).data());
    // Copied into a std::string so that %s is sure of a terminating null.
    w.line("step_khz = %s", std::string(rom::stepFacts(p.step).khzText).c_str());
    w.line("two_banks = %s", boolText(p.twoBanks));
    w.blank();
    writeSettings(w, p);
    w.blank();
    w.line("# CH DATA: one [[channel]] per stored channel, as the screen shows it. ch_ind is");
    w.line("# the CH IND number (0..99, not below an earlier channel's); frequencies in MHz,");
    w.line("# tx_mhz \"none\" for receive only; tones in Hz from the tone table or \"none\";");
    w.line("# timer, inhib, busy, ctcss and priority are the switches TIMER, INHIB, BUSY,");
    w.line("# CTCSS and PRIORITY. rx_mhz \"none\" alone is a channel stored empty.");
    for (const ProfileChannel& c : p.channels) writeChannel(w, c);
    if (!p.raw.empty()) {
        w.blank();
        w.line("# Bytes of the image that none of the values above make, written last as they");
        w.line("# stand: \"bank.offset\" = byte. A setting changed above wins over the bytes it");
        w.line("# writes. A time off its editor's steps is how the screens show the byte here it");
        w.line("# is read from, and stands only beside that byte.");
        w.line("[raw]");
        for (const RawByte& b : p.raw) {
            // The key is quoted because TOML would read a bare 1.255 as key 255 inside table 1.
            // Bank and offset are decimal, the byte hexadecimal.
            w.commented(formatted("\"%d.%d\" = 0x%02X", b.bank, b.offset, b.value),
                        rawByteName(b.bank, b.offset).c_str(), RAW_COMMENT_COLUMN);
        }
    }
    return w.text;
}

}  // namespace files
