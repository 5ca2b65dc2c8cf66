// What --list-ports prints: the ports platform/ finds, each worded on a line of its own
// with its by-id name under it, the configured one marked.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/port_list.h"

namespace cli {

// The listing: per port one line, its node and what is known of it, then its by-id name
// on an indented line of its own. The port that `configured` names (its node, or a link
// udev made to it), or whose node is `configuredNode` (where the name leads once
// resolved), ends in "  <- configured", or "  <- " and `namedBy` (the option or variable
// that named it, "--port") where one is given; a name that is none of them is said on a
// last line, in the same words. Every name and text goes through PrintableName. Pure.
std::string formatPortList(const std::vector<platform::SerialPortInfo>& ports,
                           std::string_view configured, std::string_view configuredNode = {},
                           std::string_view namedBy = {});

// Finds the ports and prints the listing on `out`, `configured` marked as formatPortList
// marks it; returns how many there were.
int printPortList(std::FILE* out, const std::string& configured, std::string_view namedBy);

}  // namespace cli
