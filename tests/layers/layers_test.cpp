// The layers' one-way rule, checked over every source file: rom < platform < program <
// settings | channels | link | files < menu < cli (menu/ above the screens only). An include
// that runs upward or sideways, an I/O header in rom/, curses/termios outside platform/, or
// a print below cli/ but for the terminal's and the signal handler's own fails here with
// its file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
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
    {"cli", {"rom", "platform", "program", "settings", "channels", "link", "files", "menu", "cli"}},
};

// rom/ is bytes and values only: no header that reaches a device, a file, a clock or a screen.
const std::set<std::string> ROM_FORBIDDEN = {
    "cstdio",   "fstream",   "iostream", "ostream",  "istream",    "filesystem",  "chrono",
    "thread",   "fcntl.h",   "unistd.h", "poll.h",   "sys/stat.h", "sys/ioctl.h", "termios.h",
    "curses.h", "ncurses.h", "csignal",  "signal.h", "sys/file.h", "ctime",       "time.h"};
// Only the platform layer speaks to the terminal and the port.
const std::set<std::string> PLATFORM_ONLY = {"curses.h", "ncurses.h", "term.h", "termios.h",
                                             "sys/ioctl.h"};

// Below cli/ every layer hands values and texts up, and cli/ alone decides what reaches a
// person: no call of a printing function, no standard stream (named with std:: or
// without), and no write on the standard output's or error's descriptor.
const std::set<std::string> PRINTING_CALLS = {"printf",  "fprintf", "vprintf", "vfprintf",
                                              "dprintf", "puts",    "fputs",   "fputc",
                                              "putc",    "putchar", "fwrite",  "perror"};
const std::set<std::string> STANDARD_STREAMS = {"stdout", "stderr", "stdin",
                                                "cout",   "cerr",   "clog"};
const std::set<std::string> STANDARD_OUTPUTS = {"1", "2", "STDOUT_FILENO", "STDERR_FILENO"};

// The writes below cli/ that only their own file can make, by path under src/.
const std::map<std::string, std::string> MAY_PRINT = {
    // The screens go out through curses on the standard output, END OF JOB after them,
    // and the message that the terminal is too small in their place.
    {"platform/terminal.cpp", "the terminal's own output"},
    // A signal that ends the program leaves no caller to hand words to: the handler names
    // the unsent image it kept on stderr itself, with async-signal-safe calls only.
    {"platform/signal_backup.cpp", "the signal handler's line"},
    // As above, for the note a command made ready (a batch's tally), on its descriptor.
    {"platform/signal_note.cpp", "the signal handler's note"},
};

// The line as the compiler reads it: a comment dropped, the insides of literals blanked,
// so a word in either is no call.
std::string code(const std::string& line) {
    std::string out;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote != 0) {
            if (c == '\\') {
                ++i;
            } else if (c == quote) {
                quote = 0;
                out += c;
            }
            continue;
        }
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
        if (c == '"' || c == '\'') quote = c;
        out += c;
    }
    return out;
}

bool isWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool prints(const std::string& text) {
    const std::string line = code(text);
    if (line.find("<iostream>") != std::string::npos) return true;
    std::size_t at = 0;
    while (at < line.size()) {
        if (!isWordCharacter(line[at]) || std::isdigit(static_cast<unsigned char>(line[at])) != 0) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && isWordCharacter(line[end])) ++end;
        const std::string word = line.substr(at, end - at);
        std::size_t next = line.find_first_not_of(" \t", end);
        const bool called = next != std::string::npos && line[next] == '(';
        if (STANDARD_STREAMS.count(word) != 0 || (called && PRINTING_CALLS.count(word) != 0)) {
            return true;
        }
        // write, writev, writeAll...: a write of any name on descriptor 1 or 2, but for a
        // member's (the console's writeAt(2, 1, text) puts text at a column).
        std::string lower = word;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool member = at > 0 && (line[at - 1] == '.' || line[at - 1] == '>');
        if (called && !member && lower.find("write") != std::string::npos) {
            const std::size_t first = line.find_first_not_of(" \t", next + 1);
            std::size_t last = first;
            while (last < line.size() && isWordCharacter(line[last])) ++last;
            if (first != std::string::npos &&
                STANDARD_OUTPUTS.count(line.substr(first, last - first)) != 0) {
                const std::size_t after = line.find_first_not_of(" \t", last);
                if (after != std::string::npos && (line[after] == ',' || line[after] == ')')) {
                    return true;
                }
            }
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
            if (folder != "cli" && MAY_PRINT.count(relative.string()) == 0 && prints(line)) {
                found.push_back({where, folder + "/ prints"});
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
    // A file that may print and has moved or gone would leave its name excused for any
    // new file that takes it.
    for (const auto& [name, why] : MAY_PRINT) {
        EXPECT_TRUE(fs::exists(fs::path(ROMWRITER_SOURCE_DIR) / name)) << name << ": " << why;
    }
}

// The places a small tree of sources gives, as FILE:LINE.
std::set<std::string> faultsIn(const std::vector<std::pair<std::string, std::string>>& files) {
    const fs::path root =
        fs::temp_directory_path() / ("romwriter-layers-" + std::to_string(::getpid()));
    for (const auto& [name, text] : files) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }
    const std::vector<Violation> found = checkTree(root);
    fs::remove_all(root);
    std::set<std::string> places;
    for (const Violation& v : found) places.insert(v.where);
    return places;
}

// The check itself: a small tree with one fault of each kind must give each.
TEST(Layers, TheCheckSeesEachKindOfFault) {
    const std::set<std::string> places = faultsIn({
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
    });
    EXPECT_EQ(places, (std::set<std::string>{"rom/a.cpp:1", "rom/b.cpp:1", "channels/c.cpp:1",
                                             "program/d.cpp:1", "files/e.cpp:1", "files/f.cpp:1",
                                             "menu/g.cpp:1", "link/h.cpp:1"}));
}

// A print in any folder below cli/ is caught, a write on descriptor 1 or 2 among them; cli/
// and the files that may print pass, and so do the words in a comment or a text, writes on
// other descriptors and the console's own write.
TEST(Layers, TheCheckSeesAPrintBelowTheCommandLine) {
    const std::set<std::string> places = faultsIn({
        {"rom/p.cpp", "void p() { putchar('x'); }\n"},
        {"platform/q.cpp",
         "void q(const char* b, int n) {\n"
         "    ::write(STDERR_FILENO, b, n);\n"
         "    write(2, b, n);\n"
         "    writeAll(STDOUT_FILENO, b, n);\n"
         "    std::cerr << b;\n"
         "    ::write(fd_.get(), b, 1);\n"
         "    ::fstat(STDOUT_FILENO, &out);\n"
         "    con.writeAt(2, 1, b);\n"
         "    // the reason goes up, and cli/ says it on stderr\n"
         "    note(\"printf(stdout) is cli/'s\");\n"
         "    ::write(1, b, n);\n"
         "}\n"},
        {"program/r.cpp", "void r() { std::fputs(\"x\", stdout); }\n"},
        {"settings/s.cpp", "void s() { std::perror(\"x\"); }\n"},
        {"channels/t.cpp", "void t() { std::fwrite(b, 1, 4, out); }\n"},
        {"link/u.cpp", "void u() { std::printf(\"%d\", 1); }\n"},
        {"menu/v.cpp", "#include <iostream>\nvoid v(Console& con) { con.write(\"x\"); }\n"},
        // Excused by its path, not by its name.
        {"link/terminal.cpp", "void w() { std::fputs(\" END OF JOB \\n\", stdout); }\n"},
        {"platform/terminal.cpp", "void w() { std::fputs(\" END OF JOB \\n\", stdout); }\n"},
        {"platform/signal_backup.cpp",
         "void x(const char* t) { writeAll(STDERR_FILENO, t, 1); }\n"},
        {"platform/signal_note.cpp", "void y() { writeAll(held.fd, held.text, held.length); }\n"},
        {"cli/z.cpp", "#include <iostream>\nvoid z() { std::fprintf(stderr, \"x\\n\"); }\n"},
    });
    EXPECT_EQ(places,
              (std::set<std::string>{"rom/p.cpp:1", "platform/q.cpp:2", "platform/q.cpp:3",
                                     "platform/q.cpp:4", "platform/q.cpp:5", "platform/q.cpp:11",
                                     "program/r.cpp:1", "settings/s.cpp:1", "channels/t.cpp:1",
                                     "link/u.cpp:1", "menu/v.cpp:1", "link/terminal.cpp:1"}));
}

}  // namespace
