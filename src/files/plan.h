// The channel plan: the CSV table `dump --csv` prints of a channel list, and the import of
// such a table (`import PLAN.csv`), each value held to the CH DATA screen's rules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/channel_list.h"
#include "program/program_state.h"

namespace files {

// A plan is 37 short rows; anything this large is not one.
inline constexpr std::size_t LARGEST_PLAN_BYTES = 1 << 20;

// The header row, then one row per stored channel of the list, LF line ends.
std::string planText(const ChannelList& list);

// Puts the plan (the file's text, BOM and all) onto s, which holds the base image
// accepted as DATA READ accepts it, or a fresh program with its range and step chosen.
// The plan is the whole channel list: a slot it does not name ends up empty. With no
// errors s.romImage becomes the image to send and the result is empty; otherwise it
// holds every error, "NAME:LINE:COLUMN: FIELD: reason", in the order of the file, and s
// is left as it was.
std::vector<std::string> applyChannelPlan(std::string_view planText, std::string_view planName,
                                          program::ProgramState& s);

}  // namespace files
