// The CH DATA screen's rules for a channel's values, without the screen.
#include "rom/channel_rules.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "rom/stored_record.h"
#include "rom/tones.h"

namespace rom {

namespace {

// The rows are given to a tenth of a hertz; a spreadsheet may add float noise.
constexpr double TONE_TOLERANCE_HZ = 0.01;

// Appends text to a caller's fixed array and drops what does not fit, so a message can be cut
// short but never runs past the array.
class ReasonWriter {
  public:
    explicit ReasonWriter(ReasonText& text) : text_(text) {}
    ReasonWriter& operator<<(std::string_view s) {
        for (char c : s) put(c);
        return *this;
    }
    // to_chars ignores the locale and writes no NUL, so the view ends at the pointer it returns;
    // 123.4 with one decimal appends "123.4".
    ReasonWriter& number(double v, int decimals) {
        std::array<char, 32> buffer{};
        const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                                     std::chars_format::fixed, decimals);
        return *this << std::string_view(buffer.data(),
                                         static_cast<std::size_t>(r.ptr - buffer.data()));
    }

  private:
    void put(char c) {
        // One place is held back for the NUL, so 80 characters of storage take at most 79 of text.
        // The NUL is rewritten after each character, which keeps the text terminated at every
        // point.
        if (n_ + 1 < text_.size()) text_.at(n_++) = c;
        text_.at(n_) = '\0';
    }
    ReasonText& text_;
    std::size_t n_ = 0;
};

// The step matters to the OFF_GRID message only, so tone and timer verdicts leave it at the
// default.
FieldVerdict verdictOf(Verdict v, double value, ChannelStep step = ChannelStep::KHZ_2_5) {
    return {.verdict = v, .value = value, .step = step};
}

std::int16_t switchValue(bool on) {
    return on ? 1 : 0;
}

}  // namespace

ReasonText reasonText(const FieldVerdict& v) {
    // Zero-filled, so ACCEPTED, which writes nothing, still returns a terminated, empty text.
    ReasonText text{};
    ReasonWriter w(text);
    switch (v.verdict) {
        case Verdict::ACCEPTED:
            break;
        case Verdict::NOT_A_FREQUENCY:
            w << "not a frequency";
            break;
        case Verdict::ABOVE_LIMIT:
            w << "above 1000 MHz";
            break;
        case Verdict::OFF_GRID:
            w << "not on the " << stepFacts(v.step).khzText << " kHz grid";
            break;
        case Verdict::LONGER_THAN_BOX:
            w << "more digits than the nine characters of the entry box";
            break;
        case Verdict::NO_DIVIDER_PAIR:
            w << "the synthesizer cannot make it (no divider pair within 500 Hz)";
            break;
        case Verdict::DIVIDER_TOO_WIDE:
            w << "the synthesizer cannot make it in this range";
            break;
        case Verdict::NO_SUCH_TONE:
            w << "no tone of ";
            w.number(v.value, 1) << " Hz";
            break;
        case Verdict::NEEDS_TRANSMIT:
            w << "needs a transmit frequency";
            break;
        case Verdict::NEEDS_TX_TIMER:
            w << "needs Tx TIMER ON";
            break;
        case Verdict::CH_IND_OUT_OF_RANGE:
            w << "not in 0..99";
            break;
        case Verdict::CH_IND_BELOW_EARLIER:
            w << "below the CH IND of CH NO. ";
            // Slots count from 0 and CH NO. from 1: otherSlot 4 is reported as CH NO. 5.
            w.number(static_cast<double>(v.otherSlot + 1), 0);
            break;
    }
    return text;
}

Verdict checkFrequencyValue(double f, ChannelStep step) {
    if (f > FREQUENCY_LIMIT_MHZ) return Verdict::ABOVE_LIMIT;
    if (!isOnStepGrid(f, step)) return Verdict::OFF_GRID;
    return Verdict::ACCEPTED;
}

Verdict checkTransmitValue(double f, ChannelStep step) {
    // Zero has to be caught first, because checkFrequencyValue lets it through.
    return f == 0.0 ? Verdict::NOT_A_FREQUENCY : checkFrequencyValue(f, step);
}

DividerPair dividersFor(double synthFrequency, ChannelStep step) {
    if (!dividersPerChannel(step)) return {0, mainDivider(synthFrequency, step)};
    return searchDividers(synthFrequency);
}

DividerPair halfDividers(double f, bool receive, const SynthesizerSettings& synth) {
    return dividersFor(receive ? oscillatorFrequency(f, synth) : f, synth.step);
}

Verdict checkDividers(double f, const DividerPair& dividers, const SynthesizerSettings& synth) {
    // With the 2.5 kHz step a main divider of 0 means the search found no pair. A fixed step has
    // no search, so its divider is judged by the width test alone.
    if (dividersPerChannel(synth.step) && dividers.main == 0) return Verdict::NO_DIVIDER_PAIR;
    if (f != 0.0 && !dividerFitsRecord(dividers.main, synth.dividerGap)) {
        return Verdict::DIVIDER_TOO_WIDE;
    }
    return Verdict::ACCEPTED;
}

FrequencyEntry receiveEntry(double f, const SynthesizerSettings& synth) {
    FrequencyEntry e;
    Verdict v = checkFrequencyValue(f, synth.step);
    if (v == Verdict::ACCEPTED) {
        // A frequency of 0.0 gets this far too, and its dividers are worked out from the
        // oscillator frequency for 0.0. They stay in the entry after a refusal, so callers must
        // look at the verdict before using them.
        e.dividers = halfDividers(f, true, synth);
        v = checkDividers(f, e.dividers, synth);
    }
    // Zero is turned into NOT_A_FREQUENCY only after the divider check, so a 2.5 kHz search that
    // finds nothing for it reports NO_DIVIDER_PAIR instead.
    if (v == Verdict::ACCEPTED && f == 0.0) v = Verdict::NOT_A_FREQUENCY;
    e.verdict = verdictOf(v, f, synth.step);
    if (v == Verdict::ACCEPTED) e.frequency = f;
    return e;
}

FrequencyEntry transmitEntry(double f, const SynthesizerSettings& synth) {
    FrequencyEntry e;
    Verdict v = checkTransmitValue(f, synth.step);
    // Zero is already refused here, so unlike the receive side no dividers are worked out for it.
    if (v == Verdict::ACCEPTED) {
        e.dividers = halfDividers(f, false, synth);
        v = checkDividers(f, e.dividers, synth);
    }
    e.verdict = verdictOf(v, f, synth.step);
    if (v == Verdict::ACCEPTED) e.frequency = f;
    return e;
}

int toneRowOfHz(double hz) {
    for (int row = 0; row < TONE_ROWS; ++row) {
        // The comparison is strict and the first matching row wins: a row of 100.0 would take
        // 100.004 but not 100.02.
        if (std::fabs(CtcssToneTable.at(static_cast<std::size_t>(row)) - hz) < TONE_TOLERANCE_HZ) {
            return row;
        }
    }
    return -1;
}

bool fitsEntryBox(double f) {
    // The shortest text that reads back as f, less a leading zero the box does not need.
    std::array<char, 64> text{};
    // Without a precision to_chars gives the shortest digits that read back as f: 145.00625 takes
    // nine characters and fits, 145.006255 takes ten and does not. A value too long for the buffer
    // returns the buffer's end, which leaves a length over sixty and so is refused as well.
    const auto r =
        std::to_chars(text.data(), text.data() + text.size(), f, std::chars_format::fixed);
    std::string_view digits(text.data(), static_cast<std::size_t>(r.ptr - text.data()));
    // 0.12345678 is ten characters, but typed as .12345678 it is nine and fits.
    if (digits.starts_with("0.")) digits.remove_prefix(1);
    return digits.size() <= static_cast<std::size_t>(FREQ_TEXT_LENGTH);
}

namespace {

// A frequency given outside the screen: one the box cannot hold is refused, and one the
// screen shows for a grid frequency's dividers stands for that grid frequency.
FrequencyEntry importedEntry(double f, bool receive, const SynthesizerSettings& synth) {
    // The length is judged on the number as given, before it may be exchanged for a grid frequency
    // with other digits.
    if (!fitsEntryBox(f)) {
        FrequencyEntry e;
        e.verdict = verdictOf(Verdict::LONGER_THAN_BOX, f, synth.step);
        return e;
    }
    // From here on the grid frequency is what gets judged, stored and named in the verdict, not f.
    const double entered = gridFrequencyShownAs(f, receive, synth);
    return receive ? receiveEntry(entered, synth) : transmitEntry(entered, synth);
}

// A half of a loaded channel as it stands.
FrequencyEntry loadedHalf(const ChannelWork& w, bool receive) {
    FrequencyEntry e;
    e.frequency = receive ? w.rxFrequency : w.txFrequency;
    e.dividers =
        receive ? DividerPair{w.rxReference, w.rxDivider} : DividerPair{w.txReference, w.txDivider};
    // Accepted without any limit, grid or divider check, so a loaded half passes through with its
    // own dividers, even a pair the search would not choose.
    e.verdict = verdictOf(Verdict::ACCEPTED, e.frequency);
    return e;
}

}  // namespace

bool ChannelCheck::accepted() const {
    // A field that was not judged keeps its default, ACCEPTED. That cannot hide a refusal, since
    // the refused frequency that stopped the judging fails this test itself.
    return rxFrequency.accepted() && rxTone.accepted() && txFrequency.accepted() &&
           txTone.accepted() && txTimer.accepted() && txInhibitTimer.accepted();
}

ChannelCheck checkChannel(const ChannelEntry& entry, const SynthesizerSettings& synth) {
    ChannelCheck c;
    ChannelWork& w = c.work;
    // Needed even on a fresh record: its tone codes start as 0, and this sets them to
    // NO_TONE_CODE. Dividers and references stay 0.
    w.empty();

    // The caller must set entry.loaded whenever it sets keepsLoadedRx or keepsLoadedTx; the
    // pointer is not tested here.
    const FrequencyEntry rx = entry.keepsLoadedRx ? loadedHalf(*entry.loaded, true)
                                                  : importedEntry(entry.rxFrequency, true, synth);
    c.rxFrequency = rx.verdict;
    if (!rx.verdict.accepted()) {
        // The channel stays empty, but a tone no row has is wrong whatever the frequency.
        if (toneRowOfHz(entry.rxTone) < 0)
            c.rxTone = verdictOf(Verdict::NO_SUCH_TONE, entry.rxTone);
        if (toneRowOfHz(entry.txTone) < 0)
            c.txTone = verdictOf(Verdict::NO_SUCH_TONE, entry.txTone);
        // Leaves before any value or switch is written to the working record. The transmit
        // frequency and timers are not judged in this case.
        return c;
    }
    w.rxFrequency = rx.frequency;
    w.rxDivider = rx.dividers.main;
    if (dividersPerChannel(synth.step)) w.rxReference = rx.dividers.reference;

    const int rxRow = toneRowOfHz(entry.rxTone);
    if (rxRow < 0) {
        // Checking goes on, so further wrong values are found too. The record keeps "no tone"
        // here, which is why it may be stored only when accepted() is true.
        c.rxTone = verdictOf(Verdict::NO_SUCH_TONE, entry.rxTone);
    } else {
        // The table's value is taken instead of the entered one, so float noise is dropped and the
        // tone agrees with its code.
        w.rxTone = CtcssToneTable.at(static_cast<std::size_t>(rxRow));
        w.rxToneCode = ToneCodeTable.at(static_cast<std::size_t>(rxRow));
    }

    bool transmits = false;
    if (entry.transmits) {
        // The transmit half comes from the loaded channel, from the given frequency, or from the
        // receive frequency. The last skips the box and shown-as steps, as it is a result already,
        // but still gets dividers of its own, because the receive ones tune the oscillator the IF
        // away.
        const FrequencyEntry tx = entry.keepsLoadedTx ? loadedHalf(*entry.loaded, false)
                                  : entry.txFrequency
                                      ? importedEntry(*entry.txFrequency, false, synth)
                                      : transmitEntry(rx.frequency, synth);
        c.txFrequency = tx.verdict;
        transmits = tx.verdict.accepted();
        if (transmits) {
            w.txFrequency = tx.frequency;
            w.txDivider = tx.dividers.main;
            if (dividersPerChannel(synth.step)) w.txReference = tx.dividers.reference;
        }
    }
    // A refused transmit frequency has already said what is wrong; what hangs on it is dropped.
    const bool judgeTransmit = transmits || !entry.transmits;
    if (transmits) {
        const int txRow = toneRowOfHz(entry.txTone);
        if (txRow < 0) {
            c.txTone = verdictOf(Verdict::NO_SUCH_TONE, entry.txTone);
        } else {
            w.txTone = CtcssToneTable.at(static_cast<std::size_t>(txRow));
            w.txToneCode = ToneCodeTable.at(static_cast<std::size_t>(txRow));
        }
        w.channelSwitch[TX_TIMER] = switchValue(entry.txTimer);
        // The inhibit switch stays 0 when refused; the Tx TIMER switch was already set above.
        if (entry.txInhibitTimer && !entry.txTimer) {
            c.txInhibitTimer = verdictOf(Verdict::NEEDS_TX_TIMER, 1.0);
        } else {
            w.channelSwitch[TX_INHIBIT_TIMER] = switchValue(entry.txInhibitTimer);
        }
    } else if (judgeTransmit) {
        // Reached only when the entry asks for no transmit at all. The tone is not looked up, so
        // even one that no row has reports NEEDS_TRANSMIT.
        if (entry.txTone != 0.0) c.txTone = verdictOf(Verdict::NEEDS_TRANSMIT, entry.txTone);
        if (entry.txTimer) c.txTimer = verdictOf(Verdict::NEEDS_TRANSMIT, 1.0);
        if (entry.txInhibitTimer) c.txInhibitTimer = verdictOf(Verdict::NEEDS_TRANSMIT, 1.0);
    }

    // These three do not depend on transmitting, so they are set even after a refused transmit
    // frequency.
    w.channelSwitch[BUSY_LOCK_OUT] = switchValue(entry.busyLockOut);
    w.channelSwitch[CTCSS_BUSY_LOCK_OUT] = switchValue(entry.ctcssBusyLockOut);
    w.channelSwitch[PRIORITY] = switchValue(entry.priority);
    return c;
}

FieldVerdict checkChInd(int number, int slot, const ChannelNumberTable& numbers) {
    FieldVerdict v{.verdict = Verdict::ACCEPTED, .value = static_cast<double>(number)};
    if (number < 0 || number > HIGHEST_CH_IND) {
        v.verdict = Verdict::CH_IND_OUT_OF_RANGE;
        return v;
    }
    for (int g = 0; g < slot && g < SLOT_COUNT; ++g) {
        // Equal numbers are allowed. With 1, 2, 5 in slots 0 to 2, slot 3 may take 5, but 4 is
        // refused with otherSlot 2. The first slot in the way is the one reported.
        if (numbers.at(static_cast<std::size_t>(g)) > number) {
            v.verdict = Verdict::CH_IND_BELOW_EARLIER;
            v.otherSlot = g;
            return v;
        }
    }
    return v;
}

void renumberFrom(ChannelNumberTable& numbers, int slot, int number) {
    // An unchanged number leaves the later slots alone, so storing a channel again does not
    // overwrite their numbers.
    if (numbers.at(static_cast<std::size_t>(slot)) == number) return;
    for (int i = slot; i < SLOT_COUNT; ++i) {
        // Slot 34 set to 99 keeps 99, and slot 35 would get 100 and becomes 0. The number should
        // have passed checkChInd first, since a negative one would wrap in the cast.
        const int n = number + (i - slot);
        numbers.at(static_cast<std::size_t>(i)) =
            static_cast<std::uint16_t>(n > HIGHEST_CH_IND ? 0 : n);
    }
}

std::uint8_t priorityAfterStore(std::uint8_t priorityChannel, int slot, bool on) {
    const auto channelNumber = static_cast<std::uint8_t>(slot + 1);
    if (on) return channelNumber;
    // Switching off clears the header only if this channel holds the priority: with channel 5 as
    // priority, storing slot 4 off gives 0, while storing slot 7 off leaves 5.
    return priorityChannel == channelNumber ? 0 : priorityChannel;
}

}  // namespace rom
