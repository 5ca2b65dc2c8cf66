// The record a channel's shown values give, built with the record codec itself.
#include "rom/stored_record.h"

#include "rom/channel_record.h"
#include "rom/channel_rules.h"

namespace rom {

namespace {

// The dividers of a shown frequency, by the entry's own rule; none for no frequency.
void dividersOf(double frequency, double tuned, const SynthesizerSettings& synth,
                std::int32_t& divider, std::int32_t& reference) {
    const DividerPair pair = frequency == 0.0 ? DividerPair{} : dividersFor(tuned, synth.step);
    divider = pair.main;
    reference = pair.reference;
}

}  // namespace

ChannelRecord recordForShownValues(const ChannelWork& shown, const SynthesizerSettings& synth) {
    ChannelWork w;
    w.rxFrequency = shown.rxUndefined ? 0.0 : shown.rxFrequency;
    w.txFrequency = shown.txUndefined ? 0.0 : shown.txFrequency;
    w.rxToneCode = shown.rxToneCode;
    w.txToneCode = shown.txToneCode;
    for (int k : {TX_TIMER, TX_INHIBIT_TIMER, BUSY_LOCK_OUT, CTCSS_BUSY_LOCK_OUT}) {
        w.channelSwitch.at(static_cast<std::size_t>(k)) =
            shown.channelSwitch.at(static_cast<std::size_t>(k));
    }
    // The decoder shows an empty slot with no receive frequency: the pattern it started from.
    if (shown.rxFrequency == 0.0 && !shown.rxUndefined) return readRecord(blankImage(), 0);
    dividersOf(w.rxFrequency, oscillatorFrequency(w.rxFrequency, synth), synth, w.rxDivider,
               w.rxReference);
    dividersOf(w.txFrequency, w.txFrequency, synth, w.txDivider, w.txReference);
    return encodeChannel(w, synth);
}

}  // namespace rom
