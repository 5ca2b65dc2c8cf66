// The profile's text file: read whole from a regular file, written whole or not at all.
#pragma once

#include <string>

#include "platform/status.h"

namespace app {

// The whole text of a regular file (never a FIFO or a device, which could block).
platform::Status readTextFile(const char* path, std::string& text);

// A temporary file beside the target, fsync, a rename over it, fsync of the directory:
// the target is the old file or the new one, never a part. An existing file keeps its mode.
platform::Status writeTextFile(const char* path, const std::string& text);

}  // namespace app
