// The batch log's rows, quoted by libcsv where a field needs it.
#include "files/batch_log.h"

#include <csv.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace files {

namespace {

// Turns one batch row into a CSV line ending in a line feed. batchLogLine joins the fields in a
// fixed order, passing only the image name and the detail through csvField. That quotes a text
// holding a comma, quote or line break, or a space at either end.
std::string csvField(std::string_view text) {
    const bool plain = text.find_first_of(",\"\r\n") == std::string_view::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) return std::string(text);
    // Every byte doubled at most, and the two quotes.
    std::string quoted(2 * text.size() + 2, '\0');
    // csv_write returns the length it produced, which trims the spare room: a"b gets 8 bytes and
    // uses 6.
    quoted.resize(csv_write(quoted.data(), quoted.size(), text.data(), text.size()));
    return quoted;
}

}  // namespace

const char* chipResultWord(ChipResult result) {
    switch (result) {
        case ChipResult::WRITTEN:
            return "written";
        case ChipResult::VERIFIED:
            return "verified";
        case ChipResult::FAILED:
            return "failed";
        case ChipResult::SKIPPED:
            return "skipped";
    }
    return "";
}

std::string isoLocalTime(const std::tm& local) {
    const long offset = local.tm_gmtoff;
    // The sign is printed apart, so the division works on the magnitude: -12600 seconds gives 210
    // minutes, "-03:30".
    const long minutes = std::labs(offset) / 60;
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text.data();
}

std::string batchLogLine(const BatchLogRow& row) {
    // The digest goes in unquoted, so it must hold no comma, quote or line break.
    return isoLocalTime(row.time) + "," + std::to_string(row.chip) + "," + csvField(row.image) +
           "," + row.sha256 + "," + chipResultWord(row.result) + "," + csvField(row.detail) + "\n";
}

}  // namespace files
