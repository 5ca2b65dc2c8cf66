// A file that grows a line at a time and keeps every line it was given (the batch log):
// each line goes out in one write() on a descriptor opened with O_APPEND, then to the
// disk, so a crash or a pulled plug loses no line the program said it wrote, and two
// runs adding to one file never mix their lines.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_descriptor.h"
#include "platform/status.h"

namespace platform {

class LineLog {
  public:
    // Opens FILE to add to, made (0666 less the umask) when missing, never cut short.
    // Only a regular file is opened, and without blocking: a named pipe put in its place
    // since the output guard looked is refused, never waited on. A file that holds nothing
    // is given `firstLine` (its line feed included; a header), once whoever else opens it.
    Status open(const char* path, std::string_view firstLine = {});
    // Whether the file holds nothing yet: opened empty, and nothing added since.
    bool empty() const { return empty_; }
    // Adds one line (its line feed included) and syncs it. A file whose last line had no
    // line feed gets one first, so the line never runs on from another's. A line that
    // cannot be written whole (a full disk) leaves the file as it was.
    Status add(std::string_view line);

  private:
    Status addLocked(std::string_view line);

    FileDescriptor file_;
    std::string path_;
    bool empty_ = true;
};

}  // namespace platform
