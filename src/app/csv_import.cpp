// The channel-plan import: libcsv splits the file into fields (each with its line and
// column), the CH DATA screen's rules in rom/channel_rules.h judge every value, and the
// image is written only when no value was refused.
#include "app/csv_import.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "app/exit_status.h"
#include "app/image_argument.h"
#include "app/image_listing.h"
#include "channels/channel_display.h"
#include "platform/image_file.h"
#include "platform/printable_name.h"
#include "platform/whole_file.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/channel_rules.h"
#include "rom/range.h"
#include "rom/setting_rules.h"
#include "rom/transfer_image.h"

namespace app {

namespace {

// A plan is 37 short rows; anything this large is not one.
constexpr std::size_t LARGEST_PLAN_BYTES = 1 << 20;

// The values index both a row's cells and CSV_HEADER, so they must follow the header's order. CH
// NO. is 0, and the fields from channelFields lack it, so they sit one lower: CH IND is 1 here and
// 0 there.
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

// This catches a column added on one side only. It compares counts, so two columns swapped in just
// one of the lists would still compile.
static_assert(CSV_HEADER.size() == COLUMN_COUNT);

// Line and column count from 1 and serve the error messages. The text has its outer spaces and
// tabs removed at the end of splitRows, so later code compares it directly.
struct Cell {
    std::string text;
    int line = 0;
    int column = 0;
};
using Row = std::vector<Cell>;

struct Position {
    int line = 1;
    int column = 1;
};

// What libcsv's callbacks build: the rows, each field with where it began.
struct Splitter {
    std::vector<Row> rows;
    Row current;
    Position fieldStart;
    // True while the next field has not begun; splitRows then takes the position of the next byte
    // that is not a line end as fieldStart.
    bool startPending = true;
};

// libcsv calls this when a field is complete, which is at the separator after it, so the position
// has to come from fieldStart and not from the byte being parsed. In "1,,5" the fields get columns
// 1, 3 and 4: the second comma is itself where the empty field begins.
void onField(void* text, std::size_t length, void* data) {
    auto& s = *static_cast<Splitter*>(data);
    Cell cell;
    if (text != nullptr) cell.text.assign(static_cast<const char*>(text), length);
    cell.line = s.fieldStart.line;
    cell.column = s.fieldStart.column;
    s.current.push_back(std::move(cell));
    s.startPending = true;
}

void onRowEnd(int, void* data) {
    auto& s = *static_cast<Splitter*>(data);
    s.rows.push_back(std::move(s.current));
    // A moved-from vector is valid but its contents are unspecified; clearing it guarantees the
    // next row starts empty.
    s.current.clear();
    s.startPending = true;
}

std::string_view trimmed(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
}

// Compares without regard to ASCII case. Sizes are tested first because std::equal is given no end
// for b, and the casts are needed because toupper is undefined for negative char values.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// The whole text must be the number: "12a" fails because the parse stops before its end. An empty
// or overflowing text also fails and leaves n as it was; a minus sign is accepted, so callers
// check the range.
bool parseInt(std::string_view v, int& n) {
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    return r.ec == std::errc{} && r.ptr == v.data() + v.size();
}

// A plain non-negative decimal number; from_chars would also take "inf" and "nan".
bool parseNumber(std::string_view v, double& x) {
    // The character filter also refuses signs and exponents. It lets "1.2.3" through, but
    // from_chars stops at the second point and the end test below rejects it.
    if (v.empty() || v.find_first_not_of("0123456789.") != std::string_view::npos) return false;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), x, std::chars_format::fixed);
    return r.ec == std::errc{} && r.ptr == v.data() + v.size() && std::isfinite(x);
}

// Rounds to the given number of decimals and pads with zeros: 146.52 with 5 decimals gives
// "146.52000".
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

// Collects every error found, in whatever order the checks run, and hands them out in file order
// at the end.
class Report {
  public:
    explicit Report(std::string_view name) : name_(name) {}
    // Here column is a Column value that picks the header name put before the reason; the position
    // in the file comes from the cell. The overload below takes a text column instead.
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
    // Moves the texts out, so it is to be called once, when nothing more will be added.
    std::vector<std::string> lines() {
        // Sorting is needed because CH IND errors are added after all rows were read. Being
        // stable, it keeps errors at the same position in the order they were added.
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
bool splitRows(std::string_view text, Splitter& s, Report& report) {
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first header name and isHeader would refuse
    // the row.
    if (text.substr(0, BOM.size()) == BOM) text.remove_prefix(BOM.size());
    csv_parser parser{};
    // CSV_STRICT turns a misplaced quote into a parse error, and CSV_STRICT_FINI makes csv_fini
    // fail on a quoted field still open at the end of the text.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        report.add(1, 1, "out of memory");
        return false;
    }
    Position at;
    bool ok = true;
    // One byte at a time, so every field knows the line and column it began at.
    for (const char c : text) {
        // Line ends never count as the start of a field. With CR LF the row is over at the CR;
        // were the LF taken as a start, the first field of the next row would be reported on the
        // line before.
        if (s.startPending && c != '\r' && c != '\n') {
            s.fieldStart = at;
            s.startPending = false;
        }
        // csv_parse returns the number of bytes it consumed, so anything but 1 means it stopped
        // with an error. The callbacks run inside this call, after fieldStart was set for this
        // byte.
        if (csv_parse(&parser, &c, 1, onField, onRowEnd, &s) != 1) {
            report.add(at.line, at.column,
                       csv_error(&parser) == CSV_EPARSE
                           ? "a quote inside a field that is not quoted, or after its closing quote"
                           : csv_strerror(csv_error(&parser)));
            ok = false;
            break;
        }
        // Line feeds inside quoted fields count too, so line numbers match the file even when a
        // field spans several lines.
        if (c == '\n') {
            ++at.line;
            at.column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) {
            ++at.column;  // UTF-8 continuation bytes are part of the character before
        }
    }
    // csv_fini also delivers the last field and row when the text does not end in a line break, so
    // it must run before the rows are looked at. After a parse error it is skipped, leaving a
    // single error.
    if (ok && csv_fini(&parser, onField, onRowEnd, &s) != 0) {
        report.add(at.line, at.column, "a quoted field is not closed");
        ok = false;
    }
    csv_free(&parser);
    // A line of nothing but spaces comes out as one empty field; it is no row.
    std::erase_if(s.rows, [](const Row& r) { return r.size() == 1 && trimmed(r[0].text).empty(); });
    for (Row& r : s.rows) {
        // The new string is complete before it is assigned, as trimmed returns a view into the
        // very text being replaced. Spaces inside quotes at either end go as well.
        for (Cell& cell : r) cell.text = std::string(trimmed(cell.text));
    }
    return ok;
}

bool isHeader(const Row& row) {
    if (row.size() != CSV_HEADER.size()) return false;
    for (std::size_t k = 0; k < CSV_HEADER.size(); ++k) {
        if (!sameText(row[k].text, CSV_HEADER[k])) return false;
    }
    return true;
}

// Rounds a number to the five decimals of the listing before comparing, so "146.52" equals
// "146.52000". Other words, such as OFF, are compared as text, and an empty field matches nothing.
bool sameFrequency(std::string_view given, std::string_view shown) {
    double f = 0.0;
    if (parseNumber(given, f)) return fixed(f, 5) == shown;
    return !given.empty() && sameText(given, shown);
}

// Works like sameFrequency with one decimal, so "100" equals "100.0", but an empty field counts as
// NOTONE.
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
    // Points into the Splitter's rows, which must stay alive and unchanged until the CH IND check
    // has used it to place its errors.
    const Row* row = nullptr;
    // Counts from 0, so CH NO. 5 is slot 4; it stays -1 when CH NO. was refused.
    int slot = -1;
    int chInd = -1;
    bool priority = false;
    rom::ChannelRecord record{};
};

// Turns rows into records one by one and remembers which slots and which priority line it has
// seen, so a single reader must serve the whole plan. After an error it goes on with the rest of
// the row, so one run reports as much as possible.
class PlanReader {
  public:
    PlanReader(const program::ProgramState& s, Report& report) : s_(s), report_(report) {}

    // Reads one row into `out`; false when the row has an error (reported).
    bool read(const Row& row, PlannedChannel& out) {
        // The width is checked first because everything below indexes the row by Column. A row of
        // the wrong width takes no slot and no priority.
        if (row.size() != CSV_HEADER.size()) {
            report_.add(row.front().line, row.front().column,
                        std::to_string(row.size()) + " fields where the header has " +
                            std::to_string(CSV_HEADER.size()));
            return false;
        }
        // The count before and after tells whether this row failed, while earlier rows' errors
        // stay in the total.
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
            // The slot is taken even if a later field of this row fails, so a second row with the
            // same number is still reported. Lines start at 1, which leaves 0 to mean a free slot.
            lineOfSlot_.at(static_cast<std::size_t>(out.slot)) = row[COL_CH_NO].line;
        }
        if (!parseInt(row[COL_CH_IND].text, out.chInd)) fail(row, COL_CH_IND, "not a number");

        std::array<bool, 5> on{};
        // Fills on[0] to on[4] from TX TIMER through PRIORITY. An empty field means OFF, and a
        // wrong word is reported and then treated as OFF.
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

        // With no valid slot there is no base record to compare, yet the row still goes through
        // enterChannel so that its other errors are reported.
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

    bool keepsBaseRecord(const Row& row, int slot, const std::array<bool, 5>& on) const {
        if (!rom::slotStored(s_.romImage, slot)) return false;
        // Slots of the second bank belong to the base's plan only while the state uses two banks.
        if (slot >= rom::SLOTS_PER_BANK && !s_.twoBanks()) return false;
        // A row that reads as the dump shows the base's channel leaves its record alone, as
        // a channel nobody stores again keeps its bytes.
        const ChannelFields shown = channelFields(s_, slot);
        // The fields are the plan's columns without CH NO.
        const auto field = [&](int column) {
            return shown.at(static_cast<std::size_t>(column - 1));
        };
        // Compares the four switches before PRIORITY. PRIORITY and CH IND are left out because
        // they are not part of the record: applyChannelPlan writes them to the header byte and the
        // number table, so changing them does not stop the record from being kept.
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

    // Returns false only with the error already reported, and f is usable only on true.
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
        // Zero stands for no tone, so an empty field and NOTONE succeed without parsing anything.
        hz = 0.0;
        if (v.empty() || sameText(v, "NOTONE")) return true;
        if (onlyAsRead(row, column, v)) return false;
        if (!parseNumber(v, hz)) {
            fail(row, column, "not a tone in Hz (or NOTONE)");
            return false;
        }
        return true;
    }

    // Works in two steps: all four values are parsed first, then rom::checkChannel judges the
    // channel as a whole. The record is filled only if both succeed.
    void enterChannel(const Row& row, const std::array<bool, 5>& on, PlannedChannel& out) {
        rom::ChannelEntry e;
        bool readable = frequency(row, COL_RX_FREQ, e.rxFrequency);
        const std::string& tx = row[COL_TX_FREQ].text;
        if (sameText(tx, "OFF")) {
            e.transmits = false;
        } else if (!tx.empty()) {
            double f = 0.0;
            // The call stands left of && on purpose: the other way round, an earlier failure would
            // skip it and its error would go unreported. The tone calls below do the same.
            readable = frequency(row, COL_TX_FREQ, f) && readable;
            e.txFrequency = f;
        }
        readable = tone(row, COL_RX_TONE, e.rxTone) && readable;
        readable = tone(row, COL_TX_TONE, e.txTone) && readable;
        // Judging values that were never read would add misleading errors to those already
        // reported.
        if (!readable) return;
        e.txTimer = on[0];
        e.txInhibitTimer = on[1];
        e.busyLockOut = on[2];
        e.ctcssBusyLockOut = on[3];
        e.priority = on[4];

        const rom::SynthesizerSettings synth = program::synthesizerSettings(s_);
        const rom::ChannelCheck check = rom::checkChannel(e, synth);
        // The pairs hold references into check, which therefore has to outlive the loop. Each
        // refused verdict becomes an error at its own column.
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
        // What gets encoded is the entry the check hands back in check.work, not e as it was
        // typed.
        if (check.accepted()) out.record = rom::encodeChannel(check.work, synth);
    }

    const program::ProgramState& s_;
    Report& report_;
    std::size_t errors_ = 0;
    std::array<int, rom::SLOT_COUNT> lineOfSlot_{};
    int priorityLine_ = 0;
};

}  // namespace

// Works on copies and assigns to s only at the very end, so a refused plan leaves the state as it
// was. An empty result means success; otherwise it holds the error lines in file order.
std::vector<std::string> applyChannelPlan(std::string_view planText, std::string_view planName,
                                          program::ProgramState& s) {
    Report report(planName);
    Splitter split;
    if (!splitRows(planText, split, report)) return report.lines();

    std::size_t first = 0;
    if (split.rows.empty() || !isHeader(split.rows.front())) {
        report.add(1, 1,
                   "the first row must be the header "
                   "\"CH NO.,CH IND,Rx FREQ [MHz],...,PRIORITY\" as dump --csv prints it");
        // A first row that starts like a channel is read as one, so its errors show too.
        int n = 0;
        // A first row beginning "Channel" is skipped as a faulty header, while one beginning "5"
        // is read as a channel. Either way the header error stands and the plan is refused.
        if (!split.rows.empty() && !parseInt(split.rows.front().front().text, n)) first = 1;
    } else {
        first = 1;
    }

    PlanReader reader(s, report);
    std::vector<PlannedChannel> planned;
    bool allRead = true;
    for (std::size_t r = first; r < split.rows.size(); ++r) {
        PlannedChannel channel;
        if (reader.read(split.rows[r], channel)) {
            planned.push_back(channel);
        } else {
            allRead = false;
        }
    }

    // CH IND in CH NO. order, as CH STORE renumbers: each number against those before it.
    std::sort(planned.begin(), planned.end(),
              [](const PlannedChannel& a, const PlannedChannel& b) { return a.slot < b.slot; });
    // A copy that takes in each accepted number, so the next channel is checked against the table
    // as its predecessors left it.
    rom::ChannelNumberTable numbers = s.channelNumberTable;
    for (const PlannedChannel& c : planned) {
        // The screen refuses a number by putting back the stored one: that one always stands.
        if (numbers.at(static_cast<std::size_t>(c.slot)) == c.chInd) continue;
        const rom::FieldVerdict v = rom::checkChInd(c.chInd, c.slot, numbers);
        if (!v.accepted()) {
            report.add((*c.row)[COL_CH_IND], COL_CH_IND, rom::reasonText(v).data());
            allRead = false;
            continue;
        }
        // This can change the numbers of other slots too, which is why the loop must run in slot
        // order.
        rom::renumberFrom(numbers, c.slot, c.chInd);
    }
    // Both tests count: a missing header is in the report without any row having failed.
    if (!allRead || !report.empty()) return report.lines();

    rom::RomImage image = s.romImage;
    // A reference into the copied image, so each assignment below changes its header byte
    // directly.
    std::uint8_t& priority = image.headerByte(rom::header::PRIORITY_CHANNEL);
    std::array<bool, rom::SLOT_COUNT> named{};
    for (const PlannedChannel& c : planned) named.at(static_cast<std::size_t>(c.slot)) = true;
    // The plan is the whole list: a stored channel it leaves out is emptied, as a fresh
    // image has it (a slot already empty keeps its bytes).
    const rom::RomImage blank = rom::blankImage();
    // Taken from the base, not from the plan, since this loop clears channels the base has.
    const int slotsInUse = s.twoBanks() ? rom::SLOT_COUNT : rom::SLOTS_PER_BANK;
    for (int slot = 0; slot < slotsInUse; ++slot) {
        if (named.at(static_cast<std::size_t>(slot)) || !rom::slotStored(image, slot)) continue;
        rom::writeRecord(image, slot, rom::readRecord(blank, slot));
        priority = rom::priorityAfterStore(priority, slot, false);
    }
    // Decided by the plan alone: a base with two banks ends up with one if no planned channel lies
    // in the second.
    bool twoBanks = false;
    for (const PlannedChannel& c : planned) {
        rom::writeRecord(image, c.slot, c.record);
        // Each call starts from the byte the previous one left, continuing from the emptied slots
        // above.
        priority = rom::priorityAfterStore(priority, c.slot, c.priority);
        twoBanks = twoBanks || c.slot >= rom::SLOTS_PER_BANK;
    }
    // Runs once all records and the priority byte are in place, as it works on the finished image
    // together with the new numbers.
    rom::prepareForTransfer(image, numbers, twoBanks);
    image = rom::imageAsHeld(image, twoBanks);

    // Image, number table and bank flag describe the same plan and have to change together.
    s.romImage = image;
    s.channelNumberTable = numbers;
    s.workValues.twoBanks() = twoBanks ? 1 : 0;
    return {};
}

namespace {

void say(std::FILE* err, const std::string& line) {
    std::fprintf(err, "romwriter: %s\n", line.c_str());
}

// The base image accepted, or a fresh program with the range and step chosen.
int startingState(const ImportOptions& o, program::ProgramState& s, std::FILE* err) {
    // Without a range the base image supplies everything and o.step is not used; with one, no base
    // file is read.
    if (!o.range) {
        rom::RomImage image{};
        const int readStatus = readImageArgument(o.base.c_str(), image, err);
        if (readStatus != STATUS_OK) return readStatus;
        program::acceptImage(s, image);
        return STATUS_OK;
    }
    // The reset has to come first or it would discard the range and step. writeRefDivider is given
    // only the state, so both must be stored before it is called.
    program::resetProgramState(s);
    program::applyFreqRange(s, *o.range);
    s.stepIndex = o.step;
    program::writeRefDivider(s);
    return STATUS_OK;
}

// The plan file's text; false with the reason said.
bool readPlan(const std::string& path, std::string& text, std::FILE* err) {
    const platform::Status read = platform::readTextFile(path.c_str(), text, LARGEST_PLAN_BYTES);
    if (!read.ok) say(err, read.reason.data());
    return read.ok;
}

}  // namespace

// The output file is written as the last step, after the base, the plan file and every value were
// accepted. A file that cannot be read or written and a plan with refused values return different
// statuses.
int importCsv(const ImportOptions& o, std::FILE* err) {
    program::ProgramState s;
    const int started = startingState(o, s, err);
    if (started != STATUS_OK) return started;
    std::string text;
    if (!readPlan(o.input, text, err)) return STATUS_PORT_OR_FILE;

    // Copied into a string because the PrintableName is a temporary that is gone after this
    // statement.
    const std::string name = platform::PrintableName(o.input).c_str();
    const std::vector<std::string> errors = applyChannelPlan(text, name, s);
    if (!errors.empty()) {
        for (const std::string& e : errors) say(err, e);
        std::fprintf(err, "romwriter: %s: %zu error%s; %s not written\n", name.c_str(),
                     errors.size(), errors.size() == 1 ? "" : "s",
                     platform::PrintableName(o.out).c_str());
        return STATUS_DIFFERENT;
    }
    const platform::Status written = platform::writeImageFile(o.out.c_str(), s.romImage);
    if (!written.ok) {
        say(err, written.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    return STATUS_OK;
}

}  // namespace app
