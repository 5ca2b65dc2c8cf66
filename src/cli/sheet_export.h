// romwriter export IMAGE --format sheet: the image file as the channel sheet to print
// (files/channel_sheet.h), written as every output is.
#pragma once

#include <cstdio>

#include "cli/commands.h"

namespace cli {

int exportSheet(const ExportOptions& o, std::FILE* out, std::FILE* err);

}  // namespace cli
