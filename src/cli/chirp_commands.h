// romwriter import LIST.csv --format chirp and export IMAGE --format chirp: a channel list
// in CHIRP's generic CSV (files/chirp_list.h) made into an image file, and an image file's
// channels written as such a list.
#pragma once

#include <cstdio>

#include "cli/commands.h"

namespace cli {

int importChirp(const ImportOptions& o, std::FILE* err);
int exportChirp(const ExportOptions& o, std::FILE* out, std::FILE* err);

}  // namespace cli
