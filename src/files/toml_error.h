// A TOML reader's parse error as a person reads it: escaped for the terminal, and
// without the library's own names for its limits.
#pragma once

#include <string>
#include <string_view>

namespace files {

// The reason after FILE:LINE for toml++'s description of a parse error.
std::string tomlErrorText(std::string_view description);

}  // namespace files
