// The serial ports as values: the ttys that can be ports in a small sysfs tree, the ports
// this machine really has, checked against what the kernel says of its ttys, and where a
// port's name leads.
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

// A configured name marks its port by the node it leads to: through a link of the
// technician's own, or a chain of them; a name that leads nowhere marks none.
TEST(ResolvedPortName, TheNodeBehindTheLinks) {
    const testing_support::TempDir home;
    const fs::path writer = home.path / "writer";
    const fs::path bench = home.path / "bench";
    fs::create_symlink("/dev/null", writer);
    fs::create_symlink(writer, bench);
    fs::create_symlink(home.path / "gone", home.path / "dangling");
    const struct Case {
        const char* name;
        std::string given;
        std::string expected;
    } cases[] = {
        {"a node as it stands", "/dev/null", "/dev/null"},
        {"a link of one's own", writer.string(), "/dev/null"},
        {"a link to a link", bench.string(), "/dev/null"},
        {"a link to nothing", (home.path / "dangling").string(), ""},
        {"a name that is not there", "/dev/romwriter-none", ""},
        {"no name", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::resolvedPortName(c.given), c.expected) << c.name;
    }
}

}  // namespace
