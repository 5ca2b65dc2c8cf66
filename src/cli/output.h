// A command's outputs: whether what it printed reached its reader (a full disk or a
// closed pipe must not pass for success), and that no output file is one of its inputs,
// the writer's port, the config file or a file in the backup folder.
#pragma once

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "files/image_listing.h"
#include "platform/output_guard.h"
#include "rom/image.h"

namespace cli {

// Flushes out; when anything printed to it was lost, one line on err
// ("romwriter: cannot write WHAT: reason") and false.
bool outputReached(std::FILE* out, std::FILE* err, const char* what);

// A refused input, the one shape for every input told error by error: its errors one a
// line ("romwriter: ERROR"), the first MOST_ERRORS_TOLD only and then how many more, and
// last "romwriter: INPUT: 3 errors; OUT not written".
inline constexpr std::size_t MOST_ERRORS_TOLD = 20;
void reportNotWritten(std::FILE* err, const std::string& input,
                      const std::vector<std::string>& errors, const std::string& out);

// The name -o takes for standard output.
inline constexpr const char* STANDARD_OUTPUT = "-";

// Whether the output file may be written, as platform/output_guard.h decides: none of
// the inputs nor of the command's other outputs (empty names skipped), not the writer's
// port (`port`, empty: none) nor the config file, nothing in a backup folder (the data
// folder's, the config file's backup_dir and `backupDir`, the screens' own), no pipe or
// device. An empty name is no output; for -o, "-" and names of standard output are
// standard output. Otherwise one line on err and false, and nothing may be sent or written.
// A LOG that holds anything must begin with the line `header`.
bool outputAllowed(const std::string& output, std::initializer_list<std::string> inputs,
                   std::FILE* err, platform::OutputUse use = platform::OutputUse::REPLACED,
                   const std::string& port = "", const std::string& backupDir = "",
                   std::initializer_list<std::string> otherOutputs = {},
                   std::string_view header = {});

// outputAllowed for an image (-o of import and receive): standard output only when it is
// no terminal.
bool imageOutputAllowed(const std::string& output, std::initializer_list<std::string> inputs,
                        std::FILE* err, const std::string& port = "");

// A command's text to stdout when `output` is empty or names standard output ("-",
// /dev/stdout; `what` names it there, as "the profile to the standard output"), else into
// the file `output`, written whole, which must pass outputAllowed. STATUS_OK, or
// STATUS_PORT_OR_FILE with its one line said on err.
int writeOutput(const std::string& text, const std::string& output,
                std::initializer_list<std::string> inputs, const char* what, std::FILE* out,
                std::FILE* err);

// An image into the file `output`, written whole, or its 512 bytes to standard output for
// "-" or /dev/stdout (refused when that is a terminal). STATUS_OK, or STATUS_PORT_OR_FILE
// with its one line said on err.
int writeImageOutput(const rom::RomImage& image, const std::string& output, std::FILE* err);

// "romwriter: radio.rom: 12 channels, bank 1 not in use": what an image written holds.
void reportImageWritten(const std::string& output, const rom::RomImage& image, std::FILE* err);

// One line each, in the dump's terms, the first image's value before the arrow:
// "CH 4  Rx FREQ  155.67500 -> 155.68000", "BANK 0 BYTE 14  0x81 -> 0x80"; "(none)" for
// a value one image does not hold. diff and verify both print them so, and batch says
// the first of them in a chip's failure.
void printDifferences(std::FILE* out, const std::vector<files::ValueDifference>& differences);

}  // namespace cli
