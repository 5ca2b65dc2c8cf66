// The CHIRP list import: libcsv splits the file, chirp_list reads each memory into the
// values a technician would type on the CH DATA screen, the screen's own rules judge them,
// and CH STORE's steps make the image, written only when nothing was refused.
#include <algorithm>
#include <charconv>
#include <optional>

#include "cli/chirp_commands.h"
#include "files/chirp_list.h"
#include "cli/import_tail.h"
#include "platform/printable_name.h"
#include "platform/whole_file.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/channel_rules.h"
#include "rom/store_sequence.h"
#include "rom/transfer_image.h"

namespace app {

namespace {

// CHIRP's lists run to a thousand memories; anything this large is not one.
constexpr std::size_t LARGEST_LIST_BYTES = 1 << 20;

// The two places this import meets the CH DATA screen's rules and CH STORE: a channel
// judged and made into its working record, and the working records stored into slots
// 0, 1, ... with the priority byte, the stored channels after them emptied (the list is
// the whole channel list, as a channel plan is) and what DATA TRANSFER adds.
rom::ChannelCheck judgeChannel(const program::ProgramState& s, const rom::ChannelEntry& entry) {
    return rom::checkChannel(entry, program::synthesizerSettings(s));
}

void storeChannels(program::ProgramState& s, const std::vector<rom::ChannelWork>& works) {
    const rom::SynthesizerSettings synth = program::synthesizerSettings(s);
    std::array<bool, rom::SLOT_COUNT> listed{};
    for (std::size_t k = 0; k < works.size(); ++k) listed.at(k) = true;
    emptyUnlisted(s, listed);
    for (std::size_t k = 0; k < works.size(); ++k) {
        const int slot = static_cast<int>(k);
        program::storeChannelRecord(s, slot, rom::encodeChannel(works[k], synth),
                                    works[k].channelSwitch[rom::PRIORITY] == 1,
                                    s.channelNumberTable.at(k));
    }
    s.romImage = rom::transferredImage(s.romImage, s.channelNumberTable, s.twoBanks());
}

// The switches of the slot's channel in the base, as the CH DATA screen loads them; off for
// an empty slot. A memory typed over that channel on the screen keeps them.
rom::ChannelWork baseChannel(const program::ProgramState& s, int slot) {
    rom::ChannelWork w;
    w.empty();
    if (!rom::slotStored(s.romImage, slot) || (slot >= rom::SLOTS_PER_BANK && !s.twoBanks()))
        return w;
    w = rom::decodeChannel(rom::readRecord(s.romImage, slot), w, program::synthesizerSettings(s));
    w.channelSwitch[rom::PRIORITY] =
        s.romImage.headerByte(rom::header::PRIORITY_CHANNEL) == slot + 1 ? 1 : 0;
    return w;
}

rom::ChannelEntry entryOf(const ChirpChannel& c, const rom::ChannelWork& base) {
    rom::ChannelEntry e;
    e.rxFrequency = mhzOfHz(c.rxHz);
    e.transmits = c.transmits;
    if (c.transmits) e.txFrequency = mhzOfHz(c.txHz);
    e.rxTone = c.rxToneHz;
    e.txTone = c.txToneHz;
    // The timers belong to transmitting, as the screen drops them with the transmit frequency.
    e.txTimer = c.transmits && base.channelSwitch[rom::TX_TIMER] == 1;
    e.txInhibitTimer = e.txTimer && base.channelSwitch[rom::TX_INHIBIT_TIMER] == 1;
    e.busyLockOut = base.channelSwitch[rom::BUSY_LOCK_OUT] == 1;
    e.ctcssBusyLockOut = base.channelSwitch[rom::CTCSS_BUSY_LOCK_OUT] == 1;
    e.priority = base.channelSwitch[rom::PRIORITY] == 1;
    return e;
}

class Errors {
  public:
    explicit Errors(std::string_view name) : name_(name) {}
    void add(int line, int column, const std::string& text) {
        const Error e{line, column, text};
        // TSQL takes both tones from one cell: its fault is told once.
        if (std::find(errors_.begin(), errors_.end(), e) == errors_.end()) errors_.push_back(e);
    }
    void add(const ChirpRefusal& r) { add(r.line, r.column, r.text); }
    std::vector<std::string> lines() {
        std::stable_sort(errors_.begin(), errors_.end(), [](const Error& a, const Error& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        std::vector<std::string> out;
        for (const Error& e : errors_) {
            out.push_back(name_ + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) +
                          ": " + e.text);
        }
        return out;
    }
    bool empty() const { return errors_.empty(); }

  private:
    struct Error {
        int line, column;
        std::string text;
        bool operator==(const Error&) const = default;
    };
    std::string name_;
    std::vector<Error> errors_;
};

// The channel rules' refusals, told at the cells the values came from.
void tellRefusals(const rom::ChannelCheck& check, const ChirpChannel& c, rom::ChannelStep step,
                  Errors& errors) {
    const auto reason = [&](const rom::FieldVerdict& v, long long hz) -> std::string {
        if (v.verdict == rom::Verdict::OFF_GRID) return offGridRefusal(hz, step);
        if (v.verdict == rom::Verdict::NO_SUCH_TONE) return toneRefusal(v.value);
        return rom::reasonText(v).data();
    };
    const auto tell = [&](const rom::FieldVerdict& v, const CsvCell& at, const std::string& field,
                          const std::string& prefix, long long hz) {
        if (!v.accepted()) errors.add(at.line, at.column, field + ": " + prefix + reason(v, hz));
    };
    tell(check.rxFrequency, c.rxCell, "Frequency", "", c.rxHz);
    tell(check.txFrequency, c.txCell, c.txField,
         "the transmit frequency " + mhzText(c.txHz) + " MHz: ", c.txHz);
    tell(check.rxTone, c.rxToneCell, c.rxToneField, "", 0);
    tell(check.txTone, c.txToneCell, c.txToneField, "", 0);
    // The timers come from the base, never from the list: only an odd base can be refused.
    tell(check.txTimer, c.rxCell, "Frequency", "the base channel's Tx TIMER: ", 0);
    tell(check.txInhibitTimer, c.rxCell, "Frequency", "the base channel's Tx inh TIMER: ", 0);
}

// Which columns held values that go nowhere.
class LeftOut {
  public:
    LeftOut(const CsvRow& header, const ChirpColumns& columns, rom::ChannelStep step)
        : header_(header), columns_(columns), step_(step), held_(header.size()) {}

    void note(const CsvRow& row) {
        constexpr int KEPT_NOWHERE[] = {CHIRP_NAME,     CHIRP_SKIP,   CHIRP_POWER,
                                        CHIRP_COMMENT,  CHIRP_URCALL, CHIRP_RPT1CALL,
                                        CHIRP_RPT2CALL, CHIRP_DVCODE, CHIRP_TSTEP};
        for (int column : KEPT_NOWHERE) {
            const int at = columns_.at.at(static_cast<std::size_t>(column));
            if (at < 0 || static_cast<std::size_t>(at) >= row.size()) continue;
            const std::string& v = row[static_cast<std::size_t>(at)].text;
            // A step that is the image's own is not lost.
            if (column == CHIRP_TSTEP && isStepText(v, step_)) continue;
            if (!v.empty()) held_[static_cast<std::size_t>(at)] = true;
        }
        for (int at : columns_.unknown) {
            if (static_cast<std::size_t>(at) < row.size() &&
                !row[static_cast<std::size_t>(at)].text.empty())
                held_[static_cast<std::size_t>(at)] = true;
        }
    }

    // "Name, Skip: not kept, this radio has no place for them", in the header's order.
    std::string text() const {
        std::string names;
        for (std::size_t k = 0; k < held_.size(); ++k) {
            if (!held_[k]) continue;
            if (!names.empty()) names += ", ";
            names += platform::PrintableName(header_[k].text).c_str();
        }
        return names.empty() ? "" : names + ": not kept, this radio has no place for them";
    }

  private:
    const CsvRow& header_;
    const ChirpColumns& columns_;
    rom::ChannelStep step_;
    std::vector<bool> held_;
};

// "Locations 1, 3 go into CH NO. 1, 2 (the channels fill in file order)", or "" when the
// Locations say nothing the channels would not: CHIRP's own numbering from 0, or from 1,
// without gaps. Locations that are not all numbers are not numbering anything.
std::string locationNote(const std::vector<std::string>& locations) {
    std::vector<long> numbers;
    for (const std::string& text : locations) {
        long n = 0;
        const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (fault != std::errc() || end != text.data() + text.size() || text.empty()) return "";
        numbers.push_back(n);
    }
    if (numbers.empty()) return "";
    // The first memory whose Location is not the one numbering from 0 or 1 would give.
    std::size_t first = numbers.front() == 0 || numbers.front() == 1 ? 1 : 0;
    while (first != 0 && first < numbers.size() &&
           numbers[first] == numbers.front() + static_cast<long>(first)) {
        ++first;
    }
    if (first == numbers.size()) return "";
    // A long list is told around the place it leaves the numbering, so the gap shows.
    constexpr std::size_t SHOWN = 6;
    const std::size_t start = first > 2 ? first - 2 : 0;
    const std::size_t end = std::min(numbers.size(), start + SHOWN);
    std::string from = start > 0 ? "..., " : "", into = from;
    for (std::size_t k = start; k < end; ++k) {
        const std::string sep = k == start ? "" : ", ";
        from += sep + std::to_string(numbers[k]);
        into += sep + std::to_string(k + 1);
    }
    if (end < numbers.size()) {
        from += ", ...";
        into += ", ...";
    }
    return "Locations " + from + " go into CH NO. " + into + " (the channels fill in file order)";
}

}  // namespace

std::vector<std::string> applyChirpList(std::string_view text, std::string_view name,
                                        program::ProgramState& s, std::string& leftOut,
                                        std::string* locations) {
    Errors errors(name);
    std::vector<CsvRow> rows;
    CsvFault fault;
    if (!splitCsvRows(text, rows, fault)) {
        errors.add(fault.line, fault.column, fault.reason);
        return errors.lines();
    }
    if (rows.empty() || !isChirpHeader(rows.front())) {
        errors.add(1, 1, "the first row must be CHIRP's header, naming Location and Frequency");
        return errors.lines();
    }
    const CsvRow& header = rows.front();
    const ChirpColumns columns = chirpColumnsOf(header);
    LeftOut left(header, columns, s.stepIndex);

    std::vector<rom::ChannelWork> works;
    std::vector<std::string> locationTexts;
    int memories = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (row.size() > header.size()) {
            const CsvCell& extra = row[header.size()];
            errors.add(extra.line, extra.column,
                       std::to_string(row.size()) + " fields where the header has " +
                           std::to_string(header.size()));
            continue;
        }
        const int slot = memories++;
        if (slot == rom::SLOT_COUNT) {
            const CsvCell location = cellOf(row, columns, CHIRP_LOCATION);
            errors.add(location.line, location.column,
                       "Location " + std::string(platform::PrintableName(location.text).c_str()) +
                           ": more than 36 memories; this radio holds 36 channels");
        }
        left.note(row);
        locationTexts.push_back(cellOf(row, columns, CHIRP_LOCATION).text);
        ChirpChannel channel;
        std::vector<ChirpRefusal> refusals;
        const bool read = readChirpRow(row, columns, channel, refusals);
        for (const ChirpRefusal& refusal : refusals) errors.add(refusal);
        // The values that could be read are judged too, so every fault is told at once.
        if (slot >= rom::SLOT_COUNT || channel.rxHz == 0) continue;
        const rom::ChannelWork base = baseChannel(s, slot);
        rom::ChannelCheck check = judgeChannel(s, entryOf(channel, base));
        if (!check.accepted()) tellRefusals(check, channel, s.stepIndex, errors);
        if (!read || !check.accepted()) continue;
        // The flag no field edits stays with the slot, as on the screen.
        check.work.channelSwitch[rom::SPARE_FLAG] = base.channelSwitch[rom::SPARE_FLAG];
        works.push_back(check.work);
    }
    if (!errors.empty()) return errors.lines();
    storeChannels(s, works);
    leftOut = left.text();
    if (locations != nullptr) *locations = locationNote(locationTexts);
    return {};
}

int importChirp(const ImportOptions& o, std::FILE* err) {
    // A list may give two notes: its Locations, then the columns left out.
    const ApplyList apply = [](std::string_view text, std::string_view name,
                               program::ProgramState& s, std::string& note) {
        std::string leftOut;
        std::vector<std::string> errors = applyChirpList(text, name, s, leftOut, &note);
        if (!leftOut.empty()) note += (note.empty() ? "" : "\n") + leftOut;
        return errors;
    };
    return importList(o, LARGEST_LIST_BYTES, apply, err);
}

}  // namespace app
