// The parity marks of the port's input, undone one byte at a time.
#include "platform/line_marks.h"

namespace platform {

namespace {

constexpr std::uint8_t MARK = 0xFF;

}  // namespace

MarkedByte LineMarks::take(std::uint8_t raw, std::uint8_t& byte) {
    switch (state_) {
        case State::PLAIN:
            if (raw == MARK) {
                state_ = State::AFTER_FF;
                return MarkedByte::NOTHING_YET;
            }
            byte = raw;
            return MarkedByte::CLEAN;
        case State::AFTER_FF:
            if (raw == 0x00) {
                state_ = State::AFTER_FF_00;
                return MarkedByte::NOTHING_YET;
            }
            state_ = State::PLAIN;
            byte = raw;
            // The driver writes 0xFF only doubled or as a mark; anything else after it is
            // no byte to trust.
            return raw == MARK ? MarkedByte::CLEAN : MarkedByte::DAMAGED;
        case State::AFTER_FF_00:
            state_ = State::PLAIN;
            byte = raw;
            return MarkedByte::DAMAGED;
    }
    return MarkedByte::NOTHING_YET;
}

}  // namespace platform
