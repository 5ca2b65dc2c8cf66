// The list rules, over CH STORE's own CH IND rule and renumbering (rom/channel_rules.h).
#include "files/list_rules.h"

namespace files {

int FirstClaim::claim(int by) {
    if (by_ >= 0) return by_;
    by_ = by;
    return -1;
}

rom::FieldVerdict ChIndReplay::enter(int slot, int number) {
    if (numberOf(slot) == number) return {};
    const rom::FieldVerdict v = rom::checkChInd(number, slot, numbers_);
    if (v.accepted()) rom::renumberFrom(numbers_, slot, number);
    return v;
}

bool ChIndReplay::follow(int slot, int number) {
    const bool expected = numberOf(slot) == number;
    rom::renumberFrom(numbers_, slot, number);
    return expected;
}

}  // namespace files
