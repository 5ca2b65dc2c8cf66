// Files written whole or not at all, and text files read whole: the one way every image,
// profile and plan is replaced or read, so a crash or a full disk never leaves half a file.
#pragma once

#include <cstddef>
#include <string>

#include "platform/status.h"

namespace platform {

// A temporary file beside the target (.NAME.romwriter-XXXXXX, so one left by a kill is
// recognised), fsync, a rename over the target, fsync of the directory. A symbolic link
// is written through to its target; an existing file keeps its mode (and its owner where
// the system allows); a file the user may not write is refused and left alone.
Status replaceFile(const char* path, const char* data, std::size_t length);

// Whether replaceFile could replace or create the file, told before any work is done.
Status checkFileWritable(const char* path);

// "cannot write NAME: <strerror>".
Status cannotWrite(const char* path, int error);
// Syncs the folder a file was just made or renamed in, so that its name lasts a crash (a
// file system that cannot sync a folder, EINVAL, is let be); a failure names path.
Status syncFolder(const char* folder, const char* path);

// What a name that stat() or realpath() just did not find (ENOENT) is now: still nothing,
// a new file to make; a symbolic link to nothing (refused: open() would make its target,
// and a rename would replace the link); or a file another program made meanwhile (two
// writing one new output at once), which the caller looks at again.
enum class MissingName { NOTHING, LINK_TO_NOTHING, APPEARED };
MissingName lookAgain(const char* path);
// How often a caller looks at a name that keeps appearing before it takes it as new.
inline constexpr int LOOKS_AT_A_NAME = 3;

// "cannot write NAME: a symbolic link to a file that is not there".
Status linkToNothing(const char* path);

// Writes all of data to fd, again after an interruption or a short write; false when a
// write failed (errno says why) or took nothing (errno left as it was).
bool writeAll(int fd, const char* data, std::size_t length);

// The whole text of a regular file (a FIFO or a device is refused, never waited on),
// refused when it is larger than limit.
Status readTextFile(const char* path, std::string& text, std::size_t limit);

}  // namespace platform
