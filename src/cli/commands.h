// The commands without a screen and the screens' start, as the command line hands them
// over: one options struct each, and one function that runs it and returns its exit
// status (cli/exit_status.h). Messages go to stderr, data to stdout.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/link_limits.h"
#include "rom/channel_step.h"
#include "rom/range.h"

namespace cli {

// The bench's options the command line named, whatever their values: the config file and
// ROMWRITER_PORT fill in only the rest.
struct GivenOptions {
    bool port = false, image = false, pace = false, readTimeout = false;
    bool backupDir = false, noBackup = false;
};

// How the writer is reached: the serial port, or an image file standing in for it.
// Neither named (port and imageFile empty): the screens take /dev/ttyS0, the link
// commands refuse to guess (cli/bench.h).
struct LinkOptions {
    std::string port;
    std::string imageFile;  // non-empty: the image-file writer instead of the port
    long paceMicros = platform::DEFAULT_PACE_MICROS;
    int readTimeoutSeconds =
        platform::DEFAULT_READ_TIMEOUT;  // the longest silence after the first byte read
    std::string traceFile;
};

// romwriter [options]: the full-screen program.
struct ScreenOptions {
    LinkOptions link;
    std::string loadFile;   // --load: start with this image in memory
    std::string backupDir;  // --backup-dir; empty: $XDG_DATA_HOME/romwriter/images
    bool noBackup = false;
};
int runScreens(const ScreenOptions& o);

// romwriter send IMAGE
struct SendOptions {
    LinkOptions link;
    std::string image;
    int passes = 0;  // 0: until every bank in use has gone out at least twice
    bool quiet = false;
};
int runSend(const SendOptions& o);

// The longest wait for the writer's first byte of receive and verify, unless told.
inline constexpr int DEFAULT_WAIT_SECONDS = 60;

// romwriter receive -o OUT
struct ReceiveOptions {
    LinkOptions link;
    std::string out;
    int waitSeconds = DEFAULT_WAIT_SECONDS;  // the longest wait for the first byte
    bool quiet = false;
};
int runReceive(const ReceiveOptions& o);

// romwriter verify IMAGE
struct VerifyOptions {
    LinkOptions link;
    std::string image;
    int waitSeconds = DEFAULT_WAIT_SECONDS;
    bool quiet = false;
};
int runVerify(const VerifyOptions& o);

// romwriter batch IMAGE: the image written to chip after chip, each read back with
// --verify, a line on err and a log row for each chip's result, the tally at the end. The
// technician's answers come a line at a time from `in`.
struct BatchOptions {
    LinkOptions link;
    std::string image;
    int count = 0;  // good chips to make; 0: until q or the end of the input
    bool verify = false;
    std::string log;  // the CSV log rows are added to; empty: none
    int passes = 0;   // as send's
    int waitSeconds = 60;
    bool quiet = false;  // no progress; the prompts and results are still said
};
int runBatch(const BatchOptions& o, std::FILE* in, std::FILE* err);

// romwriter dump IMAGE [--csv], and romwriter --dump IMAGE [--csv]
struct DumpOptions {
    std::string image;
    bool csv = false;
};
int runDump(const DumpOptions& o, std::FILE* out, std::FILE* err);

// The formats export writes and import reads (--format, in any case on the command line).
inline constexpr std::string_view FORMAT_PROFILE = "profile";  // the TOML profile
inline constexpr std::string_view FORMAT_PLAN = "plan";        // the CSV dump --csv prints
inline constexpr std::string_view FORMAT_CHIRP = "chirp";      // CHIRP's generic CSV
inline constexpr std::string_view FORMAT_SHEET = "sheet";      // the printable page (export only)

// romwriter export IMAGE [-o FILE] [--format profile|plan|chirp|sheet] [--title TEXT];
// without -o the text goes to stdout. Without --format it is the profile (the command
// line refuses a .csv or .html name).
struct ExportOptions {
    std::string image;
    std::string out;
    std::string format;  // one of the FORMAT_ names; empty: the profile
    std::string title{};  // the sheet's heading; empty: the image file's name
};
int runExport(const ExportOptions& o, std::FILE* out, std::FILE* err);

// romwriter import PROFILE -o IMAGE, and romwriter import PLAN.csv (--base IMAGE |
// --range U|V --step KHZ) -o OUT. Without --format the file's content says which: a
// first row naming CHIRP's Location and Frequency is a CHIRP list, one beginning CH NO. a
// channel plan; otherwise a .csv name (any case) is a plan and any other a profile.
struct ImportOptions {
    std::string input;
    std::string out;
    std::string base;  // a list: the image whose settings the channels go onto
    // A list without --base: the range and a step it offers, both checked by the command line.
    std::optional<rom::FreqRange> range;
    rom::ChannelStep step = rom::ChannelStep::KHZ_5;
    bool quiet = false;     // no notes, no line saying what was written (never the base's changes)
    std::string format;     // one of the FORMAT_ names; empty: by the content
    bool fill = false;      // a CHIRP list's memories into CH NO. 1, 2, ... in file order
    int locationsFrom = 1;  // a CHIRP list: the Location that is CH NO. 1 (0 or 1)
};
int runImport(const ImportOptions& o, std::FILE* err);
// What is wrong with a format's options (a list needs a base or a range, a profile takes
// neither, --fill and --locations-from only a CHIRP list), "" when nothing is: base is
// --base given, onto any of --base, --range, --step; placed either of --fill and
// --locations-from, by the name given ("--fill").
std::string importOptionsMistake(std::string_view format, bool base, bool onto,
                                 std::string_view placed);
// "--fill" or "--locations-from" when o places a CHIRP list's memories otherwise than by
// Location L into CH NO. L, else "".
std::string_view placingOption(const ImportOptions& o);
// Whether the name ends in .csv, in any case: a channel plan or a CHIRP list.
bool hasCsvName(std::string_view name);

// romwriter config: each setting of the bench with where it came from.
struct ConfigOptions {};
int runConfig(std::FILE* out, std::FILE* err);

// romwriter backups [--last] [--backup-dir DIR]: the backup folder, oldest first.
struct BackupsOptions {
    std::string backupDir;  // empty: the config's, else $XDG_DATA_HOME/romwriter/images
    bool last = false;      // only the newest whole image's path
};
int runBackups(const BackupsOptions& o, std::FILE* out, std::FILE* err);

// romwriter diff A B
struct DiffOptions {
    std::string a;
    std::string b;
};
int runDiff(const DiffOptions& o, std::FILE* out, std::FILE* err);

}  // namespace cli
