// Looking a channel step up by what names it outside the program.
#include "rom/channel_step.h"

namespace rom {

std::optional<ChannelStep> stepOfHeaderCode(std::uint8_t byte2) {
    for (const StepFacts& f : CHANNEL_STEPS) {
        if (f.headerCode == byte2) return f.step;
    }
    return std::nullopt;
}

std::optional<ChannelStep> stepOfKhz(double khz) {
    for (const StepFacts& f : CHANNEL_STEPS) {
        if (khz == static_cast<double>(f.gridHz) / 1000.0) return f.step;
    }
    return std::nullopt;
}

}  // namespace rom
