// The machine's serial ports for --list-ports, as udev knows them: the device node, the
// stable /dev/serial/by-id/ name, who made the adapter, its serial number and driver, as
// values (cli/port_listing.h words them).
#pragma once

#include <string>
#include <vector>

namespace platform {

// What udev tells about one port; every field is text, empty when not known.
struct SerialPortInfo {
    std::string node;                // "/dev/ttyUSB0"
    std::string byId;                // "/dev/serial/by-id/usb-FTDI_...-if00-port0"
    std::vector<std::string> links;  // every name udev made for the node, by-id included
    std::string vendor;              // the adapter's own strings, else the hardware database's
    std::string model;
    std::string bus;       // "USB" or "PCI", the bus of the ids
    std::string vendorId;  // "0403"
    std::string modelId;
    std::string serialNumber;
    std::string driver;  // "ftdi_sio", "cdc_acm", "serial"
    std::string uart;    // a PC UART's type: "16550A"
    std::string ioPort;  // and its I/O port: "0x3F8"
};

// The ttys of sysfs (under sysfsRoot, "/sys" on a running system) that have a device
// behind them, by name ("ttyS0"), in the order the folder lists them: the only ones that
// can be ports. Virtual terminals, consoles and pseudo-terminals have none.
std::vector<std::string> ttysWithADevice(const std::string& sysfsRoot);

// The serial ports, in natural order of their nodes (ttyS2 before ttyS10): the ttys with
// a device behind them as udev describes them, but for a UART slot in which the kernel
// found no UART (its type is 0, "unknown").
std::vector<SerialPortInfo> findSerialPorts();

// Where a port's name leads once every link is followed: the node behind a by-id name or
// a link of the user's own ("/dev/ttyUSB0"); empty when it leads nowhere.
std::string resolvedPortName(const std::string& name);

}  // namespace platform
