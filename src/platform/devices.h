// The small interfaces the program reaches the outside world through, so that the
// screens run the same against the terminal and against a test's scripted doubles.
#pragma once

namespace platform {

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Blocks until a code is there (the screen is shown first).
    virtual int readKey() = 0;
    // True when readKey() would not block.
    virtual bool keyWaiting() = 0;
    // A descriptor that becomes readable when a key may be waiting, for a wait that
    // also watches another device (DATA READ); -1 when there is none.
    virtual int pollFd() const { return -1; }
};

class Speaker {
  public:
    virtual ~Speaker() = default;
    // The refusal beep: a bell and 100 ms.
    virtual void beep() = 0;
};

class Pauses {
  public:
    virtual ~Pauses() = default;
    virtual void shortPause() = 0;
    // Thirty short pauses.
    virtual void longPause() = 0;
};

}  // namespace platform
