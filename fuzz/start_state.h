// The program a plan or list goes onto in the fuzz targets, from the first input byte:
// with bit 7 clear, a fresh program with the range (bit 0: V) and one of its steps (the
// bits above) chosen, as `import --range R --step S`; with bit 7 set, the next 512 bytes
// are the base image, taken as `import --base IMAGE` takes it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image_bytes.h"
#include "platform/image_file.h"
#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/range.h"

namespace fuzz {

// Consumes the bytes it reads; false when the input makes no starting program.
inline bool startState(const std::uint8_t*& data, std::size_t& size, program::ProgramState& s) {
    if (size == 0) return false;
    const std::uint8_t choice = *data++;
    --size;
    if ((choice & 0x80) != 0) {
        if (size < IMAGE_BYTES) return false;
        const rom::RomImage base = imageOfBytes(data);
        data += IMAGE_BYTES;
        size -= IMAGE_BYTES;
        if (!platform::checkImageContent("base.rom", base).ok) {
            return false;
        }
        program::acceptImage(s, base);
        return true;
    }
    const rom::FreqRange range = (choice & 1) != 0 ? rom::RANGE_CHOICE_V : rom::RANGE_CHOICE_U;
    const rom::StepChoices& steps = rom::stepChoices(range);
    program::resetProgramState(s);
    program::applyFreqRange(s, range);
    s.stepIndex = steps.steps.at(static_cast<std::size_t>(((choice & 0x7F) >> 1) % steps.count));
    program::writeRefDivider(s);
    return true;
}

}  // namespace fuzz
