// The machine's serial ports for --list-ports: found in sysfs, one line each, with what
// the system says about the port (USB adapter's maker and product, UART and I/O port).
#pragma once

#include <array>
#include <cstdio>

namespace platform {

inline constexpr int MAX_LISTED_PORTS = 64;

// What sysfs tells about one port; every field is text, empty when not given.
struct SerialPortInfo {
    std::array<char, 64> name{};  // sysfs name: "ttyUSB0"
    std::array<char, 64> driver{};
    std::array<char, 96> manufacturer{};  // USB adapters only, from here on
    std::array<char, 96> product{};
    std::array<char, 8> vendorId{};
    std::array<char, 8> productId{};
    std::array<char, 48> serialNumber{};
    std::array<char, 8> uartType{};  // serial_core ports, from here on: the type number
    std::array<char, 24> ioPort{};   // "0x3F8"
};

struct SerialPortList {
    std::array<SerialPortInfo, MAX_LISTED_PORTS> ports{};
    int count = 0;
    bool truncated = false;  // more ports than fit
};

using PortLine = std::array<char, 400>;

// One line for a port: its device path, then its description. Pure.
PortLine describePort(const SerialPortInfo& port);

// The serial ports under a sysfs tty class directory, in natural name order (ttyS2
// before ttyS10). Consoles, pseudo-terminals and UART slots with no UART are left out.
SerialPortList findSerialPorts(const char* sysClassTty = "/sys/class/tty");

// Prints one line per port and returns how many there were.
int printSerialPorts(std::FILE* out, const char* sysClassTty = "/sys/class/tty");

}  // namespace platform
