// Reading the config file with toml++: every key checked for its type and bounds, the
// first mistake told with the file and the line.
#include "files/config_file.h"

#include <sys/stat.h>
#include <toml++/toml.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/toml_error.h"
#include "platform/link_limits.h"
#include "platform/printable_name.h"
#include "platform/whole_file.h"

namespace files {

namespace {

// 64 KiB, the limit handed to readTextFile in readConfigFile; parseConfig itself sets no limit on
// its text.
constexpr std::size_t LARGEST_CONFIG_BYTES = 1 << 16;

int lineOf(const toml::node& n) {
    return static_cast<int>(n.source().begin.line);
}

std::string at(const std::string& name, int line, const std::string& reason) {
    return name + ":" + std::to_string(line) + ": " + reason;
}

// Fills entry from n, or says why it cannot.
std::string readEntry(std::string_view key, const toml::node& n, ConfigEntry& entry) {
    // Marked as set before any check, so a refused entry has set and line filled too:
    // ConfigRead::ok has to be looked at before the entries.
    entry.set = true;
    entry.line = lineOf(n);
    const std::string k(key);
    if (key == KEY_PORT || key == KEY_BACKUP_DIR) {
        // toml++ gives null for a node of another type, so port = 5 is refused rather than turned
        // into text.
        const auto* text = n.as_string();
        if (text == nullptr) return k + " must be a string in quotes";
        entry.text = text->get();
        if (entry.text.empty()) return k + " is empty";
        if (entry.text.find('\0') != std::string::npos) return k + " holds a NUL character";
        if (key == KEY_BACKUP_DIR && entry.text[0] != '/') {
            return k + " must be an absolute path (no ~ or relative name): '" +
                   std::string(platform::PrintableName(entry.text).c_str()) + "'";
        }
        return "";
    }
    if (key == KEY_BACKUPS) {
        const auto* flag = n.as_boolean();
        if (flag == nullptr) return k + " must be true or false";
        entry.flag = flag->get();
        return "";
    }
    // Only the two number keys get this far. A key added to CONFIG_KEYS needs its own branch
    // above, or it is read here with the time-out's bounds.
    const bool pace = key == KEY_PACE;
    const long low = pace ? platform::MIN_PACE_MICROS : platform::MIN_READ_TIMEOUT;
    const long high = pace ? platform::MAX_PACE_MICROS : platform::MAX_READ_TIMEOUT;
    const auto* number = n.as_integer();
    const std::string bounds =
        "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (number == nullptr) return k + " must be " + bounds;
    const std::int64_t value = number->get();
    // Compared in 64 bits before the cast, as long has only 32 on some platforms and a huge value
    // could wrap into the range.
    if (value < low || value > high)
        return k + " must be " + bounds + ", not " + std::to_string(value);
    entry.number = static_cast<long>(value);
    return "";
}

// The result points into file, so it lasts no longer than file does; null means that no key has
// exactly this name, case included.
ConfigEntry* entryFor(ConfigFile& file, std::string_view key) {
    for (const ConfigKey& known : CONFIG_KEYS) {
        if (key == known.name) return &(file.*known.entry);
    }
    return nullptr;
}

// The nearest folder on the way to `path` that is something else, as ENOTDIR says there
// is one ("" when none is found): an XDG_CONFIG_HOME naming a file, say.
std::string notAFolderOnTheWay(std::string part) {
    // Cuts one name off the end per turn and stops at the first part that stat can reach. With a
    // plain file /a/b and the path /a/b/c/config.toml, /a/b/c fails, then /a/b answers and is
    // returned. The root itself is not tried.
    for (std::size_t slash = part.rfind('/'); slash != std::string::npos && slash > 0;
         slash = part.rfind('/')) {
        part.resize(slash);
        struct stat info {};
        if (::stat(part.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? "" : part;
    }
    return "";
}

std::string keyNames() {
    std::string names;
    for (const ConfigKey& known : CONFIG_KEYS) {
        names += (names.empty() ? "" : ", ") + std::string(known.name);
    }
    return names;
}

}  // namespace

ConfigRead parseConfig(std::string_view text, const std::string& name) {
    ConfigRead result;
    result.file.name = name;
    toml::table root;
    try {
        root = toml::parse(text, name);
    } catch (const toml::parse_error& e) {
        result.ok = false;
        result.error = at(name, static_cast<int>(e.source().begin.line),
                          tomlErrorText(e.description()));
        return result;
    }
    // A toml++ table iterates in key order, not file order: with mistakes in both port and
    // backups, backups is the one told, wherever it stands. TOML refuses a repeated key while
    // parsing, so no entry is filled twice.
    for (auto&& [key, node] : root) {
        ConfigEntry* entry = entryFor(result.file, key.str());
        // A [section] is a key of the root table as well, so it is refused as unknown by its name.
        const std::string reason =
            entry == nullptr
                ? "unknown key '" +
                      std::string(platform::PrintableName(std::string(key.str())).c_str()) +
                      "' (the keys are " + keyNames() + ")"
                : readEntry(key.str(), node, *entry);
        if (!reason.empty()) {
            result.ok = false;
            result.error = at(name, lineOf(node), reason);
            return result;
        }
    }
    return result;
}

platform::UserPath configFileLocation(const platform::UserEnvironment& env) {
    return platform::userPath(platform::UserFolder::CONFIG, "romwriter/config.toml", env);
}

ConfigRead readConfigFile(const platform::UserPath& location) {
    ConfigRead result;
    if (!location.found.ok) {
        // Without a home folder the result stays ok with nothing set; any other failure to find
        // the location is an error.
        if (!location.noHome) {
            result.ok = false;
            result.error = std::string("no config file: ") + location.found.reason.data();
        }
        return result;
    }
    const std::string path = location.path.data();
    result.file.name = path;
    // Looked for once where there is none (the usual case): only a link is followed too.
    struct stat info {};
    int error = ::lstat(path.c_str(), &info) == 0 ? 0 : errno;
    const bool link = error == 0 && S_ISLNK(info.st_mode);
    // Here error becomes that of the link's target, so ENOENT below can mean a missing file or a
    // dangling link, which link tells apart.
    if (link) error = ::stat(path.c_str(), &info) == 0 ? 0 : errno;
    if (error == ENOTDIR) {
        // When no such part is found, control goes on to readTextFile, whose failure then gives
        // the message.
        if (const std::string part = notAFolderOnTheWay(path); !part.empty()) {
            result.ok = false;
            result.error = std::string(platform::PrintableName(path).c_str()) + ": " +
                           platform::PrintableName(part).c_str() + " is not a folder";
            return result;
        }
    }
    if (error == ENOENT) {
        // A link to a file that is gone was meant to be read: say so rather than ignore it.
        if (link) {
            result.ok = false;
            result.error = std::string(platform::PrintableName(path).c_str()) +
                           ": a symbolic link to nothing that exists";
        }
        return result;
    }
    std::string text;
    const platform::Status read = platform::readTextFile(path.c_str(), text, LARGEST_CONFIG_BYTES);
    if (!read.ok) {
        result.ok = false;
        result.error = read.reason.data();
        return result;
    }
    // This replaces the whole result, so exists can only be set afterwards; it is true even when
    // the text was refused.
    result = parseConfig(text, path);
    result.file.exists = true;
    return result;
}

}  // namespace files
