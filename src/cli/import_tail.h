// The end the two list imports share (a channel plan, a CHIRP list): the starting state,
// the file read, the list put onto it, every refusal told, the image written whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "program/program_state.h"
#include "rom/image.h"

namespace app {

// What the channels go onto: the base image (o.base) accepted as DATA READ accepts it, or a
// fresh program with o.range and o.stepKhz chosen as the main menu would. 0, or the exit
// status with its one line said on err.
int startingState(const ImportOptions& o, program::ProgramState& s, std::FILE* err);

// A list is the whole channel list: each stored channel it does not name is emptied, as a
// fresh image has it, through the CH STORE sequence (PRIORITY off, CH IND kept); bank 1 is
// then in use only once one of its channels is stored again.
void emptyUnlisted(program::ProgramState& s, const std::array<bool, rom::SLOT_COUNT>& listed);

// Puts the list in `text` onto s; the errors ("NAME:LINE:COLUMN: FIELD: reason"), or none
// with s.romImage the image to write and `note` ("" or lines worth telling, one each) set.
using ApplyList = std::vector<std::string> (*)(std::string_view text, std::string_view name,
                                               program::ProgramState& s, std::string& note);

// Reads o.input (at most `largestBytes`) and applies it to the starting state (o.base or
// o.range); writes o.out only when nothing was refused. The command's exit status.
int importList(const ImportOptions& o, std::size_t largestBytes, ApplyList apply, std::FILE* err);

}  // namespace app
