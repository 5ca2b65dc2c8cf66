// The ROM writer's wire format: a bank as a pass of tagged nibbles, and the decoder
// that rebuilds the two banks of an image from a received stream. Pure: no I/O.
#pragma once

#include <array>
#include <cstdint>

#include "rom/image.h"
#include "rom/stream.h"

namespace rom {

inline constexpr std::uint8_t BANK_COMMAND_0 = 0x10;
inline constexpr std::uint8_t BANK_COMMAND_1 = 0x11;
inline constexpr std::uint8_t ADDRESS_HIGH = 0x20;
inline constexpr std::uint8_t ADDRESS_LOW = 0x30;
inline constexpr std::uint8_t DATA_HIGH = 0x40;
inline constexpr std::uint8_t DATA_LOW = 0x50;

inline constexpr int BLOCK_COUNT = 16;
inline constexpr int BLOCK_DATA = 16;                    // image bytes per block
inline constexpr int BLOCK_LENGTH = 3 + 2 * BLOCK_DATA;  // 35 wire bytes
static_assert(BLOCK_COUNT * BLOCK_LENGTH == PASS_LENGTH);

// A stream value no byte can have: a failed or missing read, which decoding skips.
inline constexpr std::uint16_t NO_VALUE = 0xFFFF;

using PassBytes = std::array<std::uint8_t, PASS_LENGTH>;

// Wire byte `position` (0..559) of a pass over `bank`, sent as bank `bankNumber` (0 or 1).
std::uint8_t passByte(const RomBank& bank, int bankNumber, int position);
// The whole pass: blocks 0..15, each a command, two address bytes and sixteen nibble pairs.
PassBytes encodePass(const RomBank& bank, int bankNumber);

struct DecodedImage {
    RomImage banks{};
    bool bank0Complete = false;
    bool complete = false;  // both banks filled; only then are the banks a whole image
    int valuesUsed = 0;     // stream values looked at; when complete, up to the last one used
    int damaged = 0;        // values of the stream that arrived damaged on the line
    // The passes of a bank in use differ and no two agree: changed on the way without a
    // mark, so refused as damaged (the banks stay `previous`); bankInDoubt names the bank.
    bool passesDisagree = false;
    int bankInDoubt = 0;
};

// Rebuilds the banks from the stream. Bank 0 starts at the first block 0 of a bank-0
// pass (0x10, 0x20, 0x30; a 0x11 sends the search back to waiting for 0x10) and takes
// the next 256 data pairs; bank 1 takes the 256 data pairs that follow, whatever the
// addresses between them. Bank 1 comes only from a pass sent as bank 1 (a bank-1 command
// among its blocks): with one bank in use those pairs are bank 0's again. The passes
// after them are copies; where the copies of a bank differ, the bank is the first pass
// a later one repeats, and when no two agree the read is refused (`passesDisagree`).
// Bytes decoding does not reach keep their values from `previous`.
//
// A stream holding a damaged value, or one where a bank's pairs run into the start of
// another pass (values lost on the way, so the bank would mix two passes), is read pass
// by pass instead, and no such pass is used: with a bank-1 pass anywhere in the stream,
// bank 0 is made of the whole bank-0 passes and bank 1 of the whole bank-1 passes; with a
// bank-0 pass right after a whole one (one bank in use), both banks are made of the whole
// bank-0 passes; each as above where its copies differ. When neither is shown, or no
// whole pass of a bank in use arrived, the decode is not complete and the banks stay
// `previous`.
DecodedImage decodeStream(const RxStream& stream, const RomImage& previous);

// True when the first `length` values of the stream end where a pass ends: its last
// PASS_LENGTH values begin with a block 0 (a bank command, 0x20, 0x30), so a writer that
// stopped there stopped between passes, not in the middle of one.
bool endsWithWholePass(const RxStream& stream, int length);

}  // namespace rom
