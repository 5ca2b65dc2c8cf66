// romwriter import PROFILE -o IMAGE: a TOML profile made into an image file.
#pragma once

#include <cstdio>

#include "app/commands.h"

namespace app {

// Reads o.input as a profile and writes o.out; returns an exit status (app/exit_status.h).
int importProfile(const ImportOptions& o, std::FILE* err);

}  // namespace app
