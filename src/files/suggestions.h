// What a list import (CHIRP list, channel plan) says of a value this radio does not have:
// the value as it was written, and the nearest the radio has, so one rule words both.
#pragma once

#include <string>
#include <string_view>

#include "rom/channel_step.h"

namespace files {

// "no tone of 100.05 Hz in this radio; 100.0 would do": the tone as written, and the
// radio's nearest tone (both, when two are as near).
std::string toneRefusal(std::string_view written, double hz);

// "not on the 5 kHz grid; 146.52 or 146.525 would do": the grid frequencies either side.
std::string offGridRefusal(long long hz, rom::ChannelStep step);

}  // namespace files
