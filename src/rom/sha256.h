// SHA-256 (FIPS 180-4) of a run of bytes: the digest a batch log gives of the image it
// wrote, so a row can be checked against the file with sha256sum.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace rom {

std::array<std::uint8_t, 32> sha256(std::span<const std::uint8_t> bytes);
// The same digest as 64 lower-case hexadecimal digits, as sha256sum prints it.
std::string sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace rom
