// CHIRP's columns read into this radio's channel values and written back from them. Each
// column is held to what CHIRP's own CSV reader takes (its words in its case, its numbers),
// so a row CHIRP would drop is refused here too. The frequencies stay whole hertz so a
// shift adds up exactly; a tone stays as written until the channel rules look it up in the
// radio's table.
#include "files/chirp_list.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>

#include "files/profile.h"
#include "files/suggestions.h"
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

// The words CHIRP's reader takes in each column it compares word for word, in its case.
// Mode is the list of the CHIRP of Debian 12, which later ones extend: a mode only a later
// one knows is dropped by that one.
constexpr std::string_view DUPLEXES[] = {"", "+", "-", "split", "off"};
constexpr std::string_view TONE_MODES[] = {"", "Tone", "TSQL", "DTCS", "DTCS-R", "TSQL-R", "Cross"};
constexpr std::string_view CROSS_MODES[] = {"Tone->Tone", "DTCS->", "->DTCS",     "Tone->DTCS",
                                            "DTCS->Tone", "->Tone", "DTCS->DTCS", "Tone->"};
constexpr std::string_view MODES[] = {"WFM", "FM",  "NFM",  "AM",    "NAM", "DV",   "USB",
                                      "LSB", "CW",  "RTTY", "DIG",   "PKT", "NCW",  "NCWR",
                                      "CWR", "P25", "Auto", "RTTYR", "FSK", "FSKR", "DMR"};
constexpr std::string_view DTCS_POLARITIES[] = {"NN", "NR", "RN", "RR"};
constexpr std::string_view SKIPS[] = {"", "S", "P"};
// The tones CHIRP's reader of Debian 12 takes, used or not (a later one takes any between
// 50 and 300 Hz): its 50 standard tones and its ten extra ones.
constexpr double CHIRP_TONES[] = {
    67.0,  69.3,  71.9,  74.4,  77.0,  79.7,  82.5,  85.4,  88.5,  91.5,  94.8,  97.4,
    100.0, 103.5, 107.2, 110.9, 114.8, 118.8, 123.0, 127.3, 131.8, 136.5, 141.3, 146.2,
    151.4, 156.7, 159.8, 162.2, 165.5, 167.9, 171.3, 173.8, 177.3, 179.9, 183.5, 186.2,
    189.9, 192.8, 196.6, 199.5, 203.5, 206.5, 210.7, 218.1, 225.7, 229.1, 233.6, 241.8,
    250.3, 254.1, 56.0,  57.0,  58.0,  59.0,  60.0,  61.0,  62.0,  62.5,  63.0,  64.0};

// Nine digits of MHz already reach far past anything the radio makes.
constexpr std::size_t LONGEST_MHZ_DIGITS = 9;
constexpr int HZ_DECIMALS = 6;

std::string quoted(std::string_view v) {
    return "'" + std::string(platform::PrintableName(v).c_str()) + "'";
}

// A value as a refusal names it: quoted as written, so a space CHIRP's reader would see
// shows; an empty one as empty.
std::string shown(std::string_view v) {
    return v.empty() ? "empty" : quoted(v);
}

bool allDigits(std::string_view d) {
    return std::all_of(d.begin(), d.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

bool isOneOf(std::string_view v, std::span<const std::string_view> words) {
    return std::find(words.begin(), words.end(), v) != words.end();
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

// A DTCS code as CHIRP reads one: a whole number whose digits are octal, 0 to 777.
bool isDtcsCode(std::string_view v) {
    if (v.empty() || !allDigits(v)) return false;
    const std::size_t first = std::min(v.find_first_not_of('0'), v.size());
    const std::string_view digits = v.substr(first);
    return digits.size() <= 3 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c <= '7'; });
}

// A power as CHIRP reads one: watts, a number with a W or w after it or none.
bool isPower(std::string_view v) {
    std::string_view number = v;
    if (!number.empty() && (number.back() == 'W' || number.back() == 'w')) number.remove_suffix(1);
    while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
    double watts = 0.0;
    return parseNumber(number, watts);
}

class RowReader {
  public:
    RowReader(const CsvRow& row, const ChirpColumns& columns, std::vector<ChirpRefusal>& refusals)
        : row_(row), columns_(columns), refusals_(refusals) {}

    CsvCell cell(int column) const { return cellOf(row_, columns_, column); }
    bool present(int column) const { return columns_.at.at(static_cast<std::size_t>(column)) >= 0; }

    void refuse(const CsvCell& at, int column, const std::string& reason) {
        refusals_.push_back(
            {at.line, at.column,
             std::string(CHIRP_COLUMNS.at(static_cast<std::size_t>(column))) + ": " + reason});
        ok = false;
    }

    // A column CHIRP compares word for word; false (refused) when its value as written is
    // none of the words.
    bool word(int column, std::span<const std::string_view> words, const std::string& expected) {
        if (!present(column)) return true;
        const CsvCell c = cell(column);
        if (isOneOf(c.written, words)) return true;
        refuse(c, column, shown(c.written) + ": " + expected + " expected");
        return false;
    }

    // A frequency column as whole hertz; false (refused) when it is none.
    bool frequency(int column, long long& hz, const char* what) {
        const CsvCell c = cell(column);
        if (c.text.empty()) {
            refuse(c, column, std::string("no ") + what);
            return false;
        }
        return frequencyText(c, column, hz, what);
    }

    // The same of a cell that holds some text.
    bool frequencyText(const CsvCell& c, int column, long long& hz, const char* what) {
        const HzText read = parseHz(c.text, hz);
        if (read == HzText::PAST_HZ) {
            refuse(c, column, quoted(c.text) + ": more than six decimals, finer than 1 Hz");
        } else if (read == HzText::NOT_A_NUMBER) {
            const char* article = what[0] == 'o' ? "an " : "a ";
            refuse(c, column, quoted(c.text) + " is not " + article + what + " in MHz");
        }
        return read == HzText::WHOLE_HZ;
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
    // Past any channel number; the numbers that large are all one refusal. Leading zeros
    // are counted out first, or 0000000001 would read as its first nine digits, 0.
    constexpr std::size_t LONGEST_LOCATION_DIGITS = 9;
    const std::string_view digits =
        std::string_view(v).substr(std::min(v.find_first_not_of('0'), v.size()));
    ch.location = 0;
    for (char c : digits.substr(0, LONGEST_LOCATION_DIGITS))
        ch.location = ch.location * 10 + (c - '0');
}

void readFrequencies(RowReader& r, ChirpChannel& ch) {
    ch.rxCell = r.cell(CHIRP_FREQUENCY);
    if (r.frequency(CHIRP_FREQUENCY, ch.rxHz, "frequency") && ch.rxHz == 0) {
        r.refuse(ch.rxCell, CHIRP_FREQUENCY, "no frequency");
    }
    ch.txCell = ch.rxCell;
    ch.txField = CHIRP_COLUMNS[CHIRP_FREQUENCY];
    ch.txHz = ch.rxHz;
    const std::string d = r.cell(CHIRP_DUPLEX).written;
    const bool duplexRead = r.word(CHIRP_DUPLEX, DUPLEXES, "empty, +, -, split or off");
    const bool plus = d == "+", minus = d == "-", split = d == "split";
    // CHIRP reads the Offset of every memory, so one that is no frequency drops the row
    // even where the Duplex leaves it unused; empty it reads as 0.
    const CsvCell offsetCell = r.cell(CHIRP_OFFSET);
    const char* what = split ? "transmit frequency" : "offset";
    long long offset = 0;
    const bool offsetRead =
        offsetCell.text.empty() || r.frequencyText(offsetCell, CHIRP_OFFSET, offset, what);
    if (!duplexRead) return;
    if (d == "off") {
        ch.transmits = false;
        ch.txHz = 0;
        return;
    }
    if (!plus && !minus && !split) return;
    ch.txCell = offsetCell;
    ch.txField = CHIRP_COLUMNS[CHIRP_OFFSET];
    if (offsetCell.text.empty()) {
        r.refuse(offsetCell, CHIRP_OFFSET, std::string("no ") + what);
        return;
    }
    if (!offsetRead) return;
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

// One of the tone columns as CHIRP reads it: with only one of the two in the header, that
// one stands for both, as CHIRP takes it.
struct ToneCell {
    CsvCell cell;
    int column = -1;  // -1: neither column is in the header
    double hz = 0.0;
    bool number = false;     // a tone in Hz
    bool chirpTone = false;  // one of the tones CHIRP's reader takes
};

ToneCell toneCell(const RowReader& r, int column) {
    const int other = column == CHIRP_R_TONE_FREQ ? CHIRP_C_TONE_FREQ : CHIRP_R_TONE_FREQ;
    ToneCell t;
    t.column = r.present(column) ? column : r.present(other) ? other : -1;
    if (t.column < 0) return t;
    t.cell = r.cell(t.column);
    t.number = parseTone(t.cell.text, t.hz);
    t.chirpTone = t.number && std::find(std::begin(CHIRP_TONES), std::end(CHIRP_TONES), t.hz) !=
                                  std::end(CHIRP_TONES);
    return t;
}

// Every tone cell CHIRP reads must hold a tone of its list, whether the memory uses it or
// not. A tone used is left to the channel rules, which name the radio's nearest.
void checkToneCell(RowReader& r, const ToneCell& t, bool used) {
    if (t.column < 0 || t.chirpTone) return;
    if (t.cell.text.empty()) {
        r.refuse(t.cell, t.column,
                 used ? "no tone"
                      : "empty; CHIRP's reader wants a tone here even where unused (it writes " +
                            std::string(UNUSED_TONE) + ")");
    } else if (!t.number) {
        r.refuse(t.cell, t.column, quoted(t.cell.text) + " is not a tone in Hz");
    } else if (used) {
        // A tone the channel rules take (within their tolerance) is still one CHIRP drops.
        r.refuse(t.cell, t.column, toneRefusal(t.cell.text, t.hz));
    } else {
        r.refuse(t.cell, t.column,
                 "no tone of " + std::string(platform::PrintableName(t.cell.text).c_str()) +
                     " Hz in CHIRP's list, whose reader drops the row even where the tone is "
                     "unused; " +
                     std::string(UNUSED_TONE) + " would do");
    }
}

constexpr const char* NO_DTCS = ": this radio has CTCSS tones only, no DTCS; ";

// A column's name; `otherwise` names it where the header has neither tone column.
std::string columnName(int column, int otherwise) {
    return std::string(CHIRP_COLUMNS.at(static_cast<std::size_t>(column < 0 ? otherwise : column)));
}

void readTones(RowReader& r, ChirpChannel& ch) {
    const ToneCell rTone = toneCell(r, CHIRP_R_TONE_FREQ);
    const ToneCell cTone = toneCell(r, CHIRP_C_TONE_FREQ);
    bool rUsed = false, cUsed = false;
    const auto transmitTone = [&] {
        rUsed = true;
        ch.txToneCell = rTone.cell;
        ch.txToneField = columnName(rTone.column, CHIRP_R_TONE_FREQ);
        ch.txToneHz = rTone.hz;
    };
    const auto receiveTone = [&] {
        cUsed = true;
        ch.rxToneCell = cTone.cell;
        ch.rxToneField = columnName(cTone.column, CHIRP_C_TONE_FREQ);
        ch.rxToneHz = cTone.hz;
    };
    const CsvCell mode = r.cell(CHIRP_TONE);
    const std::string& m = mode.written;
    const CsvCell cross = r.cell(CHIRP_CROSS_MODE);
    const bool crossRead = r.word(CHIRP_CROSS_MODE, CROSS_MODES, "Tone->Tone, Tone-> or ->Tone");
    if (!r.word(CHIRP_TONE, TONE_MODES, "empty, Tone, TSQL or Cross")) {
        // Not read; the tone cells are still judged as CHIRP judges them.
    } else if (m == "Tone") {
        transmitTone();
    } else if (m == "TSQL") {
        receiveTone();
        ch.txToneHz = ch.rxToneHz;
        ch.txToneCell = ch.rxToneCell;
        ch.txToneField = ch.rxToneField;
    } else if (m == "DTCS" || m == "DTCS-R") {
        r.refuse(mode, CHIRP_TONE, m + NO_DTCS + std::string("Tone, TSQL or Cross would do"));
    } else if (m == "TSQL-R") {
        r.refuse(mode, CHIRP_TONE,
                 "TSQL-R: this radio has no reverse tone squelch; TSQL or Cross would do");
    } else if (m == "Cross" && crossRead) {
        // Lists of 18 columns have no CrossMode: CHIRP reads Tone->Tone then.
        const std::string c =
            r.present(CHIRP_CROSS_MODE) ? cross.written : std::string(UNUSED_CROSS_MODE);
        if (c.find("DTCS") != std::string::npos) {
            r.refuse(cross, CHIRP_CROSS_MODE,
                     quoted(c) + NO_DTCS + std::string("Tone->Tone, Tone-> or ->Tone would do"));
        } else if (c == "Tone->Tone") {
            transmitTone();
            receiveTone();
        } else if (c == "Tone->") {
            transmitTone();
        } else {
            receiveTone();
        }
    }
    if (cTone.column == rTone.column) {
        // One column standing for both is told once.
        checkToneCell(r, rTone, rUsed || cUsed);
    } else {
        checkToneCell(r, rTone, rUsed);
        checkToneCell(r, cTone, cUsed);
    }
    // The screen has no transmit tone for a channel that does not transmit.
    if (!ch.transmits && rUsed && ch.txToneHz != 0.0) {
        ch.droppedTxTone = ch.txToneCell.text;
        ch.droppedTxToneField = ch.txToneField;
    }
    if (!ch.transmits) ch.txToneHz = 0.0;
}

// The columns this radio has no place for, held to what CHIRP's reader takes all the same.
void readOtherColumns(RowReader& r) {
    const auto code = [&](int column) {
        if (!r.present(column)) return;
        const CsvCell c = r.cell(column);
        if (!isDtcsCode(c.text)) {
            r.refuse(c, column,
                     shown(c.text) + ": a DTCS code of octal digits expected (CHIRP writes " +
                         std::string(UNUSED_DTCS_CODE) + " where it is unused)");
        }
    };
    code(CHIRP_DTCS_CODE);
    code(CHIRP_RX_DTCS_CODE);
    r.word(CHIRP_DTCS_POLARITY, DTCS_POLARITIES, "NN, NR, RN or RR");
    r.word(CHIRP_SKIP, SKIPS, "empty, S or P");
    if (r.present(CHIRP_TSTEP)) {
        const CsvCell step = r.cell(CHIRP_TSTEP);
        double khz = 0.0;
        if (!parseNumber(step.text, khz))
            r.refuse(step, CHIRP_TSTEP, shown(step.text) + ": a step in kHz expected");
    }
    if (r.present(CHIRP_POWER)) {
        const CsvCell power = r.cell(CHIRP_POWER);
        if (!isPower(power.text)) {
            r.refuse(power, CHIRP_POWER,
                     shown(power.text) + ": watts expected (CHIRP writes " +
                         std::string(CHIRP_NO_POWER) + " for a memory of no power of its own)");
        }
    }
}

void readMode(RowReader& r, ChirpChannel& ch) {
    if (!r.present(CHIRP_MODE)) return;
    const CsvCell mode = r.cell(CHIRP_MODE);
    if (!r.word(CHIRP_MODE, MODES, "FM or NFM")) return;
    ch.narrow = mode.written == "NFM";
    if (mode.written != "FM" && !ch.narrow) {
        r.refuse(mode, CHIRP_MODE,
                 quoted(mode.written) + ": this radio has FM only; FM or NFM would do");
    }
}

}  // namespace

bool isChirpHeader(const CsvRow& header) {
    const auto names = [&](std::string_view column) {
        return std::any_of(header.begin(), header.end(),
                           [&](const CsvCell& c) { return sameText(c.text, column); });
    };
    return names(CHIRP_COLUMNS[CHIRP_LOCATION]) && names(CHIRP_COLUMNS[CHIRP_FREQUENCY]);
}

ChirpColumns chirpColumnsOf(const CsvRow& header) {
    ChirpColumns c;
    c.at.fill(-1);
    for (int k = 0; k < static_cast<int>(header.size()); ++k) {
        const std::string& name = header[static_cast<std::size_t>(k)].written;
        const auto known = std::find(CHIRP_COLUMNS.begin(), CHIRP_COLUMNS.end(), name);
        if (known == CHIRP_COLUMNS.end()) {
            c.unknown.push_back(k);
            continue;
        }
        int& at = c.at[static_cast<std::size_t>(known - CHIRP_COLUMNS.begin())];
        if (at < 0) at = k;
    }
    return c;
}

std::vector<ChirpRefusal> misnamedChirpColumns(const CsvRow& header) {
    std::vector<ChirpRefusal> misnamed;
    for (const CsvCell& cell : header) {
        const auto known = std::find_if(CHIRP_COLUMNS.begin(), CHIRP_COLUMNS.end(),
                                        [&](std::string_view n) { return sameText(n, cell.text); });
        if (known == CHIRP_COLUMNS.end() || *known == cell.written) continue;
        misnamed.push_back({cell.line, cell.column,
                            "the header's " + quoted(cell.written) +
                                " is no column CHIRP's reader knows; " + quoted(*known) +
                                " would do"});
    }
    return misnamed;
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
    readMode(r, channel);
    readOtherColumns(r);
    return r.ok;
}

bool isStepText(std::string_view text, rom::ChannelStep step) {
    double khz = 0.0;
    return parseTone(text, khz) && std::fabs(khz * 1000.0 - rom::stepFacts(step).gridHz) < 1e-3;
}

std::string toneText(int row) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", rom::CtcssToneTable.at(static_cast<std::size_t>(row)));
    return text;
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
    // CHIRP's own writer never leaves Power empty, and its later readers drop a row that does.
    fields[CHIRP_POWER] = CHIRP_NO_POWER;
    std::string line;
    for (std::size_t c = 0; c < fields.size(); ++c) {
        if (c > 0) line += ',';
        line += fields.at(c);
    }
    return line + "\n";
}

}  // namespace files
