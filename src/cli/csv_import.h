// romwriter import PLAN.csv (--base IMAGE | --range U|V --step KHZ) -o OUT: a channel
// plan in the layout `dump --csv` prints, checked as the CH DATA screen checks each
// value, made into the image DATA TRANSFER would send.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "program/program_state.h"

namespace app {

// Puts the plan (the file's text, BOM and all) onto s, which holds the base image
// accepted as DATA READ accepts it, or a fresh program with its range and step chosen.
// The plan is the whole channel list: a slot it does not name ends up empty. With no
// errors s.romImage becomes the image to send and the result is empty; otherwise it
// holds every error, "NAME:LINE:COLUMN: FIELD: reason", in the order of the file, and s
// is left as it was.
std::vector<std::string> applyChannelPlan(std::string_view planText, std::string_view planName,
                                          program::ProgramState& s);

int importCsv(const ImportOptions& o, std::FILE* err);

}  // namespace app
