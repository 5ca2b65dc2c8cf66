// The text-screen model: windows, cursor, colours, clipping.
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>

namespace platform {

Console::Console() = default;

void Console::textMode() {
    // These bounds pass the check in window(), so the cursor is homed and the version goes up as
    // well.
    window(1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
}

void Console::window(int left, int top, int right, int bottom) {
    // Like a PC console, an impossible window is ignored rather than half-applied.
    if (left < 1 || top < 1 || right > SCREEN_COLUMNS || bottom > SCREEN_ROWS || left > right ||
        top > bottom) {
        return;
    }
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    // The cursor is kept relative to the window, so its old position could lie outside a smaller
    // one.
    curX_ = 1;
    curY_ = 1;
    ++version_;
}

void Console::gotoxy(int x, int y) {
    // A place outside the window leaves the cursor where it was, and a following write lands
    // there.
    if (x < 1 || y < 1 || x > right_ - left_ + 1 || y > bottom_ - top_ + 1) return;
    curX_ = x;
    curY_ = y;
    ++version_;
}

void Console::setCell(int column, int row, char c) {
    // Cells lie row by row: column 80 of row 25 is index 24 * 80 + 79 = 1999, the last one.
    Cell& target = cells_.at(static_cast<std::size_t>((row - 1) * SCREEN_COLUMNS + column - 1));
    target = Cell{c, fg_, bg_};
}

void Console::clearWindow() {
    for (int row = top_; row <= bottom_; ++row) {
        for (int column = left_; column <= right_; ++column) setCell(column, row, ' ');
    }
    curX_ = 1;
    curY_ = 1;
    ++version_;
}

void Console::clearToEol() {
    const int row = cursorRow();
    // With the cursor parked just past the right edge the loop clears nothing. The cursor itself
    // does not move.
    for (int column = cursorColumn(); column <= right_; ++column) setCell(column, row, ' ');
    ++version_;
}

void Console::put(char c) {
    const int width = right_ - left_ + 1;
    const int height = bottom_ - top_ + 1;
    switch (c) {
        case '\n':
            curX_ = 1;
            // On the last row the cursor stays put, so the next text overwrites that row.
            if (curY_ < height) ++curY_;
            break;
        case '\r':
            curX_ = 1;
            break;
        case '\t':
            // Stops are at columns 1, 9, 17: from 1 or 8 the cursor goes to 9, from 9 to 17. The
            // cells passed over keep their contents.
            curX_ = ((curX_ - 1) / 8 + 1) * 8 + 1;
            break;
        default:
            // Past the right edge the text is clipped; the cursor goes on counting.
            if (curX_ <= width) setCell(cursorColumn(), cursorRow(), c);
            ++curX_;
            break;
    }
    // The cursor rests at most one column past the edge, so further text stays clipped until a
    // newline, a carriage return or gotoxy().
    if (curX_ > width + 1) curX_ = width + 1;
    ++version_;
}

void Console::write(std::string_view text) {
    for (char c : text) put(c);
}

void Console::print(const char* format, ...) {
    std::array<char, 256> buffer{};
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    // Output longer than 255 characters is cut to what the buffer holds; a formatting error
    // (negative n) writes nothing.
    if (n > 0) write(std::string_view(buffer.data()));
}

const Cell& Console::cell(int column, int row) const {
    return cells_.at(static_cast<std::size_t>((row - 1) * SCREEN_COLUMNS + column - 1));
}

std::string Console::text(int column, int row, int len) const {
    std::string out;
    for (int i = 0; i < len && column + i <= SCREEN_COLUMNS; ++i) out += cell(column + i, row).ch;
    return out;
}

}  // namespace platform
