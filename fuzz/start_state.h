// The program a plan or list goes onto in the fuzz targets: the first input byte chooses
// the range and a step it offers, as `import --range R --step S` would.
#pragma once

#include <cstddef>
#include <cstdint>

#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/range.h"

namespace fuzz {

// Consumes the byte it reads; false when there is none.
inline bool startState(const std::uint8_t*& data, std::size_t& size, program::ProgramState& s) {
    if (size == 0) return false;
    const std::uint8_t choice = *data++;
    --size;
    const rom::FreqRange range = (choice & 1) != 0 ? rom::RANGE_CHOICE_V : rom::RANGE_CHOICE_U;
    const rom::StepChoices& steps = rom::stepChoices(range);
    program::resetProgramState(s);
    program::applyFreqRange(s, range);
    s.stepIndex = steps.steps.at(static_cast<std::size_t>((choice >> 1) % steps.count));
    program::writeRefDivider(s);
    return true;
}

}  // namespace fuzz
