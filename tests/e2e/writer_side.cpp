// The writer's side of the link commands' tests.
#include "e2e/writer_side.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "rom/image.h"

namespace e2e {

namespace {

// Splits the flat 512 bytes into the banks the support helpers work on: bytes 0 to 255 become bank
// 0 and bytes 256 to 511 bank 1. The pass and stream functions below all go through here, so the
// tests and those helpers share one layout.
rom::RomImage romOf(const Image& image) {
    rom::RomImage rom;
    for (std::size_t bank = 0; bank < rom.bank.size(); ++bank) {
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(256 * bank), 256,
                    rom.bank[bank].begin());
    }
    return rom;
}

}  // namespace

Bytes passOf(const Image& image, int bank) {
    return testing_support::passOf(romOf(image), bank);
}

Bytes passesOf(const Image& image, std::initializer_list<int> banks) {
    return testing_support::passesOf(romOf(image), banks);
}

Image radioImage(bool twoBanks) {
    Image image{};
    for (int bank = 0; bank < 2; ++bank) {
        // Offsets from `recordByteOffset` and `chIndOffset` count from the start of a bank, so `b`
        // moves on by 256 for bank 1.
        std::uint8_t* b = image.data() + 256 * bank;
        for (int p = 0; p < rom::SLOTS_PER_BANK; ++p) {
            b[rom::recordByteOffset(p, 1)] = rom::EMPTY_MARKER;
            b[rom::recordByteOffset(p, 5)] = rom::EMPTY_MARKER;
            b[rom::recordByteOffset(p, 8)] = rom::NO_TONE_CODE;
            b[rom::recordByteOffset(p, 9)] = rom::NO_TONE_CODE;
            b[rom::chIndOffset(p)] = static_cast<std::uint8_t>(p + 1);
        }
    }
    // Has to follow the loop above: byte 1 replaces the empty marker there, while byte 5 keeps its
    // marker. Byte 2 sets the two channels apart, 0x8E in slot 0 and 0x92 in slot 4.
    for (int p : {0, 4}) {
        image[static_cast<std::size_t>(rom::recordByteOffset(p, 0))] = 0x01;
        image[static_cast<std::size_t>(rom::recordByteOffset(p, 1))] = 0x30;
        image[static_cast<std::size_t>(rom::recordByteOffset(p, 2))] =
            static_cast<std::uint8_t>(0x8E + p);
    }
    image[rom::header::REF_DIVIDER_HIGH] = 0x27;
    image[rom::header::REF_DIVIDER_LOW] = 0x60;
    image[rom::header::SCAN_SPEED_AUTO_RESET] = 0x0C;
    image[rom::header::DW_PAUSE] = 0x21;
    image[rom::header::RANGE] = rom::RANGE_U;
    image[rom::header::ID] = rom::IMAGE_ID;
    if (twoBanks) {
        image[static_cast<std::size_t>(256 + rom::recordByteOffset(2, 0))] = 0x01;
        image[static_cast<std::size_t>(256 + rom::recordByteOffset(2, 1))] = 0x31;
        // Copied last, once the header bytes of bank 0 are set; slots 0 and 4 of bank 1 stay
        // empty.
        std::copy(image.begin(), image.begin() + 16, image.begin() + 256);
    } else {
        // With one bank both halves are identical, so this copy must come after every change to
        // the first half.
        std::copy(image.begin(), image.begin() + 256, image.begin() + 256);
    }
    return image;
}

Bytes writerStream(const Image& image) {
    return testing_support::writerStream(romOf(image));
}

// The stream is a temporary, closed at the end of the statement, so the bytes are written out
// before a test starts a program on the file.
void writeBytes(const std::string& path, const Image& image) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), image.size());
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Built from the range, not from a C string, so zero bytes are kept and the result compares
// directly with `fileText`.
std::string asText(const Image& image) {
    return {image.begin(), image.end()};
}

Bytes values(const std::vector<SerialPeer::TimedByte>& got) {
    Bytes out;
    for (const auto& b : got) out.push_back(b.value);
    return out;
}

termios portSettings(const std::string& device) {
    termios t{};
    // O_NOCTTY keeps the port from becoming the test's controlling terminal, and O_NONBLOCK keeps
    // the open from waiting for a carrier.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ::tcgetattr(fd, &t);
    ::close(fd);
    return t;
}

}  // namespace e2e
