// romwriter export IMAGE --format chirp: the stored channels as a CHIRP list, each with the
// frequencies that store its record again, as the profile finds them.
#include <charconv>
#include <cstdio>

#include "cli/chirp_commands.h"
#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/output.h"
#include "files/chirp_list.h"
#include "files/image_listing.h"
#include "files/profile.h"
#include "platform/printable_name.h"
#include "program/image_state.h"
#include "rom/channel_rules.h"
#include "rom/tones.h"

namespace app {

namespace {

// A dump field ("150.00000", "OFF", "88.5", "NOTONE") as a frequency in MHz (OFF: 0.0) or
// a tone row; false for what no value of the list can say (UNDEFINED, a tone code).
bool shownFrequency(const std::string& text, double& mhz) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    if (text.compare(start, std::string::npos, "OFF") == 0) {
        mhz = 0.0;
        return true;
    }
    const auto r = std::from_chars(text.data() + start, text.data() + text.size(), mhz,
                                   std::chars_format::fixed);
    return r.ec == std::errc{} && r.ptr == text.data() + text.size() && mhz > 0.0;
}

bool shownTone(const std::string& text, int& row) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    if (text.compare(start, std::string::npos, "NOTONE") == 0) {
        row = rom::NO_TONE_ROW;
        return true;
    }
    double hz = 0.0;
    const auto r = std::from_chars(text.data() + start, text.data() + text.size(), hz,
                                   std::chars_format::fixed);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return false;
    row = rom::toneRowOfHz(hz);
    return row >= 0 && row != rom::NO_TONE_ROW;
}

// A channel the profile keeps as bytes, as the dump shows it; false when it cannot be told.
bool shownValues(const program::ProgramState& s, int slot, ChirpRowValues& v) {
    const ChannelFields f = channelFields(s, slot);
    // The fields follow CHANNEL_COLUMNS: CH IND, Rx FREQ, Rx TONE, Tx FREQ, Tx TONE, ...
    return shownFrequency(f[1], v.rxMhz) && v.rxMhz != 0.0 && shownTone(f[2], v.rxToneRow) &&
           shownFrequency(f[3], v.txMhz) && shownTone(f[4], v.txToneRow);
}

}  // namespace

std::string chirpListOfImage(const rom::RomImage& image, std::vector<std::string>& warnings,
                             std::string& olderChirp) {
    const Profile p = profileOfImage(image);
    program::ProgramState s;
    program::acceptImage(s, image);
    std::string text = chirpHeaderLine();
    std::string crossModeChannels;
    for (const ProfileChannel& c : p.channels) {
        // Bank 1 as DATA READ takes it: a copy of bank 0 holds no channels of its own.
        if (c.cleared || (c.slot >= rom::SLOTS_PER_BANK && !s.twoBanks())) continue;
        ChirpRowValues v{.location = c.slot + 1,
                         .rxMhz = c.rxMhz,
                         .txMhz = c.txMhz,
                         .rxToneRow = c.rxToneRow,
                         .txToneRow = c.txToneRow};
        const std::string chNo = "CH NO. " + std::to_string(c.slot + 1);
        if (c.asRecord) {
            if (!shownValues(s, c.slot, v)) {
                warnings.push_back(chNo +
                                   ": left out, it has no frequency or tone a list can hold");
                continue;
            }
            warnings.push_back(chNo +
                               ": written as the screen shows it; imported again it is not the "
                               "same bytes");
        }
        if (needsCrossMode(v))
            crossModeChannels +=
                (crossModeChannels.empty() ? "" : ", ") + std::to_string(c.slot + 1);
        text += chirpRowLine(v, s.stepIndex);
    }
    olderChirp.clear();
    if (!crossModeChannels.empty()) {
        olderChirp = ("CH NO. " + crossModeChannels +
                      ": a receive tone only, written as Tone Cross with CrossMode ->Tone; "
                      "a CHIRP whose lists have 18 columns ignores CrossMode and would "
                      "transmit rToneFreq 88.5 Hz");
    }
    return text;
}

int exportChirp(const ExportOptions& o, std::FILE* out, std::FILE* err) {
    rom::RomImage image;
    const int readStatus = readImageArgument(o.image.c_str(), image, err);
    if (readStatus != STATUS_OK) return readStatus;
    std::vector<std::string> warnings;
    std::string olderChirp;
    const std::string text = chirpListOfImage(image, warnings, olderChirp);
    if (!olderChirp.empty()) warnings.push_back(olderChirp);
    const int status =
        writeOutput(text, o.out, {o.image}, "the list to the standard output", out, err);
    // What the list written does not hold; nothing to say when none was written.
    if (status != STATUS_OK) return status;
    const std::string name = platform::PrintableName(o.image).c_str();
    for (const std::string& w : warnings)
        std::fprintf(err, "romwriter: %s: %s\n", name.c_str(), w.c_str());
    return status;
}

}  // namespace app
