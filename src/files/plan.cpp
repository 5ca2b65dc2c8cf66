// The channel plan written from the channel list in the dump's texts of each field, and read
// back: libcsv splits the file into fields (each with its line and column), each row is
// compared as values with the base's channel in its slot, the CH DATA screen's rules in
// rom/channel_rules.h judge every value entered, and the list is stored only when no value
// was refused.
#include "files/plan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "files/csv_rows.h"
#include "files/image_listing.h"
#include "files/list_rules.h"
#include "files/refusals.h"
#include "files/suggestions.h"
#include "rom/channel_record.h"
#include "rom/channel_rules.h"
#include "rom/tones.h"
#include "rom/transfer_image.h"

namespace files {

std::string planText(const ChannelList& list) {
    std::string text;
    for (std::size_t k = 0; k < CSV_HEADER.size(); ++k) {
        if (k > 0) text += ',';
        text += CSV_HEADER[k];
    }
    text += '\n';
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        const ListedChannel& c = list.at(slot);
        if (!c.listed || !c.stored) continue;
        text += std::to_string(slot + 1);
        for (const std::string& field : channelFieldTexts(c)) text += ',' + field;
        text += '\n';
    }
    return text;
}

namespace {

enum Column : int {
    COL_CH_NO,
    COL_CH_IND,
    COL_RX_FREQ,
    COL_RX_TONE,
    COL_TX_FREQ,
    COL_TX_TONE,
    COL_TX_TIMER,
    COL_TX_INHIBIT_TIMER,
    COL_BUSY_LOCK_OUT,
    COL_CTCSS_BUSY_LOCK_OUT,
    COL_PRIORITY,
    COLUMN_COUNT
};

static_assert(CSV_HEADER.size() == COLUMN_COUNT);

using Cell = CsvCell;
using Row = CsvRow;

bool parseInt(std::string_view v, int& n) {
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    return r.ec == std::errc{} && r.ptr == v.data() + v.size();
}

// The refusals of the plan, each at its cell and named by its column's header.
class Report {
  public:
    explicit Report(std::string_view name) : refusals_(name) {}
    void add(const Cell& at, int column, std::string_view reason) {
        refusals_.add(at.line, at.column, CSV_HEADER.at(static_cast<std::size_t>(column)), reason);
    }
    void add(int line, int column, std::string_view what) { refusals_.add(line, column, what); }
    std::vector<std::string> lines() const { return refusals_.lines(); }
    bool empty() const { return refusals_.empty(); }

  private:
    Refusals refusals_;
};

// Splits the text into rows; false (with the error reported) when the quoting is broken.
bool splitRows(std::string_view text, std::vector<Row>& rows, Report& report) {
    CsvFault fault;
    if (splitCsvRows(text, rows, fault)) return true;
    report.add(fault.line, fault.column, fault.reason);
    return false;
}

bool isHeader(const Row& row) {
    if (row.size() != CSV_HEADER.size()) return false;
    for (std::size_t k = 0; k < CSV_HEADER.size(); ++k) {
        if (!sameText(row[k].text, CSV_HEADER[k])) return false;
    }
    return true;
}

// A number as the plan may hold one where the dump showed a frequency: a dump can show a
// negative one for an odd record.
bool shownNumber(std::string_view v, double& x) {
    if (!v.empty() && v.front() == '-' && parseNumber(v.substr(1), x)) {
        x = -x;
        return true;
    }
    return parseNumber(v, x);
}

// Whether the cell reads as the frequency field the dump shows for the channel's half:
// its value to the screen's five decimals, OFF or UNDEFINED.
bool sameFrequency(std::string_view given, double shown, bool undefined) {
    double f = 0.0;
    if (shownNumber(given, f)) return !undefined && shown != 0.0 && sameShownFrequency(f, shown);
    if (sameText(given, "UNDEFINED")) return undefined;
    return sameText(given, "OFF") && !undefined && shown == 0.0;
}

// "CODE3F": a tone code the dump shows as read (two hex digits, any case).
bool toneCodeOf(std::string_view v, unsigned& code) {
    if (v.size() != 6 || !sameText(v.substr(0, 4), "CODE")) return false;
    const auto r = std::from_chars(v.data() + 4, v.data() + v.size(), code, 16);
    return r.ec == std::errc{} && r.ptr == v.data() + v.size();
}

// Whether the cell reads as the tone field the dump shows: the tone to one decimal, NOTONE
// (or empty), or the code no tone row has.
bool sameTone(std::string_view given, double tone, std::uint16_t code) {
    const bool tableCode = rom::toneRowOfCode(code) >= 0;
    double hz = 0.0;
    unsigned readCode = 0;
    if (parseNumber(given, hz)) return tableCode && tone != 0.0 && sameShownTone(hz, tone);
    if (given.empty() || sameText(given, "NOTONE")) return tableCode && tone == 0.0;
    return toneCodeOf(given, readCode) && !tableCode && readCode == (code & 0xFFu);
}

bool isOn(std::string_view v) {
    return sameText(v, "ON");
}

// One data row once its fields are read.
struct PlannedChannel {
    const Row* row = nullptr;
    int slot = -1;
    int chInd = -1;
    bool priority = false;
    rom::ChannelRecord record{};
};

class PlanReader {
  public:
    PlanReader(const ChannelList& base, Report& report) : base_(base), report_(report) {}

    // Reads one row into `out`; false when the row has an error (reported).
    bool read(const Row& row, PlannedChannel& out) {
        if (row.size() != CSV_HEADER.size()) {
            report_.add(row.front().line, row.front().column,
                        fieldCountText(row.size(), CSV_HEADER.size()));
            return false;
        }
        const std::size_t errorsBefore = errors_;
        out.row = &row;
        int chNo = 0;
        if (!parseInt(row[COL_CH_NO].text, chNo) || chNo < 1 || chNo > rom::SLOT_COUNT) {
            fail(row, COL_CH_NO, "not a channel number 1..36");
        } else if (const int earlier = slots_.claim(chNo - 1, row[COL_CH_NO].line); earlier >= 0) {
            fail(row, COL_CH_NO,
                 "CH NO. " + std::to_string(chNo) + " is on line " + std::to_string(earlier) +
                     " already");
        } else {
            out.slot = chNo - 1;
        }
        if (!parseInt(row[COL_CH_IND].text, out.chInd)) fail(row, COL_CH_IND, "not a number");

        std::array<bool, 5> on{};
        for (int k = COL_TX_TIMER; k <= COL_PRIORITY; ++k) {
            const std::string& v = row[static_cast<std::size_t>(k)].text;
            if (!v.empty() && !isOn(v) && !sameText(v, "OFF")) fail(row, k, "ON or OFF expected");
            on.at(static_cast<std::size_t>(k - COL_TX_TIMER)) = isOn(v);
        }
        out.priority = on[4];
        if (out.priority) {
            if (const int earlier = priority_.claim(row[COL_PRIORITY].line); earlier >= 0) {
                fail(
                    row, COL_PRIORITY,
                    "already ON on line " + std::to_string(earlier) + "; one channel has priority");
            }
        }

        if (out.slot >= 0 && keepsBaseRecord(row, base_.at(out.slot), on)) {
            out.record = base_.at(out.slot).record;
        } else {
            enterChannel(row, on, out);
        }
        return errors_ == errorsBefore;
    }

  private:
    void fail(const Row& row, int column, std::string_view reason) {
        report_.add(row[static_cast<std::size_t>(column)], column, reason);
        ++errors_;
    }

    // A row that reads as the dump shows the base's channel leaves its record alone, as a
    // channel nobody stores again keeps its bytes.
    static bool keepsBaseRecord(const Row& row, const ListedChannel& base,
                                const std::array<bool, 5>& on) {
        if (!base.listed || !base.stored) return false;
        const rom::ChannelWork& w = base.values;
        // The switches' columns follow the order of channelSwitch from TX_TIMER on.
        for (int k = 0; k < 4; ++k) {
            if (on.at(static_cast<std::size_t>(k)) !=
                (w.channelSwitch.at(static_cast<std::size_t>(rom::TX_TIMER + k)) != 0))
                return false;
        }
        return sameFrequency(row[COL_RX_FREQ].text, w.rxFrequency, w.rxUndefined) &&
               sameTone(row[COL_RX_TONE].text, w.rxTone, w.rxToneCode) &&
               sameFrequency(row[COL_TX_FREQ].text, w.txFrequency, w.txUndefined) &&
               sameTone(row[COL_TX_TONE].text, w.txTone, w.txToneCode);
    }

    // A value only the base's own channel can have, read and never entered.
    bool onlyAsRead(const Row& row, int column, std::string_view v) {
        const bool undefined = sameText(v, "UNDEFINED");
        const bool code = v.size() == 6 && sameText(v.substr(0, 4), "CODE");
        if (!undefined && !code) return false;
        fail(row, column,
             std::string(undefined ? "UNDEFINED" : "a tone code") +
                 " stands only for the base image's channel in this slot, unchanged");
        return true;
    }

    bool frequency(const Row& row, int column, double& f) {
        const std::string& v = row[static_cast<std::size_t>(column)].text;
        if (onlyAsRead(row, column, v)) return false;
        if (!parseNumber(v, f)) {
            fail(row, column, v.empty() ? "no frequency" : "not a frequency in MHz");
            return false;
        }
        return true;
    }

    bool tone(const Row& row, int column, double& hz) {
        const std::string& v = row[static_cast<std::size_t>(column)].text;
        hz = 0.0;
        if (v.empty() || sameText(v, "NOTONE")) return true;
        if (onlyAsRead(row, column, v)) return false;
        // 0.0 is no tone of the table: NOTONE says "none" so a typing slip cannot.
        if (!parseNumber(v, hz) || hz == 0.0) {
            fail(row, column, "not a tone in Hz (or NOTONE)");
            return false;
        }
        return true;
    }

    // Why a value was refused, with what would do where the radio has values near it (the
    // grid frequencies either side, the nearest tone), as a CHIRP list's refusal says it.
    static std::string suggestion(const Row& row, int column, const rom::FieldVerdict& v) {
        if (v.verdict == rom::Verdict::NO_SUCH_TONE)
            return toneRefusal(row[static_cast<std::size_t>(column)].text, v.value);
        if (v.verdict == rom::Verdict::OFF_GRID)
            return offGridRefusal(std::llround(v.value * 1e6), v.step);
        return rom::reasonText(v).data();
    }

    void enterChannel(const Row& row, const std::array<bool, 5>& on, PlannedChannel& out) {
        rom::ChannelEntry e;
        bool readable = frequency(row, COL_RX_FREQ, e.rxFrequency);
        const std::string& tx = row[COL_TX_FREQ].text;
        if (sameText(tx, "OFF")) {
            e.transmits = false;
        } else if (!tx.empty()) {
            double f = 0.0;
            readable = frequency(row, COL_TX_FREQ, f) && readable;
            e.txFrequency = f;
        }
        readable = tone(row, COL_RX_TONE, e.rxTone) && readable;
        readable = tone(row, COL_TX_TONE, e.txTone) && readable;
        if (!readable) return;
        e.txTimer = on[0];
        e.txInhibitTimer = on[1];
        e.busyLockOut = on[2];
        e.ctcssBusyLockOut = on[3];
        e.priority = on[4];

        const rom::SynthesizerSettings& synth = base_.synth;
        // A frequency that reads as the base's channel shows it is that channel's, as on
        // the screen, where a loaded channel stored again keeps what it loaded.
        if (out.slot >= 0 && base_.at(out.slot).held()) {
            const rom::ChannelWork& base = base_.at(out.slot).values;
            e.loaded = &base;
            e.keepsLoadedRx =
                !base.rxUndefined &&
                sameFrequency(row[COL_RX_FREQ].text, base.rxFrequency, base.rxUndefined);
            e.keepsLoadedTx = !base.txUndefined && base.txFrequency != 0.0 &&
                              sameFrequency(tx, base.txFrequency, base.txUndefined);
        }
        const rom::ChannelCheck check = rom::checkChannel(e, synth);
        const std::pair<const rom::FieldVerdict&, int> fields[] = {
            {check.rxFrequency, COL_RX_FREQ}, {check.rxTone, COL_RX_TONE},
            {check.txFrequency, COL_TX_FREQ}, {check.txTone, COL_TX_TONE},
            {check.txTimer, COL_TX_TIMER},    {check.txInhibitTimer, COL_TX_INHIBIT_TIMER}};
        for (const auto& [verdict, column] : fields) {
            if (verdict.accepted()) continue;
            // An empty Tx FREQ stands for the receive frequency: say so when that is refused.
            std::string reason = suggestion(row, column, verdict);
            if (column == COL_TX_FREQ && tx.empty())
                reason += " (the receive frequency, as Tx FREQ is empty)";
            fail(row, column, reason);
        }
        if (check.accepted()) out.record = rom::encodeChannel(check.work, synth);
    }

    const ChannelList& base_;
    Report& report_;
    std::size_t errors_ = 0;
    SlotClaims slots_;
    FirstClaim priority_;
};

}  // namespace

std::vector<std::string> applyChannelPlan(std::string_view planText, std::string_view planName,
                                          program::ProgramState& s) {
    Report report(planName);
    std::vector<Row> rows;
    if (!splitRows(planText, rows, report)) return report.lines();

    std::size_t first = 0;
    // A header naming one of the plan's columns twice; a first row of values repeats too.
    const CsvCell* twice = rows.empty() ? nullptr : repeatedColumn(rows.front());
    if (twice != nullptr && std::any_of(CSV_HEADER.begin(), CSV_HEADER.end(),
                                        [&](auto name) { return sameText(name, twice->text); })) {
        report.add(twice->line, twice->column, repeatedColumnText(rows.front(), *twice));
        return report.lines();
    }
    if (rows.empty() || !isHeader(rows.front())) {
        report.add(1, 1,
                   "the first row must be the header "
                   "\"CH NO.,CH IND,Rx FREQ [MHz],...,PRIORITY\" as dump --csv prints it");
        // A first row that starts like a channel is read as one, so its errors show too.
        int n = 0;
        if (!rows.empty() && !parseInt(rows.front().front().text, n)) first = 1;
    } else {
        first = 1;
    }

    const ChannelList base = channelListOf(s);
    PlanReader reader(base, report);
    std::vector<PlannedChannel> planned;
    bool allRead = true;
    for (std::size_t r = first; r < rows.size(); ++r) {
        PlannedChannel channel;
        if (reader.read(rows[r], channel)) {
            planned.push_back(channel);
        } else {
            allRead = false;
        }
    }

    // Stored in CH NO. order, as CH STORE renumbers: each CH IND against those before it.
    // Emptying the channels the plan leaves out keeps their numbers, so the base's stand.
    std::sort(planned.begin(), planned.end(),
              [](const PlannedChannel& a, const PlannedChannel& b) { return a.slot < b.slot; });
    ChIndReplay numbers(s.channelNumberTable);
    ChannelList list;
    for (const PlannedChannel& c : planned) {
        // The screen refuses a number by putting back the stored one: that one always stands.
        const rom::FieldVerdict v = numbers.enter(c.slot, c.chInd);
        if (!v.accepted()) {
            report.add((*c.row)[COL_CH_IND], COL_CH_IND, rom::reasonText(v).data());
            allRead = false;
        }
        list.name(c.slot, c.record, c.priority, numbers.numberOf(c.slot));
    }
    if (!allRead || !report.empty()) return report.lines();

    program::ProgramState next = s;
    storeChannelList(next, list, true);
    next.romImage = rom::transferredImage(next.romImage, next.channelNumberTable, next.twoBanks());
    s = next;
    return {};
}

}  // namespace files
