// Before a command runs: the config file read and the bench's settings put into its
// options (a bad file stops everything with FILE:LINE and status 2).
#pragma once

#include <cstdio>

#include "cli/command_line.h"

namespace cli {

// given: the options the command line named. 0, or the status to end with.
int prepareBench(Command& command, const GivenOptions& given, std::FILE* err);

}  // namespace cli
