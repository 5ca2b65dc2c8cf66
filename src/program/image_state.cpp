// The state-side halves of the range reset, the restore and the channel count.
#include "program/image_state.h"

#include "rom/channel_record.h"
#include "rom/settings_codes.h"
#include "rom/store_sequence.h"
#include "rom/transfer_image.h"

namespace program {

using namespace rom;

namespace {

// Menu items 1..8 are the restore's texts 0..7.
constexpr int FIRST_SETTING_ITEM = ITEM_CH_STEP;

// Collects the settings as they now stand, for restoreSettings to pass to rom::readMenuSettings
// beside the image. takeMenuSettings then writes the whole result back, so both functions must
// carry the same fields: one listed only there would lose its current value before the read
// begins.
rom::MenuSettings menuSettingsOf(const ProgramState& s) {
    const WorkValues& w = s.workValues;
    rom::MenuSettings m;
    m.step = s.stepIndex;
    for (int t = 0; t < rom::SETTING_TEXT_COUNT; ++t) {
        // Text t belongs to item t + 1, so t = 0 is the channel step. The range text (item 0) and
        // the stored count (item 9) stay out.
        m.text.at(static_cast<std::size_t>(t)) = s.valueText[FIRST_SETTING_ITEM + t];
    }
    m.saveOnTime = w.saveOnTime();
    m.saveOffTime = w.saveOffTime();
    m.resumeTime = w.resumeTime();
    m.priDelayTime = w.priDelayTime();
    m.txTime = w.txTime();
    m.txInhTime = w.txInhTime();
    m.scanResumeTime = w.scanResumeTime();
    m.noToneDelayTime = w.noToneDelayTime();
    m.autoResetTime = w.autoResetTime();
    return m;
}

void takeMenuSettings(ProgramState& s, const rom::MenuSettings& m) {
    WorkValues& w = s.workValues;
    s.stepIndex = m.step;
    for (int t = 0; t < rom::SETTING_TEXT_COUNT; ++t) {
        setValueText(s, FIRST_SETTING_ITEM + t, m.text.at(static_cast<std::size_t>(t)));
    }
    w.saveOnTime() = m.saveOnTime;
    w.saveOffTime() = m.saveOffTime;
    w.resumeTime() = m.resumeTime;
    w.priDelayTime() = m.priDelayTime;
    w.txTime() = m.txTime;
    w.txInhTime() = m.txInhTime;
    w.scanResumeTime() = m.scanResumeTime;
    w.noToneDelayTime() = m.noToneDelayTime;
    w.autoResetTime() = m.autoResetTime;
}

// The inverse of the copy DATA TRANSFER makes: bank 1 only when it is in use.
void restoreChannelNumbers(ProgramState& s) {
    // twoBanks() reads the flag in WorkValues, so that flag must already match the image.
    s.channelNumberTable =
        rom::restoreChannelNumbers(s.romImage, s.twoBanks(), s.channelNumberTable);
}

}  // namespace

// Needs a call after each change of stepIndex, or the image header keeps the divider of the
// previous step.
void writeRefDivider(ProgramState& s) {
    rom::writeRefDivider(s.romImage, s.stepIndex);
}

void applyFreqRange(ProgramState& s, rom::FreqRange range) {
    const rom::RangeDefaults& r = rom::rangeDefaults(range);
    rom::writeRangeDefaults(s.romImage, range);
    const rom::SynthesizerSettings synth = rom::synthesizerOf(range, r.step);
    s.ifFrequency = synth.ifFrequency;
    s.lowSideInjection = synth.lowSideInjection ? 1 : 0;
    s.dividerGap = synth.dividerGap ? 1 : 0;
    s.stepIndex = synth.step;
    writeRefDivider(s);
    // The defaults shown on the main menu; the WorkValues keep the times last entered.
    for (int k = 0; k < static_cast<int>(r.menuText.size()); ++k) {
        // k = 0 is the range text, the entry rangeChosen() compares with blanks.
        setValueText(s, k, r.menuText.at(static_cast<std::size_t>(k)));
    }
}

// The range is read from the image header, not from a field of the state, so it follows both a
// range choice and a loaded bank 0.
bool inRangeV(const ProgramState& s) {
    return s.romImage.headerByte(rom::header::RANGE) == rom::RANGE_V;
}

// The settings come first because they set stepIndex, which writeRefDivider reads.
void restoreSettings(ProgramState& s) {
    takeMenuSettings(s, rom::readMenuSettings(s.romImage, menuSettingsOf(s)));
    writeRefDivider(s);
    restoreChannelNumbers(s);
}

// The bank flag and the banks are in place before restoreSettings, which reads both. The IF
// frequency, injection side and divider gap are not touched here; they stay as applyFreqRange left
// them.
void loadReadImage(ProgramState& s, const rom::RomImage& read) {
    const bool twoBanks = rom::bank1InUse(read);
    s.romImage.bank[0] = read.bank[0];
    s.workValues.twoBanks() = twoBanks ? 1 : 0;
    if (twoBanks) s.romImage.bank[1] = read.bank[1];
    restoreSettings(s);
}

// The range goes in before the load, so the image's own bank 0 and settings replace the defaults.
// `image` must not refer to a member of `s`, because the reset overwrites those before the image
// is read.
void acceptImage(ProgramState& s, const rom::RomImage& image) {
    resetProgramState(s);
    rom::FreqRange range = rom::RANGE_CHOICE_U;
    rom::rangeOfImage(image, range);
    applyFreqRange(s, range);
    loadReadImage(s, image);
    recountStoredChannels(s);
}

void storeChannelRecord(ProgramState& s, int slot, const rom::ChannelRecord& record, bool priority,
                        int chInd) {
    if (rom::storeRecord(s.romImage, s.channelNumberTable, slot, record, priority, chInd)) {
        s.workValues.twoBanks() = 1;
    }
}

// Counts afresh from the image, and only bank 0's slots while twoBanks is clear. A store does not
// call this, so the menu count stays old until someone does. A count of 12 becomes "  12  ".
void recountStoredChannels(ProgramState& s) {
    const int count = rom::countStoredChannels(s.romImage, s.twoBanks());
    s.storedChannelCount = static_cast<std::uint16_t>(count);
    setValueText(s, ITEM_CH_DATA, rom::storedCountText(count));
}

rom::SynthesizerSettings synthesizerSettings(const ProgramState& s) {
    return {.step = s.stepIndex,
            .ifFrequency = s.ifFrequency,
            .lowSideInjection = s.lowSideInjection != 0,
            .dividerGap = s.dividerGap != 0,
            .vRange = inRangeV(s)};
}

}  // namespace program
