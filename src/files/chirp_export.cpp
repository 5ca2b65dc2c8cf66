// An image's stored channels as a CHIRP list, each with the frequencies that store its
// record again, as the profile finds them; and what of the image no list can hold.

#include <array>

#include "files/channel_list.h"
#include "files/chirp_list.h"
#include "files/image_listing.h"
#include "files/profile.h"
#include "rom/image.h"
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

// A channel the profile keeps as bytes, as the CH DATA screen shows it; false when it
// shows no frequency a list can hold. A tone code no row of the radio's table has is left
// out, named in `tonesLeftOut` as the dump shows it ("Rx TONE CODE5A").
bool shownValues(const ListedChannel& c, ChirpRowValues& v, std::string& tonesLeftOut) {
    const rom::ChannelWork& w = c.values;
    if (!shownFrequency(w.rxFrequency, w.rxUndefined, v.rxMhz) || v.rxMhz == 0.0 ||
        !shownFrequency(w.txFrequency, w.txUndefined, v.txMhz)) {
        return false;
    }
    const ChannelFields shown = channelFieldTexts(c);
    tonesLeftOut.clear();
    const auto tone = [&](std::uint16_t code, int& row, int column) {
        row = rom::toneRowOfCode(code);
        if (row >= 0) return;
        row = rom::NO_TONE_ROW;
        tonesLeftOut += (tonesLeftOut.empty() ? "" : " and ") +
                        std::string(CHANNEL_COLUMNS.at(static_cast<std::size_t>(column))) + " " +
                        shown.at(static_cast<std::size_t>(column));
    };
    tone(w.rxToneCode, v.rxToneRow, 2);
    tone(w.txToneCode, v.txToneRow, 4);
    return true;
}

// "5-9, 12": CH numbers, ascending, with each run of neighbours as its ends.
std::string runsText(const std::vector<int>& chNos) {
    std::string text;
    for (std::size_t k = 0; k < chNos.size();) {
        std::size_t end = k;
        while (end + 1 < chNos.size() && chNos[end + 1] == chNos[end] + 1) ++end;
        text += (text.empty() ? "" : ", ") + std::to_string(chNos[k]);
        if (end > k) text += "-" + std::to_string(chNos[end]);
        k = end + 1;
    }
    return text;
}

// What the image holds of the channels written and no CHIRP list can: the switches, PRIORITY,
// and CH IND numbers other than those a fresh import gives.
class NotCarried {
  public:
    void note(int slot, const ListedChannel& c) {
        // The switches' columns in the order of channelSwitch from TX_TIMER on.
        constexpr int FIRST_SWITCH_COLUMN = 5, PRIORITY_COLUMN = 9;
        std::string held;
        const auto hold = [&](int column) {
            held += (held.empty() ? "" : ", ") +
                    std::string(CHANNEL_COLUMNS.at(static_cast<std::size_t>(column)));
        };
        for (int k = 0; k < 4; ++k) {
            if (c.values.channelSwitch.at(static_cast<std::size_t>(rom::TX_TIMER + k)) != 0)
                hold(FIRST_SWITCH_COLUMN + k);
        }
        // PRIORITY is told after the switches, with them when its channel has some.
        if (c.priority && !held.empty()) hold(PRIORITY_COLUMN);
        if (c.priority && held.empty()) priority_ = "CH " + std::to_string(slot + 1) + ": PRIORITY";
        if (!held.empty()) parts_.push_back("CH " + std::to_string(slot + 1) + ": " + held);
        if (c.chInd != rom::numberedChannels().at(static_cast<std::size_t>(slot)))
            chInds_.push_back(slot + 1);
    }

    std::string text() const {
        std::vector<std::string> parts = parts_;
        if (!priority_.empty()) parts.push_back(priority_);
        if (!chInds_.empty()) parts.push_back("CH IND of CH " + runsText(chInds_));
        if (parts.empty()) return "";
        std::string all;
        for (const std::string& part : parts) all += (all.empty() ? "" : "; ") + part;
        return all + ": not in a CHIRP list (import onto this image with --base keeps them)";
    }

  private:
    std::vector<std::string> parts_;
    std::string priority_;
    std::vector<int> chInds_;
};

}  // namespace

ChirpListText chirpListOfImage(const rom::RomImage& image) {
    const Profile p = profileOfImage(image);
    const ChannelList list = channelListOfImage(image);
    ChirpListText out;
    out.text = chirpHeaderLine();
    std::string crossModeChannels;
    NotCarried notCarried;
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
            std::string tonesLeftOut;
            if (!shownValues(list.at(c.slot), v, tonesLeftOut)) {
                out.warnings.push_back(chNo + ": left out, it has no frequency a list can hold");
                continue;
            }
            out.warnings.push_back(chNo + ": written as the screen shows it" +
                                   (tonesLeftOut.empty() ? ""
                                                         : ", without its " + tonesLeftOut +
                                                               " (no tone of this radio's table)") +
                                   "; imported again it is not the same bytes");
        }
        if (needsCrossMode(v))
            crossModeChannels +=
                (crossModeChannels.empty() ? "" : ", ") + std::to_string(c.slot + 1);
        notCarried.note(c.slot, list.at(c.slot));
        out.text += chirpRowLine(v, list.step);
    }
    if (!crossModeChannels.empty()) {
        out.olderChirp = ("CH NO. " + crossModeChannels +
                          ": a receive tone only, written as Tone Cross with CrossMode ->Tone; "
                          "a CHIRP whose lists have 18 columns ignores CrossMode and would "
                          "transmit rToneFreq 88.5 Hz");
    }
    out.notCarried = notCarried.text();
    return out;
}

}  // namespace files
