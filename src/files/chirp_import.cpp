// The CHIRP list import: libcsv splits the file, chirp_list reads each memory into the
// values a technician would type on the CH DATA screen, the screen's own rules judge them,
// and CH STORE's steps put the list onto the program, only when nothing was refused.
#include <algorithm>
#include <charconv>
#include <optional>

#include "files/channel_list.h"
#include "files/chirp_list.h"
#include "files/list_rules.h"
#include "files/refusals.h"
#include "files/suggestions.h"
#include "platform/printable_name.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/channel_rules.h"
#include "rom/transfer_image.h"

namespace files {

namespace {

// One memory ready to store: its slot and the working record CH STORE would encode.
struct PlacedWork {
    int slot = 0;
    rom::ChannelWork work;
};

// The two places this import meets the CH DATA screen's rules and CH STORE: a channel
// judged and made into its working record, and the working records stored into their
// slots in CH NO. order with the priority byte, the stored channels the list does not
// name emptied (the list is the whole channel list, as a channel plan is) and what DATA
// TRANSFER adds.
rom::ChannelCheck judgeChannel(const program::ProgramState& s, const rom::ChannelEntry& entry) {
    return rom::checkChannel(entry, program::synthesizerSettings(s));
}

void storeChannels(program::ProgramState& s, const std::vector<PlacedWork>& works) {
    const rom::SynthesizerSettings synth = program::synthesizerSettings(s);
    ChannelList list;
    for (const PlacedWork& w : works) {
        list.name(w.slot, rom::encodeChannel(w.work, synth),
                  w.work.channelSwitch[rom::PRIORITY] == 1);
    }
    storeChannelList(s, list, true);
    s.romImage = rom::transferredImage(s.romImage, s.channelNumberTable, s.twoBanks());
}

// The switches of the slot's channel in the base, as the CH DATA screen loads them; off for
// an empty slot. A memory typed over that channel on the screen keeps them.
rom::ChannelWork baseChannel(const ChannelList& base, int slot) {
    const ListedChannel& c = base.at(slot);
    if (c.held()) return c.values;
    rom::ChannelWork w;
    w.empty();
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

// The channel rules' refusals, told at the cells the values came from.
void tellRefusals(const rom::ChannelCheck& check, const ChirpChannel& c, rom::ChannelStep step,
                  Refusals& errors) {
    const auto reason = [&](const rom::FieldVerdict& v, const CsvCell& at,
                            long long hz) -> std::string {
        if (v.verdict == rom::Verdict::OFF_GRID) return offGridRefusal(hz, step);
        if (v.verdict == rom::Verdict::NO_SUCH_TONE) return toneRefusal(at.text, v.value);
        return rom::reasonText(v).data();
    };
    const auto tell = [&](const rom::FieldVerdict& v, const CsvCell& at, const std::string& field,
                          const std::string& prefix, long long hz) {
        if (!v.accepted())
            errors.add(at.line, at.column, field + ": " + prefix + reason(v, at, hz));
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
            // A step that is the image's own is not lost, nor the power CHIRP writes for a
            // memory of none.
            if (column == CHIRP_TSTEP && isStepText(v, step_)) continue;
            if (column == CHIRP_POWER && v == CHIRP_NO_POWER) continue;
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
        int count = 0;
        for (std::size_t k = 0; k < held_.size(); ++k) {
            if (!held_[k]) continue;
            if (count++ > 0) names += ", ";
            // A spreadsheet leaves the names of trailing columns empty.
            names += header_[k].text.empty()
                         ? "column " + std::to_string(header_[k].column)
                         : std::string(platform::PrintableName(header_[k].text).c_str());
        }
        if (count == 0) return "";
        return names + ": not kept, this radio has no place for " + (count == 1 ? "it" : "them");
    }

  private:
    const CsvRow& header_;
    const ChirpColumns& columns_;
    rom::ChannelStep step_;
    std::vector<bool> held_;
};

// With --fill: "Locations 1, 3 go into CH NO. 1, 2 (the channels fill in file order)", or
// "" when the Locations say nothing the channels would not: CHIRP's own numbering from 0,
// or from 1, without gaps.
std::string filledNote(const std::vector<long long>& numbers) {
    if (numbers.empty()) return "";
    // The first memory whose Location is not the one numbering from 0 or 1 would give.
    std::size_t first = numbers.front() == 0 || numbers.front() == 1 ? 1 : 0;
    while (first != 0 && first < numbers.size() &&
           numbers[first] == numbers.front() + static_cast<long long>(first)) {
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

// The Locations rule: which slot each memory goes into, the refusals of a Location that
// has none, and the one line that says where the memories went when it is not Location L
// into CH NO. L.
class Placer {
  public:
    explicit Placer(ChirpPlacing placing)
        : placing_(placing), shift_(placing == ChirpPlacing::LOCATIONS_FROM_0 ? 1 : 0) {}

    // The slot of the k-th memory in file order; -1 (refused) when it has none.
    int slotOf(std::size_t k, const ChirpChannel& channel, Refusals& errors) {
        const CsvCell& at = channel.locationCell;
        const std::string location = platform::PrintableName(at.text).c_str();
        ++memories_;
        if (placing_ == ChirpPlacing::FILL) {
            filled_.push_back(channel.location);
            if (k < static_cast<std::size_t>(rom::SLOT_COUNT)) return static_cast<int>(k);
            if (k == static_cast<std::size_t>(rom::SLOT_COUNT)) {
                errors.add(at.line, at.column,
                           "Location " + location +
                               ": more than 36 memories; this radio holds 36 channels");
            }
            return -1;
        }
        if (channel.location < 0) return -1;  // refused as it was read
        if (channel.location == 0 && shift_ == 0) {
            // Never guessed from the other Locations: a list CHIRP began at 0 and one edited
            // to begin there would otherwise each move every channel by one.
            errors.add(at.line, at.column,
                       "Location 0: there is no CH NO. 0; --locations-from 0 takes Location L as "
                       "CH NO. L + 1");
            return -1;
        }
        const long long chNo = channel.location + shift_;
        if (chNo > rom::SLOT_COUNT) {
            // From 0, Location 36 is CH NO. 37: "36 is past CH NO. 36" would read wrong. A
            // Location of more digits than are read has no CH NO. worth naming.
            const bool named = shift_ == 1 && at.text == std::to_string(channel.location);
            const std::string where = named ? " is CH NO. " + std::to_string(chNo) +
                                                  " (--locations-from 0), past CH NO. 36"
                                            : std::string(" is past CH NO. 36") +
                                                  (shift_ == 1 ? " (--locations-from 0)" : "");
            errors.add(at.line, at.column,
                       "Location: " + location + where + "; Location " +
                           std::to_string(rom::SLOT_COUNT - shift_) + " is the last that fits");
            return -1;
        }
        const int slot = static_cast<int>(chNo - 1);
        if (const int line = slots_.claim(slot, at.line); line >= 0) {
            errors.add(
                at.line, at.column,
                "Location: " + location + " is on line " + std::to_string(line) + " already");
            return -1;
        }
        return slot;
    }

    // Said once: the shift --locations-from 0 made, or with --fill where the Locations went.
    std::string note() const {
        if (placing_ == ChirpPlacing::FILL) return filledNote(filled_);
        if (memories_ == 0 || shift_ == 0) return "";
        return "--locations-from 0: Location L is CH NO. L + 1";
    }

  private:
    ChirpPlacing placing_;
    long long shift_;
    SlotClaims slots_;
    std::vector<long long> filled_;
    std::size_t memories_ = 0;
};

// "CH NO. 3, 5", the channels of the slots given, ascending.
std::string chNoList(std::vector<int> slots) {
    std::sort(slots.begin(), slots.end());
    std::string chNos;
    for (int slot : slots) chNos += (chNos.empty() ? "" : ", ") + std::to_string(slot + 1);
    return "CH NO. " + chNos;
}

}  // namespace

std::vector<std::string> applyChirpList(std::string_view text, std::string_view name,
                                        program::ProgramState& s, std::string& notes,
                                        ChirpPlacing placing) {
    // TSQL takes both tones from one cell: the collector tells its fault once.
    Refusals errors(name);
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
    if (const CsvCell* twice = repeatedColumn(header)) {
        errors.add(twice->line, twice->column, repeatedColumnText(header, *twice));
        return errors.lines();
    }
    // A column CHIRP's reader does not know by the name given goes unread by it.
    const std::vector<ChirpRefusal> misnamed = misnamedChirpColumns(header);
    for (const ChirpRefusal& f : misnamed) errors.add(f.line, f.column, f.text);
    if (!misnamed.empty()) return errors.lines();
    const ChirpColumns columns = chirpColumnsOf(header);
    LeftOut left(header, columns, s.stepIndex);

    struct Memory {
        ChirpChannel channel;
        bool read = false;
    };
    std::vector<Memory> memories;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        // CHIRP's reader drops a short row; a long one holds a value no column names,
        // unless its cells past the header are empty, as a spreadsheet may leave them.
        const auto past = std::find_if(
            row.begin() + static_cast<std::ptrdiff_t>(std::min(row.size(), header.size())),
            row.end(), [](const CsvCell& c) { return !c.text.empty(); });
        if (row.size() < header.size() || past != row.end()) {
            const CsvCell& at = row.size() > header.size() ? *past : row.front();
            errors.add(at.line, at.column, fieldCountText(row.size(), header.size()));
            continue;
        }
        left.note(row);
        Memory m;
        std::vector<ChirpRefusal> refusals;
        m.read = readChirpRow(row, columns, m.channel, refusals);
        for (const ChirpRefusal& f : refusals) errors.add(f.line, f.column, f.text);
        memories.push_back(std::move(m));
    }

    Placer placer(placing);
    const ChannelList base = channelListOf(s);
    std::vector<PlacedWork> works;
    std::vector<int> narrowSlots;
    std::vector<std::string> droppedTones;
    for (std::size_t k = 0; k < memories.size(); ++k) {
        const ChirpChannel& channel = memories[k].channel;
        const int slot = placer.slotOf(k, channel, errors);
        // The values that could be read are judged too, so every fault is told at once.
        if (slot < 0 || channel.rxHz == 0) continue;
        const rom::ChannelWork slotBase = baseChannel(base, slot);
        rom::ChannelCheck check = judgeChannel(s, entryOf(channel, slotBase));
        if (!check.accepted()) tellRefusals(check, channel, s.stepIndex, errors);
        if (!memories[k].read || !check.accepted()) continue;
        // The flag no field edits stays with the slot, as on the screen.
        check.work.channelSwitch[rom::SPARE_FLAG] = slotBase.channelSwitch[rom::SPARE_FLAG];
        works.push_back({slot, check.work});
        if (channel.narrow) narrowSlots.push_back(slot);
        if (!channel.droppedTxTone.empty()) {
            droppedTones.push_back(chNoList({slot}) + ": Duplex off drops the transmit tone " +
                                   platform::PrintableName(channel.droppedTxTone).c_str() +
                                   " Hz of " + channel.droppedTxToneField +
                                   ", as a channel that does not transmit has none");
        }
    }
    if (!errors.empty()) return errors.lines();
    storeChannels(s, works);

    std::vector<std::string> lines = {placer.note()};
    if (!narrowSlots.empty())
        lines.push_back(chNoList(narrowSlots) +
                        ": Mode NFM stored as FM, the one mode of this radio");
    lines.insert(lines.end(), droppedTones.begin(), droppedTones.end());
    lines.push_back(left.text());
    notes.clear();
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        notes += (notes.empty() ? "" : "\n") + line;
    }
    return {};
}

}  // namespace files
