// The rules a channel list keeps across its channels, in one home for every format that
// reads or tells one (profile, plan, CHIRP list, the dump): a CH NO. given once, one
// channel with PRIORITY, and the CH IND numbers replayed in CH NO. order as CH STORE
// renumbers them.
#pragma once

#include <array>

#include "rom/channel_rules.h"
#include "rom/image.h"

namespace files {

// The first of several claims to what only one may have (a CH NO., PRIORITY) holds it;
// each later claim is told who holds it. `by` is what the caller tells it by (a line, a
// slot), 0 or more.
class FirstClaim {
  public:
    // -1 when this claim is the first; otherwise the holding claim's `by`.
    int claim(int by);

  private:
    int by_ = -1;
};

// One channel per CH NO.
class SlotClaims {
  public:
    int claim(int slot, int by) { return slots_.at(static_cast<std::size_t>(slot)).claim(by); }

  private:
    std::array<FirstClaim, rom::SLOT_COUNT> slots_{};
};

// The CH IND numbers of a list's channels, each given in CH NO. order.
class ChIndReplay {
  public:
    explicit ChIndReplay(const rom::ChannelNumberTable& start = rom::numberedChannels())
        : numbers_(start) {}

    // A number entered for the slot as CH STORE takes it: the number it holds already is no
    // entry; another is judged by the CH IND field's rule and, taken, renumbers the slot and
    // every one after it.
    rom::FieldVerdict enter(int slot, int number);
    // The number an image holds for the slot, taken as it stands; true when it is the one
    // the start-up numbering and the slots before it leave there.
    bool follow(int slot, int number);
    int numberOf(int slot) const { return numbers_.at(static_cast<std::size_t>(slot)); }

  private:
    rom::ChannelNumberTable numbers_;
};

}  // namespace files
