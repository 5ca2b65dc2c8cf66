// The channel-plan import: libcsv splits the file into fields (each with its line and
// column), the CH DATA screen's rules in rom/channel_rules.h judge every value, and the
// image is written only when no value was refused.
#include "cli/csv_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "cli/exit_status.h"
#include "files/csv_rows.h"
#include "files/image_listing.h"
#include "cli/import_tail.h"
#include "platform/printable_name.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/channel_rules.h"
#include "rom/range.h"
#include "rom/setting_rules.h"
#include "rom/store_sequence.h"
#include "rom/transfer_image.h"

namespace app {

namespace {

// A plan is 37 short rows; anything this large is not one.
constexpr std::size_t LARGEST_PLAN_BYTES = 1 << 20;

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

std::string fixed(double x, int decimals) {
    std::array<char, 32> text{};
    const auto r = std::to_chars(text.data(), text.data() + text.size(), x,
                                 std::chars_format::fixed, decimals);
    return {text.data(), r.ptr};
}

struct Error {
    int line, column;
    std::string text;
};

class Report {
  public:
    explicit Report(std::string_view name) : name_(name) {}
    void add(const Cell& at, int column, std::string_view reason) {
        add(at.line, at.column,
            std::string(CSV_HEADER.at(static_cast<std::size_t>(column))) + ": " +
                std::string(reason));
    }
    void add(int line, int column, std::string_view what) {
        errors_.push_back({line, column,
                           name_ + ":" + std::to_string(line) + ":" + std::to_string(column) +
                               ": " + std::string(what)});
    }
    std::vector<std::string> lines() {
        std::stable_sort(errors_.begin(), errors_.end(), [](const Error& a, const Error& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        std::vector<std::string> out;
        for (Error& e : errors_) out.push_back(std::move(e.text));
        return out;
    }
    bool empty() const { return errors_.empty(); }

  private:
    std::string name_;
    std::vector<Error> errors_;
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

bool sameFrequency(std::string_view given, std::string_view shown) {
    double f = 0.0;
    if (parseNumber(given, f)) return fixed(f, 5) == shown;
    return !given.empty() && sameText(given, shown);
}

bool sameTone(std::string_view given, std::string_view shown) {
    double hz = 0.0;
    if (parseNumber(given, hz)) return fixed(hz, 1) == shown;
    return sameText(given.empty() ? "NOTONE" : given, shown);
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
    PlanReader(const program::ProgramState& s, Report& report) : s_(s), report_(report) {}

    // Reads one row into `out`; false when the row has an error (reported).
    bool read(const Row& row, PlannedChannel& out) {
        if (row.size() != CSV_HEADER.size()) {
            report_.add(row.front().line, row.front().column,
                        std::to_string(row.size()) + " fields where the header has " +
                            std::to_string(CSV_HEADER.size()));
            return false;
        }
        const std::size_t errorsBefore = errors_;
        out.row = &row;
        int chNo = 0;
        if (!parseInt(row[COL_CH_NO].text, chNo) || chNo < 1 || chNo > rom::SLOT_COUNT) {
            fail(row, COL_CH_NO, "not a channel number 1..36");
        } else if (lineOfSlot_.at(static_cast<std::size_t>(chNo - 1)) != 0) {
            fail(row, COL_CH_NO,
                 "CH NO. " + std::to_string(chNo) + " is on line " +
                     std::to_string(lineOfSlot_.at(static_cast<std::size_t>(chNo - 1))) +
                     " already");
        } else {
            out.slot = chNo - 1;
            lineOfSlot_.at(static_cast<std::size_t>(out.slot)) = row[COL_CH_NO].line;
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
            if (priorityLine_ != 0) {
                fail(row, COL_PRIORITY,
                     "already ON on line " + std::to_string(priorityLine_) +
                         "; one channel has priority");
            } else {
                priorityLine_ = row[COL_PRIORITY].line;
            }
        }

        if (out.slot >= 0 && keepsBaseRecord(row, out.slot, on)) {
            out.record = rom::readRecord(s_.romImage, out.slot);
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

    bool inUse(int slot) const { return slot < rom::SLOTS_PER_BANK || s_.twoBanks(); }

    bool keepsBaseRecord(const Row& row, int slot, const std::array<bool, 5>& on) const {
        if (!rom::slotStored(s_.romImage, slot) || !inUse(slot)) return false;
        // A row that reads as the dump shows the base's channel leaves its record alone, as
        // a channel nobody stores again keeps its bytes.
        const ChannelFields shown = channelFields(s_, slot);
        // The fields are the plan's columns without CH NO.
        const auto field = [&](int column) {
            return shown.at(static_cast<std::size_t>(column - 1));
        };
        for (int k = 0; k < 4; ++k) {
            if (on.at(static_cast<std::size_t>(k)) != (field(COL_TX_TIMER + k) == "ON"))
                return false;
        }
        return sameFrequency(row[COL_RX_FREQ].text, field(COL_RX_FREQ)) &&
               sameTone(row[COL_RX_TONE].text, field(COL_RX_TONE)) &&
               sameFrequency(row[COL_TX_FREQ].text, field(COL_TX_FREQ)) &&
               sameTone(row[COL_TX_TONE].text, field(COL_TX_TONE));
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

        const rom::SynthesizerSettings synth = program::synthesizerSettings(s_);
        // A frequency that reads as the base's channel shows it is that channel's, as on
        // the screen, where a loaded channel stored again keeps what it loaded.
        rom::ChannelWork base;
        if (out.slot >= 0 && inUse(out.slot) && rom::slotStored(s_.romImage, out.slot)) {
            base = rom::decodeChannel(rom::readRecord(s_.romImage, out.slot), rom::ChannelWork{},
                                      synth);
            const ChannelFields shown = channelFields(s_, out.slot);
            e.loaded = &base;
            e.keepsLoadedRx = !base.rxUndefined &&
                              sameFrequency(row[COL_RX_FREQ].text, shown.at(COL_RX_FREQ - 1));
            e.keepsLoadedTx = !base.txUndefined && base.txFrequency != 0.0 &&
                              sameFrequency(tx, shown.at(COL_TX_FREQ - 1));
        }
        const rom::ChannelCheck check = rom::checkChannel(e, synth);
        const std::pair<const rom::FieldVerdict&, int> fields[] = {
            {check.rxFrequency, COL_RX_FREQ}, {check.rxTone, COL_RX_TONE},
            {check.txFrequency, COL_TX_FREQ}, {check.txTone, COL_TX_TONE},
            {check.txTimer, COL_TX_TIMER},    {check.txInhibitTimer, COL_TX_INHIBIT_TIMER}};
        for (const auto& [verdict, column] : fields) {
            if (verdict.accepted()) continue;
            // An empty Tx FREQ stands for the receive frequency: say so when that is refused.
            std::string reason = rom::reasonText(verdict).data();
            if (column == COL_TX_FREQ && tx.empty())
                reason += " (the receive frequency, as Tx FREQ is empty)";
            fail(row, column, reason);
        }
        if (check.accepted()) out.record = rom::encodeChannel(check.work, synth);
    }

    const program::ProgramState& s_;
    Report& report_;
    std::size_t errors_ = 0;
    std::array<int, rom::SLOT_COUNT> lineOfSlot_{};
    int priorityLine_ = 0;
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

    PlanReader reader(s, report);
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

    program::ProgramState next = s;
    std::array<bool, rom::SLOT_COUNT> named{};
    for (const PlannedChannel& c : planned) named.at(static_cast<std::size_t>(c.slot)) = true;
    emptyUnlisted(next, named);

    // Stored in CH NO. order, as CH STORE renumbers: each CH IND against those before it.
    std::sort(planned.begin(), planned.end(),
              [](const PlannedChannel& a, const PlannedChannel& b) { return a.slot < b.slot; });
    for (const PlannedChannel& c : planned) {
        const int stored = next.channelNumberTable.at(static_cast<std::size_t>(c.slot));
        // The screen refuses a number by putting back the stored one: that one always stands.
        const rom::FieldVerdict v = c.chInd == stored
                                        ? rom::FieldVerdict{}
                                        : rom::checkChInd(c.chInd, c.slot, next.channelNumberTable);
        if (!v.accepted()) {
            report.add((*c.row)[COL_CH_IND], COL_CH_IND, rom::reasonText(v).data());
            allRead = false;
        }
        program::storeChannelRecord(next, c.slot, c.record, c.priority,
                                    v.accepted() ? c.chInd : stored);
    }
    if (!allRead || !report.empty()) return report.lines();

    next.romImage = rom::transferredImage(next.romImage, next.channelNumberTable, next.twoBanks());
    s = next;
    return {};
}

int importCsv(const ImportOptions& o, std::FILE* err) {
    if (o.fill) {
        std::fprintf(err,
                     "romwriter: %s: --fill goes with a CHIRP list; a channel plan names "
                     "each channel's CH NO.\n",
                     platform::PrintableName(o.input).c_str());
        return STATUS_USAGE;
    }
    return importList(
        o, LARGEST_PLAN_BYTES,
        [](std::string_view text, std::string_view name, program::ProgramState& s, std::string&) {
            return applyChannelPlan(text, name, s);
        },
        err);
}

}  // namespace app
