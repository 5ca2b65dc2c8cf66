// The progress line and the result screens of the writer link.
#include "link/result_screen.h"

#include <cstring>

#include "platform/keys.h"

namespace writerlink {

using namespace platform;

namespace {
constexpr int PORT_ERROR_COLUMN = 27;
constexpr const char* PORT_ERROR = "[ ROM WRITER LINK ERROR ]  ";
}  // namespace

void showDetail(app::Program& p, const char* text) {
    Console& con = p.con;
    con.textMode();
    con.textColor(LIGHT_GREY);
    con.textBackground(BLACK);
    con.gotoxy(1, DETAIL_ROW);
    con.clearToEol();
    const int length = static_cast<int>(std::strlen(text));
    const int column = length >= SCREEN_COLUMNS ? 1 : (SCREEN_COLUMNS - length) / 2 + 1;
    con.gotoxy(column, DETAIL_ROW);
    con.write(text);
}

void waitForEsc(app::Program& p, int promptColumn) {
    Console& con = p.con;
    con.textMode();
    con.gotoxy(promptColumn, PROMPT_ROW);
    con.write(ESC_PROMPT);
    while (p.keys.readKey() != KEY_ESC) {
    }
}

void showPortFailure(app::Program& p, const LinkStatus& why) {
    Console& con = p.con;
    con.textMode();
    con.textColor(LIGHT_GREY);
    con.textBackground(BLACK);
    con.clearWindow();
    con.gotoxy(PORT_ERROR_COLUMN, RESULT_ROW);
    con.write(PORT_ERROR);
    showDetail(p, why.reason.data());
}

}  // namespace writerlink
