// The ncurses terminal: showing the console, reading keys, the bell, the pauses, and
// restoring the terminal on every way out.
#include "platform/terminal.h"

#include <curses.h>
#include <poll.h>
#include <pthread.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/printable_name.h"
#include "platform/signal_restore.h"

namespace platform {

namespace {

// PC key codes (curses' own KEY_* macros take the usual names in this file).
constexpr int PC_PREFIX = 0, PC_ENTER = 13, PC_BACKSPACE = 8;
constexpr int PC_UP = 72, PC_DOWN = 80, PC_LEFT = 75, PC_RIGHT = 77;
constexpr int CTRL_C = 3;  // raw mode: the key, not a signal

// The sequences that give the terminal's screen back, gathered through tputs (which
// also spells out any padding) for the signal handler, which cannot ask curses.
std::array<char, 256> resetText{};
std::size_t resetUsed = 0;

int appendReset(int ch) {
    if (resetUsed + 1 < resetText.size()) resetText[resetUsed++] = static_cast<char>(ch);
    return ch;
}

// A string capability of the terminal set up, or nullptr when it has none.
const char* capability(const char* name) {
    const char* text = tigetstr(const_cast<char*>(name));
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

constexpr const char* UNUSABLE_TERMINAL = "cannot use this terminal (is TERM set?)";

// Why setupterm() refused TERM, naming what it holds: "is TERM set?" misleads a
// technician whose TERM is set, to a name this machine has no description of.
Status unknownTerminal() {
    const char* name = std::getenv("TERM");
    if (name == nullptr || *name == '\0') {
        return Status::failure(Fault::TERMINAL, 0, "cannot use this terminal: TERM is not set");
    }
    return Status::failure(Fault::TERMINAL, 0,
                           "terminal '%s' is not known here (is TERM right?)",
                           PrintableName(name).c_str());
}

void gatherResetSequence() {
    resetUsed = 0;
    // Attributes and colours off, cursor shown, keypad back to normal, normal screen.
    for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
        if (const char* text = capability(name)) tputs(text, 1, appendReset);
    }
    resetText[resetUsed] = '\0';
}

// PC colour number to curses colour: the PC order is black, blue, green, cyan, red,
// magenta, brown, light grey.
constexpr std::array<short, 8> CURSES_COLOUR = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

// What a PC's numeric keypad sends in keypad mode (DEC application keypad, as xterm,
// screen and tmux send it), bound for every terminal to what the key means: many
// terminal descriptions (screen, tmux) have no entry for these, and some (vt100) call
// them function keys, so without this keypad Enter would arrive as Esc and letters.
struct KeypadKey {
    const char* sequence;
    int code;  // the curses key code getch() returns for it
};
constexpr std::array<KeypadKey, 16> KEYPAD_KEYS = {{
    {"\033OM", KEY_ENTER},
    {"\033Op", '0'},
    {"\033Oq", '1'},
    {"\033Or", '2'},
    {"\033Os", '3'},
    {"\033Ot", '4'},
    {"\033Ou", '5'},
    {"\033Ov", '6'},
    {"\033Ow", '7'},
    {"\033Ox", '8'},
    {"\033Oy", '9'},
    {"\033On", '.'},
    {"\033Ok", '+'},
    {"\033Om", '-'},
    {"\033Oj", '*'},
    {"\033Oo", '/'},
}};

void bindKeypadKeys() {
    for (const KeypadKey& key : KEYPAD_KEYS) {
        define_key(key.sequence, 0);  // drop what the terminal description calls it
        define_key(key.sequence, key.code);
    }
}

// The escape delay in milliseconds: ESCDELAY from the environment when it is a whole
// non-negative number, as ncurses reads it, else 25 ms.
int escapeDelayMillis() {
    constexpr int DEFAULT_MILLIS = 25;
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text < '0' || *text > '9') return DEFAULT_MILLIS;
    char* end = nullptr;
    errno = 0;
    const long millis = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || millis > INT_MAX) return DEFAULT_MILLIS;
    return static_cast<int>(millis);
}

// Whether the terminal named by TERM can be drawn on: it is known and can place the
// cursor. Looked at before ncurses takes the terminal, so a refusal leaves it untouched.
Status usableTerminal() {
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return unknownTerminal();
    const bool addressable = capability("cup") != nullptr;
    del_curterm(cur_term);
    if (!addressable) {
        const char* name = std::getenv("TERM");
        return Status::failure(Fault::TERMINAL, 0,
                               "terminal '%s' cannot move the cursor (is TERM right?)",
                               PrintableName(name != nullptr ? name : "").c_str());
    }
    return Status::success();
}

// Scan codes of the keys that arrive as 0 and a second code.
int scanCode(int ch) {
    switch (ch) {
        case KEY_UP:
            return PC_UP;
        case KEY_DOWN:
            return PC_DOWN;
        case KEY_LEFT:
            return PC_LEFT;
        case KEY_RIGHT:
            return PC_RIGHT;
        case KEY_HOME:
            return 71;
        case KEY_END:
            return 79;
        case KEY_PPAGE:
            return 73;
        case KEY_NPAGE:
            return 81;
        case KEY_IC:
            return 82;
        case KEY_DC:
            return 83;
        default:
            break;
    }
    if (ch >= KEY_F(1) && ch <= KEY_F(10)) return 59 + (ch - KEY_F(1));
    if (ch == KEY_F(11)) return 133;
    if (ch == KEY_F(12)) return 134;
    return -1;
}

// SIGWINCH held back from the moment curses looks for a resize until the wait that
// follows has begun: one arriving in between would otherwise be noticed only with the
// next key. Held across start() too, so a resize before curses has its handler in
// place stays pending and reaches it.
class ResizeHeld {
  public:
    ResizeHeld() {
        sigset_t winch;
        sigemptyset(&winch);
        sigaddset(&winch, SIGWINCH);
        pthread_sigmask(SIG_BLOCK, &winch, &before_);
    }
    ~ResizeHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    ResizeHeld(const ResizeHeld&) = delete;
    ResizeHeld& operator=(const ResizeHeld&) = delete;

    // Waits for input with SIGWINCH let in, atomically: a resize ends the wait at once.
    void waitForInput() const {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        ppoll(&input, 1, nullptr, &before_);
    }

  private:
    sigset_t before_{};
};

// A read that fails without a signal: the terminal has hung up.
bool terminalGone() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) < 0) return false;
    return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

Terminal::Terminal(Console& console) : console_(console) {}

Terminal::~Terminal() {
    stop(false);
}

Status Terminal::start() {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        return Status::failure(Fault::TERMINAL, ENOTTY,
                               "standard input and output must be a terminal");
    }
    const ResizeHeld held;
    const Status usable = usableTerminal();
    if (!usable.ok) return usable;
    termios modes{};
    const bool haveModes = tcgetattr(STDOUT_FILENO, &modes) == 0;
    // The size is the terminal's own. LINES and COLUMNS in the environment tell the size
    // the window had when they were set, and ncurses would believe them over the terminal,
    // on every resize too. use_env(FALSE) is no way out: ncurses then takes the size of the
    // terminal description and never follows a resize.
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        return Status::failure(Fault::TERMINAL, 0, "%s", UNUSABLE_TERMINAL);
    }
    active_ = true;
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Until the screen has once been given back and taken again, ncurses sends what it
    // has gathered at every cursor move: a write() a line, some thirty for the first
    // screen. Given back and taken at once here, before anything is drawn, an update
    // goes out in one write (as much as ncurses buffers: a screen of the size the
    // terminal had at the start); on the wire this adds leaving the alternate screen
    // and entering it again. The keypad and the colours are set after it: giving back
    // resets the keypad, and taking again with colours on resets the terminal's palette.
    endwin();
    refresh();
    keypad(stdscr, TRUE);
    bindKeypadKeys();
    set_escdelay(escapeDelayMillis());
    colours_ = has_colors();
    if (colours_) {
        start_color();
        // Every cell is drawn with a pair of its own; pair 0 is left to the terminal's
        // default colours, so curses need not restore white on black after each update.
        use_default_colors();
    }
    // After newterm: ncurses' own SIGTERM handler exits without our clean-up.
    gatherResetSequence();
    if (haveModes) rememberTerminal(STDOUT_FILENO, modes, resetText.data());
    installSignalRestore();
    fullRedraw_ = true;
    return Status::success();
}

void Terminal::stop(bool endOfJob) {
    if (!active_) return;
    active_ = false;
    forgetTerminal();
    // endwin gives the terminal back its Ctrl-C and Ctrl-\ keys: pressed now they would kill
    // a program that is only finishing, so from here on they are ignored.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGQUIT, SIG_IGN);
    endwin();
    if (endOfJob) {
        if (const char* clear = capability("clear")) putp(clear);
        std::fputs(" END OF JOB \n", stdout);
    }
    std::fflush(stdout);
}

int Terminal::pollFd() const {
    return STDIN_FILENO;
}

void Terminal::drawTooSmall() {
    erase();
    char message[200];
    std::snprintf(message, sizeof message,
                  "This terminal is %d x %d. romwriter needs at least %d x %d: please enlarge it. "
                  "Until then keys are ignored, but q or Ctrl-C ends the program as END does.",
                  COLS, LINES, SCREEN_COLUMNS, SCREEN_ROWS);
    // Wrapped at the spaces, so it reads whole in the narrowest window; a word longer
    // than a line is cut.
    const char* rest = message;
    for (int row = 0; row < LINES && *rest != '\0'; ++row) {
        while (*rest == ' ') ++rest;
        int length = static_cast<int>(std::strlen(rest));
        if (length > COLS) {
            length = COLS;
            while (length > 0 && rest[length] != ' ') --length;
            if (length == 0) length = COLS;
        }
        mvaddnstr(row, 0, rest, length);
        rest += length;
    }
    refresh();
}

void Terminal::present() {
    if (!active_) return;
    const bool small = COLS < SCREEN_COLUMNS || LINES < SCREEN_ROWS;
    if (small) {
        tooSmall_ = true;
        drawTooSmall();
        return;
    }
    if (tooSmall_ || fullRedraw_) {
        // Keys typed at the message and not yet read were meant for no screen.
        if (tooSmall_) flushinp();
        tooSmall_ = false;
        fullRedraw_ = false;
        erase();
        for (Cell& c : shown_) c.ch = '\0';  // force every cell out
    }
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell& c = console_.cell(column, row);
            Cell& shown =
                shown_.at(static_cast<std::size_t>((row - 1) * SCREEN_COLUMNS + column - 1));
            if (c == shown) continue;
            shown = c;
            chtype attr = A_NORMAL;
            if (colours_) {
                const int key = (c.fg & 0x0F) * 16 + (c.bg & 0x0F);
                short& pair = pairOf_.at(static_cast<std::size_t>(key));
                if (pair == 0 && nextPair_ < COLOR_PAIRS) {
                    const bool brightFg = c.fg >= 8 && COLORS >= 16;
                    const short fg =
                        static_cast<short>(CURSES_COLOUR.at(c.fg & 7) + (brightFg ? 8 : 0));
                    init_pair(nextPair_, fg, CURSES_COLOUR.at(c.bg & 7));
                    pair = nextPair_++;
                }
                attr = COLOR_PAIR(pair);
                if (c.fg >= 8 && COLORS < 16) attr |= A_BOLD;
            } else if (c.bg != BLACK) {
                attr = A_REVERSE;
            }
            const unsigned char ch = static_cast<unsigned char>(c.ch);
            mvaddch(row - 1, column - 1, (ch >= 32 && ch < 127 ? ch : ' ') | attr);
        }
    }
    int cursorColumn = console_.cursorColumn();
    if (cursorColumn > SCREEN_COLUMNS) cursorColumn = SCREEN_COLUMNS;
    move(console_.cursorRow() - 1, cursorColumn - 1);
    refresh();
    presentedVersion_ = console_.version();
}

void Terminal::presentIfChanged() {
    if (console_.version() != presentedVersion_ || fullRedraw_) present();
}

void Terminal::translate(int ch) {
    if (ch == KEY_RESIZE) {
        fullRedraw_ = true;
        present();
        return;
    }
    if (tooSmall_) {
        // The screen keys would act on cannot be seen, and the one that ends the program
        // may be out of reach: q or Ctrl-C here is the way out.
        if (ch == 'q' || ch == 'Q' || ch == CTRL_C) leaveAsked_ = true;
        return;
    }
    if (ch == KEY_ENTER || ch == '\r' || ch == '\n') {
        pending_.push_back(PC_ENTER);
        return;
    }
    if (ch == KEY_BACKSPACE || ch == 127 || ch == 8) {
        pending_.push_back(PC_BACKSPACE);
        return;
    }
    const int scan = scanCode(ch);
    if (scan >= 0) {
        pending_.push_back(PC_PREFIX);
        pending_.push_back(scan);
        return;
    }
    // Plain characters and control codes as themselves; other terminal keys and bytes
    // of multi-byte characters mean nothing to any key loop.
    if (ch >= 1 && ch < 128) pending_.push_back(ch);
}

int Terminal::readKey() {
    while (pending_.empty()) {
        presentIfChanged();
        const ResizeHeld held;
        timeout(0);
        const int ch = getch();
        if (ch != ERR) {
            translate(ch);
            if (leaveAsked_) throw LeaveAsked{};
            continue;
        }
        if (terminalGone()) std::raise(SIGHUP);  // nothing more can be typed
        held.waitForInput();
    }
    const int code = pending_.front();
    pending_.pop_front();
    return code;
}

bool Terminal::keyWaiting() {
    if (!pending_.empty()) return true;
    presentIfChanged();
    timeout(0);
    for (int ch = getch(); ch != ERR; ch = getch()) translate(ch);
    timeout(-1);
    if (leaveAsked_) throw LeaveAsked{};
    return !pending_.empty();
}

void Terminal::beep() {
    presentIfChanged();
    ::beep();
    sleep_.pauseFor(100000);
}

void Terminal::pauseFor(long micros) {
    presentIfChanged();
    sleep_.pauseFor(micros);
}

}  // namespace platform
