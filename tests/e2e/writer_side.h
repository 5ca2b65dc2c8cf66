// The writer's side of the link commands' end-to-end tests: an image as a radio holds it,
// its passes as a writer sees them (support/writer_passes.h, written out again there so
// the program's encoder is checked, not trusted), and the files and port settings the tests
// look at.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "e2e/terminal_fixture.h"
#include "support/writer_passes.h"

namespace e2e {

using Bytes = std::vector<std::uint8_t>;
using Image = std::array<std::uint8_t, 512>;
inline constexpr int PASS = testing_support::WRITER_PASS_BYTES;

Bytes passOf(const Image& image, int bank);
Bytes passesOf(const Image& image, std::initializer_list<int> banks);
// An image as a radio holds it after a transfer: range U with its 5 kHz step, the mark,
// CH IND numbers 1..18 in each bank, two stored channels, and with two banks one more in
// bank 1 and bank 0's header there too.
Image radioImage(bool twoBanks);
// A writer's 2240 bytes for the image: four passes, alternating with two banks.
Bytes writerStream(const Image& image);

void writeBytes(const std::string& path, const Image& image);
std::string fileText(const std::string& path);
std::string asText(const Image& image);
Bytes values(const std::vector<SerialPeer::TimedByte>& got);
// The settings the port has now, as another program opening it would find them.
termios portSettings(const std::string& device);

}  // namespace e2e
