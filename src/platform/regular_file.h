// Opening an image file for reading without ever blocking. open() of a FIFO waits for a
// writer, and of a device can wait for carrier or raise its modem lines, so only a
// regular file is opened, and non-blocking at that; everything else is a clear refusal.
#pragma once

#include <sys/types.h>

#include <ctime>

#include "platform/file_descriptor.h"
#include "platform/writer_link.h"

namespace platform {

// The descriptor of the regular file at path, open for reading (blocking again, close
// on exec); or none with why naming the file and the reason: "cannot read NAME: <strerror>"
// or "NAME: not a regular file but a directory" (a named pipe, a device, a socket).
// With size, also the file's size as the open descriptor has it; with modified, when the
// file was last written (its modification time).
FileDescriptor openRegularFileForReading(const char* path, Status& why, off_t* size = nullptr,
                                         std::time_t* modified = nullptr);

// "cannot read NAME: <strerror>".
Status cannotRead(const char* path, int error);

// "NAME: not a regular file but a directory", for a file of that mode.
Status notRegularFile(const char* path, mode_t mode);

}  // namespace platform
