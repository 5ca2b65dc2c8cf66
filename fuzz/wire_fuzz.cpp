// What a writer sends back on DATA READ: the port's bytes through the parity marks, the
// stream decoded into banks (whole, or as receive takes it when the writer falls silent),
// and a complete image checked as DATA READ checks it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image_file.h"
#include "platform/line_marks.h"
#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/stream.h"
#include "rom/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rom::RxStream stream{};
    stream.fill(rom::NO_VALUE);
    platform::LineMarks marks;
    std::size_t received = 0;
    for (std::size_t k = 0; k < size && received < stream.size(); ++k) {
        std::uint8_t byte = 0;
        const platform::MarkedByte got = marks.take(data[k], byte);
        if (got == platform::MarkedByte::CLEAN) stream.at(received++) = byte;
        if (got == platform::MarkedByte::DAMAGED) stream.at(received++) = rom::damagedValue(byte);
    }

    // What receive asks of a stream the writer fell silent after.
    static_cast<void>(rom::endsWithWholePass(stream, static_cast<int>(received)));

    const rom::RomImage previous = rom::blankImage();
    const rom::DecodedImage decoded = rom::decodeStream(stream, previous);
    if (decoded.valuesUsed < 0 || decoded.valuesUsed > rom::RX_STREAM_LENGTH) std::abort();
    if (decoded.damaged < 0 || decoded.damaged > rom::RX_STREAM_LENGTH) std::abort();
    if (decoded.passesDisagree && (decoded.complete || !(decoded.banks == previous))) {
        std::abort();
    }
    if (decoded.bankInDoubt < 0 || decoded.bankInDoubt >= rom::BANK_COUNT) std::abort();
    if (!decoded.complete) {
        if (!(decoded.banks == previous) && decoded.damaged > 0) std::abort();
        return 0;
    }
    if (!platform::checkImageContent("writer", decoded.banks).ok) return 0;
    program::ProgramState s;
    program::acceptImage(s, decoded.banks);
    return 0;
}
