// Key scripts and a ready state for the settings tests: a chosen range, a choice
// box answered with its n-th label.
#pragma once

#include <string>
#include <vector>

#include "settings/settings_items.h"
#include "support/test_program.h"

namespace settings_test {

using testing_support::TestProgram;
namespace key = testing_support::key;

// Right n times, then Enter: takes label n of a choice box.
inline std::vector<int> choose(int n) {
    std::vector<int> codes = key::repeat(key::Right, n);
    codes.push_back(platform::KEY_ENTER);
    return codes;
}

inline std::vector<int> keys(std::initializer_list<std::vector<int>> groups) {
    std::vector<int> codes;
    for (const auto& g : groups) codes.insert(codes.end(), g.begin(), g.end());
    return codes;
}

// Runs an editor on a script; the editor ends on Enter or when the script runs out.
template <typename Editor>
void runEditor(TestProgram& t, Editor editor, const std::vector<int>& script) {
    t.keys.add(script);
    t.run(editor);
}

enum Range { U = 0, V = 1 };

inline void chooseRange(TestProgram& t, Range r) {
    runEditor(t, settings::chooseFreqRange, choose(r));
}

inline std::string valueText(const TestProgram& t, int k) {
    return std::string(rom::view(t.state.valueText[k]));
}

// The editors' boxes: columns 22..56 of a frame row in green.
inline bool frameRow(const TestProgram& t, int row) {
    for (int column = 22; column <= 56; ++column) {
        if (t.cell(column, row).bg != platform::GREEN) return false;
    }
    return true;
}

}  // namespace settings_test
