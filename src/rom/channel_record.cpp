// Laying a channel out as its twelve record bytes and reading it back; counting the
// stored channels for the main menu.
#include "rom/channel_record.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "rom/tones.h"

namespace rom {

namespace {

// Half the smallest step: two frequencies closer than this are the same channel
// frequency, whatever the last bits of their doubles say after a load.
constexpr double SAME_FREQUENCY_MHZ = 0.00125;

struct BandWindow {
    double low;   // excluded
    double high;  // included
    std::uint8_t code;
};
// Innermost first; the first window holding the frequency gives the code.
constexpr std::array<BandWindow, 7> BandWindows = {{{149.0, 151.5, 0x7F},
                                                    {151.5, 154.0, 0xBF},
                                                    {146.5, 157.5, 0xDF},
                                                    {143.5, 161.0, 0xEF},
                                                    {142.0, 164.0, 0xF7},
                                                    {140.5, 167.0, 0xFB},
                                                    {139.0, 171.0, 0xFD}}};
constexpr std::uint8_t OUTSIDE_ALL_WINDOWS = 0xFE;

// Record byte positions of the receive half; the transmit half starts 4 bytes on.
constexpr int REF_HIGH = 0;
constexpr int MARKER = 1;
constexpr int WORD_HIGH = 2;
constexpr int WORD_LOW = 3;
constexpr int TX_HALF = 4;
constexpr int RX_TONE = RX_TONE_BYTE;
constexpr int TX_TONE = TX_TONE_BYTE;
constexpr int BAND = 10;
constexpr int FLAGS = 11;

constexpr std::uint8_t lowByte(std::uint32_t v) {
    return static_cast<std::uint8_t>(v & 0xFFU);
}

// Bytes 0-3 (or 4-7) of one frequency: its divider word and, with 2.5 kHz, its reference.
void encodeHalf(ChannelRecord& record, int first, double frequency, std::int32_t divider,
                std::int32_t reference, const SynthesizerSettings& synth) {
    const auto at = [&](int j) -> std::uint8_t& {
        return record.at(static_cast<std::size_t>(first + j));
    };
    if (frequency == 0.0) {
        at(REF_HIGH) = 0;
        at(MARKER) = EMPTY_MARKER;
        at(WORD_HIGH) = 0;
        at(WORD_LOW) = 0;
        return;
    }
    const std::uint32_t word = dividerWord(divider, synth.dividerGap);
    std::uint32_t marker = (word >> 16) & 0x01U;  // bit 1 stays clear: only empty has it
    std::uint32_t refHigh = 0;
    if (dividersPerChannel(synth.step)) {
        const auto r = static_cast<std::uint32_t>(reference);
        marker |= (r * 4U) & 0xFCU;
        refHigh = r / 64U;
    }
    at(REF_HIGH) = lowByte(refHigh);
    at(MARKER) = lowByte(marker);
    at(WORD_HIGH) = lowByte(word >> 8);
    at(WORD_LOW) = lowByte(word);
}

std::int32_t referenceOf(const ChannelRecord& record, int first) {
    return static_cast<std::int32_t>(record.at(static_cast<std::size_t>(first + REF_HIGH))) * 64 +
           static_cast<std::int32_t>(record.at(static_cast<std::size_t>(first + MARKER))) / 4;
}

std::int32_t dividerOf(const ChannelRecord& record, int first, bool dividerGap) {
    const auto byte = [&](int j) {
        return static_cast<std::uint32_t>(record.at(static_cast<std::size_t>(first + j)));
    };
    const std::uint32_t word =
        byte(WORD_HIGH) * 256U + byte(WORD_LOW) + ((byte(MARKER) & 0x01U) != 0 ? 65536U : 0U);
    return dividerFromWord(word, dividerGap);
}

double toneOfCode(std::uint16_t code) {
    const int row = toneRowOfCode(code);
    // A code no row has (only from a read image) shows no tone but is kept as read.
    return row < 0 ? 0.0 : CtcssToneTable.at(static_cast<std::size_t>(row));
}

// The frequency a stored divider gives, with the step of the setting or, with 2.5 kHz,
// of the channel's own reference. False when that reference is 0 (no step) or the
// 2.5 kHz frequency is too large to count (a crafted record): no frequency.
bool decodedFrequency(std::int32_t divider, std::int32_t reference, double offset,
                      const SynthesizerSettings& synth, double& frequency) {
    double step = 0.0;
    if (dividersPerChannel(synth.step)) {
        if (reference == 0) return false;
        step = SYNTH_REFERENCE_MHZ / static_cast<double>(reference);
    } else {
        // As a double on the way back, not the single-precision divisor.
        step = static_cast<double>(stepFacts(synth.step).gridHz) / 1000000.0;
    }
    frequency = static_cast<double>(divider) * step + offset;
    if (!dividersPerChannel(synth.step)) return true;
    const std::optional<double> onGrid = roundTo2500Hz(frequency);
    if (onGrid) frequency = *onGrid;
    return onGrid.has_value();
}

}  // namespace

std::uint32_t dividerWord(std::int32_t n, bool dividerGap) {
    if (!dividerGap) return static_cast<std::uint32_t>(n);
    // On 64 bits so that no divider overflows; the word keeps bits 0-19.
    const std::int64_t wide = static_cast<std::int64_t>(n / 64) * 128 + n % 64;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide) & 0xFFFFFU);
}

std::int32_t dividerFromWord(std::uint32_t word, bool dividerGap) {
    if (!dividerGap) return static_cast<std::int32_t>(word & 0x7FFFFFFFU);
    return static_cast<std::int32_t>((word / 128U) * 64U + word % 64U);
}

std::uint8_t bandCode(double rxFrequency, bool vRange) {
    if (!vRange) return 0x00;
    for (const BandWindow& w : BandWindows) {
        if (rxFrequency > w.low && rxFrequency <= w.high) return w.code;
    }
    return OUTSIDE_ALL_WINDOWS;
}

std::uint8_t channelFlags(const ChannelWork& work) {
    std::uint32_t flags = 0;
    if (std::fabs(work.rxFrequency - work.txFrequency) < SAME_FREQUENCY_MHZ) flags |= 0x01U;
    constexpr std::array<std::pair<int, std::uint32_t>, 5> switchBits = {
        {{TX_TIMER, 0x02U},
         {TX_INHIBIT_TIMER, 0x04U},
         {BUSY_LOCK_OUT, 0x08U},
         {CTCSS_BUSY_LOCK_OUT, 0x10U},
         {SPARE_FLAG, 0x20U}}};
    for (const auto& [index, bit] : switchBits) {
        if (work.channelSwitch.at(static_cast<std::size_t>(index)) == 1) flags |= bit;
    }
    return lowByte(flags);
}

ChannelRecord encodeChannel(const ChannelWork& work, const SynthesizerSettings& synth) {
    ChannelRecord record{};
    encodeHalf(record, 0, work.rxFrequency, work.rxDivider, work.rxReference, synth);
    encodeHalf(record, TX_HALF, work.txFrequency, work.txDivider, work.txReference, synth);
    record.at(RX_TONE) = lowByte(work.rxToneCode);
    record.at(TX_TONE) = lowByte(work.txToneCode);
    record.at(BAND) = bandCode(work.rxFrequency, synth.vRange);
    record.at(FLAGS) = channelFlags(work);
    // A half with no frequency to show, nobody having entered one, keeps the bytes it was
    // read with; the band code and flag bit 0 depend on it, so they stay as read too.
    const auto keepAsRead = [&](int first, int count) {
        for (int j = first; j < first + count; ++j) {
            record.at(static_cast<std::size_t>(j)) = work.asRead.at(static_cast<std::size_t>(j));
        }
    };
    if (work.rxUndefined) {
        keepAsRead(0, TX_HALF);
        keepAsRead(BAND, 1);
    }
    if (work.txUndefined) keepAsRead(TX_HALF, TX_HALF);
    if (work.rxUndefined || work.txUndefined) {
        record.at(FLAGS) = lowByte((record.at(FLAGS) & 0xFEU) | (work.asRead.at(FLAGS) & 0x01U));
    }
    return record;
}

ChannelWork decodeChannel(const ChannelRecord& record, const ChannelWork& previous,
                          const SynthesizerSettings& synth) {
    ChannelWork w = previous;
    w.asRead = record;
    w.rxFreqText = blankFreqText();
    w.txFreqText = blankFreqText();
    w.rxUndefined = false;
    w.txUndefined = false;
    // Read before the empty test, so an empty slot gives references of 0.
    if (dividersPerChannel(synth.step)) {
        w.rxReference = referenceOf(record, 0);
        w.txReference = referenceOf(record, TX_HALF);
    }

    if (record.at(MARKER) == EMPTY_MARKER) {
        w.empty();
        return w;
    }

    w.rxDivider = dividerOf(record, 0, synth.dividerGap);
    const double ifOffset = synth.lowSideInjection ? synth.ifFrequency : -synth.ifFrequency;
    w.rxUndefined = !decodedFrequency(w.rxDivider, w.rxReference, ifOffset, synth, w.rxFrequency);
    if (w.rxUndefined) w.rxFrequency = 0.0;
    w.rxToneCode = record.at(RX_TONE);
    w.rxTone = toneOfCode(w.rxToneCode);

    if (record.at(TX_HALF + MARKER) == EMPTY_MARKER) {
        w.txFrequency = 0.0;
        w.txToneCode = NO_TONE_CODE;
        w.txTone = 0.0;
    } else {
        w.txDivider = dividerOf(record, TX_HALF, synth.dividerGap);
        w.txUndefined = !decodedFrequency(w.txDivider, w.txReference, 0.0, synth, w.txFrequency);
        if (w.txUndefined) w.txFrequency = 0.0;
        w.txToneCode = record.at(TX_TONE);
        w.txTone = toneOfCode(w.txToneCode);
    }

    const std::uint8_t flags = record.at(FLAGS);
    const auto bit = [&](int b) { return static_cast<std::int16_t>((flags >> b) & 1); };
    w.channelSwitch.at(TX_TIMER) = bit(1);
    w.channelSwitch.at(TX_INHIBIT_TIMER) = bit(2);
    w.channelSwitch.at(BUSY_LOCK_OUT) = bit(3);
    w.channelSwitch.at(CTCSS_BUSY_LOCK_OUT) = bit(4);
    w.channelSwitch.at(PRIORITY) = 0;  // the caller reads it from the header
    w.channelSwitch.at(SPARE_FLAG) = bit(5);
    return w;
}

std::optional<double> roundTo2500Hz(double f) {
    // The count is 32 bits, and the unit below may still be added to it.
    const double wide = std::trunc(f * 10000.0);
    if (!(wide > static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          wide < static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
        return std::nullopt;
    }
    std::int32_t units = static_cast<std::int32_t>(wide);  // 100 Hz units, whole already
    // One unit, not up to the next multiple: it takes back a truncation just below the grid.
    if (units % 25 != 0) ++units;
    return static_cast<double>(units) * 0.0001;
}

bool slotStored(const RomImage& rom, int slot) {
    const SlotLocation where = slotLocation(slot);
    return rom.at(where.bank, recordByteOffset(where.position, MARKER)) != EMPTY_MARKER;
}

int countStoredChannels(const RomImage& rom, bool twoBanks) {
    int count = 0;
    const int slots = twoBanks ? SLOT_COUNT : SLOTS_PER_BANK;
    for (int slot = 0; slot < slots; ++slot) count += slotStored(rom, slot) ? 1 : 0;
    return count;
}

Text6 storedCountText(int count) {
    Text6 text = text6("   0  ");
    if (count >= 10) {
        text.at(2) = static_cast<char>('0' + (count / 10) % 10);
        text.at(3) = static_cast<char>('0' + count % 10);
    } else if (count > 0) {
        text.at(3) = static_cast<char>('0' + count);
    }
    return text;
}

}  // namespace rom
