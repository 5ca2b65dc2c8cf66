// The bench's settings: the config file read with its mistakes told by line, and the
// precedence of the command line, ROMWRITER_PORT, the file and the defaults.
#include "cli/bench.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "files/config_file.h"
#include "support/temp_dir.h"

namespace {

using cli::BenchSettings;
using files::ConfigFile;
using testing_support::TempDir;

// Handed to parseConfig beside the text as the name its messages start with. The tests that use it
// pass the text itself, so no file has to exist at this path.
constexpr const char* NAME = "/home/tech/.config/romwriter/config.toml";

// For texts that are meant to parse. EXPECT_TRUE does not stop the test, so after a failed parse
// the caller still gets a ConfigFile and its own checks run on whatever that holds.
ConfigFile fileOf(const std::string& text) {
    const files::ConfigRead read = files::parseConfig(text, NAME);
    EXPECT_TRUE(read.ok) << read.error;
    return read.file;
}

TEST(ConfigFile, ReadsEveryKey) {
    const ConfigFile f = fileOf(
        "# the bench\n"
        "port = \"/dev/serial/by-id/usb-FTDI-if00\"\n"
        "pace_us = 2000\n"
        "read_timeout_s = 30\n"
        "backup_dir = \"/srv/radios\"\n"
        "backups = false\n");
    EXPECT_EQ(f.port.text, "/dev/serial/by-id/usb-FTDI-if00");
    EXPECT_EQ(f.port.line, 2);
    EXPECT_EQ(f.paceMicros.number, 2000);
    EXPECT_EQ(f.readTimeoutSeconds.number, 30);
    EXPECT_EQ(f.backupDir.text, "/srv/radios");
    // `set` and `flag` are checked apart because `backups = false` and no backups key both leave
    // nothing switched on, yet the first has to override the default and the second must not.
    EXPECT_TRUE(f.backups.set);
    EXPECT_FALSE(f.backups.flag);
    // An empty text parses without error and leaves the key unset; the precedence test below
    // relies on this for its empty file.
    EXPECT_FALSE(fileOf("").port.set);
}

TEST(ConfigFile, AMistakeIsToldWithTheFileAndLine) {
    // 300 opening brackets go past the limit of 256 named in the expected message. The string is a
    // variable of its own because the case keeps a pointer from c_str(), which must stay valid
    // until the loop has run.
    const std::string nested = "port = " + std::string(300, '[') + std::string(300, ']') + "\n";
    const struct Case {
        const char* name;
        const char* text;
        // Only the start of the message is compared, so the text that is not TOML can expect just
        // "1: " and leave the parser's own wording open.
        const char* message;  // after "NAME:"
    } cases[] = {
        {"unknown key", "port = \"/dev/ttyUSB0\"\nbaud = 9600\n",
         "2: unknown key 'baud' (the keys are port, pace_us, read_timeout_s, backup_dir, "
         "backups)"},
        {"a number in quotes", "\npace_us = \"2000\"\n",
         "2: pace_us must be a whole number from 0 to 1000000"},
        {"too long a pace", "pace_us = 1000001\n",
         "1: pace_us must be a whole number from 0 to 1000000, not 1000001"},
        {"no time-out", "read_timeout_s = 0\n",
         "1: read_timeout_s must be a whole number from 1 to 3600, not 0"},
        {"a port without quotes", "port = 5\n", "1: port must be a string in quotes"},
        {"an empty port", "port = \"\"\n", "1: port is empty"},
        {"backups as text", "backups = \"no\"\n", "1: backups must be true or false"},
        {"a backup folder below ~", "backup_dir = \"~/radios\"\n",
         "1: backup_dir must be an absolute path (no ~ or relative name): '~/radios'"},
        {"a relative backup folder", "backup_dir = \"rel/x\"\n",
         "1: backup_dir must be an absolute path (no ~ or relative name): 'rel/x'"},
        {"not TOML", "port = /dev/ttyUSB0\n", "1: "},
        {"arrays nested past the parser's limit", nested.c_str(),
         "1: arrays or inline tables nested more than 256 deep"},
    };
    for (const Case& c : cases) {
        const files::ConfigRead read = files::parseConfig(c.text, NAME);
        EXPECT_FALSE(read.ok) << c.name;
        // rfind with position 0 can match at the start only, so 0 means that the error begins with
        // the file's name, the line and the message; any other error gives npos.
        EXPECT_EQ(read.error.rfind(std::string(NAME) + ":" + c.message, 0), 0u)
            << c.name << ": " << read.error;
        // A message must stay on one line, also where its wording comes from the TOML parser.
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.name;
    }
}

TEST(ConfigFile, WhereItIs) {
    // The first field is the config folder and wins over the home folder, the third; with the
    // first null, the next check gets .config below the home folder.
    EXPECT_STREQ(files::configFileLocation({"/x/conf", "/x/data", "/home/tech"}).path.data(),
                 "/x/conf/romwriter/config.toml");
    EXPECT_STREQ(files::configFileLocation({nullptr, nullptr, "/home/tech"}).path.data(),
                 "/home/tech/.config/romwriter/config.toml");
}

// A file the bench meant to have but that cannot be read is a mistake to tell (status 2),
// not a config that sets nothing; only no file at all, or no home folder, is that.
TEST(ConfigFile, AFileThatCannotBeReadIsToldNotTakenForNone) {
    TempDir dir;
    // Used as the config folder, this makes the config's path run through a regular file, which
    // the system reports differently from a name that is simply absent.
    const std::string regular = dir.write("a-file", "");
    std::filesystem::create_directories(dir.path / "dangling/romwriter");
    // gone.toml is not created, so the link itself exists while opening through it finds nothing.
    // That is what sets this case apart from "no file there".
    std::filesystem::create_symlink(dir.path / "gone.toml",
                                    dir.path / "dangling/romwriter/config.toml");
    const std::string missing = dir.file("none");
    const std::string dangling = dir.file("dangling");
    // One character longer than PATH_MAX even before /romwriter/config.toml is added. Like the
    // strings above, it is named because the cases hold its c_str().
    const std::string longName = "/" + std::string(PATH_MAX, 'x');
    const struct Case {
        const char* name;
        platform::UserEnvironment env;
        // One field gives both expectations: an empty text also means that read.ok must be true.
        // The home "tech" is not an absolute path and counts as no home folder, hence no error
        // there.
        std::string error;  // "" for a config that sets nothing
    } cases[] = {
        {"XDG_CONFIG_HOME names a regular file",
         {regular.c_str(), nullptr, "/home/tech"},
         regular + "/romwriter/config.toml: " + regular + " is not a folder"},
        {"config.toml a symbolic link to nothing",
         {dangling.c_str(), nullptr, "/home/tech"},
         dangling + "/romwriter/config.toml: a symbolic link to nothing that exists"},
        {"XDG_CONFIG_HOME too long",
         {longName.c_str(), nullptr, "/home/tech"},
         "no config file: XDG_CONFIG_HOME gives too long a name"},
        {"no file there", {missing.c_str(), nullptr, "/home/tech"}, ""},
        {"no home folder", {nullptr, nullptr, "tech"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const files::ConfigRead read = files::readConfigFile(files::configFileLocation(c.env));
        EXPECT_EQ(read.ok, c.error.empty());
        EXPECT_EQ(read.error, c.error);
        // False for the errors as well as for the absent file, so `exists` alone cannot tell a
        // mistake from no config; `ok` has to be looked at too.
        EXPECT_FALSE(read.file.exists);
    }
}

// The file is looked for without following a link; a link to a config is read through.
TEST(ConfigFile, ALinkToTheFileIsReadThrough) {
    TempDir dir;
    const std::string file = dir.write("bench.toml", "pace_us = 2000\n");
    std::filesystem::create_directories(dir.path / "linked/romwriter");
    std::filesystem::create_symlink(file, dir.path / "linked/romwriter/config.toml");
    const std::string linked = dir.file("linked");
    const files::ConfigRead read =
        files::readConfigFile(files::configFileLocation({linked.c_str(), nullptr, "/home/tech"}));
    EXPECT_TRUE(read.ok) << read.error;
    // Unlike the dangling link above, this one leads to a real file, so `exists` must be true as
    // well as the value read.
    EXPECT_TRUE(read.file.exists);
    EXPECT_EQ(read.file.paceMicros.number, 2000);
}

TEST(BenchSettings, TheCommandLineThenTheEnvironmentThenTheFileThenTheDefault) {
    // Each key stands on its own line in this order, which is where the line numbers in the cases
    // come from: port 1, pace_us 2, backups 5.
    const ConfigFile full = fileOf(
        "port = \"/dev/file-port\"\npace_us = 2000\nread_timeout_s = 30\n"
        "backup_dir = \"/srv/radios\"\nbackups = false\n");
    const ConfigFile empty = fileOf("");
    using cli::Origin;
    // What one setting came to: its value as text, where it came from and the file's line.
    struct Came {
        // Text for numbers and booleans too, so that port, pace and backups can share this one
        // type.
        std::string value;
        Origin from;
        // Stays 0 unless the value came from the config file.
        int line = 0;
    };
    // Every source has values of its own, so a wrong choice shows in the value: the pace is 250
    // from the command line, 2000 from the file and 1000 by default. `file` is a reference, so
    // `full` and `empty` must outlive the table. `screens` decides the last resort for the port:
    // /dev/ttyS0 when true, no port at all when false.
    const struct Case {
        const char* name;
        cli::GivenOptions given;
        const char* env;
        const ConfigFile& file;
        bool screens;
        Came port, pace;
        std::string timeout, dir;
        Came backups;
    } cases[] = {
        {.name = "the command line wins",
         .given = {.port = true, .pace = true, .readTimeout = true, .backupDir = true},
         .env = "/dev/env-port",
         .file = full,
         .screens = true,
         .port = {"/dev/cli-port", Origin::COMMAND_LINE},
         .pace = {"250", Origin::COMMAND_LINE},
         .timeout = "3",
         .dir = "/cli/dir",
         .backups = {"true", Origin::COMMAND_LINE}},
        {.name = "--image stands for the port",
         .given = {.image = true},
         .env = "/dev/env-port",
         .file = full,
         .screens = false,
         .port = {"cli.rom", Origin::COMMAND_LINE},
         .pace = {"2000", Origin::CONFIG_FILE, 2},
         .timeout = "30",
         .dir = "/srv/radios",
         .backups = {"false", Origin::CONFIG_FILE, 5}},
        {.name = "the environment over the file",
         .given = {},
         .env = "/dev/env-port",
         .file = full,
         .screens = false,
         .port = {"/dev/env-port", Origin::ENVIRONMENT},
         .pace = {"2000", Origin::CONFIG_FILE, 2},
         .timeout = "30",
         .dir = "/srv/radios",
         .backups = {"false", Origin::CONFIG_FILE, 5}},
        {.name = "an empty environment is none",
         .given = {},
         .env = "",
         .file = full,
         .screens = false,
         .port = {"/dev/file-port", Origin::CONFIG_FILE, 1},
         .pace = {"2000", Origin::CONFIG_FILE, 2},
         .timeout = "30",
         .dir = "/srv/radios",
         .backups = {"false", Origin::CONFIG_FILE, 5}},
        {.name = "--no-backup over the file",
         .given = {.noBackup = true},
         .env = nullptr,
         .file = empty,
         .screens = true,
         .port = {"/dev/ttyS0", Origin::SCREENS_DEFAULT},
         .pace = {"1000", Origin::DEFAULT},
         .timeout = "10",
         .dir = "/default/dir",
         .backups = {"false", Origin::COMMAND_LINE}},
        {.name = "the defaults, screens",
         .given = {},
         .env = nullptr,
         .file = empty,
         .screens = true,
         .port = {"/dev/ttyS0", Origin::SCREENS_DEFAULT},
         .pace = {"1000", Origin::DEFAULT},
         .timeout = "10",
         .dir = "/default/dir",
         .backups = {"true", Origin::DEFAULT}},
        {.name = "the defaults, a link command: no port",
         .given = {},
         .env = nullptr,
         .file = empty,
         .screens = false,
         .port = {"", Origin::NOTHING},
         .pace = {"1000", Origin::DEFAULT},
         .timeout = "10",
         .dir = "/default/dir",
         .backups = {"true", Origin::DEFAULT}},
    };
    for (const Case& c : cases) {
        cli::LinkOptions link;
        // `given` says which options were on the command line, and the matching value is put into
        // `link` only for those. The rest of `link` keeps its defaults, which must not pass for
        // something the user typed.
        const cli::GivenOptions& given = c.given;
        if (given.port) link.port = "/dev/cli-port";
        if (given.image) link.imageFile = "cli.rom";
        if (given.pace) link.paceMicros = 250;
        if (given.readTimeout) link.readTimeoutSeconds = 3;
        const BenchSettings s =
            cli::chooseBenchSettings(link, given.backupDir ? "/cli/dir" : "", given.noBackup, given,
                                     c.env, c.file, c.screens, "/default/dir");
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.port.value, c.port.value);
        EXPECT_EQ(s.port.origin, c.port.from);
        EXPECT_EQ(s.port.line, c.port.line);
        EXPECT_EQ(std::to_string(s.paceMicros.value), c.pace.value);
        EXPECT_EQ(s.paceMicros.origin, c.pace.from);
        EXPECT_EQ(s.paceMicros.line, c.pace.line);
        EXPECT_EQ(std::to_string(s.readTimeoutSeconds.value), c.timeout);
        EXPECT_EQ(s.backupDir.value, c.dir);
        // In the first case the file says backups = false, yet true is expected with the command
        // line as origin: --backup-dir is among the options given there and --no-backup is not.
        EXPECT_EQ(s.backups.value ? "true" : "false", c.backups.value);
        EXPECT_EQ(s.backups.origin, c.backups.from);
        EXPECT_EQ(s.backups.line, c.backups.line);

        // The second half of the path: the chosen values are written back into the same `link`
        // that supplied the command line's values.
        cli::applyBenchSettings(s, given, link);
        // With --image the chosen port value is "cli.rom", but that name is already in
        // link.imageFile, so link.port must stay empty and not receive a file name as a device.
        EXPECT_EQ(link.port, given.image ? "" : c.port.value);
        EXPECT_EQ(std::to_string(link.paceMicros), c.pace.value);
    }
}

}  // namespace
