// Start-up values of the program state.
#include "program/program_state.h"

namespace program {

using namespace rom;

void numberChannels(ProgramState& s) {
    for (int i = 0; i < rom::SLOT_COUNT; ++i) {
        s.channelNumberTable.at(i) = static_cast<std::uint16_t>(i + 1);
    }
}

void resetProgramState(ProgramState& s) {
    s = ProgramState{};
    rom::fillBlankImage(s.romImage);
    rom::presetNoTone(s.romImage);
    numberChannels(s);
}

}  // namespace program
