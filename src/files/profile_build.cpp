// A profile into an image the way the screens make one, and an image back into the
// values the screens show, with raw bytes for whatever those values cannot make.
#include <algorithm>
#include <array>

#include "files/channel_list.h"
#include "files/list_rules.h"
#include "files/profile.h"
#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/channel_record.h"
#include "rom/channel_rules.h"
#include "rom/restore.h"
#include "rom/setting_rules.h"
#include "rom/setting_writers.h"
#include "rom/settings_codes.h"
#include "rom/shown_frequency.h"
#include "rom/stored_record.h"
#include "rom/synthesizer.h"
#include "rom/transfer_image.h"

namespace files {

using namespace rom;

namespace {

// One setting of the profile: whether two profiles give it the same value, and its
// editor's writer. What a switched-off time holds does not count, as on the screens.
struct ProfileSetting {
    bool (*same)(const Profile&, const Profile&);
    void (*write)(const Profile&, RomImage&);
};

constexpr ProfileSetting PROFILE_SETTINGS[] = {
    {[](const Profile& a, const Profile& b) { return a.step == b.step; },
     [](const Profile& p, RomImage& image) { writeRefDivider(image, p.step); }},
    {[](const Profile& a, const Profile& b) {
         return a.batterySave == b.batterySave &&
                (!a.batterySave ||
                 (a.saveOnTimeMs == b.saveOnTimeMs && a.saveOffTimeMs == b.saveOffTimeMs &&
                  a.resumeTimeS == b.resumeTimeS));
     },
     [](const Profile& p, RomImage& image) {
         writeBatterySave(image, p.batterySave, p.saveOnTimeMs, p.saveOffTimeMs, p.resumeTimeS);
     }},
    {[](const Profile& a, const Profile& b) {
         return a.txTimeTenthsMin == b.txTimeTenthsMin && a.txInhTimeS == b.txInhTimeS;
     },
     [](const Profile& p, RomImage& image) {
         writeTimeOutTimer(image, p.txTimeTenthsMin, p.txInhTimeS);
     }},
    {[](const Profile& a, const Profile& b) { return a.scanResumeTenthsS == b.scanResumeTenthsS; },
     [](const Profile& p, RomImage& image) { writeScanResume(image, p.scanResumeTenthsS); }},
    {[](const Profile& a, const Profile& b) { return a.scanSpeedChoice == b.scanSpeedChoice; },
     [](const Profile& p, RomImage& image) { writeScanSpeed(image, p.scanSpeedChoice); }},
    {[](const Profile& a, const Profile& b) {
         return a.busych == b.busych && (!a.busych || a.priDelayTenthsS == b.priDelayTenthsS);
     },
     [](const Profile& p, RomImage& image) { writeDwPause(image, p.busych, p.priDelayTenthsS); }},
    {[](const Profile& a, const Profile& b) { return a.noToneDelayMs == b.noToneDelayMs; },
     [](const Profile& p, RomImage& image) { writeNoToneDelay(image, p.noToneDelayMs); }},
    {[](const Profile& a, const Profile& b) { return a.autoResetS == b.autoResetS; },
     [](const Profile& p, RomImage& image) { writeAutoReset(image, p.autoResetS); }},
};

// Everything but the raw bytes.
RomImage buildValues(const Profile& profile) {
    program::ProgramState s;
    program::resetProgramState(s);
    program::applyFreqRange(s, profile.range);
    s.stepIndex = profile.step;
    RomImage& image = s.romImage;
    for (const ProfileSetting& setting : PROFILE_SETTINGS) setting.write(profile, image);
    s.workValues.twoBanks() = profile.twoBanks ? 1 : 0;

    ChannelList list;
    for (const ProfileChannel& c : profile.channels) {
        ChannelRecord record = c.record;
        if (!c.asRecord) buildChannelRecord(c, profile.range, profile.step, record);
        list.name(c.slot, record, c.priority, c.chInd);
    }
    storeChannelList(s, list, false);
    return transferredImage(image, s.channelNumberTable, s.twoBanks());
}

// The settings the export shows for an image of the range: what the screens show after
// --load, the restore's reading, even where it lies off an editor's grid.
void settingsOfImage(const RomImage& image, Profile& p) {
    const MenuSettings m = readMenuSettings(image, MenuSettings{});

    // The step: one the range's box offers, else the range's own (and the bytes go raw).
    if (rangeOffersStep(p.range, m.step)) p.step = m.step;

    p.batterySave = image.headerByte(header::SAVE_OFF_TIME) != 0;
    p.saveOnTimeMs = m.saveOnTime;
    p.saveOffTimeMs = m.saveOffTime;
    p.resumeTimeS = m.resumeTime;
    p.txTimeTenthsMin = m.txTime;
    p.txInhTimeS = m.txInhTime;
    p.scanResumeTenthsS = m.scanResumeTime;
    const int speed = scanSpeedChoiceOf(image.headerByte(header::SCAN_SPEED_AUTO_RESET));
    if (speed >= 0) p.scanSpeedChoice = speed;
    p.busych = image.headerByte(header::DW_PAUSE) == DW_PAUSE_BUSYCH;
    p.priDelayTenthsS = m.priDelayTime;
    // A byte 12 no time makes restores as the fresh 0: off, and the byte goes raw.
    p.noToneDelayMs = m.noToneDelayTime;
    p.autoResetS = m.autoResetTime;
}

// The times the restore can read off their editor's grid, each with the header byte it is
// read from: SAVE OFF TIME is looked for from 50 ms, SCAN RESUME and PRI DELAY are taken as
// their bytes stand. Such a reading only stands beside its byte in [raw].
struct OffGridReading {
    int Profile::*time;
    TimeRule rule;
    int offset;
};

constexpr OffGridReading OFF_GRID_READINGS[] = {
    {&Profile::saveOffTimeMs, SAVE_OFF_TIME_RULE, header::SAVE_OFF_TIME},
    {&Profile::scanResumeTenthsS, SCAN_RESUME_TIME_RULE, header::SCAN_RESUME},
    {&Profile::priDelayTenthsS, PRI_DELAY_TIME_RULE, header::PRI_DELAY},
};

bool offGrid(const Profile& p, const OffGridReading& reading) {
    return !onEditorGrid(reading.rule, p.*reading.time);
}

// The channel as the CH DATA screen loads it, if its values make its record again.
ProfileChannel channelOfImage(const ChannelList& list, int slot, const Profile& p,
                              bool valuesTrusted) {
    const ListedChannel& listed = list.at(slot);
    ProfileChannel c;
    c.slot = slot;
    c.record = listed.record;
    c.priority = listed.priority;
    const SynthesizerSettings& synth = list.synth;
    const ChannelWork& w = listed.values;
    // The frequencies as entered: with 2.5 kHz a pair may show a little off them.
    const auto entered = [](const HalfFrequency& h) { return h.grid != 0.0 ? h.grid : h.shown; };
    // As the profile writes them (the screen's five decimals), so the values built from are
    // exactly those an import of the text reads.
    c.rxMhz = shownMhz(entered(receiveFrequencyOf(w, synth)));
    c.txMhz = shownMhz(entered(transmitFrequencyOf(w, synth)));
    c.rxToneRow = toneRowOfCode(w.rxToneCode);
    c.txToneRow = toneRowOfCode(w.txToneCode);
    c.timer = w.channelSwitch[TX_TIMER] == 1;
    c.inhibit = w.channelSwitch[TX_INHIBIT_TIMER] == 1;
    c.busy = w.channelSwitch[BUSY_LOCK_OUT] == 1;
    c.ctcss = w.channelSwitch[CTCSS_BUSY_LOCK_OUT] == 1;
    ChannelRecord built{};
    const bool decodable =
        valuesTrusted && !w.rxUndefined && !w.txUndefined && c.rxToneRow >= 0 && c.txToneRow >= 0;
    const auto makesRecord = [&](const ProfileChannel& candidate) {
        return buildChannelRecord(candidate, p.range, p.step, built) && built == c.record;
    };
    if (!(decodable && makesRecord(c))) {
        c.asRecord = true;
        c.rxToneRow = std::max(c.rxToneRow, 0);
        c.txToneRow = std::max(c.txToneRow, 0);
    }
    return c;
}

// The CH IND numbers of the stored channels, where CH STORE could have given them.
void channelNumbersOfImage(const ChannelList& list, Profile& p) {
    ChIndReplay numbers;
    for (ProfileChannel& c : p.channels) {
        numbers.enter(c.slot, list.at(c.slot).chInd);
        c.chInd = numbers.numberOf(c.slot);
    }
}

Profile valuesOfImage(const RomImage& image, bool twoBanks) {
    Profile p;
    rangeOfImage(image, p.range);
    p.step = rangeDefaults(p.range).step;
    settingsOfImage(image, p);
    p.twoBanks = twoBanks;
    // A step the profile cannot name decodes the channels otherwise than the radio: keep
    // every record as it stands.
    const bool valuesTrusted = p.step == readMenuSettings(image, MenuSettings{}).step;
    const int slots = twoBanks ? SLOT_COUNT : SLOTS_PER_BANK;
    const ChannelList list = channelListOfImage(image);
    ProfileChannel emptied;
    emptied.cleared = true;
    ChannelRecord cleared{};
    buildChannelRecord(emptied, p.range, p.step, cleared);
    for (int slot = 0; slot < slots; ++slot) {
        if (list.at(slot).stored) {
            p.channels.push_back(channelOfImage(list, slot, p, valuesTrusted));
        } else if (list.at(slot).record == cleared) {
            // CH STORE of a channel whose receive frequency was taken away.
            ProfileChannel c;
            c.slot = slot;
            c.cleared = true;
            p.channels.push_back(c);
        }
    }
    channelNumbersOfImage(list, p);
    return p;
}

// The image of the values with the raw bytes laid over them.
RomImage withRawBytes(const Profile& profile) {
    RomImage image = buildValues(profile);
    for (const RawByte& b : profile.raw) image.at(b.bank, b.offset) = b.value;
    return image;
}

Profile settingsShownFor(const RomImage& image, FreqRange range) {
    Profile shown;
    shown.range = range;
    shown.step = rangeDefaults(range).step;
    settingsOfImage(image, shown);
    return shown;
}

// After --load the screens show what the restore reads from the bytes, and an editor run
// on them writes its own bytes over codes no editor makes. So a setting whose value differs
// from what the raw bytes read as was edited: its writer's bytes win over the raw ones.
void yieldRawToEditedSettings(const Profile& profile, RomImage& image) {
    const Profile shown = settingsShownFor(image, profile.range);
    for (const ProfileSetting& setting : PROFILE_SETTINGS) {
        if (!setting.same(profile, shown)) setting.write(profile, image);
    }
}

void addRawBytes(const RomImage& image, Profile& p) {
    const RomImage built = buildValues(p);
    // Its writer would make the byte of an off-grid reading again, but the import takes such
    // a value only with the byte given.
    std::array<bool, header::SIZE> vouching{};
    for (const OffGridReading& reading : OFF_GRID_READINGS) {
        if (offGrid(p, reading)) vouching.at(static_cast<std::size_t>(reading.offset)) = true;
    }
    // With one bank, bank 1 is bank 0's copy: its bytes are bank 0's entries.
    for (int bank = 0; bank < (p.twoBanks ? BANK_COUNT : 1); ++bank) {
        // Bank 1's header row is bank 0's as a transfer sends it: the import copies it.
        for (int offset = bank == 1 ? header::SIZE : 0; offset < BANK_SIZE; ++offset) {
            const bool vouches =
                bank == 0 && offset < header::SIZE && vouching.at(static_cast<std::size_t>(offset));
            if (vouches || image.at(bank, offset) != built.at(bank, offset)) {
                p.raw.push_back({bank, offset, image.at(bank, offset)});
            }
        }
    }
}

}  // namespace

bool buildChannelRecord(const ProfileChannel& c, FreqRange range, ChannelStep step,
                        ChannelRecord& record, ChannelRefusal* refusal) {
    const SynthesizerSettings synth = synthesizerOf(range, step);
    if (c.cleared) {
        ChannelWork empty;
        empty.empty();
        record = encodeChannel(empty, synth);
        return true;
    }
    const auto hz = [](int row) { return CtcssToneTable.at(static_cast<std::size_t>(row)); };
    ChannelEntry entry;
    entry.rxFrequency = c.rxMhz;
    entry.transmits = c.txMhz != 0.0;
    if (entry.transmits) entry.txFrequency = c.txMhz;
    entry.rxTone = hz(c.rxToneRow);
    entry.txTone = hz(c.txToneRow);
    entry.txTimer = c.timer;
    entry.txInhibitTimer = c.inhibit;
    entry.busyLockOut = c.busy;
    entry.ctcssBusyLockOut = c.ctcss;
    entry.priority = c.priority;
    const ChannelCheck check = checkChannel(entry, synth);
    if (check.accepted()) {
        record = encodeChannel(check.work, synth);
        return true;
    }
    if (refusal != nullptr) {
        const std::pair<const char*, const FieldVerdict*> fields[] = {
            {"rx_mhz", &check.rxFrequency}, {"rx_tone_hz", &check.rxTone},
            {"tx_mhz", &check.txFrequency}, {"tx_tone_hz", &check.txTone},
            {"timer", &check.txTimer},      {"inhib", &check.txInhibitTimer}};
        for (const auto& [field, verdict] : fields) {
            if (verdict->accepted()) continue;
            refusal->field = field;
            // A receive frequency of 0 would clear the channel on the screen.
            refusal->reason = verdict->verdict == Verdict::NOT_A_FREQUENCY && field[0] == 'r'
                                  ? "a stored channel needs a receive frequency"
                                  : reasonText(*verdict).data();
            break;
        }
    }
    return false;
}

RomImage buildProfileImage(const Profile& profile) {
    RomImage image = withRawBytes(profile);
    yieldRawToEditedSettings(profile, image);
    // Raw and edited bytes went into bank 0 only; a transfer copies them on, and with one
    // bank bank 1 is bank 0's copy.
    return fileAsTransferred(imageAsHeld(image, profile.twoBanks));
}

bool rawReadingOf(const Profile& profile, int Profile::*time, RawReading& reading) {
    for (const OffGridReading& r : OFF_GRID_READINGS) {
        if (r.time != time) continue;
        reading = RawReading{};
        reading.offset = r.offset;
        const auto raw =
            std::find_if(profile.raw.begin(), profile.raw.end(),
                         [&](const RawByte& b) { return b.bank == 0 && b.offset == r.offset; });
        if (raw != profile.raw.end()) {
            reading.given = true;
            reading.byte = raw->value;
            reading.value = settingsShownFor(withRawBytes(profile), profile.range).*time;
        }
        return true;
    }
    return false;
}

bool readingOfRawByte(const Profile& profile, int Profile::*time) {
    RawReading reading;
    return rawReadingOf(profile, time, reading) && reading.given && reading.value == profile.*time;
}

Profile profileOfImage(const RomImage& file) {
    // A profile holds what a transfer sends: bank 1's header row can only be bank 0's.
    const RomImage image = fileAsTransferred(file);
    Profile p = valuesOfImage(image, bank1InUse(image));
    addRawBytes(image, p);
    return p;
}

std::string frequencyText(double mhz) {
    // As the CH DATA screen shows it, without the padding.
    return rom::frequencyAsShown(mhz).text().data();
}

}  // namespace files
