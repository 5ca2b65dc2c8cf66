// The serial port listing: the lines for a port and the mark of the configured one, the
// ttys that can be ports in a small sysfs tree, and the ports this machine really has,
// checked against what the kernel says of its ttys.
#include "platform/port_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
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
    const std::string ftdiMarked = std::string(UART_LINE) + "\n" + FTDI_LINE + "  <- configured\n" +
                                   FTDI_BY_ID +
                                   "/dev/ttyUSB1  Silicon Labs CP2102 (ftdi_sio, USB 0403:6001)\n"
                                   "/dev/ttyX0\n";
    struct Case {
        const char* name;
        std::string configured;
        std::string resolved;
        std::string expected;
    } cases[] = {
        {"nothing configured", "", "", unmarked},
        {"its node", "/dev/ttyUSB0", "", ftdiMarked},
        {"its by-id name", ftdiAdapter().byId, "", ftdiMarked},
        {"another link udev made", ftdiAdapter().links[0], "", ftdiMarked},
        {"a link of the user's own, resolved", "/home/tech/writer", "/dev/ttyUSB0", ftdiMarked},
        {"a port that is not there", "/dev/serial/by-id/usb-Prolific-port0", "",
         unmarked + "the configured port /dev/serial/by-id/usb-Prolific-port0 is not among them\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::formatPortList(ports, c.configured, c.resolved), c.expected) << c.name;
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
    const std::string listing = platform::formatPortList({hostile}, "/dev/\x1b[31mX");
    EXPECT_EQ(listing,
              "/dev/ttyUSB0  Evil\\x1b[2J Cable\\x07 (ftdi_sio, USB 0403:6001, serial "
              "A\\x1b]0;x\\x07)\n"
              "    /dev/serial/by-id/usb-\\x1b[31mred\n"
              "the configured port /dev/\\x1b[31mX is not among them\n");
    // Marked by the name as given, not by its printed form.
    EXPECT_NE(platform::formatPortList({hostile}, hostile.byId).find("  <- configured"),
              std::string::npos);
}

// Only a tty with a device behind it is asked about: consoles, virtual terminals and
// pseudo-terminals are folders of their own without one, and a real port's entry is a
// link into the device tree.
TEST(TtysWithADevice, OnlyThoseWithADeviceLink) {
    const testing_support::TempDir sys;
    const fs::path devices = sys.path / "devices/pnp0/00:00";
    const fs::path classTty = sys.path / "class/tty";
    fs::create_directories(devices / "tty/ttyS0");
    fs::create_directory_symlink("../..", devices / "tty/ttyS0/device");
    fs::create_directories(classTty);
    fs::create_directory_symlink(devices / "tty/ttyS0", classTty / "ttyS0");
    fs::create_directories(classTty / "ttyUSB0");
    fs::create_directory_symlink(devices, classTty / "ttyUSB0/device");
    for (const char* virtualTty : {"tty0", "console", "ptmx"}) {
        fs::create_directories(classTty / virtualTty);
        std::ofstream(classTty / virtualTty / "dev") << "4:0\n";
    }

    std::vector<std::string> names = platform::ttysWithADevice(sys.path.string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ttyS0", "ttyUSB0"}));
    EXPECT_TRUE(platform::ttysWithADevice((sys.path / "nowhere").string()).empty());
}

// The ttys the kernel has that are ports: a device behind them and, for a UART slot, a
// UART found in it. Read from sysfs here, apart from libudev, to check the listing by.
std::vector<std::string> portsTheKernelHas() {
    std::vector<std::string> nodes;
    std::error_code error;
    for (const fs::directory_entry& tty : fs::directory_iterator("/sys/class/tty", error)) {
        if (!fs::exists(tty.path() / "device")) continue;
        std::string type;
        std::ifstream(tty.path() / "type") >> type;
        if (type == "0") continue;
        nodes.push_back("/dev/" + tty.path().filename().string());
    }
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

TEST(FindSerialPorts, WhatThisMachineHasAndNothingElse) {
    const std::vector<SerialPortInfo> ports = platform::findSerialPorts();
    std::vector<std::string> nodes;
    for (const SerialPortInfo& p : ports) nodes.push_back(p.node);
    std::vector<std::string> sorted = nodes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, portsTheKernelHas());

    // A pseudo-terminal is no port, even one open meanwhile.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string pty = ptsname(master);
    std::vector<std::string> again;
    for (const SerialPortInfo& p : platform::findSerialPorts()) again.push_back(p.node);
    EXPECT_EQ(again, nodes);
    EXPECT_EQ(std::find(again.begin(), again.end(), pty), again.end());
    ::close(master);

    for (const SerialPortInfo& p : ports) {
        SCOPED_TRACE(p.node);
        struct stat info {};
        ASSERT_EQ(::stat(p.node.c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
        EXPECT_TRUE(p.byId.empty() || p.byId.starts_with("/dev/serial/by-id/"));
        // A PC UART says which it is.
        if (p.node.starts_with("/dev/ttyS")) {
            EXPECT_FALSE(p.uart.empty());
        }
    }
}

}  // namespace
