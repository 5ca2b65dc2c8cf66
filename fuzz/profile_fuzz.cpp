// A profile's text (TOML) read as `romwriter import` reads it; one it takes is built into
// its image, which must export and import back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "files/profile.h"
#include "rom/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    files::Profile profile;
    std::vector<std::string> errors;
    if (!files::parseProfile(text, "radio.toml", profile, errors)) {
        if (errors.empty()) std::abort();  // a refusal must say why
        return 0;
    }
    const rom::RomImage image = files::buildProfileImage(profile);

    const std::string exported = files::profileText(files::profileOfImage(image), "radio.rom");
    files::Profile again;
    errors.clear();
    if (!files::parseProfile(exported, "export.toml", again, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::abort();
    }
    if (!(files::buildProfileImage(again) == image)) std::abort();
    return 0;
}
