// The end-to-end fixture: a pseudo-terminal running the program, read by libvterm,
// and a second pseudo-terminal as the far end of its serial port.
#include "e2e/terminal_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Writes the whole buffer, however many calls that takes. An interrupted or momentarily full
// descriptor is tried again at once; any other error drops the rest without telling the caller.
void writeAll(int fd, const char* data, std::size_t len) {
    while (len > 0) {
        const ssize_t n = ::write(fd, data, len);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return;
        }
        // A write may take only part: if 4 of 10 bytes go out, data moves on by 4 and 6 remain.
        data += n;
        len -= static_cast<std::size_t>(n);
    }
}

// libvterm calls this with the bytes a key press encodes to, and with its replies to terminal
// queries. The user pointer leads to the session's master_, so the session has to stay at one
// address while the emulator lives.
void sendToProgram(const char* bytes, size_t len, void* user) {
    writeAll(*static_cast<int*>(user), bytes, len);
}

// curses colour numbers (red before blue) back to the PC colour numbers the program draws.
int pcColour(const VTermColor& c, bool isDefault) {
    // Tested first because libvterm flags a default colour on top of an ordinary colour value,
    // which would otherwise be reported as if the program had chosen it.
    if (isDefault) return -1;
    if (!VTERM_COLOR_IS_INDEXED(&c)) return -2;
    constexpr int PC_OF_CURSES[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int idx = c.indexed.idx;
    // Curses red, 1, becomes PC red, 4; bright red, 9, is looked up as 1 and becomes 4 + 8 = 12.
    // RGB colours and indexes from 16 up give -2, which matches neither a PC colour nor the
    // default.
    if (idx < 8) return PC_OF_CURSES[idx];
    if (idx < 16) return PC_OF_CURSES[idx - 8] + 8;
    return -2;
}

}  // namespace

TerminalSession::TerminalSession(const std::vector<std::string>& args, int columns, int rows,
                                 const std::string& term,
                                 const std::vector<std::string>& environment) {
    // A writable array, because mkdtemp replaces the X's in place with the name it chose.
    char dataHome[] = "/tmp/romwriter-e2e-data-XXXXXX";
    if (mkdtemp(dataHome) == nullptr) throw std::runtime_error("cannot make a data folder");
    dataHome_ = dataHome;
    // Handed to forkpty so that the program finds this size at its very start. The emulator below
    // must get the same size, though it takes rows first.
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    // Only the child runs this block, so the changes to the environment never reach the test
    // process.
    if (pid_ == 0) {
        if (term.empty()) {
            unsetenv("TERM");
        } else {
            setenv("TERM", term.c_str(), 1);
        }
        setenv("LC_ALL", "C.UTF-8", 1);
        // Curses lets COLUMNS and LINES override the window size, so values inherited from the
        // tester's shell would defeat the size set above.
        unsetenv("COLUMNS");
        unsetenv("LINES");
        unsetenv("ESCDELAY");
        setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
        // The tester's own bench settings never reach the program under test.
        setenv("XDG_CONFIG_HOME", (dataHome_ + "/config").c_str(), 1);
        unsetenv("ROMWRITER_PORT");
        // Applied last, so a test can override the settings above. putenv keeps the pointer
        // instead of copying, which holds here because the strings live until execv.
        for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(ROMWRITER_BINARY));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ROMWRITER_BINARY, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the test process, and waitForExit then reports 127.
        _exit(127);
    }
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, sendToProgram, &master_);
    vts_ = vterm_obtain_screen(vt_);
    // Static because libvterm keeps the pointer to the table, not a copy. Callbacks left null are
    // not called.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks cb{};
        cb.bell = &TerminalSession::onBell;
        return cb;
    }();
    vterm_screen_set_callbacks(vts_, &callbacks, this);
    // With the alternate screen on, a program that leaves it brings back what stood there before,
    // which lets a test check that the terminal was restored.
    vterm_screen_enable_altscreen(vts_, 1);
    vterm_screen_reset(vts_, 1);
}

TerminalSession::~TerminalSession() {
    // A recorded exit status means waitForExit has already reaped the child, and its pid may by
    // now belong to another process. Otherwise the child is killed and reaped here, so that no
    // zombie stays behind.
    if (pid_ > 0 && exitStatus_ < 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) close(master_);
    if (vt_ != nullptr) vterm_free(vt_);
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataHome_, ignored);
}

int TerminalSession::onBell(void* user) {
    ++static_cast<TerminalSession*>(user)->bells_;
    return 1;
}

// Makes at most one read, of up to 4096 bytes, and is the one place where program output enters
// the session. False means nothing came in time, or the read failed or found the end, as it does
// once the program has closed its side.
bool TerminalSession::pump(std::chrono::milliseconds timeout) {
    pollfd fd{master_, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(timeout.count()));
    if (ready <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    // The raw bytes serve waitForOutput, the emulator's screen serves waitForText; both must be
    // fed the same data.
    output_.append(buffer, static_cast<std::size_t>(n));
    vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
    return true;
}

// Bypasses the emulator, so the bytes arrive exactly as given, with no key encoding.
void TerminalSession::sendRaw(const std::string& bytes) {
    writeAll(master_, bytes.data(), bytes.size());
}

void TerminalSession::type(const std::string& text) {
    for (char c : text) vterm_keyboard_unichar(vt_, static_cast<unsigned char>(c), VTERM_MOD_NONE);
}

void TerminalSession::typeOnKeypad(const std::string& text) {
    for (char c : text) {
        VTermKey k = VTERM_KEY_NONE;
        // Relies on libvterm numbering its keypad digits in sequence: '7' - '0' is 7, added to the
        // code of keypad 0.
        if (c >= '0' && c <= '9') k = static_cast<VTermKey>(VTERM_KEY_KP_0 + (c - '0'));
        if (c == '.') k = VTERM_KEY_KP_PERIOD;
        if (k == VTERM_KEY_NONE) throw std::invalid_argument("not a keypad key");
        vterm_keyboard_key(vt_, k, VTERM_MOD_NONE);
    }
}

// The emulator picks the byte sequence, following the cursor and keypad modes the program has set.
// A new Key needs its own case here, or it stays VTERM_KEY_NONE.
void TerminalSession::press(Key key, int times) {
    VTermKey k = VTERM_KEY_NONE;
    switch (key) {
        case Key::Up:
            k = VTERM_KEY_UP;
            break;
        case Key::Down:
            k = VTERM_KEY_DOWN;
            break;
        case Key::Left:
            k = VTERM_KEY_LEFT;
            break;
        case Key::Right:
            k = VTERM_KEY_RIGHT;
            break;
        case Key::Enter:
            k = VTERM_KEY_ENTER;
            break;
        case Key::Esc:
            k = VTERM_KEY_ESCAPE;
            break;
        case Key::Backspace:
            k = VTERM_KEY_BACKSPACE;
            break;
        case Key::F1:
            k = static_cast<VTermKey>(VTERM_KEY_FUNCTION(1));
            break;
        case Key::Home:
            k = VTERM_KEY_HOME;
            break;
        case Key::End:
            k = VTERM_KEY_END;
            break;
        case Key::PageUp:
            k = VTERM_KEY_PAGEUP;
            break;
        case Key::PageDown:
            k = VTERM_KEY_PAGEDOWN;
            break;
        case Key::Insert:
            k = VTERM_KEY_INS;
            break;
        case Key::Delete:
            k = VTERM_KEY_DEL;
            break;
        case Key::KeypadEnter:
            k = VTERM_KEY_KP_ENTER;
            break;
    }
    for (int i = 0; i < times; ++i) {
        vterm_keyboard_key(vt_, k, VTERM_MOD_NONE);
        // A lone Esc is told from a sequence by the gap after it, as on a real keyboard.
        if (key == Key::Esc) settle(std::chrono::milliseconds(60));
    }
}

void TerminalSession::press(std::initializer_list<Key> keys) {
    for (Key k : keys) press(k);
}

bool TerminalSession::waitForText(int column, int row, const std::string& expected,
                                  std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Looks before reading, so text already on the screen succeeds at once. The length of the
        // expected text sets how many cells are compared, so blanks around a word count too.
        if (text(column, row, static_cast<int>(expected.size())) == expected) return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pump(std::min(left, std::chrono::milliseconds(20)));
    }
}

std::size_t TerminalSession::waitForOutput(const std::string& expected, std::size_t from,
                                           std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Searches the collected output, so a match split over two reads is still found. The
        // returned end can be the next call's start: a 5-byte text at 10 gives 15.
        const std::size_t at = output_.find(expected, std::min(from, output_.size()));
        if (at != std::string::npos) return at + expected.size();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return std::string::npos;
        pump(std::min(left, std::chrono::milliseconds(20)));
    }
}

void TerminalSession::settle(std::chrono::milliseconds quiet) {
    // Each chunk that arrives restarts the wait, so this ends after a quiet gap of the given
    // length, not after a fixed total time.
    while (pump(quiet)) {
    }
}

ScreenCell TerminalSession::cell(int column, int row) const {
    VTermScreenCell c{};
    // Callers count from 1 with the column first, libvterm from 0 with the row first: column 30,
    // row 1 becomes {0, 29}.
    vterm_screen_get_cell(vts_, VTermPos{row - 1, column - 1}, &c);
    ScreenCell out;
    if (c.chars[0] != 0) {
        const uint32_t ch = c.chars[0];
        // Any character beyond ASCII becomes a single '?', which keeps one byte per cell.
        out.text = ch < 128 ? std::string(1, static_cast<char>(ch)) : std::string("?");
    }
    out.fg = pcColour(c.fg, VTERM_COLOR_IS_DEFAULT_FG(&c.fg));
    out.bg = pcColour(c.bg, VTERM_COLOR_IS_DEFAULT_BG(&c.bg));
    out.reverse = c.attrs.reverse != 0;
    return out;
}

std::string TerminalSession::text(int column, int row, int len) const {
    std::string out;
    for (int i = 0; i < len; ++i) {
        const ScreenCell c = cell(column + i, row);
        // Cells never written read as blanks, so the result is always len characters long.
        out += c.text.empty() ? " " : c.text;
    }
    return out;
}

std::string TerminalSession::screen() const {
    int rows = 0, columns = 0;
    vterm_get_size(vt_, &rows, &columns);
    std::string out;
    // The bar marks the end of each row, making trailing blanks visible in a failure message.
    for (int row = 1; row <= rows; ++row) out += text(1, row, columns) + "|\n";
    return out;
}

int TerminalSession::cursorColumn() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
}

int TerminalSession::cursorRow() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row + 1;
}

void TerminalSession::resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // The kernel tells the program of the new size with SIGWINCH. Nothing is read before the
    // emulator is resized too, so the redraw is interpreted at the new size.
    ioctl(master_, TIOCSWINSZ, &size);
    vterm_set_size(vt_, rows, columns);
}

void TerminalSession::signal(int sig) {
    kill(pid_, sig);
}

int TerminalSession::waitForExit(std::chrono::milliseconds timeout) {
    // A child can be reaped only once, so later calls answer from the stored status.
    if (exitStatus_ >= 0) return exitStatus_;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Collects the last output, such as the return to the normal screen, before the caller
            // inspects it.
            settle(std::chrono::milliseconds(30));
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitStatus_;
        }
        // Reading goes on during the wait, because a program blocked on a full terminal buffer
        // would never reach its exit.
        pump(std::chrono::milliseconds(10));
    }
    // The status stays unset on time-out, so the destructor still kills the program.
    return -1;
}

CommandRun runCommand(const std::string& args) {
    return runCommand(args, {});
}

CommandRun runCommand(const std::string& args, const std::vector<std::string>& environment) {
    char errPath[] = "/tmp/romwriter-e2e-stderr-XXXXXX";
    const int errFd = mkstemp(errPath);
    CommandRun run;
    if (errFd < 0) return run;
    // Only the name is needed: the shell reopens the file for stderr, as popen captures stdout
    // alone.
    close(errFd);
    // The tester's own bench settings never reach the program under test.
    std::string settings = "env -u ROMWRITER_PORT XDG_CONFIG_HOME=/nonexistent/romwriter-tests";
    // Quoted so that a value with spaces stays one word, while args is left for the shell to
    // split.
    for (const std::string& setting : environment) settings += " '" + setting + "'";
    const std::string command = settings + " " + std::string(ROMWRITER_BINARY) + " " + args +
                                " 2>'" + errPath + "' </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe != nullptr) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // Read only after pclose has waited for the command, when its error output is complete.
    if (FILE* err = fopen(errPath, "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, err)) > 0) run.err.append(buffer, n);
        fclose(err);
    }
    unlink(errPath);
    return run;
}

SerialPeer::SerialPeer() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        throw std::runtime_error("cannot make a pseudo-terminal for the serial port");
    }
    path_ = ptsname(master_);
    // Held open so the line stays up between the program's opens, and made raw so
    // nothing is echoed back before the program sets the port up.
    slaveKeepOpen_ = open(path_.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(slaveKeepOpen_, &t);
    cfmakeraw(&t);
    tcsetattr(slaveKeepOpen_, TCSANOW, &t);
}

SerialPeer::~SerialPeer() {
    // Stops and joins the sender first, since its thread uses both descriptors closed below.
    sender_ = {};
    if (slaveKeepOpen_ >= 0) close(slaveKeepOpen_);
    if (master_ >= 0) close(master_);
}

std::vector<SerialPeer::TimedByte> SerialPeer::receive(std::size_t count,
                                                       std::chrono::milliseconds timeout) {
    std::vector<TimedByte> bytes;
    const auto deadline = Clock::now() + timeout;
    while (bytes.size() < count && master_ >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
        std::uint8_t buffer[1024];
        // Never takes more than was asked for; the rest waits for the next call. For 1500 bytes,
        // the first read is limited to 1024.
        const std::size_t want = std::min(sizeof buffer, count - bytes.size());
        const ssize_t n = read(master_, buffer, want);
        if (n <= 0) break;
        // Bytes from one read share one time stamp.
        const auto now = Clock::now();
        for (ssize_t i = 0; i < n; ++i) bytes.push_back({buffer[i], now});
    }
    return bytes;
}

void SerialPeer::send(const std::vector<std::uint8_t>& bytes) {
    // The bytes are copied into the thread, which outlives this call.
    sender_ = std::jthread([this, bytes](std::stop_token stop) {
        for (;;) {
            termios t{};
            // Settings belong to the line, not to a descriptor, so the peer's own slave descriptor
            // shows what the program has set. Checking for a stop each round lets the destructor
            // end a wait for a program that never opens the port.
            if (stop.stop_requested() || tcgetattr(slaveKeepOpen_, &t) != 0) return;
            // cfmakeraw cleared this flag in the constructor, so it can only stand once the
            // program has set it.
            if ((t.c_iflag & PARMRK) != 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        writeAll(master_, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    });
}

void SerialPeer::hangUp() {
    sender_ = {};
    if (slaveKeepOpen_ >= 0) close(slaveKeepOpen_);
    // The -1 keeps the destructor from closing the descriptor twice.
    slaveKeepOpen_ = -1;
    if (master_ >= 0) close(master_);
    master_ = -1;
}

std::array<std::string, 10> mainMenuValues(const TerminalSession& term) {
    constexpr int VALUE_COLUMN[10] = {20, 45, 68, 20, 45, 68, 20, 45, 68, 46};
    constexpr int VALUE_ROW[10] = {4, 4, 4, 7, 7, 7, 10, 10, 10, 14};
    std::array<std::string, 10> values;
    for (int k = 0; k < 10; ++k) {
        std::string v = term.text(VALUE_COLUMN[k], VALUE_ROW[k], 6);
        // For "  2.5 " this leaves "2.5 ", and the next line "2.5". In an all-blank field nothing
        // is found, so this erases everything, and the next line's npos + 1 wraps to 0, harmless
        // on an empty string.
        v.erase(0, v.find_first_not_of(' '));
        v.erase(v.find_last_not_of(' ') + 1);
        values[static_cast<std::size_t>(k)] = v;
    }
    return values;
}

}  // namespace e2e
