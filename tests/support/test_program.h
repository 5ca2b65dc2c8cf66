// A whole program on the virtual screen: fresh state, scripted keys, and doubles
// that record the beeps, pauses and link traffic, so a test can run any procedure.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"
#include "program/image_state.h"
#include "program/program.h"

namespace testing_support {

// Thrown when a procedure asks for a key the script does not have: ends a loop that
// only Enter or Esc would end, so a test can look at the state it left.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

// Key codes as a key loop receives them: cursor keys as 0 and their scan code.
namespace key {
inline const std::vector<int> Up = {0, platform::KEY_UP};
inline const std::vector<int> Down = {0, platform::KEY_DOWN};
inline const std::vector<int> Left = {0, platform::KEY_LEFT};
inline const std::vector<int> Right = {0, platform::KEY_RIGHT};
inline const std::vector<int> Enter = {platform::KEY_ENTER};
inline const std::vector<int> Esc = {platform::KEY_ESC};
inline const std::vector<int> Backspace = {platform::KEY_BACKSPACE};
std::vector<int> text(const std::string& s);  // printable characters as themselves
std::vector<int> repeat(const std::vector<int>& k, int times);
}  // namespace key

class ScriptedKeyboard : public platform::Keyboard {
  public:
    void add(const std::vector<int>& codes) {
        pending_.insert(pending_.end(), codes.begin(), codes.end());
    }
    void add(std::initializer_list<std::vector<int>> groups) {
        for (const auto& g : groups) add(g);
    }
    int readKey() override;
    bool keyWaiting() override { return !pending_.empty(); }
    std::size_t remaining() const { return pending_.size(); }
    int readCount() const { return reads_; }

  private:
    std::deque<int> pending_;
    int reads_ = 0;
};

class RecordingSpeaker : public platform::Speaker {
  public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

class RecordingPauses : public platform::Pauses {
  public:
    void shortPause() override { add('s'); }
    void longPause() override { add('L'); }
    int count(char kind) const;
    std::string events;               // 's' short, 'L' long, in order
    std::string* timeline = nullptr;  // also here, when set, among the link's bytes

  private:
    void add(char kind) {
        events.push_back(kind);
        if (timeline != nullptr) timeline->push_back(kind);
    }
};

class RecordingLink : public platform::WriterLink {
  public:
    platform::Status open() override;
    platform::Status send(std::uint8_t byte) override;
    platform::ReceiveOutcome receive(std::uint8_t& byte, int timeoutMs, platform::Keyboard& keys,
                                     platform::Status& why) override;
    void close() override { ++closes; }

    std::vector<std::uint8_t> sent;
    std::deque<std::uint8_t> toReceive;  // what the writer sends back; empty = it stays silent
    int silentWaits = 0;  // receives that time out before anything else, Esc included
    int opens = 0, closes = 0;
    bool failOpen = false;
    int failAfterSends = -1;     // fail the send after this many bytes (-1 never)
    bool watchKeys = true;       // false: receive() leaves the keys for the screen's own prompt
    int failAfterReceives = -1;  // fail the receive after this many bytes (-1 never)
    int received = 0;            // bytes handed out by receive()
    std::vector<int> damagedAt;  // bytes (counted from 0) that arrive damaged on the line
    int lastTimeoutMs = -1;      // the time-out the last receive() was given
    int timeOuts = 0;            // receives that timed out
    std::string* timeline = nullptr;  // when set, gets a 'b' for every byte sent
};

// A backup store that keeps what it was given; it says it saved under a fixed path, or
// fails as a full disk would.
class RecordingBackup : public platform::ImageBackup {
  public:
    platform::Status save(platform::BackupKind kind, const rom::RomImage& image,
                          platform::BackupPath& saved) override;
    struct Saved {
        platform::BackupKind kind;
        rom::RomImage image;
    };
    std::vector<Saved> saves;
    bool fail = false;
    std::string folder = "/home/tech/.local/share/romwriter/images";
};

struct TestProgram {
    TestProgram();

    program::ProgramState state;
    platform::Console console;
    ScriptedKeyboard keys;
    RecordingSpeaker speaker;
    RecordingPauses pauses;      // the screen's
    RecordingPauses linkPauses;  // the link's
    RecordingLink link;
    RecordingBackup backup;  // in use once a test sets program.backup = &backup
    // The bytes sent ('b') and the link's pauses ('s', 'L') as they followed one another.
    std::string linkTimeline;
    program::Program program{state, console, keys, speaker, pauses, linkPauses, link};

    // Runs f(program) until it returns or the key script runs out.
    template <typename F>
    void run(F&& f) {
        try {
            f(program);
        } catch (const ScriptExhausted&) {
        }
    }

    std::string text(int column, int row, int len) const { return console.text(column, row, len); }
    const platform::Cell& cell(int column, int row) const { return console.cell(column, row); }
    // True when every cell of the range has these colours.
    bool coloured(int column, int row, int len, int fg, int bg) const;
    // The whole screen as 25 lines, for a failure message.
    std::string screenDump() const;
};

}  // namespace testing_support
