// An image's stored channels as a CHIRP list, each with the frequencies that store its
// record again, as the profile finds them.

#include "files/chirp_list.h"
#include "files/channel_list.h"
#include "files/profile.h"
#include "rom/tones.h"

namespace files {

namespace {

// A half's frequency as the CH DATA screen shows it, in MHz (0.0: no transmit frequency);
// false where the screen shows none a list can hold (UNDEFINED, 0.00000 or below).
bool shownFrequency(double frequency, bool undefined, double& mhz) {
    if (undefined) return false;
    mhz = 0.0;
    if (frequency == 0.0) return true;
    mhz = shownMhz(frequency);
    return mhz > 0.0;
}

// A tone's row of the radio's table; false for a code no row has.
bool shownTone(std::uint16_t code, int& row) {
    row = rom::toneRowOfCode(code);
    return row >= 0;
}

// A channel the profile keeps as bytes, as the CH DATA screen shows it; false when it
// cannot be told.
bool shownValues(const ListedChannel& c, ChirpRowValues& v) {
    const rom::ChannelWork& w = c.values;
    return shownFrequency(w.rxFrequency, w.rxUndefined, v.rxMhz) && v.rxMhz != 0.0 &&
           shownTone(w.rxToneCode, v.rxToneRow) &&
           shownFrequency(w.txFrequency, w.txUndefined, v.txMhz) &&
           shownTone(w.txToneCode, v.txToneRow);
}

}  // namespace

std::string chirpListOfImage(const rom::RomImage& image, std::vector<std::string>& warnings,
                             std::string& olderChirp) {
    const Profile p = profileOfImage(image);
    const ChannelList list = channelListOfImage(image);
    std::string text = chirpHeaderLine();
    std::string crossModeChannels;
    for (const ProfileChannel& c : p.channels) {
        // Bank 1 as DATA READ takes it: a copy of bank 0 holds no channels of its own.
        if (c.cleared || !list.at(c.slot).listed) continue;
        ChirpRowValues v{.location = c.slot + 1,
                         .rxMhz = c.rxMhz,
                         .txMhz = c.txMhz,
                         .rxToneRow = c.rxToneRow,
                         .txToneRow = c.txToneRow};
        const std::string chNo = "CH NO. " + std::to_string(c.slot + 1);
        if (c.asRecord) {
            if (!shownValues(list.at(c.slot), v)) {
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
        text += chirpRowLine(v, list.step);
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

}  // namespace files
