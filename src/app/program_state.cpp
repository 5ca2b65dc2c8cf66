// Start-up values of the program state.
#include "app/program_state.h"

namespace app {

void numberChannels(ProgramState& s) {
    for (int i = 0; i < image::SLOT_COUNT; ++i) {
        s.channelNumberTable.at(i) = static_cast<std::uint16_t>(i + 1);
    }
}

void resetProgramState(ProgramState& s) {
    s = ProgramState{};
    image::fillBlankImage(s.romImage);
    image::presetNoTone(s.romImage);
    numberChannels(s);
}

}  // namespace app
