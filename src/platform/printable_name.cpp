// Escaping a file name for a terminal.
#include "platform/printable_name.h"

#include <cstddef>
#include <cstdint>

namespace platform {

std::size_t printableLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x20 || lead == 0x7F) return 0;
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    if (code <= 0x9F) return 0;  // C1 controls: 0x9B alone is CSI to some terminals
    return length;
}

PrintableName::PrintableName(std::string_view name) {
    std::size_t at = 0;
    // Each input byte takes at most four characters, so a name of up to PATH_MAX bytes fits.
    const std::size_t room = text_.size() - 1;
    while (!name.empty()) {
        const std::size_t length = printableLength(name);
        if (length == 0) {
            if (at + 4 > room) break;
            // By hand, not snprintf: a signal handler prints names through this too.
            constexpr const char* HEX = "0123456789abcdef";
            const auto byte = static_cast<std::uint8_t>(name[0]);
            text_[at] = '\\';
            text_[at + 1] = 'x';
            text_[at + 2] = HEX[byte >> 4];
            text_[at + 3] = HEX[byte & 0x0Fu];
            at += 4;
            name.remove_prefix(1);
        } else {
            if (at + length > room) break;
            name.copy(text_.data() + at, length);
            at += length;
            name.remove_prefix(length);
        }
    }
    text_.at(at) = '\0';
}

}  // namespace platform
