// romwriter batch as a technician runs it: answers a line at a time on standard input, a
// pseudo-terminal for the writer that reads each chip's passes and answers its read-back,
// the lines on standard error, the log's rows, the statuses, and a signal mid-chip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/terminal_fixture.h"
#include "e2e/writer_side.h"
#include "rom/image.h"
#include "support/external_tool.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using e2e::Bytes;
using e2e::fileText;
using e2e::Image;
using e2e::PASS;
using e2e::passesOf;
using e2e::radioImage;
using e2e::SerialPeer;
using e2e::values;
using e2e::writeBytes;
using e2e::writerStream;
using testing_support::TempDir;

constexpr const char* HEADER = "time,chip,image,sha256,result,detail";

// The program run as from a shell: its answers written to a pipe on its standard input,
// its standard error read as it comes, the tester's bench settings kept from it.
class BatchRun {
  public:
    explicit BatchRun(const std::vector<std::string>& args) {
        int in[2], err[2];
        if (::pipe(in) != 0 || ::pipe(err) != 0) throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            // Nothing of the tester's own, a serial peer's master above all: a hang-up must
            // reach the program when the peer closes its end.
            ::close_range(3, ~0U, 0);
            ::unsetenv("ROMWRITER_PORT");
            ::setenv("XDG_CONFIG_HOME", "/nonexistent/romwriter-tests", 1);
            std::vector<char*> argv{const_cast<char*>(ROMWRITER_BINARY),
                                    const_cast<char*>("batch")};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(ROMWRITER_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(err[1]);
        in_ = in[1];
        err_ = err[0];
    }
    ~BatchRun() {
        if (status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        endInput();
        ::close(err_);
    }
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    void answer(const std::string& line) { type(line + "\n"); }
    void type(const std::string& text) {
        ASSERT_EQ(::write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void endInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }
    // Reads standard error until `text` comes after what was waited for before.
    bool waitFor(const std::string& text, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const std::size_t at = said_.find(text, seen_);
            if (at != std::string::npos) {
                seen_ = at + text.size();
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !read(static_cast<int>(left.count()))) return false;
        }
    }
    // The exit status as a shell gives it (128 + a signal), once the program has ended.
    int finish(std::chrono::milliseconds timeout = 10s) {
        endInput();
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
                while (read(0)) {
                }
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                return status_;
            }
            read(20);
        }
        return -1;
    }
    const std::string& said() const { return said_; }

  private:
    bool read(int timeoutMs) {
        pollfd fd{err_, POLLIN, 0};
        if (::poll(&fd, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(err_, buffer, sizeof buffer);
        if (n <= 0) return false;
        said_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int in_ = -1;
    int err_ = -1;
    int status_ = -1;
    std::string said_;
    std::size_t seen_ = 0;
};

std::string sha256sum(const std::string& path) {
    FILE* pipe = ::popen(("sha256sum '" + path + "'").c_str(), "r");
    char digest[65] = {};
    if (pipe == nullptr || std::fread(digest, 1, 64, pipe) != 64) digest[0] = '\0';
    if (pipe != nullptr) ::pclose(pipe);
    return digest;
}

struct LogRow {
    std::string time, chip, image, sha256, result, detail;
};

// The log's rows after its header, split at the commas (a quoted detail whole).
std::vector<LogRow> logRows(const std::string& path, std::string& header) {
    std::istringstream lines(fileText(path));
    std::getline(lines, header);
    std::vector<LogRow> rows;
    for (std::string line; std::getline(lines, line);) {
        LogRow r;
        std::istringstream fields(line);
        for (std::string* f : {&r.time, &r.chip, &r.image, &r.sha256, &r.result}) {
            std::getline(fields, *f, ',');
        }
        std::getline(fields, r.detail);
        if (r.detail.size() >= 2 && r.detail.front() == '"') {
            r.detail = r.detail.substr(1, r.detail.size() - 2);
        }
        rows.push_back(r);
    }
    return rows;
}

// What the writer does when a chip's read-back is asked for.
enum class Answers { THE_IMAGE, ANOTHER_IMAGE, NOTHING };

// One chip's turn: the answer typed at its prompt, what the writer answers when asked to
// read it back (with --verify), and the line that tells its result.
struct Turn {
    const char* typed;
    Answers writer;
    std::string result;  // "" when the prompt is not answered by a result
};

// One run: its options, its turns, how it ends, and what it leaves.
struct Scenario {
    const char* name;
    std::vector<std::string> options;
    std::vector<Turn> turns;
    bool endInput;  // after the turns, the end of the input; otherwise --count ended it
    int status;
    std::string tally;
    std::vector<std::pair<std::string, std::string>> rows;  // chip, result
};

TEST(BatchCommand, ChipAfterChipAgainstAPseudoTerminalWriter) {
    const Image image = radioImage(false);
    // One bank in use, so the writer holds bank 0 in both halves: CH 5 changed in both.
    Image other = image;
    for (std::size_t bank : {0u, 256u}) other[bank + rom::recordByteOffset(4, 2)] ^= 0x01;
    const std::string differs = "the writer's image differs from ";
    const Scenario scenarios[] = {
        {"verified, another image and a silent writer retried, a skip, then q",
         {"--verify", "--count", "4", "--wait", "1"},
         {{"", Answers::THE_IMAGE, "chip 1: verified"},
          {"", Answers::ANOTHER_IMAGE,
           "chip 2: failed: PORT: " + differs +
               "IMAGE in 1 place: CH 5  Rx FREQ  231.83000 -> "
               "233.11000"},
          {"", Answers::THE_IMAGE, "chip 2: verified"},
          {"s", Answers::NOTHING, "chip 3: skipped"},
          {"", Answers::NOTHING, "chip 4: failed: PORT: the writer sent nothing in 1 s"},
          {"q", Answers::NOTHING, ""}},
         false,
         1,
         "batch: 2 verified, 2 failed, 1 skipped",
         {{"1", "verified"},
          {"2", "failed"},
          {"2", "verified"},
          {"3", "skipped"},
          {"4", "failed"}}},
        {"written without --verify until --count",
         {"--count", "2"},
         {{"", Answers::NOTHING, "chip 1: written"}, {"", Answers::NOTHING, "chip 2: written"}},
         false,
         0,
         "batch: 2 written",
         {{"1", "written"}, {"2", "written"}}},
        {"the end of the input, with no --count",
         {"--verify"},
         {{"s", Answers::NOTHING, "chip 1: skipped"}, {"", Answers::THE_IMAGE, "chip 2: verified"}},
         true,
         0,
         "batch: 1 verified, 1 skipped",
         {{"1", "skipped"}, {"2", "verified"}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        TempDir dir;
        const std::string file = dir.file("radio.rom");
        const std::string log = dir.file("fleet.csv");
        writeBytes(file, image);
        SerialPeer peer;
        const bool verify = s.options.front() == "--verify";
        std::vector<std::string> args = {file,    "--port", peer.devicePath(), "--pace", "100",
                                         "--log", log};
        args.insert(args.end(), s.options.begin(), s.options.end());
        BatchRun run(args);
        std::vector<std::string> details;
        for (const Turn& t : s.turns) {
            const std::string chip = t.result.empty() ? "" : t.result.substr(0, t.result.find(':'));
            ASSERT_TRUE(run.waitFor("put it in the writer, then press Enter (s skips it, q stops)"))
                << run.said();
            run.answer(t.typed);
            if (t.result.empty()) continue;
            if (std::string(t.typed).empty()) {
                // Each chip gets the passes send sends, whatever became of the one before.
                EXPECT_EQ(values(peer.receive(2 * PASS, 10s)), passesOf(image, {0, 0}));
                if (verify) {
                    ASSERT_TRUE(run.waitFor(chip + ": have the writer read it back")) << run.said();
                    if (t.writer != Answers::NOTHING) {
                        peer.send(writerStream(t.writer == Answers::THE_IMAGE ? image : other));
                    }
                }
            }
            std::string result = t.result;
            for (const auto& [word, value] :
                 {std::pair{"PORT", peer.devicePath()}, std::pair{"IMAGE", file}}) {
                if (const std::size_t at = result.find(word); at != std::string::npos) {
                    result.replace(at, std::string(word).size(), value);
                }
            }
            EXPECT_TRUE(run.waitFor("romwriter: " + result + "\n")) << run.said();
            const std::size_t reason = result.find("failed: ");
            details.push_back(reason == std::string::npos ? "" : result.substr(reason + 8));
        }
        if (s.endInput) run.endInput();
        EXPECT_EQ(run.finish(), s.status) << run.said();
        EXPECT_TRUE(run.waitFor("romwriter: " + s.tally + "\nromwriter: each chip's row is in " +
                                log + "\n"))
            << run.said();
        // No prompt after the last chip, nor after the answer that ended the run.
        std::size_t prompts = 0;
        for (std::size_t at = run.said().find("put it in"); at != std::string::npos;
             at = run.said().find("put it in", at + 1)) {
            ++prompts;
        }
        EXPECT_EQ(prompts, s.turns.size() + (s.endInput ? 1 : 0)) << run.said();

        std::string header;
        const std::vector<LogRow> rows = logRows(log, header);
        EXPECT_EQ(header, HEADER);
        ASSERT_EQ(rows.size(), s.rows.size()) << fileText(log);
        const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE("row " + std::to_string(k + 1));
            EXPECT_TRUE(std::regex_match(rows[k].time, iso)) << rows[k].time;
            EXPECT_EQ(rows[k].chip, s.rows[k].first);
            EXPECT_EQ(rows[k].image, file);
            EXPECT_EQ(rows[k].sha256, sha256sum(file));
            EXPECT_EQ(rows[k].result, s.rows[k].second);
            EXPECT_EQ(rows[k].detail, details.at(k)) << "the reason the line gave";
        }
    }
}

// The image-file writer stands in for a writer and its chips: each chip writes FILE and
// --verify reads it back, so the command can be tried without hardware. A second run
// adds its rows under the first run's header.
TEST(BatchCommand, TheImageFileWriterAndALogAddedTo) {
    TempDir dir;
    const std::string file = dir.file("radio.rom");
    const std::string writer = dir.file("writer.rom");
    const std::string log = dir.file("fleet.csv");
    writeBytes(file, radioImage(true));
    const struct Run {
        std::vector<std::string> answers;
        int status;
        std::string tally;
    } runs[] = {
        {{"", "", ""}, 0, "batch: 3 verified"},
        {{"", "q"}, 1, "batch: 1 verified"},
    };
    std::size_t rowsBefore = 0;
    for (const Run& r : runs) {
        BatchRun run({file, "--image", writer, "--verify", "--count", "3", "--log", log, "--pace",
                      "0", "--quiet"});
        for (const std::string& a : r.answers) run.answer(a);
        EXPECT_EQ(run.finish(), r.status) << run.said();
        EXPECT_NE(run.said().find("romwriter: " + r.tally + "\n"), std::string::npos) << run.said();
        EXPECT_EQ(run.said().find(" passes sent"), std::string::npos) << "--quiet: no progress";
        EXPECT_EQ(fileText(writer), fileText(file));
        std::string header;
        const std::vector<LogRow> rows = logRows(log, header);
        EXPECT_EQ(header, HEADER);
        ASSERT_GT(rows.size(), rowsBefore);
        // Each run numbers its chips from 1.
        EXPECT_EQ(rows[rowsBefore].chip, "1");
        rowsBefore = rows.size();
    }
    EXPECT_EQ(rowsBefore, 4u);
    std::string text = fileText(log);
    EXPECT_EQ(text.find(HEADER, 1), std::string::npos) << "one header\n" << text;
}

// The answers as a keyboard, a script or a file from another system gives them.
TEST(BatchCommand, AnswersAsTheyAreTyped) {
    TempDir dir;
    const std::string file = dir.file("radio.rom");
    writeBytes(file, radioImage(false));
    const struct Case {
        const char* name;
        std::string input;
        int status;
        std::string tally;
    } cases[] = {
        {"Enter from a file with CRLF line ends", "\r\n", 0, "batch: 1 written"},
        {"a capital S with spaces around it", " S \n\n", 0, "batch: 1 written, 1 skipped"},
        {"an answer that is none, asked again", "x\n\n", 0, "batch: 1 written"},
        {"a capital Q", "Q\n", 1, "batch: nothing written"},
        {"no input at all", "", 1, "batch: nothing written"},
        {"a last answer without its line end", "s", 1, "batch: 1 skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchRun run(
            {file, "--image", dir.file("writer.rom"), "--count", "1", "--pace", "0", "--quiet"});
        run.type(c.input);
        EXPECT_EQ(run.finish(), c.status) << run.said();
        EXPECT_NE(run.said().find("romwriter: " + c.tally + "\n"), std::string::npos) << run.said();
        const bool refused = c.input[0] == 'x';
        EXPECT_EQ(run.said().find("chip 1: 'x' is no answer: Enter writes the chip, s skips it, "
                                  "q stops\n") != std::string::npos,
                  refused)
            << run.said();
    }
}

// Nothing is sent while a file or the writer is wrong: the refusals send's, and the log's.
TEST(BatchCommand, RefusedBeforeAnyChip) {
    TempDir dir;
    const std::string file = dir.file("radio.rom");
    writeBytes(file, radioImage(false));
    Image noMark = radioImage(false);
    noMark[rom::header::ID] = 0x00;
    noMark[256 + rom::header::ID] = 0x00;
    writeBytes(dir.file("no-mark.rom"), noMark);
    const std::string plan = dir.write("plan.csv", "CH NO.,CH IND,Rx FREQ [MHz]\n1,1,150.0\n");
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.path / "config" / "romwriter");
    const std::string config = dir.write("config/romwriter/config.toml", "pace_us = 100\n");
    SerialPeer peer;
    const std::vector<std::string> port = {"--port", peer.devicePath()};
    const struct Case {
        const char* name;
        std::string image;
        std::vector<std::string> options;
        int status;
        std::string said;  // the one line said
    } cases[] = {
        {"an image that is not there", dir.file("missing.rom"), port, 3,
         "cannot read " + dir.file("missing.rom")},
        {"no image mark", dir.file("no-mark.rom"), port, 6, dir.file("no-mark.rom")},
        {"the log is the image",
         file,
         {"--port", peer.devicePath(), "--log", file},
         3,
         "cannot write " + file + ": the same file as the input " + file},
        {"the log is the port",
         file,
         {"--port", peer.devicePath(), "--log", peer.devicePath()},
         3,
         "cannot write " + peer.devicePath() + ": the ROM writer's port"},
        {"the log is the config file",
         file,
         {"--port", peer.devicePath(), "--log", config},
         3,
         "cannot write " + config + ": the config file"},
        {"the log is a device",
         file,
         {"--port", peer.devicePath(), "--log", "/dev/null"},
         3,
         "/dev/null: not a regular file but a character device"},
        {"the log is a named pipe",
         file,
         {"--port", peer.devicePath(), "--log", dir.file("fifo")},
         3,
         dir.file("fifo") + ": not a regular file but a named pipe"},
        {"the log is a folder",
         file,
         {"--port", peer.devicePath(), "--log", dir.path.string()},
         3,
         dir.path.string() + ": not a regular file but a directory"},
        {"the log is another CSV",
         file,
         {"--port", peer.devicePath(), "--log", plan},
         3,
         "cannot add to " + plan + ": its first line is not the log's header " +
             std::string(HEADER)},
        {"the log is the trace",
         file,
         {"--port", peer.devicePath(), "--log", dir.file("t.log"), "--trace", dir.file("t.log")},
         3,
         "the same file as the"},
        {"no writer named", file, {}, 2, "batch: no writer named"},
        // Told before the first chip is put in, not once it is.
        {"a port that is not there",
         file,
         {"--port", "/dev/romwriter-no-such-port", "--log", dir.file("new.csv")},
         3,
         "/dev/romwriter-no-such-port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {c.image};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // The config file is where --log points in one case: the program must know it.
        std::string words = "batch";
        for (const std::string& a : args) words += " '" + a + "'";
        const e2e::CommandRun run =
            e2e::runCommand(words, {"XDG_CONFIG_HOME=" + (dir.path / "config").string()});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line\n" << run.err;
        EXPECT_EQ(run.err.find("chip 1"), std::string::npos) << run.err;
        EXPECT_TRUE(peer.receive(1, 100ms).empty()) << "nothing sent";
    }
    EXPECT_EQ(fileText(plan), "CH NO.,CH IND,Rx FREQ [MHz]\n1,1,150.0\n");
    EXPECT_EQ(fileText(config), "pace_us = 100\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.log")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.csv"))) << "no log of a batch not begun";
}

// A log the disk has no more room for, two runs begun at once on one new log: the log
// and the tally say the same chips, under one header, and never half a row.
TEST(BatchCommand, TheLogAndTheTallyAgreeWhateverTheDisk) {
    NEED_TOOLS("bash");
    const struct Case {
        const char* name;
        int runs;       // begun at once on the one log
        int sizeLimit;  // KiB, the shell's file size limit; 0: none
        int status;
    } cases[] = {
        {"the disk full after some chips", 1, 2, 3},
        {"two runs on one new log", 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.file("radio.rom");
        const std::string log = dir.file("fleet.csv");
        writeBytes(file, radioImage(false));
        std::string script =
            c.sizeLimit > 0 ? "ulimit -f " + std::to_string(c.sizeLimit) + "; " : "";
        for (int r = 0; r < c.runs; ++r) {
            script +=
                "env -u ROMWRITER_PORT XDG_CONFIG_HOME=/nonexistent/romwriter-tests \"$0\" "
                "batch \"$1\" --image \"$1." +
                std::to_string(r) +
                "\" --count 20 --pace 0 --quiet --log \"$2\" <\"$3\" & runs+=($!); ";
        }
        script += "s=0; for r in \"${runs[@]}\"; do wait $r || s=$?; done; exit $s";
        const std::string answers = dir.write("answers", std::string(30, '\n'));
        const testing_support::ToolRun run = testing_support::runTool(
            {"bash", "-c", script, ROMWRITER_BINARY, file, log, answers}, 60);
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::string text = fileText(log);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "no half a row\n" << text;
        EXPECT_EQ(text.find(HEADER), 0u) << text;
        EXPECT_EQ(text.find(HEADER, 1), std::string::npos) << "one header\n" << text;
        // Every tally's chips, and no more, have their rows.
        int tallied = 0;
        const std::regex tally("romwriter: batch: (\\d+) written\n");
        for (std::sregex_iterator t(run.err.begin(), run.err.end(), tally), end; t != end; ++t)
            tallied += std::stoi((*t)[1]);
        std::string header;
        const std::vector<LogRow> rows = logRows(log, header);
        EXPECT_EQ(static_cast<int>(rows.size()), tallied) << run.err << text;
        for (const LogRow& row : rows) EXPECT_EQ(row.result, "written") << text;
        if (c.sizeLimit > 0) {
            EXPECT_NE(run.err.find("cannot write " + log + ": File too large\n"), std::string::npos)
                << run.err;
        }
    }
}

// An adapter pulled out in the middle of a chip: that chip failed, and the batch ends
// there with the port's status, as send does; no chip after it is asked for.
TEST(BatchCommand, AWriterGoneInTheMiddleOfAChip) {
    TempDir dir;
    const std::string file = dir.file("radio.rom");
    const std::string log = dir.file("fleet.csv");
    writeBytes(file, radioImage(false));
    SerialPeer peer;
    BatchRun run({file, "--port", peer.devicePath(), "--log", log, "--count", "3"});
    ASSERT_TRUE(run.waitFor("chip 1: put it in the writer")) << run.said();
    run.answer("");
    ASSERT_EQ(peer.receive(100, 10s).size(), 100u);
    peer.hangUp();
    EXPECT_EQ(run.finish(), 3) << run.said();
    EXPECT_TRUE(run.waitFor("romwriter: chip 1: failed: ")) << run.said();
    EXPECT_TRUE(run.waitFor("\nromwriter: batch: 1 failed\n")) << run.said();
    EXPECT_EQ(run.said().find("chip 2"), std::string::npos) << run.said();
    std::string header;
    const std::vector<LogRow> rows = logRows(log, header);
    ASSERT_EQ(rows.size(), 1u) << fileText(log);
    EXPECT_EQ(rows[0].result, "failed");
    EXPECT_FALSE(rows[0].detail.empty());
}

// Ctrl-C at the terminal (or SIGTERM, or a closed session) in the middle of a chip's
// passes: the tally of the chips finished, the port put back, the finished chip's row in
// the log and no row for the one cut short, and the status of the signal.
TEST(BatchCommand, ASignalInTheMiddleOfAChip) {
    const struct Case {
        const char* name;
        int signal;  // 0: Ctrl-C typed at the terminal
        int status;
    } cases[] = {
        {"Ctrl-C", 0, 130},
        {"SIGTERM", SIGTERM, 143},
        {"SIGHUP", SIGHUP, 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.file("radio.rom");
        const std::string log = dir.file("fleet.csv");
        writeBytes(file, radioImage(false));
        SerialPeer peer;
        const termios before = e2e::portSettings(peer.devicePath());
        e2e::TerminalSession term({"batch", file, "--port", peer.devicePath(), "--log", log});
        std::size_t at = term.waitForOutput("chip 1: put it in the writer");
        ASSERT_NE(at, std::string::npos) << term.output();
        term.press(e2e::Key::Enter);
        EXPECT_EQ(peer.receive(2 * PASS, 10s).size(), 2u * PASS);
        at = term.waitForOutput("chip 2: put it in the writer", at);
        ASSERT_NE(at, std::string::npos) << term.output();
        term.press(e2e::Key::Enter);
        ASSERT_EQ(peer.receive(100, 10s).size(), 100u) << "in the middle of chip 2's first pass";
        if (c.signal == 0) {
            term.sendRaw("\x03");
        } else {
            term.signal(c.signal);
        }
        EXPECT_EQ(term.waitForExit(), c.status) << term.output();
        EXPECT_NE(term.waitForOutput("romwriter: batch: 1 written\r\nromwriter: each chip's row is "
                                     "in " +
                                         log + "\r\n",
                                     at),
                  std::string::npos)
            << term.output();
        std::string header;
        const std::vector<LogRow> rows = logRows(log, header);
        EXPECT_EQ(header, HEADER);
        ASSERT_EQ(rows.size(), 1u) << fileText(log);
        EXPECT_EQ(rows[0].chip, "1");
        EXPECT_EQ(rows[0].result, "written");
        const termios after = e2e::portSettings(peer.devicePath());
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
    }
}

}  // namespace
