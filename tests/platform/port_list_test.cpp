// The serial port listing: the line for one port, and the walk over a fake sysfs tree
// laid out as the kernel lays out USB adapters, PC UARTs, empty UART slots and consoles.
#include "platform/port_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::SerialPortInfo;

template <std::size_t N>
void set(std::array<char, N>& field, const char* text) {
    std::snprintf(field.data(), N, "%s", text);
}

struct PortFields {
    const char* name;
    const char* driver;
    const char* manufacturer;
    const char* product;
    const char* vendorId;
    const char* productId;
    const char* serialNumber;
    const char* uartType;
    const char* ioPort;
};

SerialPortInfo portOf(const PortFields& f) {
    SerialPortInfo p;
    set(p.name, f.name);
    set(p.driver, f.driver);
    set(p.manufacturer, f.manufacturer);
    set(p.product, f.product);
    set(p.vendorId, f.vendorId);
    set(p.productId, f.productId);
    set(p.serialNumber, f.serialNumber);
    set(p.uartType, f.uartType);
    set(p.ioPort, f.ioPort);
    return p;
}

TEST(DescribePort, DevicePathThenWhatTheSystemSays) {
    struct Case {
        const char* name;
        PortFields port;
        const char* expected;
    } cases[] = {
        {"USB adapter with every descriptor",
         {"ttyUSB0", "ftdi_sio", "FTDI", "FT232R USB UART", "0403", "6001", "A50285BI", "", ""},
         "/dev/ttyUSB0  FTDI FT232R USB UART (ftdi_sio, USB 0403:6001, serial A50285BI)"},
        {"maker already named in the product",
         {"ttyUSB1", "cp210x", "Silicon Labs", "Silicon Labs CP2102", "10c4", "ea60", "", "", ""},
         "/dev/ttyUSB1  Silicon Labs CP2102 (cp210x, USB 10c4:ea60)"},
        {"USB adapter that names no maker",
         {"ttyACM0", "cdc_acm", "", "", "2341", "0043", "", "", ""},
         "/dev/ttyACM0  cdc_acm, USB 2341:0043"},
        {"PC UART at COM2's address, generic driver left out",
         {"ttyS1", "port", "", "", "", "", "", "4", "0x2F8"},
         "/dev/ttyS1  16550A UART, I/O port 0x2F8 (COM2)"},
        {"memory-mapped UART of an unnamed type",
         {"ttyS4", "serial8250", "", "", "", "", "", "99", "0x0"},
         "/dev/ttyS4  serial8250"},
        {"nothing known", {"ttyX0", "", "", "", "", "", "", "", ""}, "/dev/ttyX0"},
        {"sysfs writes a slash as '!'",
         {"ttyXR!0", "", "", "", "", "", "", "", ""},
         "/dev/ttyXR/0"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(platform::describePort(portOf(c.port)).data(), c.expected) << c.name;
    }
}

// A sysfs tree in a temporary directory: class/tty entries linking to devices/...
class FakeSysfs : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/romwriter-sysfs-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        fs::create_directories(root / "class/tty");
    }
    void TearDown() override { fs::remove_all(root); }

    void file(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text << "\n";
    }
    // A tty whose device is devices/<devicePath>, bound to `driver` when one is given.
    fs::path tty(const std::string& name, const std::string& devicePath,
                 const std::string& driver) {
        const fs::path device = root / "devices" / devicePath;
        fs::create_directories(device);
        if (!driver.empty())
            fs::create_directory_symlink("../../bus/drivers/" + driver, device / "driver");
        fs::create_directories(root / "class/tty" / name);
        fs::create_directory_symlink(device, root / "class/tty" / name / "device");
        return root / "class/tty" / name;
    }
    std::string listing() {
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* out = ::open_memstream(&text, &size);
        count = platform::printSerialPorts(out, (root / "class/tty").c_str());
        std::fclose(out);
        std::string result(text, size);
        std::free(text);
        return result;
    }

    fs::path root;
    int count = -1;
};

TEST_F(FakeSysfs, ListsRealPortsInNaturalOrderWithTheirDescriptions) {
    // A USB adapter: the tty's device is the interface's child; the descriptors are two
    // levels up, in the USB device.
    tty("ttyUSB0", "pci0/usb1/1-2/1-2:1.0/ttyUSB0", "ftdi_sio");
    file(root / "devices/pci0/usb1/1-2/idVendor", "0403");
    file(root / "devices/pci0/usb1/1-2/idProduct", "6001");
    file(root / "devices/pci0/usb1/1-2/manufacturer", "FTDI");
    file(root / "devices/pci0/usb1/1-2/product", "FT232R USB UART");
    // A modem-class adapter: the tty's device is the interface itself.
    tty("ttyACM0", "pci0/usb1/1-3/1-3:1.0", "cdc_acm");
    file(root / "devices/pci0/usb1/1-3/idVendor", "2341");
    file(root / "devices/pci0/usb1/1-3/idProduct", "0043");
    // PC UARTs: two present (ttyS2 must come before ttyS10), one empty slot.
    for (const char* name : {"ttyS10", "ttyS2", "ttyS3"}) {
        const fs::path t = tty(name, std::string("pnp0/") + name, "port");
        file(t / "type", std::string(name) == "ttyS3" ? "0" : "4");
        file(t / "port", std::string(name) == "ttyS2" ? "0x3E8" : "0x0");
    }
    // Consoles and the like have no device behind them.
    fs::create_directories(root / "class/tty/tty1");
    fs::create_directories(root / "class/tty/ptmx");

    EXPECT_EQ(listing(),
              "/dev/ttyACM0  cdc_acm, USB 2341:0043\n"
              "/dev/ttyS2  16550A UART, I/O port 0x3E8 (COM3)\n"
              "/dev/ttyS10  16550A UART\n"
              "/dev/ttyUSB0  FTDI FT232R USB UART (ftdi_sio, USB 0403:6001)\n");
    EXPECT_EQ(count, 4);
}

TEST_F(FakeSysfs, NoPortsOrNoSysfsListsNothing) {
    fs::create_directories(root / "class/tty/tty0");
    EXPECT_EQ(listing(), "");
    EXPECT_EQ(count, 0);

    const platform::SerialPortList none = platform::findSerialPorts("/nonexistent/class/tty");
    EXPECT_EQ(none.count, 0);
}

}  // namespace
