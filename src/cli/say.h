// A command's message line: "romwriter: ", the text, a line feed. The one place the
// program's name starts a line on standard error.
#pragma once

#include <cstdio>
#include <string_view>

namespace cli {

inline constexpr std::string_view MESSAGE_PREFIX = "romwriter: ";

void say(std::FILE* err, std::string_view text);
// As say, the text made printf-style.
[[gnu::format(printf, 2, 3)]] void sayf(std::FILE* err, const char* format, ...);

}  // namespace cli
