// Entering a channel's values on the CH DATA screen: the frequency box and the rules
// that accept, refuse or empty an entry, the tone ring, the on/off switches, and the
// divider computation that follows an accepted frequency.
#pragma once

#include "program/program.h"
#include "rom/channel_work.h"

namespace channels {

using rom::FreqText;

// The number an entry text reads as: the longest leading part made of digits and at
// most one point; 0.0 when that part has no digit.
double entryTextValue(const FreqText& text);

// The nine-character box over field k (2 Rx FREQ, 4 Tx FREQ).
void enterFrequencyText(program::Program& p, int k);
void acceptRxFrequency(program::Program& p);
void acceptTxFrequency(program::Program& p);
void clearChannel(program::Program& p);
// k = 3 (Rx TONE) or 5 (Tx TONE); leaves the chosen row in toneIndex.
void chooseTone(program::Program& p, int k);
// k = 6..10.
void toggleSwitch(program::Program& p, int k);

// The dividers of the accepted frequency; with the 2.5 kHz step the search, with its
// "WAIT A MOMENT" bar, and a frequency of 0.0 when no divider pair is close enough.
void computeRxDivider(program::Program& p);
void computeTxDivider(program::Program& p);

// "DATA MISTAKE" on row 22 for the pause; the one refusal of both frequency fields.
void refuseFrequencyEntry(program::Program& p, FreqText& text);
// Nine long pauses: how long every channel-screen message stands.
void messagePause(program::Program& p);

}  // namespace channels
