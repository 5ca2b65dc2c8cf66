// A CHIRP channel list put onto a fresh program as `import --format chirp` puts it (bit 6
// of the first byte: with --fill, else bit 5: --locations-from 0); a list taken must leave an image
// the checks of --load accept, and notes of whole lines, and its export as a list imports back (at
// its Locations) to the same image.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chirp_commands.h"
#include "files/chirp_list.h"
#include "platform/image_file.h"
#include "start_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const files::ChirpPlacing placing = size == 0               ? files::ChirpPlacing::LOCATIONS
                                        : (data[0] & 0x40) != 0 ? files::ChirpPlacing::FILL
                                        : (data[0] & 0x20) != 0
                                            ? files::ChirpPlacing::LOCATIONS_FROM_0
                                            : files::ChirpPlacing::LOCATIONS;
    program::ProgramState s;
    if (!fuzz::startState(data, size, s)) return -1;
    const program::ProgramState before = s;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string notes;
    const std::vector<std::string> errors =
        files::applyChirpList(text, "list.csv", s, notes, placing);
    if (!errors.empty()) {
        if (!(s.romImage == before.romImage)) std::abort();  // refused: left as it was
        return 0;
    }
    if (!platform::checkImageContent("list.rom", s.romImage).ok) std::abort();
    if (notes.starts_with('\n') || notes.ends_with('\n') || notes.find("\n\n") != notes.npos)
        std::abort();

    // The list `export --format chirp` writes of the image puts the same image onto the
    // same start (the switches a list does not hold stay off on both ways).
    const files::ChirpListText exported = files::chirpListOfImage(s.romImage);
    // A channel the list cannot give back byte for byte is said so (a 2.5 kHz divider pair
    // entered a few Hz off the shown frequency): no round trip is promised then.
    if (!exported.warnings.empty()) return 0;
    program::ProgramState again = before;
    const std::vector<std::string> exportErrors =
        files::applyChirpList(exported.text, "export.csv", again, notes);
    for (const std::string& e : exportErrors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!exportErrors.empty() || !(again.romImage == s.romImage)) std::abort();
    return 0;
}
