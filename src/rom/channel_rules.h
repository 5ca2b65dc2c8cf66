// What the CH DATA screen accepts for a channel, as pure rules: the frequency limit and
// step grid, the dividers and whether the record holds them, the tone rows, the switches'
// dependencies, CH IND and PRIORITY. The screen and the channel-plan import share them,
// so a channel gives the same twelve bytes whichever way it was entered.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "rom/channel_work.h"
#include "rom/image.h"
#include "rom/synthesizer.h"

namespace rom {

// MHz; the limit itself is allowed.
inline constexpr double FREQUENCY_LIMIT_MHZ = 1000.0;

enum class Verdict : std::uint8_t {
    ACCEPTED,
    NOT_A_FREQUENCY,   // 0: a receive entry empties the channel, a transmit entry is refused
    ABOVE_LIMIT,       // above 1000 MHz
    OFF_GRID,          // not on the channel step's grid
    LONGER_THAN_BOX,   // needs more than the entry box's nine characters
    NO_DIVIDER_PAIR,   // 2.5 kHz: no reference/main pair within 500 Hz
    DIVIDER_TOO_WIDE,  // the divider does not fit the record's bits (or names no frequency)
    NO_SUCH_TONE,      // not one of the tone rows
    NEEDS_TRANSMIT,    // a transmit tone or timer on a channel that does not transmit
    NEEDS_TX_TIMER,    // Tx inh TIMER ON with Tx TIMER OFF
    CH_IND_OUT_OF_RANGE,
    CH_IND_BELOW_EARLIER,  // below the CH IND number of an earlier channel
};

// A verdict and what it is about, enough to say it in words.
struct FieldVerdict {
    Verdict verdict = Verdict::ACCEPTED;
    double value = 0.0;  // the frequency (MHz), tone (Hz) or CH IND number judged
    ChannelStep step = ChannelStep::KHZ_2_5;  // for OFF_GRID
    int otherSlot = -1;  // for CH_IND_BELOW_EARLIER: the earlier channel's slot
    bool accepted() const { return verdict == Verdict::ACCEPTED; }
};

// "not on the 6.25 kHz grid", "above 1000 MHz", "no tone of 123.4 Hz", ...; NUL-terminated.
using ReasonText = std::array<char, 80>;
ReasonText reasonText(const FieldVerdict& v);

// The checks made before any divider: the limit and the grid. 0.0 passes both.
Verdict checkFrequencyValue(double f, ChannelStep step);

// The same for a transmit entry, where 0 is refused.
Verdict checkTransmitValue(double f, ChannelStep step);

// The dividers that tune the synthesizer to f (the receive oscillator's frequency for
// receive): the main divider of a fixed step (reference 0), or the 2.5 kHz search.
DividerPair dividersFor(double synthFrequency, ChannelStep step);

// The dividers of one half of a channel on f: the receive half tunes the oscillator (the
// IF away from f), the transmit half f itself. Every path that enters a frequency uses it.
DividerPair halfDividers(double f, bool receive, const SynthesizerSettings& synth);

// After the dividers of a frequency f: a 2.5 kHz pair that was not found, or a divider
// the record cannot hold (asked only when f is not 0.0).
Verdict checkDividers(double f, const DividerPair& dividers, const SynthesizerSettings& synth);

// True when some text of at most the entry box's nine characters reads as f.
bool fitsEntryBox(double f);

// One frequency entry as the screen takes it: the verdict, and on ACCEPTED the frequency
// and its dividers.
struct FrequencyEntry {
    FieldVerdict verdict;
    double frequency = 0.0;
    DividerPair dividers;
};
FrequencyEntry receiveEntry(double f, const SynthesizerSettings& synth);
FrequencyEntry transmitEntry(double f, const SynthesizerSettings& synth);

// The tone row of a tone in Hz (0.0 = no tone, the NOTONE row); -1 when no row has it.
int toneRowOfHz(double hz);

// A channel's values as a person gives them.
struct ChannelEntry {
    double rxFrequency = 0.0;  // MHz
    bool transmits = true;     // false: no transmit frequency at all
    // Empty: the receive frequency, as Enter on an empty Tx FREQ box gives.
    std::optional<double> txFrequency;
    double rxTone = 0.0;  // Hz; 0.0 = no tone
    double txTone = 0.0;
    bool txTimer = false;
    bool txInhibitTimer = false;
    bool busyLockOut = false;
    bool ctcssBusyLockOut = false;
    bool priority = false;
    // A channel loaded from an image whose shown frequency is given unchanged keeps that
    // half as loaded (frequency and dividers), as CH STORE of a loaded channel does.
    const ChannelWork* loaded = nullptr;
    bool keepsLoadedRx = false;
    bool keepsLoadedTx = false;
};

struct ChannelCheck {
    FieldVerdict rxFrequency, rxTone, txFrequency, txTone, txTimer, txInhibitTimer;
    // The working record CH STORE would encode (PRIORITY in channelSwitch[PRIORITY]).
    ChannelWork work;
    bool accepted() const;
};

// Checks every value as the screen does and builds the working record it would store,
// starting from an empty slot. A refused transmit frequency drops the transmit tone and
// both timers, as the screen does; a receive frequency refused leaves the channel empty
// (its tones are still judged, so every wrong value is told at once). A frequency comes
// as a number: one the entry box cannot hold is refused, and one shown for a stored grid
// frequency (2.5 kHz pairs tune a little off the grid) stands for that grid frequency.
ChannelCheck checkChannel(const ChannelEntry& entry, const SynthesizerSettings& synth);

// CH IND: 0..99, and not below the number of any channel before `slot`.
FieldVerdict checkChInd(int number, int slot, const ChannelNumberTable& numbers);

// What CH STORE does to the CH IND numbers: a changed number for `slot` renumbers it and
// every slot after it upwards from it; a number past 99 becomes 0.
void renumberFrom(ChannelNumberTable& numbers, int slot, int number);

// The header's priority channel (1..36, 0 = none) after storing `slot` with PRIORITY on/off.
std::uint8_t priorityAfterStore(std::uint8_t priorityChannel, int slot, bool on);

}  // namespace rom
