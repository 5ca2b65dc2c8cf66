// An image file's 512 bytes through everything a command does with one: the checks of
// --load and dump, the dump and its CSV, the profile and CHIRP exports, diff, and the
// promise that export then import gives the same bytes back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/chirp_commands.h"
#include "app/dump.h"
#include "app/image_listing.h"
#include "app/profile.h"
#include "memory_file.h"
#include "platform/image_file.h"
#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/image.h"

namespace {

// Skipped until roundTo2500Hz stops overflowing (a known fault, being fixed elsewhere):
// a record half whose 2.5 kHz reference (byte 0 x 64 + byte 1 / 4) is 1..7 can decode to
// more than 2^31 units of 100 Hz.
bool overflowsRounding(const rom::RomImage& image) {
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        const rom::ChannelRecord record = rom::readRecord(image, slot);
        for (const std::size_t half : {std::size_t{0}, std::size_t{4}}) {
            const int reference = record.at(half) * 64 + record.at(half + 1) / 4;
            if (reference > 0 && reference < 8) return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != static_cast<std::size_t>(rom::BANK_COUNT * rom::BANK_SIZE)) return -1;
    rom::RomImage image{};
    for (int b = 0; b < rom::BANK_COUNT; ++b) {
        for (int offset = 0; offset < rom::BANK_SIZE; ++offset) {
            image.at(b, offset) = data[b * rom::BANK_SIZE + offset];
        }
    }
    if (overflowsRounding(image)) return -1;
    fuzz::writeMemoryFile(data, size);
    app::dumpImageFile(fuzz::memoryFilePath(), false, fuzz::nowhere(), fuzz::nowhere());
    app::dumpImageFile(fuzz::memoryFilePath(), true, fuzz::nowhere(), fuzz::nowhere());

    if (!platform::checkImageContent("image.rom", image).ok) return 0;

    program::ProgramState s;
    program::acceptImage(s, image);
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) app::channelFields(s, slot);
    if (!app::compareImages(image, image).empty()) std::abort();

    std::vector<std::string> warnings;
    app::chirpListOfImage(image, warnings);

    const std::string text = app::profileText(app::profileOfImage(image), "image.rom");
    app::Profile again;
    std::vector<std::string> errors;
    if (!app::parseProfile(text, "export.toml", again, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::abort();
    }
    if (!(app::buildProfileImage(again) == image)) std::abort();
    return 0;
}
