// SHA-256 of a run of bytes: the digest an image is named by on a printed sheet and in a
// batch log, so `sha256sum radio.rom` on any machine tells whether it is the same file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace rom {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::span<const std::uint8_t> bytes);

// The digest as sha256sum writes it: 64 lower-case hex digits.
std::string sha256Hex(const Sha256Digest& digest);

}  // namespace rom
