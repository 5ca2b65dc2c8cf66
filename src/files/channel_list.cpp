// The channel list read from a program's image with the channel decoder and the CH IND
// numbers the restore leaves, and stored back with CH STORE's own sequence.
#include "files/channel_list.h"

#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/shown_frequency.h"

namespace files {

// Slots are 0-based here. Unlisted slots are decoded too, so a caller must check listed before
// taking one as a channel in use.
ChannelList channelListOf(const program::ProgramState& s) {
    ChannelList list;
    list.synth = program::synthesizerSettings(s);
    list.step = s.stepIndex;
    list.twoBanks = s.twoBanks();
    const int inUse = s.twoBanks() ? rom::SLOT_COUNT : rom::SLOTS_PER_BANK;
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        ListedChannel& c = list.at(slot);
        c.listed = slot < inUse;
        c.stored = rom::slotStored(s.romImage, slot);
        c.chInd = s.channelNumberTable.at(static_cast<std::size_t>(slot));
        // The header byte holds a CH NO., so 5 marks slot 4; an empty slot never counts as
        // priority, even when the byte names it.
        c.priority = c.stored && s.romImage.headerByte(rom::header::PRIORITY_CHANNEL) == slot + 1;
        c.record = rom::readRecord(s.romImage, slot);
        c.values = rom::decodeChannel(c.record, rom::ChannelWork{}, list.synth);
        // Priority comes from the header byte, so it overwrites whatever the decoding left in this
        // switch.
        c.values.channelSwitch[rom::PRIORITY] = c.priority ? 1 : 0;
    }
    return list;
}

// Leaves stored and values alone, as storeChannelList reads neither; naming a slot twice keeps the
// later record.
void ChannelList::name(int slot, const rom::ChannelRecord& record, bool priority, int chInd) {
    ListedChannel& c = at(slot);
    c.listed = true;
    c.record = record;
    c.priority = priority;
    c.chInd = chInd;
}

ChannelList channelListOfImage(const rom::RomImage& image) {
    program::ProgramState s;
    program::acceptImage(s, image);
    return channelListOf(s);
}

void storeChannelList(program::ProgramState& s, const ChannelList& list, bool whole) {
    if (whole) {
        const rom::RomImage blank = rom::blankImage();
        // Taken before the flag is cleared below, so bank 1's old channels are emptied too.
        const int inUse = s.twoBanks() ? rom::SLOT_COUNT : rom::SLOTS_PER_BANK;
        for (int slot = 0; slot < inUse; ++slot) {
            if (list.at(slot).listed || !rom::slotStored(s.romImage, slot)) continue;
            program::storeChannelRecord(s, slot, rom::readRecord(blank, slot), false,
                                        s.channelNumberTable.at(static_cast<std::size_t>(slot)));
        }
        // Must stand between the two loops: a store into bank 1 below puts it back in use, and
        // clearing afterwards would lose that.
        s.workValues.twoBanks() = 0;
    }
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        const ListedChannel& c = list.at(slot);
        if (!c.listed) continue;
        // Read inside the loop because earlier stores can change the table; 0 counts as a given
        // number.
        const int chInd =
            c.chInd >= 0 ? c.chInd : s.channelNumberTable.at(static_cast<std::size_t>(slot));
        program::storeChannelRecord(s, slot, c.record, c.priority, chInd);
    }
}

double shownMhz(double mhz) {
    return rom::frequencyAsShown(mhz).mhz();
}

bool sameShownFrequency(double a, double b) {
    // 146.520001 and 146.520002 both show 146.52000, so they match.
    return rom::frequencyAsShown(a) == rom::frequencyAsShown(b);
}

bool sameShownTone(double a, double b) {
    return rom::shownUnits(a, rom::TONE_DECIMALS) == rom::shownUnits(b, rom::TONE_DECIMALS);
}

}  // namespace files
