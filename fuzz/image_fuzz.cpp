// An image file's 512 bytes through everything a command does with one: the checks of
// --load and dump, the dump and its CSV, the profile and CHIRP exports, diff, and the
// promise that export then import gives the same bytes back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/chirp_commands.h"
#include "files/chirp_list.h"
#include "cli/dump.h"
#include "files/image_listing.h"
#include "files/profile.h"
#include "image_bytes.h"
#include "memory_file.h"
#include "platform/image_file.h"
#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/image.h"
#include "rom/transfer_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != fuzz::IMAGE_BYTES) return -1;
    const rom::RomImage image = fuzz::imageOfBytes(data);
    fuzz::writeMemoryFile(data, size);
    app::dumpImageFile(fuzz::memoryFilePath(), false, fuzz::nowhere(), fuzz::nowhere());
    app::dumpImageFile(fuzz::memoryFilePath(), true, fuzz::nowhere(), fuzz::nowhere());

    if (!platform::checkImageContent("image.rom", image).ok) return 0;

    program::ProgramState s;
    program::acceptImage(s, image);
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) app::channelFields(s, slot);
    if (!app::compareImages(image, image).empty()) std::abort();

    std::vector<std::string> warnings;
    std::string olderChirp;
    app::chirpListOfImage(image, warnings, olderChirp);

    const std::string text = app::profileText(app::profileOfImage(image), "image.rom");
    app::Profile again;
    std::vector<std::string> errors;
    if (!app::parseProfile(text, "export.toml", again, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::abort();
    }
    // The profile holds the image as a transfer sends it.
    if (!(app::buildProfileImage(again) == rom::fileAsTransferred(image))) std::abort();
    return 0;
}
