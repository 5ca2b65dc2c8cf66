// Two image files' bytes, 512 each, through everything a command does with one: the
// checks of --load and dump, the dump and its CSV, the profile and CHIRP exports and the
// promise that export then import gives the same bytes back; then diff of the two, both
// ways, as `romwriter diff A B` and `diff B A` find and print their differences.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/chirp_commands.h"
#include "files/chirp_list.h"
#include "cli/dump.h"
#include "cli/output.h"
#include "files/image_listing.h"
#include "files/profile.h"
#include "image_bytes.h"
#include "memory_file.h"
#include "platform/image_file.h"
#include "program/image_state.h"
#include "program/program_state.h"
#include "rom/image.h"
#include "rom/transfer_image.h"

namespace {

// True when the image is one the commands take (diff included), after all they do with it.
bool throughEveryCommand(const std::uint8_t* data) {
    const rom::RomImage image = fuzz::imageOfBytes(data);
    fuzz::writeMemoryFile(data, fuzz::IMAGE_BYTES);
    cli::dumpImageFile(fuzz::memoryFilePath(), false, fuzz::nowhere(), fuzz::nowhere());
    cli::dumpImageFile(fuzz::memoryFilePath(), true, fuzz::nowhere(), fuzz::nowhere());

    if (!platform::checkImageContent("image.rom", image).ok) return false;

    program::ProgramState s;
    program::acceptImage(s, image);
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) files::channelFields(s, slot);

    files::chirpListOfImage(image);

    const std::string text = files::profileText(files::profileOfImage(image), "image.rom");
    files::Profile again;
    std::vector<std::string> errors;
    if (!files::parseProfile(text, "export.toml", again, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::abort();
    }
    // The profile holds the image as a transfer sends it.
    if (!(files::buildProfileImage(again) == rom::fileAsTransferred(image))) std::abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size != 2 * fuzz::IMAGE_BYTES) return -1;
    const bool aTaken = throughEveryCommand(data);
    const bool bTaken = throughEveryCommand(data + fuzz::IMAGE_BYTES);
    if (!aTaken || !bTaken) return 0;  // diff refuses what the checks refuse

    const rom::RomImage a = fuzz::imageOfBytes(data);
    const rom::RomImage b = fuzz::imageOfBytes(data + fuzz::IMAGE_BYTES);
    const std::vector<files::ValueDifference> ab = files::compareImages(a, b);
    const std::vector<files::ValueDifference> ba = files::compareImages(b, a);
    cli::printDifferences(fuzz::nowhere(), ab);
    // Equal images have no differences, other ones some; swapped, each is told the other
    // way round.
    if (ab.empty() != (a == b) || ab.size() != ba.size()) std::abort();
    for (std::size_t i = 0; i < ab.size(); ++i) {
        if (ab[i].name != ba[i].name || ab[i].a != ba[i].b || ab[i].b != ba[i].a) std::abort();
    }
    return 0;
}
