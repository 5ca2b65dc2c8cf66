// Where the user's own files live, by the XDG base-directory rules: the config folder and
// the data folder, each below its XDG variable when that is an absolute path, else below
// HOME. A pure function of the environment's values, so a test can give it any.
#pragma once

#include <array>
#include <climits>

#include "platform/status.h"

namespace platform {

// The environment's values as the program was started with them; any may be null.
struct UserEnvironment {
    const char* xdgConfigHome = nullptr;
    const char* xdgDataHome = nullptr;
    const char* home = nullptr;
};
UserEnvironment userEnvironment();

enum class UserFolder {
    CONFIG,  // $XDG_CONFIG_HOME, else ~/.config
    DATA,    // $XDG_DATA_HOME, else ~/.local/share
};

struct UserPath {
    Status found;
    // The failure is that no home folder is given (HOME unset, empty or relative), rather
    // than a name too long: a caller may treat that as nothing set up yet.
    bool noHome = false;
    std::array<char, PATH_MAX> path{};
};

// `below` (a relative name) in the user's folder. An XDG variable that is unset, empty
// or relative is ignored, as the XDG rules ask.
UserPath userPath(UserFolder folder, const char* below, const UserEnvironment& env);

}  // namespace platform
