// Whether an output names a file the same command reads: writing it would destroy the
// input (a profile replaced by the image made from it).
#pragma once

#include <string>

#include "platform/status.h"

namespace platform {

// Fails ("cannot write OUTPUT: the same file as the input INPUT") when both names reach
// one file, through symbolic links and other names too (same device and inode). An input
// not there is no file to keep: its reader tells why it cannot be read.
Status checkNotTheInput(const char* output, const char* input);

// Fails ("... the same file as the output OTHER") when the command's two outputs reach one
// file as above, or, neither there yet, would be made in one place: one would be lost.
Status checkNotAnotherOutput(const char* output, const char* other);

// Whether the two names reach one file as above (existing, or to be made in one place).
bool namesOneFile(const char* a, const char* b);

// Whether path is made in, or leads to a file in, the folder: its own folder or, through
// symbolic links, its target's is that folder (one device and inode). False when the
// folder is not there: nothing can be in it.
bool inFolder(const char* path, const char* folder);
// The folder part of a name ("." for a bare name); "" for a name that ends in a slash,
// which names a folder, not a file in one.
std::string folderOf(const std::string& path);

// Whether the name reaches this program's standard output (/dev/stdout, /proc/self/fd/1),
// which may be a pipe or a terminal rather than a file.
bool isStandardOutput(const char* path);

}  // namespace platform
