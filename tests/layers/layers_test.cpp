// The layers' one-way rule, checked over every source file: rom < platform < program <
// settings | channels | link | files < menu < cli (menu/ above the screens only). An include
// that runs upward or sideways, an I/O header in rom/, or curses/termios outside platform/
// fails here with its file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What each folder may include of the project's own folders.
const std::map<std::string, std::set<std::string>> ALLOWED = {
    {"rom", {"rom"}},
    {"platform", {"rom", "platform"}},
    {"program", {"rom", "platform", "program"}},
    {"settings", {"rom", "platform", "program", "settings"}},
    {"channels", {"rom", "platform", "program", "channels"}},
    {"link", {"rom", "platform", "program", "link"}},
    {"files", {"rom", "platform", "program", "files"}},
    {"menu", {"rom", "platform", "program", "settings", "channels", "link", "menu"}},
    {"cli",
     {"rom", "platform", "program", "settings", "channels", "link", "files", "menu", "cli"}},
};

// rom/ is bytes and values only: no header that reaches a device, a file, a clock or a screen.
const std::set<std::string> ROM_FORBIDDEN = {
    "cstdio",   "fstream",   "iostream", "ostream",  "istream",    "filesystem",  "chrono",
    "thread",   "fcntl.h",   "unistd.h", "poll.h",   "sys/stat.h", "sys/ioctl.h", "termios.h",
    "curses.h", "ncurses.h", "csignal",  "signal.h", "sys/file.h", "ctime",       "time.h"};
// Only the platform layer speaks to the terminal and the port.
const std::set<std::string> PLATFORM_ONLY = {"curses.h", "ncurses.h", "term.h", "termios.h",
                                             "sys/ioctl.h"};

// files/ hands values and texts to cli/, which alone decides what reaches a person:
// no call of a printing function and no standard stream, named with std:: or without.
const std::set<std::string> PRINTING_CALLS = {"printf", "fprintf", "vfprintf", "puts",
                                              "fputs",  "fputc",   "putchar",  "fwrite",
                                              "perror"};
const std::set<std::string> STANDARD_STREAMS = {"stdout", "stderr", "stdin", "cout", "cerr",
                                                "clog"};

bool prints(const std::string& line) {
    if (line.find("<iostream>") != std::string::npos) return true;
    std::size_t at = 0;
    while (at < line.size()) {
        if (!(std::isalpha(static_cast<unsigned char>(line[at])) || line[at] == '_')) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() &&
               (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_')) {
            ++end;
        }
        const std::string word = line.substr(at, end - at);
        std::size_t next = line.find_first_not_of(" \t", end);
        const bool called = next != std::string::npos && line[next] == '(';
        if (STANDARD_STREAMS.count(word) != 0 || (called && PRINTING_CALLS.count(word) != 0)) {
            return true;
        }
        at = end;
    }
    return false;
}

struct Violation {
    std::string where;
    std::string what;
};

// The header an #include line names, and whether it is "quoted" or <bracketed>.
bool includedHeader(const std::string& line, char& opening, std::string& header) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return false;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
    at = line.find_first_of("<\"", at + 7);
    if (at == std::string::npos) return false;
    opening = line[at];
    const std::size_t end = line.find(opening == '<' ? '>' : '"', at + 1);
    if (end == std::string::npos) return false;
    header = line.substr(at + 1, end - at - 1);
    return true;
}

std::vector<Violation> checkTree(const fs::path& src) {
    std::vector<Violation> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), src);
        const std::string folder = relative.begin()->string();
        if (relative.has_parent_path() == false || ALLOWED.count(folder) == 0) {
            found.push_back({relative.string(), "is outside the layer folders"});
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string where = relative.string() + ":" + std::to_string(number);
            if (folder == "files" && prints(line)) {
                found.push_back({where, "files/ prints"});
            }
            char opening = 0;
            std::string header;
            if (!includedHeader(line, opening, header)) continue;
            if (opening == '"') {
                const std::string target = header.substr(0, header.find('/'));
                if (ALLOWED.at(folder).count(target) == 0) {
                    found.push_back({where, folder + "/ includes " + header});
                }
            } else {
                if (folder == "rom" && ROM_FORBIDDEN.count(header) != 0) {
                    found.push_back({where, "rom/ includes the I/O header <" + header + ">"});
                }
                if (folder != "platform" && PLATFORM_ONLY.count(header) != 0) {
                    found.push_back({where, folder + "/ includes <" + header + ">"});
                }
            }
        }
    }
    return found;
}

TEST(Layers, EveryIncludeRunsDownward) {
    const std::vector<Violation> found = checkTree(ROMWRITER_SOURCE_DIR);
    for (const Violation& v : found) ADD_FAILURE() << v.where << ": " << v.what;
}

// The check itself: a small tree with one fault of each kind must give each.
TEST(Layers, TheCheckSeesEachKindOfFault) {
    const fs::path root =
        fs::temp_directory_path() / ("romwriter-layers-" + std::to_string(::getpid()));
    const std::vector<std::pair<std::string, std::string>> files = {
        {"rom/a.cpp", "#include \"program/x.h\"\n"},
        {"rom/b.cpp", "#include <cstdio>\n"},
        {"channels/c.cpp", "#include \"link/read.h\"\n"},
        {"program/d.cpp", "#include <curses.h>\n"},
        {"settings/ok.cpp", "#include \"program/program.h\"\n#include <array>\n"},
        {"files/e.cpp", "#include \"cli/output.h\"\n"},
        {"files/f.cpp", "void f() { std::fprintf(stderr, \"x\"); }\n"},
        {"files/ok.cpp", "void g(char* b) { std::snprintf(b, 4, \"%d\", 1); }\n"},
        {"menu/g.cpp", "#include \"cli/output.h\"\n"},
        {"link/h.cpp", "#include \"menu/main_menu.h\"\n"},
        {"menu/ok.cpp", "#include \"channels/channel_screen.h\"\n"},
    };
    for (const auto& [name, text] : files) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }
    const std::vector<Violation> found = checkTree(root);
    fs::remove_all(root);
    std::set<std::string> places;
    for (const Violation& v : found) places.insert(v.where);
    EXPECT_EQ(places, (std::set<std::string>{"rom/a.cpp:1", "rom/b.cpp:1", "channels/c.cpp:1",
                                             "program/d.cpp:1", "files/e.cpp:1", "files/f.cpp:1",
                                             "menu/g.cpp:1", "link/h.cpp:1"}));
}

}  // namespace
