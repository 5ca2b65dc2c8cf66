// Every value an image holds, named and shown in the screens' units, so that dump, diff
// and verify speak of an image in the same terms ("CH 4  Rx FREQ", "155.67500").
#pragma once

#include <string>
#include <vector>

#include "rom/image.h"

namespace app {

struct ListedValue {
    std::string name;   // "BATTERY SAVE ON TIME", "CH 4  Rx FREQ", "BYTE 0x0D" ...
    std::string value;  // "800 ms", "155.67500", "0x3F" ...
};
// The image must carry a known range. Two images that differ in any byte the radio
// reads give different lists.
std::vector<ListedValue> listImageValues(const rom::RomImage& image);

struct ValueDifference {
    std::string name;
    std::string a;  // the value in the first image ("" where it has none)
    std::string b;
};
// The values that differ between a and b, in the order listImageValues gives them.
std::vector<ValueDifference> compareImages(const rom::RomImage& a, const rom::RomImage& b);

}  // namespace app
