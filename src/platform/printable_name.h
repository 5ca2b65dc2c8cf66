// A file name as it may go to a terminal: a name can hold any byte but '/' and NUL, and
// an escape sequence in one would drive the terminal it is printed on.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <string_view>

namespace platform {

// The length of the valid UTF-8 sequence of a printable character at the start of s
// (not empty), or 0 when s starts with a control character (C0, DEL, C1) or a byte that
// begins no valid sequence: what PrintableName writes as \xHH.
std::size_t printableLength(std::string_view s);

// The name with every control character (C0, DEL, C1) and every byte that is not part of
// valid UTF-8 written as \xHH; a backslash stays as it is. Never cut short: four
// characters per byte of the longest path.
class PrintableName {
  public:
    explicit PrintableName(std::string_view name);
    const char* c_str() const { return text_.data(); }

  private:
    // Not zeroed: the constructor ends the text itself, and a listing of many files makes
    // one of these a file.
    std::array<char, 4 * PATH_MAX + 1> text_;
};

}  // namespace platform
