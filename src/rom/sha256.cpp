// SHA-256 as FIPS 180-4 gives it: 64-byte blocks, the message padded with a 1 bit, zeros
// and its length in bits as a 64-bit big-endian number.
#include "rom/sha256.h"

#include <bit>
#include <cstddef>

namespace rom {

namespace {

// Word t is added in round t of compress, so the order matters as much as the values: a changed or
// swapped word still compiles but gives wrong digests.
constexpr std::array<std::uint32_t, 64> ROUND_CONSTANTS = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> INITIAL_HASH = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr std::size_t BLOCK_SIZE = 64;
using Block = std::array<std::uint8_t, BLOCK_SIZE>;

// Folds one block into hash in place. The result is the starting state for the next block, so
// blocks must come in message order, beginning from INITIAL_HASH.
void compress(std::array<std::uint32_t, 8>& hash, const Block& block) {
    std::array<std::uint32_t, 64> w{};
    for (std::size_t t = 0; t < 16; ++t) {
        // Big-endian: bytes 61 62 63 80 become 0x61626380. The casts come before the shifts
        // because a byte promotes to signed int, which 0x80 << 24 would overflow.
        w[t] = static_cast<std::uint32_t>(block[4 * t]) << 24 |
               static_cast<std::uint32_t>(block[4 * t + 1]) << 16 |
               static_cast<std::uint32_t>(block[4 * t + 2]) << 8 | block[4 * t + 3];
    }
    // Each word needs the ones 2, 7, 15 and 16 places before it, so t must ascend. Sums wrap
    // modulo 2^32, as unsigned arithmetic does.
    for (std::size_t t = 16; t < 64; ++t) {
        const std::uint32_t s0 =
            std::rotr(w[t - 15], 7) ^ std::rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
        const std::uint32_t s1 =
            std::rotr(w[t - 2], 17) ^ std::rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    // The rounds work on a copy, since the old hash is still needed for the addition at the end.
    std::array<std::uint32_t, 8> v = hash;
    for (std::size_t t = 0; t < 64; ++t) {
        const std::uint32_t e = v[4];
        const std::uint32_t a = v[0];
        const std::uint32_t sum1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
        const std::uint32_t choice = (e & v[5]) ^ (~e & v[6]);
        const std::uint32_t t1 = v[7] + sum1 + choice + ROUND_CONSTANTS[t] + w[t];
        const std::uint32_t sum0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
        const std::uint32_t majority = (a & v[1]) ^ (a & v[2]) ^ (v[1] & v[2]);
        const std::uint32_t t2 = sum0 + majority;
        // The braces build the whole new array before it is assigned, so each v on the right is
        // still the previous round's value.
        v = {t1 + t2, a, v[1], v[2], v[3] + t1, e, v[5], v[6]};
    }
    for (std::size_t i = 0; i < hash.size(); ++i) hash[i] += v[i];
}

}  // namespace

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
    std::array<std::uint32_t, 8> hash = INITIAL_HASH;
    std::size_t at = 0;
    Block block{};
    // at never passes bytes.size(), so the unsigned subtraction cannot wrap. Empty input skips the
    // loop and is hashed as one block of padding.
    for (; bytes.size() - at >= BLOCK_SIZE; at += BLOCK_SIZE) {
        for (std::size_t i = 0; i < BLOCK_SIZE; ++i) block[i] = bytes[at + i];
        compress(hash, block);
    }
    // The tail, the 1 bit, and the length: in one block, or two when fewer than 9 bytes
    // are left after the tail.
    block = {};
    // At most 63 after the loop, so block[tail] below is in range.
    const std::size_t tail = bytes.size() - at;
    for (std::size_t i = 0; i < tail; ++i) block[i] = bytes[at + i];
    block[tail] = 0x80;
    // A tail of 55 leaves exactly 8 bytes for the length; with 56 the length goes into a second
    // block, zeroed first.
    if (tail + 1 > BLOCK_SIZE - 8) {
        compress(hash, block);
        block = {};
    }
    // The length in bits, modulo 2^64 as the standard has it.
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8u;
    // Lowest byte last: a 3-byte message has 24 bits, so block[63] is 0x18 and the seven before it
    // 0.
    for (std::size_t i = 0; i < 8; ++i)
        block[BLOCK_SIZE - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    compress(hash, block);

    Sha256Digest digest{};
    for (std::size_t i = 0; i < hash.size(); ++i) {
        // Shifts of 24, 16, 8 and 0 write each word high byte first, whatever the host's byte
        // order.
        for (std::size_t j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<std::uint8_t>(hash[i] >> (24 - 8 * j));
    }
    return digest;
}

std::string sha256Hex(const Sha256Digest& digest) {
    constexpr const char* HEX = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        // High digit first, with leading zeros kept: 0x0A gives "0a".
        text.push_back(HEX[byte >> 4]);
        text.push_back(HEX[byte & 0x0Fu]);
    }
    return text;
}

}  // namespace rom
