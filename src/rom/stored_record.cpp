// The grid frequency behind a shown one, found with the entry's own rules and decoder.
#include "rom/stored_record.h"

#include <array>
#include <cmath>

#include "rom/channel_record.h"
#include "rom/channel_rules.h"
#include "rom/shown_frequency.h"

namespace rom {

namespace {

// Every step is a multiple of 625 Hz, and a 2.5 kHz pair tunes within 500 Hz of its grid
// point (shown at most 100 Hz above where it tunes): the points within two of these hold it.
constexpr double CANDIDATE_SPACING_HZ = 625.0;
constexpr std::array<int, 5> CANDIDATE_OFFSETS = {0, -1, 1, -2, 2};

struct Tuning {
    double shown = 0.0;
    DividerPair dividers;
};

// What entering f gives for one half: its dividers and the frequency they show as.
// False when the entry refuses f.
bool tuningOfEntry(double f, bool receive, const SynthesizerSettings& synth, Tuning& out) {
    const FrequencyEntry e = receive ? receiveEntry(f, synth) : transmitEntry(f, synth);
    if (!e.verdict.accepted()) return false;
    ChannelWork w;
    w.empty();
    w.rxFrequency = receive ? f : 0.0;
    w.txFrequency = receive ? 0.0 : f;
    (receive ? w.rxDivider : w.txDivider) = e.dividers.main;
    (receive ? w.rxReference : w.txReference) = e.dividers.reference;
    // A transmit half needs a receive half beside it to be decoded.
    if (!receive) {
        w.rxFrequency = f;
        w.rxDivider = 1;
    }
    ChannelWork previous;
    previous.empty();
    const ChannelWork back = decodeChannel(encodeChannel(w, synth), previous, synth);
    out.shown = receive ? back.rxFrequency : back.txFrequency;
    out.dividers = e.dividers;
    return true;
}

// The first grid point near f for which `matches` holds; 0.0 when none does.
template <typename Matches>
double gridPointNear(double f, const SynthesizerSettings& synth, const Matches& matches) {
    const double nearest = std::round(f * 1e6 / CANDIDATE_SPACING_HZ);
    for (int k : CANDIDATE_OFFSETS) {
        // From whole hertz, so the value is the double of its decimal text.
        const double g = std::round((nearest + k) * CANDIDATE_SPACING_HZ) / 1e6;
        if (g <= 0.0 || !isOnStepGrid(g, synth.step)) continue;
        if (matches(g)) return g;
    }
    return 0.0;
}

bool sameDividers(const DividerPair& a, const DividerPair& b, const SynthesizerSettings& synth) {
    return a.main == b.main && (!dividersPerChannel(synth.step) || a.reference == b.reference);
}

HalfFrequency halfFrequency(double shown, bool undefined, const DividerPair& stored, bool receive,
                            const SynthesizerSettings& synth) {
    HalfFrequency h{.shown = shown};
    if (shown == 0.0 || undefined) return h;
    h.grid = gridPointNear(shown, synth, [&](double g) {
        Tuning t;
        return tuningOfEntry(g, receive, synth, t) && sameDividers(t.dividers, stored, synth);
    });
    return h;
}

}  // namespace

HalfFrequency receiveFrequencyOf(const ChannelWork& decoded, const SynthesizerSettings& synth) {
    return halfFrequency(decoded.rxFrequency, decoded.rxUndefined,
                         {decoded.rxReference, decoded.rxDivider}, true, synth);
}

HalfFrequency transmitFrequencyOf(const ChannelWork& decoded, const SynthesizerSettings& synth) {
    return halfFrequency(decoded.txFrequency, decoded.txUndefined,
                         {decoded.txReference, decoded.txDivider}, false, synth);
}

double gridFrequencyShownAs(double given, bool receive, const SynthesizerSettings& synth) {
    if (given <= 0.0 || isOnStepGrid(given, synth.step)) return given;
    const ShownFrequency shown = frequencyAsShown(given);
    const double g = gridPointNear(given, synth, [&](double candidate) {
        Tuning t;
        return tuningOfEntry(candidate, receive, synth, t) && frequencyAsShown(t.shown) == shown;
    });
    return g != 0.0 ? g : given;
}

ChannelRecord recordForShownValues(const ChannelWork& shown, const SynthesizerSettings& synth) {
    // The decoder shows an empty slot with no receive frequency: the pattern it started from.
    if (shown.rxFrequency == 0.0 && !shown.rxUndefined) return readRecord(blankImage(), 0);
    ChannelWork w;
    w.rxToneCode = shown.rxToneCode;
    w.txToneCode = shown.txToneCode;
    for (int k : {TX_TIMER, TX_INHIBIT_TIMER, BUSY_LOCK_OUT, CTCSS_BUSY_LOCK_OUT}) {
        w.channelSwitch.at(static_cast<std::size_t>(k)) =
            shown.channelSwitch.at(static_cast<std::size_t>(k));
    }
    // Each half as entering its grid frequency stores it, else as its shown one would
    // (an UNDEFINED half shows 0.0: no frequency).
    const auto enter = [&](const HalfFrequency& h, bool receive, double& frequency,
                           std::int32_t& divider, std::int32_t& reference) {
        frequency = h.grid != 0.0 ? h.grid : h.shown;
        if (frequency == 0.0) return;
        const DividerPair pair = halfDividers(frequency, receive, synth);
        divider = pair.main;
        reference = pair.reference;
    };
    enter(receiveFrequencyOf(shown, synth), true, w.rxFrequency, w.rxDivider, w.rxReference);
    enter(transmitFrequencyOf(shown, synth), false, w.txFrequency, w.txDivider, w.txReference);
    return encodeChannel(w, synth);
}

}  // namespace rom
