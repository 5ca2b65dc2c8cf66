// SHA-256 against the FIPS 180 examples, and messages whose padding falls on either side
// of a block's end, where a wrong length or a missed extra block would show.
#include "rom/sha256.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(Sha256, KnownDigests) {
    std::vector<std::uint8_t> image;
    for (int copy = 0; copy < 2; ++copy) {
        for (int b = 0; b < 256; ++b) image.push_back(static_cast<std::uint8_t>(b));
    }
    const struct Case {
        const char* name;
        std::vector<std::uint8_t> message;
        const char* digest;
    } cases[] = {
        {"FIPS 180: abc", bytesOf("abc"),
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"FIPS 180: two blocks",
         bytesOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"FIPS 180: 896 bits",
         bytesOf("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopq"
                 "klmnopqrlmnopqrsmnopqrstnopqrstu"),
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {"FIPS 180: a million a", std::vector<std::uint8_t>(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"nothing", {}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"55 bytes: the length fits the last block", std::vector<std::uint8_t>(55, 'a'),
         "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"56 bytes: the length needs a block more", std::vector<std::uint8_t>(56, 'a'),
         "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {"63 bytes", std::vector<std::uint8_t>(63, 'a'),
         "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {"64 bytes: one whole block", std::vector<std::uint8_t>(64, 'a'),
         "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"119 bytes", std::vector<std::uint8_t>(119, 'a'),
         "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {"120 bytes", std::vector<std::uint8_t>(120, 'a'),
         "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
        // An image file's size, every byte value in it, high bits included.
        {"512 bytes 0..255 twice", image,
         "110009dcee21620b166f3abfecb5eff7a873be729d1c2d53822e7acc5f34eb9b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rom::sha256Hex(c.message), c.digest);
    }
}

}  // namespace
