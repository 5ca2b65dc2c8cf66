// The channel plan: the CSV table `dump --csv` prints of a channel list, and the import of
// such a table (`import PLAN.csv`), each value held to the CH DATA screen's rules.
#pragma once

#include <string>

#include "files/channel_list.h"

namespace app {

// The header row, then one row per stored channel of the list, LF line ends.
std::string planText(const ChannelList& list);

}  // namespace app
