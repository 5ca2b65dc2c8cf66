// The one guard every file the program writes passes before anything is sent or written
// (-o, the image-file writer's FILE, --trace, the batch log): an output that is one of
// the command's inputs, the writer's port, the config file or a file in the backup folder
// would destroy it, and one that is a pipe, a terminal or a device would block, or draw
// over the screen, or take an image for text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace platform {

enum class OutputUse {
    REPLACED,      // written whole over what was there (-o)
    WRITER_IMAGE,  // the image-file writer's FILE: what is there already must be an image
    APPENDED,      // added to (the trace)
    LOG,           // added to row by row: what is there must begin with the log's header
};

// What no output may be. Empty names are left out.
struct KeptFiles {
    std::vector<std::string> inputs;   // the command's inputs
    std::vector<std::string> outputs;  // its other outputs
    std::string port;                 // the writer's serial port
    std::string config;               // the config file
    // Where backups are kept: only the backup writer names files there, so no output
    // may be made in them, under any name, whether its file is there yet or not.
    std::vector<std::string> backupFolders;
};

// Success, or the one reason the output may not be written ("cannot write NAME: ...").
// Nothing is opened but a regular file: a named pipe is told by its type, never waited on.
// For a LOG, `header` is the first line an existing file that holds anything must have.
Status checkOutput(const std::string& output, OutputUse use, const KeptFiles& kept,
                   std::string_view header = {});

}  // namespace platform
