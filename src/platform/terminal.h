// The real terminal behind Console, Keyboard, Speaker and the pauses, through ncurses.
//
// The program draws into its Console (an 80 x 25 cell buffer); the terminal shows that
// buffer in the top-left 80 x 25 of the window whenever the program waits for a key or
// pauses, and ncurses sends only the cells that changed, each update in one write().
// Input is raw (Ctrl-C is a key like any other, so a stray Ctrl-C cannot throw away a
// technician's work), with a short escape delay so Esc answers at once (25 ms, or
// ESCDELAY from the environment for slow links); keys are turned into PC key codes (a
// cursor key as 0 and its scan code), the numeric keypad's application-mode keys
// included. A terminal that cannot place the cursor is refused. Colours map the PC text
// colours onto curses colours; a terminal without colours shows light backgrounds in
// reverse video. A terminal smaller than 80 x 25 gets a message until it is large
// enough, and keys typed meanwhile are dropped, but for q and Ctrl-C: there they end the
// program as END does, the one way out of a screen nobody can see. The size is always
// the terminal's own, whatever LINES and COLUMNS say. The terminal is restored on every
// way out: a normal end, SIGTERM, SIGHUP, SIGINT, SIGQUIT and the crash signals.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "platform/console.h"
#include "platform/devices.h"
#include "platform/pauses.h"
#include "platform/sleep_clock.h"
#include "platform/status.h"

namespace platform {

// Thrown by the terminal's readKey and keyWaiting when q or Ctrl-C is typed at the
// message asking for a larger terminal, from whatever screen was waiting: whoever
// started the screens catches it and ends the program as END does.
struct LeaveAsked {};

class Terminal : public Keyboard, public Speaker, public PauseClock {
  public:
    explicit Terminal(Console& console);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Takes over the terminal; false with a reason when there is none to take.
    Status start();
    // Gives the terminal back; with endOfJob the cleared screen shows " END OF JOB ".
    void stop(bool endOfJob);

    // Shows the console now (only what changed since the last time).
    void present();

    int readKey() override;
    bool keyWaiting() override;
    int pollFd() const override;
    void beep() override;
    // Shows the console, then sleeps: the time of every pause, the screen's and the link's.
    void pauseFor(long micros) override;

  private:
    void presentIfChanged();
    void drawTooSmall();
    // Turns one curses key into PC codes queued in pending_; resize is handled here.
    void translate(int ch);

    Console& console_;
    bool active_ = false;
    bool colours_ = false;
    bool tooSmall_ = false;
    bool leaveAsked_ = false;  // q or Ctrl-C at the message asking for a larger terminal
    bool fullRedraw_ = true;
    std::uint64_t presentedVersion_ = ~std::uint64_t{0};
    std::array<Cell, SCREEN_COLUMNS * SCREEN_ROWS> shown_{};
    std::array<short, 256> pairOf_{};  // curses pair for fg * 16 + bg, 0 = not yet made
    short nextPair_ = 1;
    std::deque<int> pending_;
    SleepClock sleep_;  // pauses to absolute deadlines, shared with the commands
};

}  // namespace platform
