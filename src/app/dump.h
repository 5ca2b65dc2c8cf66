// romwriter --dump: an image file shown for a person (or its channels as CSV) without
// the full-screen program, read through the same code as DATA READ and the channel load.
#pragma once

#include <cstdio>
#include <string>

namespace app {

// Prints the image file at path to out and returns 0; a file that cannot be read, is
// not 512 bytes, has no image mark or no known range gives a message on err naming the
// file and the reason, and 1. With csv only the channel table is printed, as CSV.
int dumpImageFile(const std::string& path, bool csv, std::FILE* out, std::FILE* err);

}  // namespace app
