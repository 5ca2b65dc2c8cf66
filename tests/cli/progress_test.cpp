// Progress on stderr: a bar redrawn in place on a terminal, one line otherwise,
// nothing when quiet.
#include "cli/progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::string contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

TEST(Progress, NotATerminalGetsOneLineAtTheEnd) {
    for (bool quiet : {false, true}) {
        std::FILE* log = std::tmpfile();
        ASSERT_NE(log, nullptr);
        {
            cli::Progress progress(log, quiet, "passes sent", 4);
            for (int done = 1; done <= 3; ++done) progress.update(done);
            progress.finish(3);
        }
        EXPECT_EQ(contents(log), quiet ? "" : "romwriter: 3 of 4 passes sent\n") << quiet;
        std::fclose(log);
    }
}

enum class Ending { FINISH, FINISH_WHOLE, SHOW, SHOW_THEN_FINISH_WHOLE };

// What a terminal is sent for 1120 of 2240 bytes, ended by finish or finishWhole, or
// only shown; or shown as the line fell quiet and then ended whole, as receive ends
// a stream the writer stopped after whole passes.
std::string drawnOnATerminal(Ending ending) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    std::FILE* terminal = std::fopen(::ptsname(master), "w");
    EXPECT_NE(terminal, nullptr);
    if (terminal == nullptr) return "";
    {
        cli::Progress progress(terminal, false, "bytes received", 2240, " from /dev/ttyUSB0");
        for (int done = 1; done <= 1120; ++done) progress.update(done);
        if (ending == Ending::FINISH_WHOLE) progress.finishWhole(1120);
        if (ending == Ending::FINISH) progress.finish(1120);
        if (ending == Ending::SHOW) progress.show(1120);
        if (ending == Ending::SHOW_THEN_FINISH_WHOLE) {
            progress.show(1120);
            progress.finishWhole(1120);
        }
    }
    std::fclose(terminal);
    std::string shown;
    char buffer[4096];
    pollfd fd{master, POLLIN, 0};
    while (::poll(&fd, 1, 100) > 0) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(master);
    return shown;
}

TEST(Progress, ATerminalGetsABarRedrawnInPlace) {
    const std::string shown = drawnOnATerminal(Ending::FINISH);
    const std::string empty =
        "\rromwriter: [" + std::string(30, '-') + "] 0 of 2240 bytes received";
    const std::string half = "\rromwriter: [" + std::string(15, '#') + std::string(15, '-') +
                             "] 1120 of 2240 bytes received";
    EXPECT_EQ(shown.rfind(empty, 0), 0u) << shown;
    // The terminal turns the final line feed into CR LF.
    // The device only on the last line: a long name must not wrap a bar still redrawn.
    const std::string last = half + " from /dev/ttyUSB0\r\n";
    EXPECT_EQ(shown.substr(shown.size() - last.size()), last) << shown;
    EXPECT_EQ(shown.find("/dev/ttyUSB0"), shown.size() - last.size() + half.size() + 6) << shown;
    EXPECT_LT(shown.size(), 20 * half.size()) << "not a redraw for every byte";
}

// An end short of the total that is whole all the same fills the bar at the count, also
// when that count was drawn last against the old total.
TEST(Progress, AWholeEndShortOfTheTotalFillsTheBar) {
    const struct {
        const char* name;
        Ending ending;
    } cases[] = {
        {"ended whole", Ending::FINISH_WHOLE},
        {"shown as the line fell quiet, then ended whole", Ending::SHOW_THEN_FINISH_WHOLE},
    };
    const std::string last = "\rromwriter: [" + std::string(30, '#') +
                             "] 1120 of 1120 bytes received from /dev/ttyUSB0\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = drawnOnATerminal(c.ending);
        ASSERT_GE(shown.size(), last.size());
        EXPECT_EQ(shown.substr(shown.size() - last.size()), last) << shown;
    }
}

// The last count before a pause is drawn at once, however soon after the last redraw:
// the bar must not stand at an older count while a silence is waited out.
TEST(Progress, AShownCountIsDrawnAtOnce) {
    const std::string shown = drawnOnATerminal(Ending::SHOW);
    const std::string half = "\rromwriter: [" + std::string(15, '#') + std::string(15, '-') +
                             "] 1120 of 2240 bytes received";
    ASSERT_GE(shown.size(), half.size());
    EXPECT_NE(shown.find(half), std::string::npos) << shown;
}

}  // namespace
