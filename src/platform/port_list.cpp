// Finding and describing the serial ports, through libudev.
//
// Only the ttys with a device behind them can be ports: the rest are virtual (consoles,
// virtual terminals, pseudo-terminals) and a machine has dozens of them. So the tty
// class folder of sysfs is read first and udev is asked only about the ttys that have a
// `device` link there; udev's own enumeration would read every tty's attributes. A UART
// slot the kernel probed and found empty (type 0, "unknown") is left out too: opening it
// fails, and a PC with eight such slots would bury the one real port. A UART with no I/O
// port (one mapped in memory, or on a PCI card) is kept: its address is only elsewhere.
//
// Names come from the adapter first (a USB device's manufacturer and product strings),
// then from udev's hardware database by its ids, which also names PCI cards. The by-id
// name and the other links exist only where udev is running and made them. The texts are
// udev's as they stand (an adapter's strings are whatever its maker wrote): the listing
// (cli/port_listing.h) makes them printable.
#include "platform/port_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view BY_ID_FOLDER = "/dev/serial/by-id/";

// UART names by serial_core type number, for the ones a PC is likely to have.
struct UartName {
    int type;
    const char* name;
};
// A type that is not in this table, such as 5 or 9, gives no UART detail; the port is still
// listed.
constexpr UartName UART_NAMES[] = {
    {1, "8250"},    {2, "16450"}, {3, "16550"},   {4, "16550A"}, {6, "16650"},
    {7, "16650V2"}, {8, "16750"}, {10, "16C950"}, {11, "16654"}, {12, "16850"},
};

struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
    void operator()(udev_hwdb* h) const { udev_hwdb_unref(h); }
};
template <typename T>
using Owned = std::unique_ptr<T, UdevDeleter>;

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

// A C string from libudev as text without its trailing blanks; empty for none.
std::string text(const char* value) {
    std::string s = value == nullptr ? "" : value;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0) s.pop_back();
    return s;
}

std::string attribute(udev_device* device, const char* name) {
    return text(udev_device_get_sysattr_value(device, name));
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A PCI id as sysfs writes it ("0x1415"), as the other ids are written ("1415").
std::string withoutHexPrefix(std::string id) {
    if (id.size() > 2 && id[0] == '0' && (id[1] == 'x' || id[1] == 'X')) id.erase(0, 2);
    return id;
}

// udev's hardware database, opened the first time a port needs a name from it: most
// ports are named by their adapter or by udev's rules, and opening it maps a large file.
// Missing where no database was built: then only the adapters' own strings name them.
class HardwareDatabase {
  public:
    explicit HardwareDatabase(udev* u) : udev_(u) {}

    // One property for a device's modalias; empty when unknown.
    std::string property(const std::string& modalias, std::string_view key) {
        if (!opened_) {
            opened_ = true;
            hwdb_.reset(udev_hwdb_new(udev_));
        }
        if (!hwdb_ || modalias.empty()) return "";
        for (udev_list_entry* e =
                 udev_hwdb_get_properties_list_entry(hwdb_.get(), modalias.c_str(), 0);
             e != nullptr; e = udev_list_entry_get_next(e)) {
            if (key == udev_list_entry_get_name(e)) return text(udev_list_entry_get_value(e));
        }
        return "";
    }

  private:
    udev* udev_;
    bool opened_ = false;
    Owned<udev_hwdb> hwdb_;
};

// The driver of the device the port hangs on. Newer kernels put a port device of the
// serial-base bus ("port", "ctrl") between a UART and its own driver: look past it.
std::string driverOf(udev_device* parent) {
    for (udev_device* d = parent; d != nullptr; d = udev_device_get_parent(d)) {
        const char* subsystem = udev_device_get_subsystem(d);
        if (subsystem != nullptr && std::string_view(subsystem) == "serial-base") continue;
        const char* driver = udev_device_get_driver(d);
        if (driver != nullptr) return driver;
    }
    return "";
}

// The ids and names of the USB device or PCI card the port belongs to.
void readMaker(udev_device* tty, HardwareDatabase& hwdb, SerialPortInfo& port) {
    std::string modalias;
    if (udev_device* usb =
            udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device")) {
        port.bus = "USB";
        port.vendorId = attribute(usb, "idVendor");
        port.modelId = attribute(usb, "idProduct");
        port.vendor = attribute(usb, "manufacturer");
        port.model = attribute(usb, "product");
        port.serialNumber = attribute(usb, "serial");
        modalias = "usb:v" + upper(port.vendorId) + "p" + upper(port.modelId) + "*";
    } else if (udev_device* pci =
                   udev_device_get_parent_with_subsystem_devtype(tty, "pci", nullptr)) {
        port.bus = "PCI";
        port.vendorId = withoutHexPrefix(attribute(pci, "vendor"));
        port.modelId = withoutHexPrefix(attribute(pci, "device"));
        modalias = "pci:v0000" + upper(port.vendorId) + "d0000" + upper(port.modelId) + "*";
    } else {
        return;
    }
    // udev's own rules store the database's names on the tty; without udev running, ask
    // the database directly.
    if (port.vendor.empty()) {
        port.vendor = text(udev_device_get_property_value(tty, "ID_VENDOR_FROM_DATABASE"));
    }
    if (port.vendor.empty()) port.vendor = hwdb.property(modalias, "ID_VENDOR_FROM_DATABASE");
    if (port.model.empty()) {
        port.model = text(udev_device_get_property_value(tty, "ID_MODEL_FROM_DATABASE"));
    }
    if (port.model.empty()) port.model = hwdb.property(modalias, "ID_MODEL_FROM_DATABASE");
}

// The port on a tty device, or false when it is none.
bool readPort(udev_device* tty, HardwareDatabase& hwdb, SerialPortInfo& port) {
    udev_device* parent = udev_device_get_parent(tty);
    const char* node = udev_device_get_devnode(tty);
    if (parent == nullptr || node == nullptr) return false;
    const std::string type = attribute(tty, "type");
    if (type == "0") return false;

    port.node = node;
    for (udev_list_entry* l = udev_device_get_devlinks_list_entry(tty); l != nullptr;
         l = udev_list_entry_get_next(l)) {
        const std::string link = text(udev_list_entry_get_name(l));
        if (port.byId.empty() && link.starts_with(BY_ID_FOLDER)) port.byId = link;
        port.links.push_back(link);
    }
    const int typeNumber = std::atoi(type.c_str());
    for (const UartName& u : UART_NAMES) {
        if (u.type == typeNumber) port.uart = u.name;
    }
    const std::string ioPort = attribute(tty, "port");
    if (std::strtoul(ioPort.c_str(), nullptr, 0) != 0) port.ioPort = ioPort;
    port.driver = driverOf(parent);
    readMaker(tty, hwdb, port);
    return true;
}

// Natural order: runs of digits compare as numbers, so ttyS2 comes before ttyS10.
bool naturalLess(std::string_view a, std::string_view b) {
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && isDigit(a[endA])) ++endA;
            while (endB < b.size() && isDigit(b[endB])) ++endB;
            std::string_view numA = a.substr(i, endA - i);
            std::string_view numB = b.substr(j, endB - j);
            while (numA.size() > 1 && numA[0] == '0') numA.remove_prefix(1);
            while (numB.size() > 1 && numB[0] == '0') numB.remove_prefix(1);
            if (numA.size() != numB.size()) return numA.size() < numB.size();
            if (numA != numB) return numA < numB;
            i = endA;
            j = endB;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

}  // namespace

std::vector<std::string> ttysWithADevice(const std::string& sysfsRoot) {
    std::vector<std::string> names;
    const std::string folder = sysfsRoot + "/class/tty";
    const std::unique_ptr<DIR, FolderCloser> ttys(::opendir(folder.c_str()));
    if (!ttys) return names;
    while (const dirent* entry = ::readdir(ttys.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (::faccessat(::dirfd(ttys.get()), (name + "/device").c_str(), F_OK, 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

std::vector<SerialPortInfo> findSerialPorts() {
    std::vector<SerialPortInfo> ports;
    const std::vector<std::string> ttys = ttysWithADevice("/sys");
    if (ttys.empty()) return ports;
    const Owned<udev> u(udev_new());
    if (!u) return ports;
    HardwareDatabase hwdb(u.get());
    for (const std::string& name : ttys) {
        const Owned<udev_device> tty(
            udev_device_new_from_subsystem_sysname(u.get(), "tty", name.c_str()));
        SerialPortInfo port;
        if (tty && readPort(tty.get(), hwdb, port)) ports.push_back(std::move(port));
    }
    std::ranges::sort(ports, [](const SerialPortInfo& a, const SerialPortInfo& b) {
        return naturalLess(a.node, b.node);
    });
    return ports;
}

std::string resolvedPortName(const std::string& name) {
    std::array<char, PATH_MAX> node{};
    return !name.empty() && ::realpath(name.c_str(), node.data()) != nullptr ? node.data() : "";
}

}  // namespace platform
