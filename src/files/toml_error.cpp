// toml++ names its nesting limit by the macro that sets it; the profile and the config
// say what the file did instead.
#include "files/toml_error.h"

#include <toml++/toml.h>

#include "platform/printable_name.h"

namespace files {

std::string tomlErrorText(std::string_view description) {
    if (description.find("nested value depth") != std::string_view::npos) {
        return "arrays or inline tables nested more than " +
               std::to_string(TOML_MAX_NESTED_VALUES) + " deep";
    }
    // toml++ quotes the file's keys in its descriptions.
    return platform::PrintableName(description).c_str();
}

}  // namespace files
