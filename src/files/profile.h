// A radio's whole set-up as values a technician reads and edits (the profile): built into an
// image as the screens build one and told back from one (profile_build.cpp), written as TOML
// (profile_text.cpp) and read from it (profile_parse.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rom/image.h"
#include "rom/range.h"
#include "rom/setting_rules.h"
#include "rom/tones.h"

namespace files {

// One CH DATA channel: its values, or, where they cannot say what the record holds,
// its twelve bytes as they stand.
struct ProfileChannel {
    int slot = 0;    // CH NO. - 1
    int chInd = -1;  // -1: the number the channels before it leave
    bool priority = false;
    bool asRecord = false;
    bool cleared = false;  // stored with no receive frequency: the slot CH STORE empties
    rom::ChannelRecord record{};
    double rxMhz = 0.0;
    double txMhz = 0.0;  // 0.0: no transmit frequency
    int rxToneRow = rom::NO_TONE_ROW;
    int txToneRow = rom::NO_TONE_ROW;
    bool timer = false;
    bool inhibit = false;
    bool busy = false;
    bool ctcss = false;
};

struct RawByte {
    int bank = 0;
    int offset = 0;
    std::uint8_t value = 0;
};

// Times in the editors' units (ProgramState's WorkValues); the defaults are a fresh
// program's.
struct Profile {
    rom::FreqRange range = rom::RANGE_CHOICE_U;
    rom::ChannelStep step = rom::ChannelStep::KHZ_6_25;
    bool batterySave = false;
    int saveOnTimeMs = rom::EDITOR_DEFAULTS.saveOnTime;
    int saveOffTimeMs = rom::EDITOR_DEFAULTS.saveOffTime;
    int resumeTimeS = rom::EDITOR_DEFAULTS.resumeTime;
    int txTimeTenthsMin = rom::EDITOR_DEFAULTS.txTime;
    int txInhTimeS = rom::EDITOR_DEFAULTS.txInhTime;
    int scanResumeTenthsS = rom::EDITOR_DEFAULTS.scanResumeTime;
    int scanSpeedChoice = rom::EDITOR_DEFAULTS.scanSpeedChoice;  // 30, 40, 50, 100 ms
    bool busych = false;
    int priDelayTenthsS = rom::EDITOR_DEFAULTS.priDelayTime;
    int noToneDelayMs = rom::EDITOR_DEFAULTS.noToneDelayTime;  // 0: off
    int autoResetS = rom::EDITOR_DEFAULTS.autoResetTime;       // 0: off
    bool twoBanks = false;
    std::vector<ProfileChannel> channels;  // by slot, ascending
    std::vector<RawByte> raw;              // written last
};

// A value of a channel the CH DATA screen would refuse: its key and why.
struct ChannelRefusal {
    const char* field = "";
    std::string reason;
};

// The record CH STORE writes for the channel's values, checked by the CH DATA screen's
// own rules (rom/channel_rules.h); false with the first refusal otherwise.
bool buildChannelRecord(const ProfileChannel& c, rom::FreqRange range, rom::ChannelStep step,
                        rom::ChannelRecord& record, ChannelRefusal* refusal = nullptr);

// The image a fresh program makes when every value of the profile is entered on the
// screens and the transfer prepares it, with the raw bytes laid over it last. The
// profile's values must have passed the checks of the import.
rom::RomImage buildProfileImage(const Profile& profile);

// Whether a time of the profile off its editor's grid is what the screens show for the raw
// byte it is read from (given in profile.raw): the import takes such a value, and the byte
// stands. False for a time the restore never reads off the grid.
bool readingOfRawByte(const Profile& profile, int Profile::*time);

// The header byte a time the restore can read off its editor's grid is read from, whether
// profile.raw gives it, and what the screens show for the byte given (in the time's units
// as the Profile holds them). False for a time the restore never reads off the grid.
struct RawReading {
    int offset = 0;
    bool given = false;
    std::uint8_t byte = 0;
    int value = 0;
};
bool rawReadingOf(const Profile& profile, int Profile::*time, RawReading& reading);

// The profile of an image (mark and known range checked by the caller): its values as
// the screens show them, and raw bytes where the values cannot reproduce a byte or a time
// is read off its editor's grid, so that buildProfileImage gives back the image as a
// transfer sends it (rom::fileAsTransferred): byte for byte, but for a bank-1 header row
// not bank 0's.
Profile profileOfImage(const rom::RomImage& image);

// The profile as commented TOML. `source` names the image in the header comment.
std::string profileText(const Profile& profile, const std::string& source);

// The profile a TOML text describes, held to the screens' rules. False with every
// refusal in `errors`, each "NAME:LINE: FIELD: reason" (a syntax error "NAME:LINE:COLUMN:
// reason"), in the order of the lines.
bool parseProfile(std::string_view text, const std::string& name, Profile& profile,
                  std::vector<std::string>& errors);

// A frequency as the text form writes it.
std::string frequencyText(double mhz);

}  // namespace files
