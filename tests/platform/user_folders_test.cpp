// Where the config file and the backups live: the XDG variable when it is absolute, else
// below HOME, else a reason a person can act on.
#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::UserFolder;

TEST(UserFolders, TheXdgVariableThenHomeThenAReason) {
    const std::string longName = "/" + std::string(PATH_MAX, 'x');
    // With "/romwriter/f" (12 characters) joined: a path of PATH_MAX - 1 characters and its
    // NUL fill the buffer; one more character is too long.
    const std::string fits = "/" + std::string(PATH_MAX - 14, 'x');
    const std::string oneTooLong = fits + "x";
    const struct Case {
        const char* name;
        UserFolder folder;
        platform::UserEnvironment env;
        std::string path;  // else the reason there is none
        bool noHome = false;
    } cases[] = {
        {"XDG_CONFIG_HOME set",
         UserFolder::CONFIG,
         {"/x/conf", "/x/data", "/home/tech"},
         "/x/conf/romwriter/f"},
        {"XDG_DATA_HOME set",
         UserFolder::DATA,
         {"/x/conf", "/x/data", "/home/tech"},
         "/x/data/romwriter/f"},
        {"config: XDG unset",
         UserFolder::CONFIG,
         {nullptr, "/x/data", "/home/tech"},
         "/home/tech/.config/romwriter/f"},
        {"data: XDG unset",
         UserFolder::DATA,
         {"/x/conf", nullptr, "/home/tech"},
         "/home/tech/.local/share/romwriter/f"},
        {"an empty XDG is unset",
         UserFolder::DATA,
         {"", "", "/home/tech"},
         "/home/tech/.local/share/romwriter/f"},
        {"a relative XDG is ignored",
         UserFolder::CONFIG,
         {"conf", "data", "/home/tech"},
         "/home/tech/.config/romwriter/f"},
        {"a HOME of /", UserFolder::CONFIG, {nullptr, nullptr, "/"}, "/.config/romwriter/f"},
        {"slashes ending XDG_DATA_HOME",
         UserFolder::DATA,
         {nullptr, "/x/data//", "/home/tech"},
         "/x/data/romwriter/f"},
        {"a slash ending HOME",
         UserFolder::DATA,
         {nullptr, nullptr, "/home/tech/"},
         "/home/tech/.local/share/romwriter/f"},
        {"no HOME", UserFolder::CONFIG, {nullptr, nullptr, nullptr}, "HOME is not set", true},
        {"an empty HOME", UserFolder::DATA, {nullptr, nullptr, ""}, "HOME is not set", true},
        {"a relative HOME",
         UserFolder::DATA,
         {"conf", "data", "tech"},
         "HOME (tech) is not an absolute path",
         true},
        {"a HOME holding ESC",
         UserFolder::CONFIG,
         {nullptr, nullptr, "\x1b[2J"},
         "HOME (\\x1b[2J) is not an absolute path",
         true},
        {"too long a name",
         UserFolder::DATA,
         {nullptr, longName.c_str(), "/home/tech"},
         "XDG_DATA_HOME gives too long a name"},
        {"a joined path of PATH_MAX - 1 characters",
         UserFolder::CONFIG,
         {fits.c_str(), nullptr, "/home/tech"},
         fits + "/romwriter/f"},
        {"a joined path of PATH_MAX characters",
         UserFolder::CONFIG,
         {oneTooLong.c_str(), nullptr, "/home/tech"},
         "XDG_CONFIG_HOME gives too long a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::UserPath p = platform::userPath(c.folder, "romwriter/f", c.env);
        if (p.found.ok) {
            EXPECT_EQ(std::string(p.path.data()), c.path);
        } else {
            EXPECT_EQ(std::string(p.found.reason.data()), c.path);
            EXPECT_EQ(p.noHome, c.noHome);
            EXPECT_EQ(p.path[0], '\0');
        }
    }
}

}  // namespace
