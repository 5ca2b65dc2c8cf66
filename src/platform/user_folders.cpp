// The one resolver of the user's config and data folders.
#include "platform/user_folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/printable_name.h"

namespace platform {

namespace {

// The null test comes first, so an unset variable is never dereferenced; an empty one fails on its
// terminating zero.
bool absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// `base` must not be null, which the absolute() checks in userPath ensure; `variable` serves only
// the failure message.
UserPath joined(const char* variable, const char* base, const char* middle, const char* below) {
    UserPath p;
    // HOME=/ or XDG_DATA_HOME=/x/ would otherwise show as //.config and /x//romwriter.
    int baseLength = static_cast<int>(std::strlen(base));
    while (baseLength > 0 && base[baseLength - 1] == '/') --baseLength;
    // The format adds one slash after the base, so `middle` brings its own: HOME=/ trims to length
    // 0 and gives /.config/ and then `below`.
    const int length =
        std::snprintf(p.path.data(), p.path.size(), "%.*s/%s%s", baseLength, base, middle, below);
    // snprintf returns the length it needed without the final zero, so a result equal to the size
    // is already cut short.
    if (length < 0 || static_cast<std::size_t>(length) >= p.path.size()) {
        p.path.fill('\0');
        p.found =
            Status::failure(Fault::BAD_NAME, ENAMETOOLONG, "%s gives too long a name", variable);
    }
    return p;
}

}  // namespace

// The pointers lead into the environment itself, so a later setenv or putenv may invalidate them.
UserEnvironment userEnvironment() {
    return {std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME")};
}

UserPath userPath(UserFolder folder, const char* below, const UserEnvironment& env) {
    const bool config = folder == UserFolder::CONFIG;
    const char* xdg = config ? env.xdgConfigHome : env.xdgDataHome;
    // An absolute XDG value settles the matter: if the joined name is too long, that failure is
    // returned and HOME is not tried.
    if (absolute(xdg)) return joined(config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME", xdg, "", below);
    if (absolute(env.home))
        return joined("HOME", env.home, config ? ".config/" : ".local/share/", below);
    UserPath none;
    none.noHome = true;
    if (env.home != nullptr && env.home[0] != '\0') {
        none.found = Status::failure(Fault::NO_FOLDER, 0, "HOME (%s) is not an absolute path",
                                     PrintableName(env.home).c_str());
    } else {
        none.found = Status::failure(Fault::NO_FOLDER, 0, "HOME is not set");
    }
    return none;
}

}  // namespace platform
