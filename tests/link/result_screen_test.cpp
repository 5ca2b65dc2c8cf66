// The detail rows of the link's result screens: a reason centred on row 22, a long one
// broken onto row 23 at a blank when the rest fits there, else at the edge, and each
// detail replacing whatever the one before left on both rows.
#include "link/result_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_program.h"

namespace {

using testing_support::TestProgram;

std::string centred(const std::string& text) {
    const std::size_t left = (80 - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(80 - left - text.size(), ' ');
}

TEST(ResultScreen, DetailRowsBreakALongReason) {
    const std::string folder = "/dev/serial/by-id/" + std::string(42, 'u');  // 60 characters
    const std::string tail(80, 'x');
    struct Case {
        const char* name;
        std::string text;
        std::string row22, row23;
    } cases[] = {
        {"a short reason is centred on one row", "PASSES SENT      3",
         centred("PASSES SENT      3"), std::string(80, ' ')},
        {"a long reason breaks at its last blank within the row",
         "cannot open " + folder + ": Permission denied", centred("cannot open " + folder + ":"),
         centred("Permission denied")},
        {"the rest may fill row 23 exactly", "cannot open " + tail, centred("cannot open"), tail},
        {"a rest too long for row 23 breaks at the edge", "cannot open x" + tail,
         ("cannot open x" + tail).substr(0, 80), centred(tail.substr(80 - 13))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        // What an earlier detail left on both rows goes.
        writerlink::showDetail(t.program, ("first " + std::string(80, 'o') + " second").c_str());
        writerlink::showDetail(t.program, c.text.c_str());
        EXPECT_EQ(t.text(1, 22, 80), c.row22);
        EXPECT_EQ(t.text(1, 23, 80), c.row23);
        EXPECT_TRUE(t.coloured(1, 22, 80, platform::LIGHT_GREY, platform::BLACK));
    }
}

}  // namespace
