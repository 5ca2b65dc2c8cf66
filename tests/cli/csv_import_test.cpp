// romwriter import PLAN.csv: thousands of errors told as the first twenty and a count,
// nothing written on an error, the files it cannot use, and the base's channels a plan
// leaves out told emptied. The plan's own rules are in tests/files/plan_test.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/dump.h"
#include "cli/exit_status.h"
#include "platform/image_file.h"
#include "rom/channel_record.h"
#include "rom/image.h"
#include "rom/transfer_image.h"
#include "support/command_text.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::textOf;

const std::string& HEADER = testing_support::PLAN_HEADER;

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

struct Outcome {
    int status;
    std::string err;
};

cli::ImportOptions options(const std::string& input, const std::string& out,
                           const std::string& base, const std::string& range,
                           const std::string& step) {
    cli::ImportOptions o;
    o.input = input;
    o.out = out;
    o.base = base;
    // As the command line checks and passes them.
    if (!range.empty()) o.range = range == "V" ? rom::RANGE_CHOICE_V : rom::RANGE_CHOICE_U;
    if (!step.empty()) o.step = rom::stepOfKhz(std::stod(step)).value();
    return o;
}

Outcome import(const cli::ImportOptions& o) {
    std::FILE* err = std::tmpfile();
    const int status = cli::runImport(o, err);
    Outcome r{status, textOf(err)};
    std::fclose(err);
    return r;
}

std::string dumpCsv(const std::string& image) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(cli::dumpImageFile(image, true, out, err), 0) << textOf(err);
    std::string text = textOf(out);
    std::fclose(out);
    std::fclose(err);
    return text;
}

// A file that is no plan gives an error on every row: the first twenty are told, then
// how many more, then the count.
TEST(CsvImport, ThousandsOfErrorsAreToldAsTheFirstTwentyAndACount) {
    struct Case {
        int rows;
        const char* more;  // nullptr: no such line
    } cases[] = {
        {20, nullptr}, {21, "1 more error not shown"}, {10000, "9980 more errors not shown"}};
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        std::string text = HEADER;
        for (int k = 0; k < c.rows; ++k) text += "x,1,150.0,,,,,,,,\n";
        const std::string plan = dir.write("plan.csv", text);
        const std::string out = dir.file("out.img");
        const Outcome r = import(options(plan, out, "", "V", "5"));
        EXPECT_EQ(r.status, cli::STATUS_INPUT_ERRORS);
        std::vector<std::string> lines;
        std::istringstream in(r.err);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), c.more != nullptr ? 22U : 21U) << r.err;
        EXPECT_EQ(lines[19], "romwriter: " + plan + ":21:1: CH NO.: not a channel number 1..36");
        if (c.more != nullptr) {
            EXPECT_EQ(lines[20], "romwriter: " + plan + ": " + c.more);
        }
        EXPECT_EQ(lines.back(), "romwriter: " + plan + ": " + std::to_string(c.rows) + " errors; " +
                                    out + " not written");
    }
}

TEST(CsvImport, NothingWrittenOnAnError) {
    TempDir dir;
    const std::string out = dir.file("out.img");
    const std::string bad = dir.write("bad.csv", HEADER + "1,1,150.0025,,,,,,,,\n");
    Outcome r = import(options(bad, out, "", "V", "5"));
    EXPECT_EQ(r.status, cli::STATUS_INPUT_ERRORS);
    EXPECT_NE(r.err.find("1 error; "), std::string::npos) << r.err;
    EXPECT_FALSE(exists(out));

    // An existing output stays as it was.
    const std::string good = dir.write("good.csv", HEADER + "1,1,150.0,,,,,,,,\n");
    ASSERT_EQ(import(options(good, out, "", "V", "5")).status, 0);
    const std::string before = dumpCsv(out);
    EXPECT_EQ(import(options(bad, out, "", "V", "5")).status, cli::STATUS_INPUT_ERRORS);
    EXPECT_EQ(dumpCsv(out), before);
}

TEST(CsvImport, OptionAndFileProblems) {
    TempDir dir;
    const std::string plan = dir.write("plan.CSV", HEADER + "1,1,150.0,,,,,,,,\n");
    const std::string out = dir.file("out.img");
    struct Case {
        const char* name;
        cli::ImportOptions o;
        int status;
        const char* says;
    } cases[] = {
        {"a missing plan", options(dir.file("none.csv"), out, "", "V", "5"),
         cli::STATUS_PORT_OR_FILE, "none.csv"},
        {"a missing base", options(plan, out, dir.file("none.img"), "", ""),
         cli::STATUS_PORT_OR_FILE, "none.img"},
        {"a base that is no image",
         options(plan, out, dir.write("x.img", std::string(512, '\0')), "", ""),
         cli::STATUS_NOT_AN_IMAGE, "x.img"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = import(c.o);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(exists(out));
    }
}

// The plan is the whole list: a stored channel it leaves out is emptied, and with no
// channel above 18 left bank 1 goes out of use.
TEST(CsvImport, ChannelsThePlanLeavesOutAreEmptied) {
    TempDir dir;
    const std::string base = dir.file("base.img");
    const std::string plan = dir.write(
        "plan.csv", HEADER + "1,1,150.0,,,,,,,,\n2,2,151.0,,,,,,,,ON\n25,25,152.0,,,,,,,,\n");
    ASSERT_EQ(import(options(plan, base, "", "V", "5")).status, 0);

    const std::string out = dir.file("out.img");
    const Outcome r =
        import(options(dir.write("fewer.csv", HEADER + "1,1,150.0,,,,,,,,\n"), out, base, "", ""));
    ASSERT_EQ(r.status, 0) << r.err;
    rom::RomImage image{};
    ASSERT_TRUE(platform::readImageFile(out.c_str(), image).ok);
    EXPECT_FALSE(rom::bank1InUse(image));
    EXPECT_EQ(rom::countStoredChannels(image, true), 2) << "channel 1, once in each bank half";
    EXPECT_FALSE(rom::slotStored(image, 1));
    EXPECT_EQ(image.headerByte(rom::header::PRIORITY_CHANNEL), 0) << "its priority went with it";
    EXPECT_EQ(dumpCsv(out), HEADER + "1,1,150.00000,NOTONE,150.00000,NOTONE,OFF,OFF,OFF,OFF,OFF\n");
    EXPECT_NE(r.err.find(": CH 2, CH 25 of "), std::string::npos) << r.err;

    // CH 25 is told emptied with bank 1, though CH 7's copy now lies where bank 1 held it.
    const Outcome seven = import(options(dir.write("seven.csv", HEADER + "7,7,157.0,,,,,,,,\n"),
                                         dir.file("seven.img"), base, "", ""));
    ASSERT_EQ(seven.status, 0) << seven.err;
    EXPECT_NE(seven.err.find(": CH 1, CH 2, CH 25 of "), std::string::npos) << seven.err;
}

}  // namespace
