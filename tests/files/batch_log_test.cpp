// The batch log's rows: the time with its offset from UTC, and a field quoted only where
// a CSV reader would otherwise split or trim it.
#include "files/batch_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One fixed moment, 4 January 2027 at 10:05:03, in which only the offset varies. `tm_year` counts
// from 1900 and `tm_mon` from 0; `tm_gmtoff` is in seconds east of UTC, set by hand so the
// machine's own time zone plays no part.
std::tm at(long utcOffset) {
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 4;
    t.tm_hour = 10;
    t.tm_min = 5;
    t.tm_sec = 3;
    t.tm_gmtoff = utcOffset;
    return t;
}

// The offsets that are not whole hours test the split into hours and minutes on both sides of
// zero: -(3 * 3600 + 1800) is -12600 seconds and must read -03:30, where rounding the hours down
// would start from -04. Zero is written +00:00, not Z.
TEST(BatchLog, TheTimeCarriesItsOffset) {
    const struct Case {
        long offset;
        const char* text;
    } cases[] = {
        {3600, "2027-01-04T10:05:03+01:00"},
        {0, "2027-01-04T10:05:03+00:00"},
        {-5 * 3600, "2027-01-04T10:05:03-05:00"},
        {5 * 3600 + 1800, "2027-01-04T10:05:03+05:30"},
        {-(3 * 3600 + 1800), "2027-01-04T10:05:03-03:30"},
        {12 * 3600 + 45 * 60, "2027-01-04T10:05:03+12:45"},
    };
    for (const Case& c : cases) EXPECT_EQ(files::isoLocalTime(at(c.offset)), c.text) << c.offset;
}

// Each expected line is spelled out whole, with its closing line feed. An empty detail still
// leaves the comma before it, so a row keeps its six fields. In the failure case the detail ends
// in a quote, which is doubled and then followed by the closing one, hence three in a row.
TEST(BatchLog, ARowAsCsvReadsIt) {
    // As long as a SHA-256 in hex, and with nothing in it that needs quoting.
    const std::string digest(64, 'a');
    const struct Case {
        const char* name;
        std::string image;
        files::ChipResult result;
        std::string detail;
        std::string line;
    } cases[] = {
        {"a chip written", "radio.rom", files::ChipResult::WRITTEN, "",
         "2027-01-04T10:05:03+01:00,7,radio.rom," + digest + ",written,\n"},
        {"a failure with commas and a quote in its reason", "radio.rom", files::ChipResult::FAILED,
         "w.rom: CH 1  Rx FREQ  150.00000 -> 151.00000, \"odd\"",
         "2027-01-04T10:05:03+01:00,7,radio.rom," + digest +
             ",failed,\"w.rom: CH 1  Rx FREQ  150.00000 -> 151.00000, \"\"odd\"\"\"\n"},
        {"an image named with a comma", "club,2027.rom", files::ChipResult::VERIFIED, "",
         "2027-01-04T10:05:03+01:00,7,\"club,2027.rom\"," + digest + ",verified,\n"},
        {"an image named with a line feed", "a\nb.rom", files::ChipResult::SKIPPED, "",
         "2027-01-04T10:05:03+01:00,7,\"a\nb.rom\"," + digest + ",skipped,\n"},
        {"an image named with a space at its end", "radio.rom ", files::ChipResult::SKIPPED, "",
         "2027-01-04T10:05:03+01:00,7,\"radio.rom \"," + digest + ",skipped,\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files::BatchLogRow row;
        row.time = at(3600);
        row.chip = 7;
        row.image = c.image;
        row.sha256 = digest;
        row.result = c.result;
        row.detail = c.detail;
        EXPECT_EQ(files::batchLogLine(row), c.line);
    }
}

}  // namespace
