// The real program in a real pseudo-terminal, its output read by a real terminal
// emulator (libvterm), keys sent as a terminal sends them, and a second
// pseudo-terminal standing in for the serial port.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

// The main menu's title from column 30 of row 1: once it stands, the screens have started.
inline constexpr const char* TITLE = "ROM WRITER PROGRAM                        Ver 1.7";

// PC colour numbers as the program draws them (-1: the terminal's default).
struct ScreenCell {
    std::string text;  // one character, or "" for an empty cell
    int fg = -1;
    int bg = -1;
    bool reverse = false;
};

// Keys a terminal can send.
enum class Key {
    Up,
    Down,
    Left,
    Right,
    Enter,
    Esc,
    Backspace,
    F1,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    KeypadEnter
};

class TerminalSession {
  public:
    // Starts build/romwriter with these arguments in a new pseudo-terminal of the
    // given size, with TERM=term (unset when empty), LC_ALL=C.UTF-8, ESCDELAY unset,
    // XDG_DATA_HOME a fresh folder of the session's own (so no backup lands in the
    // user's), XDG_CONFIG_HOME a folder with no config, ROMWRITER_PORT unset, and then
    // the NAME=VALUE settings of environment.
    explicit TerminalSession(const std::vector<std::string>& args, int columns = 80, int rows = 25,
                             const std::string& term = "screen",
                             const std::vector<std::string>& environment = {});
    ~TerminalSession();  // ends the program if it still runs
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    void type(const std::string& text);  // printable characters as typed
    // Digits and '.' on the numeric keypad; in keypad mode they arrive as ESC O and a letter.
    void typeOnKeypad(const std::string& text);
    void press(Key key, int times = 1);
    void sendRaw(const std::string& bytes);

    // Reads the program's output until the text stands at (column, row), 1-based, or the time is
    // up.
    bool waitForText(int column, int row, const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5));
    void press(std::initializer_list<Key> keys);
    // Reads the program's output until `text` stands in it after byte `from`, or the time is
    // up: where the text ends, or std::string::npos. For lines a command writes one after
    // another, wherever the terminal has scrolled them.
    std::size_t waitForOutput(const std::string& text, std::size_t from = 0,
                              std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Reads whatever output arrives within the time.
    void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(150));

    std::string text(int column, int row, int len) const;
    ScreenCell cell(int column, int row) const;
    std::string screen() const;  // all rows, for failure messages
    int cursorColumn() const;
    int cursorRow() const;
    int bells() const { return bells_; }
    std::size_t outputBytes() const { return output_.size(); }  // bytes the program wrote so far
    const std::string& output() const { return output_; }       // and those bytes

    void resize(int columns, int rows);
    void signal(int sig);
    // Waits for the program to end; its exit status, 128 + signal, or -1 on time-out.
    int waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    int pid() const { return pid_; }
    // Where the program's backups go by default: XDG_DATA_HOME/romwriter/images.
    std::string backupFolder() const { return dataHome_ + "/romwriter/images"; }

  private:
    bool pump(std::chrono::milliseconds timeout);
    static int onBell(void* user);

    int master_ = -1;
    int pid_ = -1;
    std::string dataHome_;  // removed with everything in it when the session ends
    int exitStatus_ = -1;
    VTerm* vt_ = nullptr;
    VTermScreen* vts_ = nullptr;
    int bells_ = 0;
    std::string output_;
};

// The main menu's value fields of items 0..9 as shown, without their blanks: a value
// restored from an image may stand a column away from where its editor wrote it.
std::array<std::string, 10> mainMenuValues(const TerminalSession& term);

// The program run without a terminal, as from a script: stdin from /dev/null.
struct CommandRun {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out, err;
};
// args as shell words; ROMWRITER_PORT unset and no config file, then the NAME=VALUE
// settings of environment.
CommandRun runCommand(const std::string& args);
CommandRun runCommand(const std::string& args, const std::vector<std::string>& environment);

// The far end of the program's serial port: a pseudo-terminal whose slave the
// program opens as its --port device.
class SerialPeer {
  public:
    SerialPeer();
    ~SerialPeer();
    SerialPeer(const SerialPeer&) = delete;
    SerialPeer& operator=(const SerialPeer&) = delete;

    const std::string& devicePath() const { return path_; }

    struct TimedByte {
        std::uint8_t value;
        std::chrono::steady_clock::time_point at;
    };
    // Collects what the program sends until count bytes arrived or the time is up.
    std::vector<TimedByte> receive(std::size_t count, std::chrono::milliseconds timeout);
    // Sends once the program has the port set up (it marks damaged bytes then), as a
    // writer started by the technician does; bytes waiting before a read are discarded.
    // Returns at once.
    void send(const std::vector<std::uint8_t>& bytes);
    void hangUp();  // closes the master: the program sees the adapter gone

  private:
    int master_ = -1;
    int slaveKeepOpen_ = -1;
    std::string path_;
    std::jthread sender_;
};

}  // namespace e2e
