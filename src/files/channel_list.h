// The one channel list between the image and every format: a value per slot, made once from
// the image through rom/ and program/. The dump, diff, profile, plan and CHIRP list render
// it; their imports build one and store it through the CH STORE sequence.
#pragma once

#include <array>

#include "program/program_state.h"
#include "rom/channel_work.h"
#include "rom/image.h"
#include "rom/synthesizer.h"

namespace files {

struct ListedChannel {
    bool listed = false;  // from an image: the slot's bank is in use; an import: the list names it
    bool stored = false;  // the record holds a channel (an empty one shows OFF, NOTONE)
    int chInd = -1;       // the CH IND number; on an import, -1: what the channels before leave
    bool priority = false;
    rom::ChannelRecord record{};
    // What the CH DATA screen loads from the record (PRIORITY in channelSwitch too).
    rom::ChannelWork values;
};

struct ChannelList {
    rom::SynthesizerSettings synth{};
    rom::ChannelStep step = rom::ChannelStep::KHZ_6_25;
    bool twoBanks = false;
    std::array<ListedChannel, rom::SLOT_COUNT> slots{};

    ListedChannel& at(int slot) { return slots.at(static_cast<std::size_t>(slot)); }
    // An import names the slot: the record it stores there, PRIORITY and CH IND.
    void name(int slot, const rom::ChannelRecord& record, bool priority, int chInd = -1);
    const ListedChannel& at(int slot) const { return slots.at(static_cast<std::size_t>(slot)); }
};

// The channels of a program that holds its image as DATA READ leaves it: every slot of the
// banks in use is listed (the others hold what the image has there all the same).
ChannelList channelListOf(const program::ProgramState& s);
// The same for an image (mark and known range checked by the caller) accepted by a fresh
// program.
ChannelList channelListOfImage(const rom::RomImage& image);

// Stores every listed slot of the list into s in slot order through the CH STORE sequence.
// `whole`: the list is the whole channel list, so each stored channel it does not name is
// first emptied as a fresh image has it (PRIORITY off, CH IND kept), and bank 1 is then in
// use only once one of its channels is stored again.
void storeChannelList(program::ProgramState& s, const ChannelList& list, bool whole);

// A frequency as the screen shows it, back as MHz: the number its five decimals write.
double shownMhz(double mhz);
// Whether two values read the same where the screen shows them.
bool sameShownFrequency(double a, double b);
bool sameShownTone(double a, double b);

}  // namespace files
