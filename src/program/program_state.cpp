// Start-up values of the program state.
#include "program/program_state.h"

namespace program {

using namespace rom;

void numberChannels(ProgramState& s) {
    s.channelNumberTable = rom::numberedChannels();
}

void resetProgramState(ProgramState& s) {
    s = ProgramState{};
    rom::fillBlankImage(s.romImage);
    rom::presetNoTone(s.romImage);
    numberChannels(s);
}

}  // namespace program
