// CHIRP's columns read into this radio's channel values and written back from them. The
// frequencies stay whole hertz so a shift adds up exactly; a tone stays as written until
// the channel rules look it up in the radio's table.
#include "files/chirp_list.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "files/profile.h"
#include "platform/printable_name.h"
#include "rom/setting_rules.h"
#include "rom/tones.h"

namespace files {

namespace {

// What CHIRP writes in the tone and DTCS columns of a memory that does not use them.
constexpr std::string_view UNUSED_TONE = "88.5";
constexpr std::string_view UNUSED_DTCS_CODE = "023";
constexpr std::string_view UNUSED_DTCS_POLARITY = "NN";
constexpr std::string_view UNUSED_CROSS_MODE = "Tone->Tone";

// Nine digits of MHz already reach far past anything the radio makes.
constexpr std::size_t LONGEST_MHZ_DIGITS = 9;
constexpr int HZ_DECIMALS = 6;

std::string quoted(std::string_view v) {
    return "'" + std::string(platform::PrintableName(v).c_str()) + "'";
}

bool allDigits(std::string_view d) {
    return std::all_of(d.begin(), d.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

enum class HzText { WHOLE_HZ, NOT_A_NUMBER, PAST_HZ };

// MHz as whole hertz: at most six decimals, as CHIRP writes them and its own reader
// insists (a seventh decimal, even a zero, makes it drop the row).
HzText parseHz(std::string_view v, long long& hz) {
    const std::size_t point = v.find('.');
    const std::string_view whole = v.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? "" : v.substr(point + 1);
    if (whole.size() + decimals.size() == 0 || whole.size() > LONGEST_MHZ_DIGITS ||
        !allDigits(whole) || !allDigits(decimals)) {
        return HzText::NOT_A_NUMBER;
    }
    if (decimals.size() > static_cast<std::size_t>(HZ_DECIMALS)) return HzText::PAST_HZ;
    long long value = 0;
    for (char c : whole) value = value * 10 + (c - '0');
    for (int k = 0; k < HZ_DECIMALS; ++k) {
        value = value * 10 + (static_cast<std::size_t>(k) < decimals.size()
                                  ? decimals[static_cast<std::size_t>(k)] - '0'
                                  : 0);
    }
    hz = value;
    return HzText::WHOLE_HZ;
}

bool parseTone(std::string_view v, double& hz) {
    return parseNumber(v, hz) && hz > 0.0;
}

std::string toneText(int row) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", rom::CtcssToneTable.at(static_cast<std::size_t>(row)));
    return text;
}

// "146.525", "146.5", "146.0": the grid frequency a technician would type.
std::string shortMhzText(long long hz) {
    std::string text = mhzText(hz);
    while (text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
    return text;
}

class RowReader {
  public:
    RowReader(const CsvRow& row, const ChirpColumns& columns, std::vector<ChirpRefusal>& refusals)
        : row_(row), columns_(columns), refusals_(refusals) {}

    CsvCell cell(int column) const { return cellOf(row_, columns_, column); }

    void refuse(const CsvCell& at, int column, const std::string& reason) {
        refusals_.push_back(
            {at.line, at.column,
             std::string(CHIRP_COLUMNS.at(static_cast<std::size_t>(column))) + ": " + reason});
        ok = false;
    }

    // A frequency column as whole hertz; false (refused) when it is none.
    bool frequency(int column, long long& hz, const char* what) {
        const CsvCell c = cell(column);
        if (c.text.empty()) {
            refuse(c, column, std::string("no ") + what);
            return false;
        }
        const HzText read = parseHz(c.text, hz);
        if (read == HzText::PAST_HZ) {
            refuse(c, column, quoted(c.text) + ": more than six decimals, finer than 1 Hz");
        } else if (read == HzText::NOT_A_NUMBER) {
            const char* article = what[0] == 'o' ? "an " : "a ";
            refuse(c, column, quoted(c.text) + " is not " + article + what + " in MHz");
        }
        return read == HzText::WHOLE_HZ;
    }

    bool tone(int column, double& hz) {
        const CsvCell c = cell(column);
        if (c.text.empty()) {
            refuse(c, column, "no tone");
            return false;
        }
        if (!parseTone(c.text, hz)) {
            refuse(c, column, quoted(c.text) + " is not a tone in Hz");
            return false;
        }
        return true;
    }

    bool ok = true;

  private:
    const CsvRow& row_;
    const ChirpColumns& columns_;
    std::vector<ChirpRefusal>& refusals_;
};

// Digits only: CHIRP numbers its memories from 0, and a row without a number is one its
// own reader drops.
void readLocation(RowReader& r, ChirpChannel& ch) {
    ch.locationCell = r.cell(CHIRP_LOCATION);
    const std::string& v = ch.locationCell.text;
    if (v.empty()) {
        r.refuse(ch.locationCell, CHIRP_LOCATION, "none; each memory needs its number");
        return;
    }
    if (!allDigits(v)) {
        r.refuse(ch.locationCell, CHIRP_LOCATION,
                 quoted(v) + " is not a memory number (0 or more)");
        return;
    }
    // Past any channel number; the numbers that large are all one refusal.
    constexpr std::size_t LONGEST_LOCATION_DIGITS = 9;
    ch.location = 0;
    for (char c : v.substr(0, LONGEST_LOCATION_DIGITS)) ch.location = ch.location * 10 + (c - '0');
}

void readFrequencies(RowReader& r, ChirpChannel& ch) {
    ch.rxCell = r.cell(CHIRP_FREQUENCY);
    if (r.frequency(CHIRP_FREQUENCY, ch.rxHz, "frequency") && ch.rxHz == 0) {
        r.refuse(ch.rxCell, CHIRP_FREQUENCY, "no frequency");
    }
    const CsvCell duplex = r.cell(CHIRP_DUPLEX);
    const std::string& d = duplex.text;
    ch.txCell = ch.rxCell;
    ch.txField = CHIRP_COLUMNS[CHIRP_FREQUENCY];
    ch.txHz = ch.rxHz;
    if (d.empty()) return;
    if (sameText(d, "off")) {
        ch.transmits = false;
        ch.txHz = 0;
        return;
    }
    const bool plus = d == "+", minus = d == "-", split = sameText(d, "split");
    if (!plus && !minus && !split) {
        r.refuse(duplex, CHIRP_DUPLEX, quoted(d) + ": empty, +, -, split or off expected");
        return;
    }
    ch.txCell = r.cell(CHIRP_OFFSET);
    ch.txField = CHIRP_COLUMNS[CHIRP_OFFSET];
    long long offset = 0;
    if (!r.frequency(CHIRP_OFFSET, offset, split ? "transmit frequency" : "offset")) return;
    if (split) {
        ch.txHz = offset;
        if (offset == 0) {
            r.refuse(ch.txCell, CHIRP_OFFSET,
                     "split needs the transmit frequency here; Duplex off is for no transmit");
            // Told once: the refused half is not judged again as a frequency.
            ch.transmits = false;
        }
    } else if (plus) {
        ch.txHz = ch.rxHz + offset;
    } else if (ch.rxHz > 0 && offset >= ch.rxHz) {
        r.refuse(ch.txCell, CHIRP_OFFSET, "the transmit frequency would be 0 MHz or below");
    } else {
        ch.txHz = ch.rxHz - offset;
    }
}

constexpr const char* NO_DTCS = ": this radio has CTCSS tones only, no DTCS; ";

void readTones(RowReader& r, ChirpChannel& ch) {
    const CsvCell mode = r.cell(CHIRP_TONE);
    const std::string& m = mode.text;
    const auto transmitTone = [&] {
        ch.txToneCell = r.cell(CHIRP_R_TONE_FREQ);
        ch.txToneField = CHIRP_COLUMNS[CHIRP_R_TONE_FREQ];
        r.tone(CHIRP_R_TONE_FREQ, ch.txToneHz);
    };
    const auto receiveTone = [&] {
        ch.rxToneCell = r.cell(CHIRP_C_TONE_FREQ);
        ch.rxToneField = CHIRP_COLUMNS[CHIRP_C_TONE_FREQ];
        r.tone(CHIRP_C_TONE_FREQ, ch.rxToneHz);
    };
    if (m.empty()) return;
    if (sameText(m, "Tone")) {
        transmitTone();
    } else if (sameText(m, "TSQL")) {
        receiveTone();
        ch.txToneHz = ch.rxToneHz;
        ch.txToneCell = ch.rxToneCell;
        ch.txToneField = ch.rxToneField;
    } else if (sameText(m, "DTCS") || sameText(m, "DTCS-R")) {
        r.refuse(mode, CHIRP_TONE, m + NO_DTCS + std::string("Tone, TSQL or Cross would do"));
    } else if (sameText(m, "TSQL-R")) {
        r.refuse(mode, CHIRP_TONE,
                 "TSQL-R: this radio has no reverse tone squelch; TSQL or Cross would do");
    } else if (sameText(m, "Cross")) {
        const CsvCell cross = r.cell(CHIRP_CROSS_MODE);
        const std::string c = cross.text.empty() ? std::string(UNUSED_CROSS_MODE) : cross.text;
        std::string upper = c;
        for (char& x : upper) x = static_cast<char>(std::toupper(static_cast<unsigned char>(x)));
        if (upper.find("DTCS") != std::string::npos) {
            r.refuse(cross, CHIRP_CROSS_MODE,
                     quoted(c) + NO_DTCS + std::string("Tone->Tone, Tone-> or ->Tone would do"));
        } else if (sameText(c, "Tone->Tone")) {
            transmitTone();
            receiveTone();
        } else if (sameText(c, "Tone->")) {
            transmitTone();
        } else if (sameText(c, "->Tone")) {
            receiveTone();
        } else {
            r.refuse(cross, CHIRP_CROSS_MODE,
                     quoted(c) + ": Tone->Tone, Tone-> or ->Tone expected");
        }
    } else {
        r.refuse(mode, CHIRP_TONE, quoted(m) + ": empty, Tone, TSQL or Cross expected");
    }
    // The screen has no transmit tone for a channel that does not transmit.
    if (!ch.transmits) ch.txToneHz = 0.0;
}

}  // namespace

bool isChirpHeader(const CsvRow& header) {
    const ChirpColumns c = chirpColumnsOf(header);
    return c.at[CHIRP_LOCATION] >= 0 && c.at[CHIRP_FREQUENCY] >= 0;
}

ChirpColumns chirpColumnsOf(const CsvRow& header) {
    ChirpColumns c;
    c.at.fill(-1);
    for (int k = 0; k < static_cast<int>(header.size()); ++k) {
        const std::string& name = header[static_cast<std::size_t>(k)].text;
        const auto known = std::find_if(CHIRP_COLUMNS.begin(), CHIRP_COLUMNS.end(),
                                        [&](std::string_view n) { return sameText(n, name); });
        if (known == CHIRP_COLUMNS.end()) {
            c.unknown.push_back(k);
            continue;
        }
        int& at = c.at[static_cast<std::size_t>(known - CHIRP_COLUMNS.begin())];
        if (at < 0) at = k;
    }
    return c;
}

CsvCell cellOf(const CsvRow& row, const ChirpColumns& columns, int column) {
    const int at = columns.at.at(static_cast<std::size_t>(column));
    if (at >= 0 && static_cast<std::size_t>(at) < row.size())
        return row[static_cast<std::size_t>(at)];
    CsvCell none;
    if (!row.empty()) {
        none.line = row.back().line;
        none.column = row.back().column;
    }
    return none;
}

bool readChirpRow(const CsvRow& row, const ChirpColumns& columns, ChirpChannel& channel,
                  std::vector<ChirpRefusal>& refusals) {
    RowReader r(row, columns, refusals);
    channel = ChirpChannel{};
    readLocation(r, channel);
    readFrequencies(r, channel);
    readTones(r, channel);
    const CsvCell mode = r.cell(CHIRP_MODE);
    channel.narrow = sameText(mode.text, "NFM");
    if (!mode.text.empty() && !sameText(mode.text, "FM") && !channel.narrow) {
        r.refuse(mode, CHIRP_MODE,
                 quoted(mode.text) + ": this radio has FM only; FM or NFM would do");
    }
    return r.ok;
}

bool isStepText(std::string_view text, rom::ChannelStep step) {
    double khz = 0.0;
    return parseTone(text, khz) && std::fabs(khz * 1000.0 - rom::stepFacts(step).gridHz) < 1e-3;
}

std::string toneRefusal(double hz) {
    std::array<int, rom::NO_TONE_ROW> rows{};
    for (int k = 0; k < rom::NO_TONE_ROW; ++k) rows.at(static_cast<std::size_t>(k)) = k;
    const auto distance = [hz](int row) {
        return std::fabs(rom::CtcssToneTable.at(static_cast<std::size_t>(row)) - hz);
    };
    std::partial_sort(rows.begin(), rows.begin() + 2, rows.end(),
                      [&](int a, int b) { return distance(a) < distance(b); });
    const int low = std::min(rows[0], rows[1]), high = std::max(rows[0], rows[1]);
    char value[32];
    std::snprintf(value, sizeof value, "%.1f", hz);
    return std::string("no tone of ") + value + " Hz in this radio; " + toneText(low) + " or " +
           toneText(high) + " would do";
}

std::string offGridRefusal(long long hz, rom::ChannelStep step) {
    const rom::StepFacts& facts = rom::stepFacts(step);
    const long long stepHz = facts.gridHz;
    const long long below = hz / stepHz * stepHz;
    return std::string("not on the ") + std::string(facts.khzText) + " kHz grid; " +
           shortMhzText(below) + " or " + shortMhzText(below + stepHz) + " would do";
}

std::string mhzText(long long hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", hz / 1000000, hz % 1000000);
    return text;
}

// As the entry box's digits read: the nearest double, whatever the locale.
double mhzOfHz(long long hz) {
    // Both exact below 2^53, so the quotient is the double nearest the digits.
    return static_cast<double>(hz) / 1e6;
}

bool needsCrossMode(const ChirpRowValues& v) {
    return v.txMhz != 0.0 && v.rxToneRow != rom::NO_TONE_ROW && v.txToneRow == rom::NO_TONE_ROW;
}

std::string chirpHeaderLine() {
    std::string line;
    for (std::string_view name : CHIRP_COLUMNS) {
        if (!line.empty()) line += ',';
        line += name;
    }
    return line + "\n";
}

std::string chirpRowLine(const ChirpRowValues& v, rom::ChannelStep channelStep) {
    const long long rxHz = std::llround(v.rxMhz * 1e6);
    const long long txHz = std::llround(v.txMhz * 1e6);
    std::string duplex, offset = mhzText(0);
    if (v.txMhz == 0.0) {
        duplex = "off";
    } else if (txHz != rxHz && std::llabs(txHz - rxHz) > LARGEST_SHIFT_HZ) {
        duplex = "split";
        offset = mhzText(txHz);
    } else if (txHz != rxHz) {
        duplex = txHz > rxHz ? "+" : "-";
        offset = mhzText(std::llabs(txHz - rxHz));
    }
    // The tone mode of the two tones: TSQL for one tone both ways (or a receive tone on a
    // channel that never transmits, which every CHIRP reads alike), Cross for the rest.
    const bool rxTone = v.rxToneRow != rom::NO_TONE_ROW;
    const bool txTone = v.txToneRow != rom::NO_TONE_ROW;
    std::string tone, rTone(UNUSED_TONE), cTone(UNUSED_TONE), cross(UNUSED_CROSS_MODE);
    if (rxTone && ((txTone && v.rxToneRow == v.txToneRow) || v.txMhz == 0.0)) {
        tone = "TSQL";
        rTone = cTone = toneText(v.rxToneRow);
    } else if (txTone && !rxTone) {
        tone = "Tone";
        rTone = toneText(v.txToneRow);
    } else if (rxTone) {
        tone = "Cross";
        cTone = toneText(v.rxToneRow);
        if (txTone) {
            rTone = toneText(v.txToneRow);
        } else {
            cross = "->Tone";
        }
    }
    char step[16];
    std::snprintf(step, sizeof step, "%.2f", rom::stepFacts(channelStep).gridHz / 1000.0);

    std::array<std::string, CHIRP_COLUMNS.size()> fields{};
    fields[CHIRP_LOCATION] = std::to_string(v.location);
    fields[CHIRP_FREQUENCY] = mhzText(rxHz);
    fields[CHIRP_DUPLEX] = duplex;
    fields[CHIRP_OFFSET] = offset;
    fields[CHIRP_TONE] = tone;
    fields[CHIRP_R_TONE_FREQ] = rTone;
    fields[CHIRP_C_TONE_FREQ] = cTone;
    fields[CHIRP_DTCS_CODE] = UNUSED_DTCS_CODE;
    fields[CHIRP_DTCS_POLARITY] = UNUSED_DTCS_POLARITY;
    fields[CHIRP_RX_DTCS_CODE] = UNUSED_DTCS_CODE;
    fields[CHIRP_CROSS_MODE] = cross;
    fields[CHIRP_MODE] = "FM";
    fields[CHIRP_TSTEP] = step;
    std::string line;
    for (std::size_t c = 0; c < fields.size(); ++c) {
        if (c > 0) line += ',';
        line += fields.at(c);
    }
    return line + "\n";
}

}  // namespace files
