// Parsing the command line: defaults, values, and the mistakes a user makes.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

using app::Options;
using app::parseCommandLine;

// An empty argument list is valid and yields usable defaults. Each later parse builds on nothing
// from the one before, so a value not given falls back to its default again.
TEST(CommandLine, DefaultsAndValues) {
    const auto none = parseCommandLine({});
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.options.port, "/dev/ttyS0");
    EXPECT_EQ(none.options.paceMicros, 1000);
    EXPECT_EQ(none.options.readTimeoutSeconds, 10);
    EXPECT_TRUE(none.options.imageFile.empty());

    // Mixes the two spellings of a value, as the next argument (--port) and after an equals sign
    // (--pace=250); both have to reach the same options.
    const auto all = parseCommandLine(
        {"--port", "/dev/ttyUSB0", "--pace=250", "--read-timeout", "3", "--trace", "t.log"});
    ASSERT_TRUE(all.ok) << all.error;
    EXPECT_EQ(all.options.port, "/dev/ttyUSB0");
    EXPECT_EQ(all.options.paceMicros, 250);
    EXPECT_EQ(all.options.readTimeoutSeconds, 3);
    EXPECT_EQ(all.options.traceFile, "t.log");

    // --csv is accepted here because --dump goes with it; on its own it is among the refused cases
    // below.
    const auto dump = parseCommandLine({"--dump", "a.rom", "--csv"});
    ASSERT_TRUE(dump.ok);
    EXPECT_EQ(dump.options.mode, Options::Mode::DUMP);
    EXPECT_TRUE(dump.options.csv);
    EXPECT_EQ(parseCommandLine({"--list-ports"}).options.mode, Options::Mode::LIST_PORTS);
    // --help decides the mode even when it comes after another option.
    EXPECT_EQ(parseCommandLine({"--image", "x.rom", "--help"}).options.mode, Options::Mode::HELP);
}

TEST(CommandLine, MistakesAreRefusedWithOneLine) {
    // Each row pairs a bad command line with the option or word its error has to name. For a clash
    // such as --port with --image, that is one particular option of the two.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--pace"}, "--pace"},
        {{"--pace", "-1"}, "--pace"},
        {{"--pace", "12x"}, "--pace"},
        {{"--pace", "99999999999999999999"}, "--pace"},
        {{"--read-timeout", "0"}, "--read-timeout"},
        {{"--port", "a", "--image", "b"}, "--image"},
        {{"--csv"}, "--csv"},
        {{"--dump", "a.rom", "--port", "x"}, "--dump"},
        {{"--list-ports", "--dump", "a"}, "--list-ports"},
        {{"--version=3"}, "--version"},
        {{"--port="}, "--port"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCommandLine(c.args);
        EXPECT_FALSE(parsed.ok) << c.args[0];
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
        // The error is a single line without a trailing newline, so whoever prints it has to end
        // the line.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    }
}

}  // namespace
