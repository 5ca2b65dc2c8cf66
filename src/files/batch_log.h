// The batch log: a CSV file with one row for each chip's result (when, which chip, the
// image and its digest, what became of it, why it failed), added to run after run under
// its one header row.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace files {

inline constexpr std::string_view BATCH_LOG_HEADER = "time,chip,image,sha256,result,detail";

enum class ChipResult { WRITTEN, VERIFIED, FAILED, SKIPPED };
// The log's word for a result, which the command's own lines and its tally use too.
const char* chipResultWord(ChipResult result);

struct BatchLogRow {
    std::tm time{};  // local time, its offset from UTC in tm_gmtoff
    int chip = 0;
    std::string image;   // as the command line gave it
    std::string sha256;  // of the image file's 512 bytes, in hex
    ChipResult result = ChipResult::WRITTEN;
    std::string detail;  // why a chip failed; empty otherwise
};

// The row as a line of the log, line feed included. A field that holds a comma, a quote,
// a line end or spaces at its ends is quoted as CSV quotes it; the others stand as they are.
std::string batchLogLine(const BatchLogRow& row);

// ISO 8601 with the offset from UTC: "2027-01-04T10:15:03+01:00", "...T04:15:03-05:00".
std::string isoLocalTime(const std::tm& local);

}  // namespace files
