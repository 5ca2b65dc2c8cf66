// romwriter import PROFILE -o IMAGE: a profile (TOML) made into an image as the screens
// would make it, every refusal reported as PROFILE:LINE: FIELD: reason.
#pragma once

#include <cstdio>

#include "cli/commands.h"

namespace cli {

int importProfile(const ImportOptions& o, std::FILE* err);

}  // namespace cli
