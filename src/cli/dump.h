// romwriter dump (and --dump): an image file shown for a person (or its channels as CSV)
// without the full-screen program, read through the same code as DATA READ and the
// channel load, from the listing diff and verify speak in (files/image_listing.h).
#pragma once

#include <cstdio>
#include <string>

namespace cli {

// Prints the image file at path to out and returns 0. A file that cannot be read, is not
// a regular file or is not 512 bytes gives a message on err naming the file and the
// reason, and STATUS_PORT_OR_FILE (3); one with no image mark or no known range,
// STATUS_NOT_AN_IMAGE (6); output that cannot be written, 3. With csv only the channel
// table is printed, as CSV.
int dumpImageFile(const std::string& path, bool csv, std::FILE* out, std::FILE* err);

}  // namespace cli
