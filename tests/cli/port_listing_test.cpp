// The serial port listing's words: the lines for a port and the mark of the configured one.
#include "cli/port_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::SerialPortInfo;

// What udev tells of an FTDI adapter where udev runs: libudev cannot be handed a fake
// device, so this one is written out.
SerialPortInfo ftdiAdapter() {
    SerialPortInfo p;
    p.node = "/dev/ttyUSB0";
    p.byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    p.links = {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", p.byId};
    p.vendor = "FTDI";
    p.model = "FT232R USB UART";
    p.bus = "USB";
    p.vendorId = "0403";
    p.modelId = "6001";
    p.serialNumber = "A50285BI";
    p.driver = "ftdi_sio";
    return p;
}

SerialPortInfo pcUart() {
    SerialPortInfo p;
    p.node = "/dev/ttyS0";
    p.driver = "serial";
    p.uart = "16550A";
    p.ioPort = "0x3F8";
    return p;
}

constexpr const char* FTDI_LINE =
    "/dev/ttyUSB0  FTDI FT232R USB UART (ftdi_sio, USB 0403:6001, serial A50285BI)";
constexpr const char* FTDI_BY_ID =
    "    /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0\n";
constexpr const char* UART_LINE = "/dev/ttyS0  serial, 16550A UART, I/O port 0x3F8 (COM1)";

TEST(FormatPortList, EachPortWithItsByIdNameAndTheConfiguredOneMarked) {
    SerialPortInfo namedInProduct = ftdiAdapter();
    namedInProduct.node = "/dev/ttyUSB1";
    namedInProduct.byId.clear();
    namedInProduct.links.clear();
    namedInProduct.vendor = "Silicon Labs";
    namedInProduct.model = "Silicon Labs CP2102";  // the maker said once
    namedInProduct.serialNumber.clear();
    SerialPortInfo bare;
    bare.node = "/dev/ttyX0";
    const std::vector<SerialPortInfo> ports = {pcUart(), ftdiAdapter(), namedInProduct, bare};

    const std::string unmarked = std::string(UART_LINE) + "\n" + FTDI_LINE + "\n" + FTDI_BY_ID +
                                 "/dev/ttyUSB1  Silicon Labs CP2102 (ftdi_sio, USB 0403:6001)\n"
                                 "/dev/ttyX0\n";
    const auto ftdiMarkedBy = [&](const std::string& by) {
        return std::string(UART_LINE) + "\n" + FTDI_LINE + "  <- " + by + "\n" + FTDI_BY_ID +
               "/dev/ttyUSB1  Silicon Labs CP2102 (ftdi_sio, USB 0403:6001)\n"
               "/dev/ttyX0\n";
    };
    const std::string ftdiMarked = ftdiMarkedBy("configured");
    struct Case {
        const char* name;
        std::string configured;
        std::string resolved;
        std::string expected;
        std::string namedBy = "";
    } cases[] = {
        {"nothing configured", "", "", unmarked},
        {"its node", "/dev/ttyUSB0", "", ftdiMarked},
        {"its by-id name", ftdiAdapter().byId, "", ftdiMarked},
        {"another link udev made", ftdiAdapter().links[0], "", ftdiMarked},
        {"a link of the user's own, resolved", "/home/tech/writer", "/dev/ttyUSB0", ftdiMarked},
        {"a port that is not there", "/dev/serial/by-id/usb-Prolific-port0", "",
         unmarked + "the configured port /dev/serial/by-id/usb-Prolific-port0 is not among them\n"},
        {"named on the command line", "/dev/ttyUSB0", "", ftdiMarkedBy("--port"), "--port"},
        {"named on the command line, not there", "/dev/ttyNone", "",
         unmarked + "--port /dev/ttyNone is not among them\n", "--port"},
        {"named by the environment, not there", "/dev/ttyNone", "",
         unmarked + "ROMWRITER_PORT /dev/ttyNone is not among them\n", "ROMWRITER_PORT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli::formatPortList(ports, c.configured, c.resolved, c.namedBy), c.expected)
            << c.name;
    }
}

// An adapter's strings are whatever its maker wrote, and a configured name whatever was
// typed: an escape sequence in any of them must not reach the terminal.
TEST(FormatPortList, NamesAndTextsWithControlCharactersAreEscaped) {
    SerialPortInfo hostile = ftdiAdapter();
    hostile.vendor = "Evil\x1b[2J";
    hostile.model = "Cable\x07";
    hostile.serialNumber = "A\x1b]0;x\x07";
    hostile.byId = "/dev/serial/by-id/usb-\x1b[31mred";
    hostile.links = {hostile.byId};
    const std::string listing = cli::formatPortList({hostile}, "/dev/\x1b[31mX");
    EXPECT_EQ(listing,
              "/dev/ttyUSB0  Evil\\x1b[2J Cable\\x07 (ftdi_sio, USB 0403:6001, serial "
              "A\\x1b]0;x\\x07)\n"
              "    /dev/serial/by-id/usb-\\x1b[31mred\n"
              "the configured port /dev/\\x1b[31mX is not among them\n");
    // Marked by the name as given, not by its printed form.
    EXPECT_NE(cli::formatPortList({hostile}, hostile.byId).find("  <- configured"),
              std::string::npos);
}

}  // namespace
