// What the program hands a signal handler, in two slots: the program fills the one the
// handler cannot see, then publishes it, so whatever the handler finds is whole. The
// unsent image and a command's closing note are held this way.
#pragma once

#include <array>
#include <atomic>
#include <csignal>

namespace platform {

template <typename Held>
class SignalSlots {
  public:
    // Fills the slot the handler cannot see with fill(slot), then publishes it.
    template <typename Fill>
    void hold(Fill fill) {
        const int slot = published_ == 0 ? 1 : 0;
        fill(slots_[slot]);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        published_ = slot;
    }
    // Nothing held any more.
    void release() {
        published_ = -1;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    // For the handler: whether anything is held.
    bool held() const { return published_ >= 0; }
    // For the handler: what is held, taken so it is handled once; nullptr when nothing is.
    const Held* take() {
        const int slot = published_;
        if (slot < 0) return nullptr;
        published_ = -1;
        return &slots_[slot];
    }

  private:
    std::array<Held, 2> slots_{};
    volatile std::sig_atomic_t published_ = -1;  // the slot held, -1: none
};

}  // namespace platform
