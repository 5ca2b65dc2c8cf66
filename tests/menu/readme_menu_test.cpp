// The README's picture of the main menu is the screen the keys it names leave: a newcomer
// compares the two first, and a picture drawn by hand had drifted a column.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "menu/main_menu.h"
#include "support/test_program.h"

namespace {

using namespace testing_support;

// The lines of the first code block under "## What you see", trailing blanks dropped.
std::vector<std::string> readmeMainMenu() {
    std::ifstream in(std::string(ROMWRITER_SOURCE_DIR) + "/../README.md");
    std::vector<std::string> lines;
    std::string line;
    bool inSection = false, inBlock = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## What you see";
        if (!inSection) continue;
        if (line.rfind("```", 0) == 0) {
            if (inBlock) break;
            inBlock = true;
            continue;
        }
        if (inBlock) lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    return lines;
}

std::string trimmed(const std::string& s) {
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(ReadmeMainMenu, IsTheScreenAfterRangeVStep5AndOneChannel) {
    const std::vector<std::string> picture = readmeMainMenu();
    ASSERT_GE(picture.size(), 20u) << "no picture of the main menu under \"What you see\"";

    TestProgram t;
    t.keys.add({key::Enter, key::Right, key::Enter});              // FREQ RANGE: V
    t.keys.add({key::Right, key::Enter, key::Right, key::Enter});  // MINIMUM CH STEP: 5
    t.keys.add({key::Down, key::Down, key::Down, key::Enter});     // CH DATA
    t.keys.add({key::Enter, key::Down, key::Enter, key::text("150.0"), key::Enter});
    t.keys.add({key::Down, key::Enter, key::Enter});                        // Tx FREQ = Rx FREQ
    t.keys.add({key::Down, key::Down, key::Down, key::Right, key::Enter});  // CH STORE
    t.keys.add({key::Esc, key::Esc});
    t.run([](program::Program& p) { menu::runMainMenu(p); });
    ASSERT_EQ(t.state.storedChannelCount, 1) << t.screenDump();

    std::vector<std::string> screen;
    for (std::size_t row = 1; row <= picture.size(); ++row)
        screen.push_back(trimmed(t.text(1, static_cast<int>(row), 80)));
    EXPECT_EQ(screen, picture) << t.screenDump();
}

}  // namespace
