// The digest images are named by: the examples of FIPS 180, and the message lengths at
// which the padding spills into a second block, against what sha256sum prints.
#include "rom/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs each message of a table through the hash and compares the digest, as lowercase hex text,
// with a known value. digestOf hashes and formats in one step, so a mismatch can come from either
// the hash or the hex conversion. The cases share no state, so their order is free.
std::string digestOf(const std::string& message) {
    // The length comes from the iterators, not from a terminator, so the empty message gives an
    // empty vector.
    const std::vector<std::uint8_t> bytes(message.begin(), message.end());
    return rom::sha256Hex(rom::sha256(bytes));
}

TEST(Sha256, DigestsOfTheStandardsExamplesAndThePaddingBoundaries) {
    // Padding adds at least 9 bytes, one holding the 1 bit and eight the length, then fills up to
    // a multiple of 64: 119 + 9 = 128 fits two blocks exactly, 120 + 9 = 129 needs a third.
    struct Case {
        const char* name;
        std::string message;
        const char* digest;
    } cases[] = {
        {"FIPS 180: abc", "abc",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"FIPS 180: the empty message", "",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"FIPS 180: the 448-bit message",
         "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"FIPS 180: a million a", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // 55 bytes leave room for the 1 bit and the length; 56 do not.
        {"55 bytes: one block", std::string(55, 'a'),
         "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"56 bytes: the length in a second block", std::string(56, 'a'),
         "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {"63 bytes", std::string(63, 'a'),
         "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {"64 bytes: a whole block, then the padding alone", std::string(64, 'a'),
         "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"65 bytes", std::string(65, 'a'),
         "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {"119 bytes: 55 past a block", std::string(119, 'a'),
         "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {"120 bytes", std::string(120, 'a'),
         "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
        {"512 bytes: an image file's length", std::string(512, 'a'),
         "471be6558b665e4f6dd49f1184814d1491b0315d466beea768c153cc5500c836"},
    };
    // The reference avoids copying the million-byte message, and EXPECT lets the remaining lengths
    // run after a mismatch, which shows whether only the boundaries fail.
    for (const Case& c : cases) EXPECT_EQ(digestOf(c.message), c.digest) << c.name;
}

}  // namespace
