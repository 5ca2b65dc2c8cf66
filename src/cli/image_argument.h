// An image file named on the command line (--load, send, verify, dump, export, diff, a
// CSV plan's --base), taken as DATA READ takes what it is sent.
#pragma once

#include <cstdio>
#include <ctime>

#include "rom/image.h"

namespace cli {

// 0, or the exit status with one line on err naming the file: 3 when it cannot be read
// or is not a 512-byte regular file, 6 when it has no image mark or no known range.
// With modified, also when the file was last written.
int readImageArgument(const char* path, rom::RomImage& image, std::FILE* err,
                      std::time_t* modified = nullptr);

}  // namespace cli
