// The bench's config file read as every command reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const files::ConfigRead read = files::parseConfig(text, "config.toml");
    if (!read.ok && read.error.empty()) std::abort();  // a refusal must say why
    return 0;
}
