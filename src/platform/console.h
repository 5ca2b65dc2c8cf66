// The text screen the program draws on: 80 x 25 cells, each a character with a
// foreground and a background colour, drawn through windows as a PC text console
// draws. It is only a buffer; a Display shows it (the terminal) or a test reads it.
//
// Coordinates are 1-based. window() makes a rectangle current and homes the cursor;
// gotoxy() is relative to that window; writing clips at the window's right edge and
// never scrolls; clearing fills with blanks in the current colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;

// The sixteen standard text colours; the program uses these four.
enum Colour : std::uint8_t { BLACK = 0, GREEN = 2, CYAN = 3, LIGHT_GREY = 7 };

struct Cell {
    char ch = ' ';
    std::uint8_t fg = LIGHT_GREY;
    std::uint8_t bg = BLACK;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class Console {
  public:
    Console();

    void textMode();  // the whole screen becomes the window; nothing on it changes
    void window(int left, int top, int right, int bottom);
    void gotoxy(int x, int y);
    void textColor(int colour) { fg_ = static_cast<std::uint8_t>(colour & 0x0F); }
    void textBackground(int colour) { bg_ = static_cast<std::uint8_t>(colour & 0x0F); }
    void clearWindow();
    void clearToEol();

    void put(char c);
    void write(std::string_view text);
    // gotoxy(x, y), then write: text at a place of the current window.
    void writeAt(int x, int y, std::string_view text) {
        gotoxy(x, y);
        write(text);
    }
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The cursor on the screen, 1-based.
    int cursorColumn() const { return left_ + curX_ - 1; }
    int cursorRow() const { return top_ + curY_ - 1; }

    const Cell& cell(int column, int row) const;
    // len characters of row from column (test and dump helper).
    std::string text(int column, int row, int len) const;
    // Incremented on every change, so a display draws only when something happened.
    std::uint64_t version() const { return version_; }

  private:
    void setCell(int column, int row, char c);

    std::array<Cell, SCREEN_COLUMNS * SCREEN_ROWS> cells_{};
    int left_ = 1, top_ = 1, right_ = SCREEN_COLUMNS, bottom_ = SCREEN_ROWS;
    int curX_ = 1, curY_ = 1;
    std::uint8_t fg_ = LIGHT_GREY;
    std::uint8_t bg_ = BLACK;
    std::uint64_t version_ = 0;
};

}  // namespace platform
