// Writing a command's message line whole, in one call, so lines from two programs sharing
// a terminal never mix within a line.
#include "cli/say.h"

#include <cstdarg>
#include <string>

namespace cli {

void say(std::FILE* err, std::string_view text) {
    std::string line;
    line.reserve(MESSAGE_PREFIX.size() + text.size() + 1);
    line.append(MESSAGE_PREFIX).append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), err);
}

void sayf(std::FILE* err, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    say(err, text);
}

}  // namespace cli
