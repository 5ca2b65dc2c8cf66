// The port listing's words: a port's line, its mark and the line for a configured port
// that is not there. The texts udev gives are made printable here, where they are worded.
#include "cli/port_listing.h"

#include <strings.h>

#include <algorithm>

#include "platform/printable_name.h"

namespace cli {

using platform::SerialPortInfo;

namespace {

// The PC's COM ports by their standard I/O address.
struct ComPort {
    const char* address;
    const char* name;
};
constexpr ComPort COM_PORTS[] = {
    {"0x3F8", "COM1"}, {"0x2F8", "COM2"}, {"0x3E8", "COM3"}, {"0x2E8", "COM4"}};

// A text from udev or the command line as it may go to a terminal.
std::string printable(std::string_view text) {
    return platform::PrintableName(text).c_str();
}

// The first line of a port: its node, then the name a person knows it by and the details
// that tell ports apart.
std::string describe(const SerialPortInfo& port) {
    std::string line = printable(port.node);
    const std::string maker = printable(port.vendor);
    const std::string product = printable(port.model);
    const bool makerInProduct = !maker.empty() && product.starts_with(maker);
    std::string name;
    if (!maker.empty() && !makerInProduct) name = maker + (product.empty() ? "" : " ");
    name += product;

    std::vector<std::string> details;
    if (!port.driver.empty()) details.push_back(printable(port.driver));
    if (!port.vendorId.empty()) {
        details.push_back(port.bus + " " + printable(port.vendorId) + ":" +
                          printable(port.modelId));
    }
    if (!port.serialNumber.empty()) details.push_back("serial " + printable(port.serialNumber));
    if (!port.uart.empty()) details.push_back(port.uart + " UART");
    if (!port.ioPort.empty()) {
        std::string io = "I/O port " + printable(port.ioPort);
        for (const ComPort& c : COM_PORTS) {
            if (::strcasecmp(c.address, port.ioPort.c_str()) == 0)
                io += std::string(" (") + c.name + ")";
        }
        details.push_back(io);
    }
    if (name.empty() && details.empty()) return line;
    line += "  " + name;
    std::string joined;
    for (const std::string& d : details) joined += (joined.empty() ? "" : ", ") + d;
    if (joined.empty()) return line;
    return line + (name.empty() ? joined : " (" + joined + ")");
}

bool names(const SerialPortInfo& port, std::string_view configured,
           std::string_view configuredNode) {
    if (!configured.empty() && (configured == port.node ||
                                std::ranges::find(port.links, configured) != port.links.end())) {
        return true;
    }
    return !configuredNode.empty() && configuredNode == port.node;
}

}  // namespace

std::string formatPortList(const std::vector<SerialPortInfo>& ports, std::string_view configured,
                           std::string_view configuredNode, std::string_view namedBy) {
    std::string out;
    bool marked = false;
    for (const SerialPortInfo& port : ports) {
        out += describe(port);
        if (!marked && names(port, configured, configuredNode)) {
            out += "  <- " + std::string(namedBy.empty() ? "configured" : namedBy);
            marked = true;
        }
        out += "\n";
        if (!port.byId.empty()) out += "    " + printable(port.byId) + "\n";
    }
    if (!configured.empty() && !marked) {
        out += (namedBy.empty() ? "the configured port" : std::string(namedBy)) + " " +
               printable(configured) + " is not among them\n";
    }
    return out;
}

int printPortList(std::FILE* out, const std::string& configured, std::string_view namedBy) {
    const std::vector<SerialPortInfo> ports = platform::findSerialPorts();
    // A link of the user's own (or one udev made that it does not list) leads to the node.
    const std::string listing =
        formatPortList(ports, configured, platform::resolvedPortName(configured), namedBy);
    std::fputs(listing.c_str(), out);
    return static_cast<int>(ports.size());
}

}  // namespace cli
