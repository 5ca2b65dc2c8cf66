// The nearest tone and grid frequencies a refusal offers, named as a technician types them.
#include "files/suggestions.h"

#include <algorithm>
#include <cmath>

#include "files/chirp_list.h"
#include "platform/printable_name.h"
#include "rom/tones.h"

namespace files {

namespace {

// Six decimals of MHz, then the trailing zeros dropped down to one: "146.525", "146.0".
std::string shortMhzText(long long hz) {
    std::string text = mhzText(hz);
    while (text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
    return text;
}

}  // namespace

std::string toneRefusal(std::string_view written, double hz) {
    // Rows an equal distance away to within float noise are both named.
    constexpr double SAME_DISTANCE_HZ = 1e-6;
    double nearest = INFINITY;
    for (int row = 0; row < rom::NO_TONE_ROW; ++row) {
        nearest = std::min(nearest,
                           std::fabs(rom::CtcssToneTable.at(static_cast<std::size_t>(row)) - hz));
    }
    std::string tones;
    for (int row = 0; row < rom::NO_TONE_ROW; ++row) {
        const double distance =
            std::fabs(rom::CtcssToneTable.at(static_cast<std::size_t>(row)) - hz);
        if (distance - nearest > SAME_DISTANCE_HZ) continue;
        tones += (tones.empty() ? "" : " or ") + toneText(row);
    }
    return std::string("no tone of ") + platform::PrintableName(written).c_str() +
           " Hz in this radio; " + tones + " would do";
}

std::string offGridRefusal(long long hz, rom::ChannelStep step) {
    const rom::StepFacts& facts = rom::stepFacts(step);
    const long long stepHz = facts.gridHz;
    const long long below = hz / stepHz * stepHz;
    return std::string("not on the ") + std::string(facts.khzText) + " kHz grid; " +
           shortMhzText(below) + " or " + shortMhzText(below + stepHz) + " would do";
}

}  // namespace files
