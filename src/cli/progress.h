// Progress of a command without a screen, on stderr: a bar redrawn in place when
// stderr is a terminal, one line at the end when it is not (a log or a pipe), nothing
// when the user asked for quiet.
#pragma once

#include <cstdint>
#include <cstdio>

namespace cli {

class Progress {
  public:
    static constexpr int BAR_WIDTH = 30;
    // Redraws closer together than this would only load a slow terminal.
    static constexpr std::int64_t REDRAW_MICROS = 50000;

    // `unit` ends the line: "3 of 4 passes sent". `total` is what the bar fills up to.
    // `where` (" to /dev/ttyUSB0") ends only the last line, so a long device name never
    // wraps a bar that is still being redrawn.
    Progress(std::FILE* stream, bool quiet, const char* unit, int total, const char* where = "");
    ~Progress();  // finishes the bar's line if nobody did
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(int done);
    // As update, drawn now however soon after the last: for a count that may stand a while.
    void show(int done);
    // The last count: the bar's line ended, or the one line written. Call it before a
    // message, so the message starts a line of its own.
    void finish(int done);
    // As finish, for an end that came short of the total and is whole all the same: the
    // bar fills and the line says "1120 of 1120 bytes received".
    void finishWhole(int done);

  private:
    void draw(int done);

    std::FILE* stream_;
    bool quiet_;
    bool inPlace_;
    const char* unit_;
    const char* where_;
    int total_;
    int shown_ = -1;
    std::int64_t lastDraw_ = 0;
    bool finished_ = false;
};

}  // namespace cli
