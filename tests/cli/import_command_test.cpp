// What romwriter import tells on stderr, whatever it imports: one line naming the image
// written (none with --quiet), one summary shape for refused inputs, the usage after a
// wrong --range or --step, and an image file handed over as a profile said to be one, as
// is a channel sheet. A file's content says whether it is a plan, whatever its name.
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

// Rows are appended straight onto this, so the header has to end with its own line break. Binding
// a reference leaves the one definition with the test support code, shared with its other users.
const std::string& HEADER = testing_support::PLAN_HEADER;

// One run's exit status and everything it wrote to stderr. The status starts at -1 so that a value
// never filled in does not pass for success.
struct Told {
    int status = -1;
    std::string err;
};

// Runs the command in-process, with a temporary file in place of stderr, so a test can compare the
// whole text.
Told import(const cli::ImportOptions& o) {
    std::FILE* err = std::tmpfile();
    // The braces matter: their initialisers are evaluated left to right, so the command has
    // written its messages before they are read back. Arguments in an ordinary call would have no
    // such order.
    Told told{cli::runImport(o, err), textOf(err)};
    std::fclose(err);
    return told;
}

// An empty range or step leaves that option at its default, as if it had not been given on the
// command line. The usage cases and the import onto a base depend on this.
cli::ImportOptions options(const std::string& input, const std::string& out,
                           const std::string& range = "", const std::string& step = "",
                           bool quiet = false) {
    cli::ImportOptions o;
    o.input = input;
    o.out = out;
    // Any text other than "V" selects U, so a mistyped range in a new case would quietly become U.
    if (!range.empty()) o.range = range == "V" ? rom::RANGE_CHOICE_V : rom::RANGE_CHOICE_U;
    // The step has to be a number that stepOfKhz has an answer for, since the result is
    // dereferenced unchecked; the tests here pass "5".
    if (!step.empty()) o.step = *rom::stepOfKhz(std::stod(step));
    o.quiet = quiet;
    return o;
}

TEST(ImportCommand, TellsWhatWasWrittenOrWhyNot) {
    TempDir dir;
    // Channel 20 is what puts bank 1 in use: a bank holds 18 channels, so 20 is the second place
    // of bank 1. The next plan has channel 1 only and leaves that bank unused.
    const std::string plan = dir.write(
        "plan.csv", HEADER + "1,1,150.0,,,,,,,,\n2,2,150.5,,,,,,,,\n20,20,151.0,,,,,,,,\n");
    const std::string oneBank = dir.write("one.csv", HEADER + "1,1,150.0,,,,,,,,\n");
    // 150.0025 MHz is 150002.5 kHz, or 30000.5 steps of 5 kHz, so it falls between two steps and
    // gives the single error expected below.
    const std::string badPlan = dir.write("bad.csv", HEADER + "1,1,150.0025,,,,,,,,\n");
    // The exports and several cases below read this image, so the test stops here if it cannot be
    // made.
    ASSERT_EQ(import(options(plan, dir.file("radio.rom"), "V", "5")).status, cli::STATUS_OK);
    std::FILE* none = std::tmpfile();
    // The profile comes from the image just written, which is why importing it must report the
    // same three channels and bank 1 in use.
    ASSERT_EQ(cli::runExport(
                  {.image = dir.file("radio.rom"), .out = dir.file("radio.toml"), .format = ""},
                  none, none),
              cli::STATUS_OK);
    ASSERT_EQ(
        cli::runExport(
            {.image = dir.file("radio.rom"), .out = dir.file("radio.html"), .format = "sheet"},
            none, none),
        cli::STATUS_OK);
    std::fclose(none);
    const std::string badProfile = dir.write("bad.toml", "range = \"V\"\nstep_khz = 12.5\n");
    // A plan kept under another name, as dump --csv > plan.txt leaves it.
    const std::string planTxt = dir.write("plan.txt", HEADER + "1,1,150.0,,,,,,,,\n");
    cli::ImportOptions profileOnto = options(dir.file("radio.toml"), dir.file("out.rom"));
    profileOnto.base = dir.file("radio.rom");
    // Same input as the case of an image taken as a profile; only the forced format differs, and
    // with it the advice in the message.
    cli::ImportOptions imageAsPlan = options(dir.file("radio.rom"), dir.file("out.rom"), "V", "5");
    imageAsPlan.format = "plan";
    // --fill told by the format the content shows, as --format would tell it.
    cli::ImportOptions profileFilled = options(dir.file("radio.toml"), dir.file("out.rom"));
    profileFilled.fill = true;
    cli::ImportOptions planFilled = options(planTxt, dir.file("out.rom"), "V", "5");
    planFilled.fill = true;
    cli::ImportOptions planFromZero = options(planTxt, dir.file("out.rom"), "V", "5");
    // Zero has to count as a value given. A check that took 0 for "not set" would let this plan
    // through instead of refusing the option.
    planFromZero.locationsFrom = 0;
    // A list that is not there, under a name that says no list.
    cli::ImportOptions missingOnto = options(dir.file("none.txt"), dir.file("out.rom"));
    // The base is a good image, so the missing input is the only thing left to fail, and it must
    // be told as an unreadable file, not as a profile that takes no base.
    missingOnto.base = dir.file("radio.rom");

    // Pages as another tool or a hand might have saved them; the name says nothing.
    const std::string markedPage =
        dir.write("page.toml", "\xEF\xBB\xBF \r\n\t<!doctype HTML>\n<p>CH 1</p>\n");
    const std::string pageAsPlan = dir.write("page.csv", "<HTML lang=\"en\"><body></body>\n");
    const auto sheetRefused = [](const std::string& name) {
        return "romwriter: " + name +
               ": a channel sheet (HTML) is for print and is not read back; import a "
               "profile, a plan or a CHIRP list\n";
    };

    const std::string out = dir.file("out.rom");
    // How err is compared depends on the status: as the beginning of the output for usage errors,
    // as its end for a "not written" summary, and as the whole output otherwise.
    struct Case {
        const char* name;
        cli::ImportOptions o;
        int status;
        std::string err;
    } cases[] = {
        {"a plan with bank 1", options(plan, out, "V", "5"), cli::STATUS_OK,
         "romwriter: " + out + ": 3 channels, bank 1 in use\n"},
        {"a plan of one channel", options(oneBank, out, "U", "5"), cli::STATUS_OK,
         "romwriter: " + out + ": 1 channel, bank 1 not in use\n"},
        {"a profile", options(dir.file("radio.toml"), out), cli::STATUS_OK,
         "romwriter: " + out + ": 3 channels, bank 1 in use\n"},
        {"--quiet", options(plan, out, "V", "5", true), cli::STATUS_OK, ""},
        {"a refused plan", options(badPlan, out, "V", "5"), cli::STATUS_INPUT_ERRORS,
         "romwriter: " + badPlan + ": 1 error; " + out + " not written\n"},
        {"a refused profile", options(badProfile, out), cli::STATUS_INPUT_ERRORS,
         "romwriter: " + badProfile + ": 1 error; " + out + " not written\n"},
        {"an image as a profile", options(dir.file("radio.rom"), out), cli::STATUS_INPUT_ERRORS,
         "romwriter: " + dir.file("radio.rom") +
             ": an image file, not a profile: make its profile with 'romwriter export " +
             dir.file("radio.rom") + " -o PROFILE' first\n"},
        {"an image as a plan", imageAsPlan, cli::STATUS_INPUT_ERRORS,
         "romwriter: " + dir.file("radio.rom") +
             ": an image file, not a channel plan: make its list with 'romwriter export " +
             dir.file("radio.rom") + " --format plan -o PLAN.csv' first\n"},
        {"a channel sheet", options(dir.file("radio.html"), out), cli::STATUS_INPUT_ERRORS,
         sheetRefused(dir.file("radio.html"))},
        {"a page after a byte-order mark and blanks, its doctype in any case",
         options(markedPage, out), cli::STATUS_INPUT_ERRORS, sheetRefused(markedPage)},
        {"a page named .csv, with a range", options(pageAsPlan, out, "V", "5"),
         cli::STATUS_INPUT_ERRORS, sheetRefused(pageAsPlan)},
        {"a plan named .txt", options(planTxt, out, "V", "5"), cli::STATUS_OK,
         "romwriter: " + out + ": 1 channel, bank 1 not in use\n"},
        {"a plan without a base or a range", options(plan, out), cli::STATUS_USAGE,
         "romwriter: " + plan +
             ": a channel plan needs --base IMAGE, or --range U|V and --step KHZ\n"
             "usage: romwriter import PROFILE"},
        {"a plan named .txt without a base or a range", options(planTxt, out), cli::STATUS_USAGE,
         "romwriter: " + planTxt + ": a channel plan needs"},
        {"a profile onto a base", profileOnto, cli::STATUS_USAGE,
         "romwriter: " + dir.file("radio.toml") +
             ": a profile takes no --base (a channel plan or CHIRP list does)\n"
             "usage: romwriter import PROFILE"},
        {"--fill with a profile", profileFilled, cli::STATUS_USAGE,
         "romwriter: " + dir.file("radio.toml") +
             ": --fill goes with a CHIRP list only\nusage: romwriter import PROFILE"},
        {"--fill with a plan", planFilled, cli::STATUS_USAGE,
         "romwriter: " + planTxt + ": --fill goes with a CHIRP list only\n"},
        {"--locations-from with a plan", planFromZero, cli::STATUS_USAGE,
         "romwriter: " + planTxt + ": --locations-from goes with a CHIRP list only\n"},
        {"a list that is not there", missingOnto, cli::STATUS_PORT_OR_FILE,
         "romwriter: cannot read " + dir.file("none.txt") + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases write to the same path, so the image left by the case before is removed first.
        // On the first round there is nothing to remove, and that failure is ignored.
        std::remove(out.c_str());
        const Told told = import(c.o);
        EXPECT_EQ(told.status, c.status) << told.err;
        if (c.status == cli::STATUS_USAGE) {
            // Searching backwards from position 0 can match only at the very start. The usage text
            // that follows is left unchecked, so an expected text may stop early, as "a channel
            // plan needs" does.
            EXPECT_EQ(told.err.rfind(c.err, 0), 0u) << told.err;
        } else if (c.status == cli::STATUS_INPUT_ERRORS &&
                   c.err.find(" not written") != std::string::npos) {
            // Each error told first; the summary's shape is what is checked here.
            EXPECT_TRUE(told.err.ends_with("\n" + c.err)) << told.err;
        } else {
            // With --quiet the expected text is empty, so a single stray character fails the case.
            EXPECT_EQ(told.err, c.err);
        }
    }
}

// export --format plan writes what dump --csv prints, to stdout or into -o, and that plan
// imported onto the image gives it back.
TEST(ExportCommand, APlanIsTheDumpsCsv) {
    TempDir dir;
    // Row 2 fills more columns than the frequency, so the comparison and the round trip cover
    // those too.
    const std::string plan = dir.write(
        "plan.csv", HEADER + "1,1,150.0,,,,,,,,\n2,2,150.5,88.5,OFF,,,,,,\n20,20,151.0,,,,,,,,\n");
    const std::string image = dir.file("radio.rom");
    ASSERT_EQ(import(options(plan, image, "V", "5", true)).status, cli::STATUS_OK);
    const auto dumped = testing_support::captured([&](std::FILE* out, std::FILE* err) {
        return cli::runDump({image, true}, out, err);
    });
    const auto exported = testing_support::captured([&](std::FILE* out, std::FILE* err) {
        // An empty out sends the plan to stdout, where it can be compared with the dump's text.
        return cli::runExport({.image = image, .out = "", .format = "plan"}, out, err);
    });
    EXPECT_EQ(exported.status, cli::STATUS_OK) << exported.err;
    EXPECT_EQ(exported.out, dumped.out);
    EXPECT_EQ(exported.err, "");

    // The .txt name gives no hint of a plan: the export has to go by its format option, and the
    // import further down by the content.
    const std::string file = dir.file("again.txt");
    const auto written = testing_support::captured([&](std::FILE* out, std::FILE* err) {
        return cli::runExport({.image = image, .out = file, .format = "plan"}, out, err);
    });
    EXPECT_EQ(written.status, cli::STATUS_OK) << written.err;
    EXPECT_EQ(written.out, "");
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(textOf(f), dumped.out);
    std::fclose(f);

    // No range or step is given, because the base image supplies both. The result goes to a new
    // name, so the original stays as it was for the comparison.
    cli::ImportOptions back = options(file, dir.file("back.rom"), "", "", true);
    back.base = image;
    ASSERT_EQ(import(back).status, cli::STATUS_OK);
    std::FILE* a = std::fopen(image.c_str(), "rb");
    std::FILE* b = std::fopen(dir.file("back.rom").c_str(), "rb");
    // The base already holds these channels, so equality shows that importing its own plan changes
    // no byte of the image.
    EXPECT_EQ(textOf(a), textOf(b));
    std::fclose(a);
    std::fclose(b);
}

}  // namespace
