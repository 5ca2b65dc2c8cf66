// Keeping the program state and its image in step: a range or step choice, the restore
// after an accepted image, the stored-channel count and the synthesizer settings. No
// screen: the screens and the commands without one share these.
#pragma once

#include "program/program_state.h"
#include "rom/range.h"
#include "rom/restore.h"
#include "rom/synthesizer.h"

namespace program {

// The range values, the range's default step and the defaults of items 2..9.
void applyFreqRange(ProgramState& s, rom::FreqRange range);
bool inRangeV(const ProgramState& s);
// Reads stepIndex, writes header bytes 1 and 2.
void writeRefDivider(ProgramState& s);

// Reads bank 0's header (and the CH IND areas) of s.romImage; writes stepIndex,
// ValueText 1..8, WorkValues 3..11, header bytes 1 and 2 and ChannelNumberTable.
void restoreSettings(ProgramState& s);

// Loads an image that passed DATA READ's checks: bank 0, and bank 1 when the two
// differ (a one-bank image leaves bank 1 as it was: the radio does not read it), then
// the settings and CH IND numbers from it.
void loadReadImage(ProgramState& s, const rom::RomImage& read);

// A fresh program that has chosen the image's range, then the image accepted as
// DATA READ accepts it and the channels counted. The image must carry a known range.
void acceptImage(ProgramState& s, const rom::RomImage& image);

// CH STORE of `record` into `slot` (rom::storeRecord), and twoBanks set once a slot of
// bank 1 is stored (never cleared by a store).
void storeChannelRecord(ProgramState& s, int slot, const rom::ChannelRecord& record, bool priority,
                        int chInd);

// storedChannelCount and ValueText[9] from the image.
void recountStoredChannels(ProgramState& s);
// The synthesizer settings the range and step choices left in the state.
rom::SynthesizerSettings synthesizerSettings(const ProgramState& s);

}  // namespace program
