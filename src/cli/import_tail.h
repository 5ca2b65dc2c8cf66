// The end the two list imports share (a channel plan, a CHIRP list): the starting state,
// the file read, the list put onto it, every refusal told, the image written whole.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "program/program_state.h"
#include "rom/image.h"

namespace cli {

// What the channels go onto: the base image (o.base) accepted as DATA READ accepts it, or a
// fresh program with o.range and o.stepKhz chosen as the main menu would. 0, or the exit
// status with its one line said on err.
int startingState(const ImportOptions& o, program::ProgramState& s, std::FILE* err);

// Puts the list in `text` onto s; the errors ("NAME:LINE:COLUMN: FIELD: reason"), or none
// with s.romImage the image to write and `note` ("" or lines worth telling, one each) set.
using ApplyList = std::function<std::vector<std::string>(
    std::string_view text, std::string_view name, program::ProgramState& s, std::string& note)>;

// Reads o.input (at most `largestBytes`) and applies it to the starting state (o.base or
// o.range); writes o.out only when nothing was refused. Onto a base, every change to one of
// its channels is then told in diff's words, and the ones emptied, --quiet or not. The
// command's exit status.
int importList(const ImportOptions& o, std::size_t largestBytes, const ApplyList& apply,
               std::FILE* err);

}  // namespace cli
