// What DATA TRANSFER and DATA READ show around the bytes: the progress line, and the
// result screens (a message, a line of detail, the Esc prompt) that end them.
#pragma once

#include <string_view>

#include "platform/console.h"
#include "platform/writer_link.h"
#include "program/program.h"

namespace writerlink {

inline constexpr int RESULT_ROW = 20;
inline constexpr int DETAIL_ROW = 22;  // and 23; free on both screens: progress, then detail
inline constexpr int PROMPT_ROW = 25;
inline constexpr const char* ESC_PROMPT = "PRESS ESC KEY TO RETURN TO MAINMENU";

// Text centred on a row of the whole screen (from column 1 when it fills the row).
void writeCentred(platform::Console& con, int row, std::string_view text);

// Replaces the detail rows with text, centred, light grey on black; the window is
// the whole screen afterwards.
void showDetail(program::Program& p, const char* text);

// Writes the Esc prompt at promptColumn of row 25 and reads keys until Esc.
void waitForEsc(program::Program& p, int promptColumn);

// A cleared screen saying the port failed, with the port's reason on row 22.
void showPortFailure(program::Program& p, const platform::Status& why);

}  // namespace writerlink
