// romwriter import PLAN.csv (--base IMAGE | --range U|V --step KHZ) -o OUT: a channel
// plan in the layout `dump --csv` prints (files/plan.h), made into the image DATA
// TRANSFER would send.
#pragma once

#include <cstdio>

#include "cli/commands.h"

namespace cli {

int importCsv(const ImportOptions& o, std::FILE* err);

}  // namespace cli
