// The log file lines are added to: a new file made, an old one never cut short, a line
// never run on from a last line that had no line feed, one first line however many open
// it, a line whole or not at all, and nothing but a regular file opened, without waiting
// on a pipe.
#include "platform/line_log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LineLog, AddsToWhatTheFileHeld) {
    const struct Case {
        const char* name;
        const char* before;  // nullptr: no file yet
        bool empty;
        const char* after;  // once "b,2\n" and "c,3\n" are added
    } cases[] = {
        {"a new file", nullptr, true, "b,2\nc,3\n"},
        {"an empty file", "", true, "b,2\nc,3\n"},
        {"lines from before", "h\na,1\n", false, "h\na,1\nb,2\nc,3\n"},
        {"a last line without its line feed", "h\na,1", false, "h\na,1\nb,2\nc,3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("fleet.csv");
        if (c.before != nullptr) dir.write("fleet.csv", c.before);
        platform::LineLog log;
        const platform::Status opened = log.open(path.c_str());
        ASSERT_TRUE(opened.ok) << opened.reason.data();
        EXPECT_EQ(log.empty(), c.empty);
        ASSERT_TRUE(log.add("b,2\n").ok);
        // On the file at once, not held back until the log is closed.
        const std::string after = c.after;
        EXPECT_EQ(fileText(path), after.substr(0, after.size() - std::string("c,3\n").size()));
        ASSERT_TRUE(log.add("c,3\n").ok);
        EXPECT_FALSE(log.empty());
        EXPECT_EQ(fileText(path), c.after);
    }
}

// Two runs begun at once on a file that is not there yet: each finds it empty when it
// opens it, and only one may give it its header.
TEST(LineLog, OneFirstLineHoweverManyOpenIt) {
    const struct Case {
        const char* name;
        const char* before;  // nullptr: no file yet
        const char* after;   // once both are open and each has added its row
    } cases[] = {
        {"a new file", nullptr, "h\na,1\nb,2\n"},
        {"an empty file", "", "h\na,1\nb,2\n"},
        {"a log already", "h\n", "h\na,1\nb,2\n"},
        {"a header without its line feed", "h", "h\na,1\nb,2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("fleet.csv");
        if (c.before != nullptr) dir.write("fleet.csv", c.before);
        platform::LineLog first, second;
        ASSERT_TRUE(first.open(path.c_str(), "h\n").ok);
        ASSERT_TRUE(second.open(path.c_str(), "h\n").ok);
        ASSERT_TRUE(first.add("a,1\n").ok);
        ASSERT_TRUE(second.add("b,2\n").ok);
        EXPECT_EQ(fileText(path), c.after);
    }
}

// A disk that has room for part of a line only: the file keeps the lines before it and no
// half a row, so the log never holds a row its run did not count. The shell's file size
// limit stands in for the full disk.
TEST(LineLog, ALineThatDoesNotFitLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string path = dir.file("fleet.csv");
    platform::LineLog log;
    ASSERT_TRUE(log.open(path.c_str(), "h\n").ok);
    ASSERT_TRUE(log.add("a,1\n").ok);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto sizeSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const platform::Status added = log.add("b,22222222\n");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, sizeSignal);
    EXPECT_FALSE(added.ok);
    EXPECT_EQ(std::string(added.reason.data()), "cannot write " + path + ": File too large");
    EXPECT_EQ(fileText(path), "h\na,1\n");
    ASSERT_TRUE(log.add("c,3\n").ok) << "room again: the next line is whole";
    EXPECT_EQ(fileText(path), "h\na,1\nc,3\n");
}

TEST(LineLog, OpensNothingButARegularFile) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const struct Case {
        const char* name;
        std::string path;
        std::string reason;
    } cases[] = {
        {"a named pipe, never waited on", dir.file("fifo"),
         dir.file("fifo") + ": not a regular file but a named pipe"},
        {"a folder", dir.path.string(), "cannot write " + dir.path.string() + ": Is a directory"},
        {"a folder that is not there", dir.file("gone/fleet.csv"),
         "cannot write " + dir.file("gone/fleet.csv") + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LineLog log;
        const platform::Status opened = log.open(c.path.c_str());
        EXPECT_FALSE(opened.ok);
        EXPECT_EQ(std::string(opened.reason.data()), c.reason);
        EXPECT_FALSE(log.add("a,1\n").ok) << "nothing is added to a log that did not open";
    }
}

}  // namespace
