// What romwriter import tells on stderr, whatever it imports: one line naming the image
// written (none with --quiet), one summary shape for refused inputs, the usage after a
// wrong --range or --step, and an image file handed over as a profile said to be one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "support/command_text.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::textOf;

const std::string& HEADER = testing_support::PLAN_HEADER;

struct Told {
    int status = -1;
    std::string err;
};

Told import(const app::ImportOptions& o) {
    std::FILE* err = std::tmpfile();
    Told told{app::runImport(o, err), textOf(err)};
    std::fclose(err);
    return told;
}

app::ImportOptions options(const std::string& input, const std::string& out,
                           const std::string& range = "", const std::string& step = "",
                           bool quiet = false) {
    app::ImportOptions o;
    o.input = input;
    o.out = out;
    if (!range.empty()) o.range = range == "V" ? rom::RANGE_CHOICE_V : rom::RANGE_CHOICE_U;
    if (!step.empty()) o.step = *rom::stepOfKhz(std::stod(step));
    o.quiet = quiet;
    return o;
}

TEST(ImportCommand, TellsWhatWasWrittenOrWhyNot) {
    TempDir dir;
    const std::string plan = dir.write(
        "plan.csv", HEADER + "1,1,150.0,,,,,,,,\n2,2,150.5,,,,,,,,\n20,20,151.0,,,,,,,,\n");
    const std::string oneBank = dir.write("one.csv", HEADER + "1,1,150.0,,,,,,,,\n");
    const std::string badPlan = dir.write("bad.csv", HEADER + "1,1,150.0025,,,,,,,,\n");
    ASSERT_EQ(import(options(plan, dir.file("radio.rom"), "V", "5")).status, app::STATUS_OK);
    std::FILE* none = std::tmpfile();
    ASSERT_EQ(
        app::runExport({.image = dir.file("radio.rom"), .out = dir.file("radio.toml"), .format = ""}, none, none),
        app::STATUS_OK);
    std::fclose(none);
    const std::string badProfile = dir.write("bad.toml", "range = \"V\"\nstep_khz = 12.5\n");

    const std::string out = dir.file("out.rom");
    struct Case {
        const char* name;
        app::ImportOptions o;
        int status;
        std::string err;
    } cases[] = {
        {"a plan with bank 1", options(plan, out, "V", "5"), app::STATUS_OK,
         "romwriter: " + out + ": 3 channels, bank 1 in use\n"},
        {"a plan of one channel", options(oneBank, out, "U", "5"), app::STATUS_OK,
         "romwriter: " + out + ": 1 channel, bank 1 not in use\n"},
        {"a profile", options(dir.file("radio.toml"), out), app::STATUS_OK,
         "romwriter: " + out + ": 3 channels, bank 1 in use\n"},
        {"--quiet", options(plan, out, "V", "5", true), app::STATUS_OK, ""},
        {"a refused plan", options(badPlan, out, "V", "5"), app::STATUS_DIFFERENT,
         "romwriter: " + badPlan + ": 1 error; " + out + " not written\n"},
        {"a refused profile", options(badProfile, out), app::STATUS_DIFFERENT,
         "romwriter: " + badProfile + ": 1 error; " + out + " not written\n"},
        {"an image as a profile", options(dir.file("radio.rom"), out), app::STATUS_DIFFERENT,
         "romwriter: " + dir.file("radio.rom") +
             ": an image file, not a profile: make its profile with 'romwriter export " +
             dir.file("radio.rom") + " -o PROFILE' first\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(out.c_str());
        const Told told = import(c.o);
        EXPECT_EQ(told.status, c.status) << told.err;
        if (c.status == app::STATUS_USAGE) {
            EXPECT_EQ(told.err.rfind(c.err, 0), 0u) << told.err;
        } else if (c.status == app::STATUS_DIFFERENT &&
                   c.err.find(" not written") != std::string::npos) {
            // Each error told first; the summary's shape is what is checked here.
            EXPECT_TRUE(told.err.ends_with("\n" + c.err)) << told.err;
        } else {
            EXPECT_EQ(told.err, c.err);
        }
    }
}

}  // namespace
