// The channel sheet: an image's radio-wide settings and stored channels as one
// self-contained HTML5 page, to print on one A4 or Letter page or read on a phone, in the
// texts the dump shows (the listing and the one channel list).
#pragma once

#include <ctime>
#include <string>

#include "rom/image.h"

namespace files {

// Where the image came from, as the sheet names it.
struct SheetSource {
    std::string title;         // the page's heading
    std::string fileName;      // the image file as it was named
    std::time_t modified = 0;  // when the file was last written; shown in local time
};

// The page for an image (mark and known range checked by the caller). The source's texts
// come from outside: they are escaped, and what no page can hold (a control character, a
// byte of no valid UTF-8) is written \xHH as a terminal is shown it.
std::string channelSheet(const rom::RomImage& image, const SheetSource& source);

}  // namespace files
