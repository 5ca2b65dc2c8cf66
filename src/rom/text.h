// The six-character value texts the main menu shows beside its items, as plain values.
#pragma once

#include <array>
#include <string_view>

namespace rom {

inline constexpr int VALUE_TEXT_WIDTH = 6;
using Text6 = std::array<char, VALUE_TEXT_WIDTH + 1>;  // six characters and a NUL

constexpr Text6 text6(std::string_view s) {
    Text6 t{};
    for (int i = 0; i < VALUE_TEXT_WIDTH; ++i) {
        t.at(i) = i < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(i)] : ' ';
    }
    t.at(VALUE_TEXT_WIDTH) = '\0';
    return t;
}

inline constexpr Text6 SIX_BLANKS = text6("      ");

// Up to five labels side by side in a choice box; blanks fill the cells that cannot be chosen.
using ChoiceLabels = std::array<Text6, 5>;

inline std::string_view view(const Text6& t) {
    return {t.data(), VALUE_TEXT_WIDTH};
}

}  // namespace rom
