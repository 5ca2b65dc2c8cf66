// The progress line and the result screens of the writer link.
#include "link/result_screen.h"

#include <string_view>

#include "platform/keys.h"
#include "program/screen.h"

namespace writerlink {

using namespace rom;

using namespace platform;

namespace {

constexpr program::Label PORT_ERROR = {27, RESULT_ROW, "[ ROM WRITER LINK ERROR ]  "};

}  // namespace

void writeCentred(Console& con, int row, std::string_view text) {
    const int length = static_cast<int>(text.size());
    con.writeAt(length >= SCREEN_COLUMNS ? 1 : (SCREEN_COLUMNS - length) / 2 + 1, row, text);
}

void showDetail(program::Program& p, const char* text) {
    Console& con = p.con;
    con.textMode();
    program::useNormalColours(p);
    for (int row = DETAIL_ROW; row <= DETAIL_ROW + 1; ++row) {
        con.gotoxy(1, row);
        con.clearToEol();
    }
    // A long reason (a deep device or file path) goes on two rows, broken at a blank
    // when what follows it still fits, else at the edge.
    constexpr std::size_t WIDTH = SCREEN_COLUMNS;
    std::string_view line = text;
    std::string_view rest;
    if (line.size() > WIDTH) {
        std::size_t cut = line.rfind(' ', WIDTH);
        if (cut == std::string_view::npos || cut == 0 || line.size() - cut - 1 > WIDTH) cut = WIDTH;
        rest = line.substr(cut);
        line = line.substr(0, cut);
        if (rest.front() == ' ') rest.remove_prefix(1);
    }
    writeCentred(con, DETAIL_ROW, line);
    if (!rest.empty()) writeCentred(con, DETAIL_ROW + 1, rest);
}

void waitForEsc(program::Program& p, int promptColumn) {
    Console& con = p.con;
    con.textMode();
    con.writeAt(promptColumn, PROMPT_ROW, ESC_PROMPT);
    while (p.keys.readKey() != KEY_ESC) {
    }
}

void showPortFailure(program::Program& p, const Status& why) {
    program::clearScreen(p);
    program::writeOnScreen(p, PORT_ERROR);
    showDetail(p, why.reason.data());
}

}  // namespace writerlink
