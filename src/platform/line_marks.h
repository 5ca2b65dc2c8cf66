// Reading the marks the terminal driver puts in the input when the port checks parity
// (INPCK with PARMRK): a damaged byte comes as 0xFF 0x00 X, a real 0xFF as 0xFF 0xFF.
#pragma once

#include <cstdint>

namespace platform {

enum class MarkedByte {
    NOTHING_YET,  // part of a mark: the byte it marks is still to come
    CLEAN,
    DAMAGED,  // a parity or framing error (X as it arrived), or a break (X = 0)
};

class LineMarks {
  public:
    // Takes the next byte read from the port; `byte` is set when CLEAN or DAMAGED.
    MarkedByte take(std::uint8_t raw, std::uint8_t& byte);
    // Forgets half a mark, for a port opened again.
    void reset() { state_ = State::PLAIN; }

  private:
    enum class State { PLAIN, AFTER_FF, AFTER_FF_00 };
    State state_ = State::PLAIN;
};

}  // namespace platform
