// Finding and describing the serial ports. A tty in /sys/class/tty is a port when it
// has a device behind it (consoles and pseudo-terminals have none); a serial_core port
// whose type is 0 is a UART slot the kernel probed and found empty. A USB adapter's
// maker, product and ids sit in the USB device a few levels above the tty's device.
#include "platform/port_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/file_descriptor.h"

namespace platform {

namespace {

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

// The PC's COM ports by their standard I/O address.
struct ComPort {
    // Matched as text without regard to case, so 0x3f8 finds COM1 but a differently padded 0x03F8
    // would not.
    const char* address;
    const char* name;
};
constexpr ComPort COM_PORTS[] = {
    {"0x3F8", "COM1"}, {"0x2F8", "COM2"}, {"0x3E8", "COM3"}, {"0x2E8", "COM4"}};

// Appends text to a fixed line, clipping at its end.
class LineBuilder {
  public:
    // Terminated at once, so the line is a valid empty string even before the first add().
    explicit LineBuilder(PortLine& line) : line_(line) { line_[0] = '\0'; }
    LineBuilder& add(std::string_view text) {
        for (char c : text) {
            // One place is kept for the terminator, which is rewritten after each add(), so the
            // line can be read at any point.
            if (used_ + 1 >= line_.size()) break;
            line_[used_++] = c;
        }
        line_[used_] = '\0';
        return *this;
    }

  private:
    PortLine& line_;
    std::size_t used_ = 0;
};

template <std::size_t N>
std::string_view view(const std::array<char, N>& text) {
    // strnlen stops at the array's end, so a text that fills it without a terminator is not read
    // past.
    return std::string_view(text.data(), ::strnlen(text.data(), N));
}

template <std::size_t N>
void copyText(std::array<char, N>& out, std::string_view text) {
    // A longer text is cut to N - 1 characters, leaving room for the terminator.
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(out.data(), text.data(), n);
    out[n] = '\0';
}

using Path = std::array<char, PATH_MAX>;

bool joinPath(Path& out, std::string_view dir, std::string_view name) {
    // Both parts, the slash and the terminator must fit. On false the output is untouched, so
    // callers must not use it.
    if (dir.size() + 1 + name.size() >= out.size()) return false;
    std::memcpy(out.data(), dir.data(), dir.size());
    out[dir.size()] = '/';
    std::memcpy(out.data() + dir.size() + 1, name.data(), name.size());
    out[dir.size() + 1 + name.size()] = '\0';
    return true;
}

// Reads a small sysfs attribute, without its trailing newline; empty when absent.
template <std::size_t N>
void readAttribute(std::string_view dir, std::string_view name, std::array<char, N>& out) {
    // Emptied first, so each early return below reads as an absent attribute.
    out[0] = '\0';
    Path path{};
    if (!joinPath(path, dir, name)) return;
    const FileDescriptor file(::open(path.data(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return;
    // A value longer than N - 1 bytes is cut; a failed read gives length 0 and so an empty text.
    const ssize_t n = ::read(file.get(), out.data(), N - 1);
    std::size_t length = n > 0 ? static_cast<std::size_t>(n) : 0;
    while (length > 0 && std::isspace(static_cast<unsigned char>(out[length - 1])) != 0) --length;
    out[length] = '\0';
}

// The last component of a symbolic link's target ("ftdi_sio" of ../drivers/ftdi_sio).
template <std::size_t N>
void readLinkName(std::string_view dir, std::string_view name, std::array<char, N>& out) {
    out[0] = '\0';
    Path path{};
    Path target{};
    if (!joinPath(path, dir, name)) return;
    // readlink() does not terminate its result, so the view below is built from the returned
    // length.
    const ssize_t n = ::readlink(path.data(), target.data(), target.size() - 1);
    if (n <= 0) return;
    const std::string_view whole(target.data(), static_cast<std::size_t>(n));
    const std::size_t slash = whole.rfind('/');
    copyText(out, slash == std::string_view::npos ? whole : whole.substr(slash + 1));
}

bool exists(std::string_view dir, std::string_view name) {
    Path path{};
    struct stat info {};
    // stat() follows links, so a link whose target is gone counts as not existing, and so does a
    // path too long to join.
    return joinPath(path, dir, name) && ::stat(path.data(), &info) == 0;
}

// Walks up from the tty's device to the USB device holding the adapter's descriptors.
void readUsbDescriptors(const Path& device, SerialPortInfo& port) {
    Path dir{};
    // The climb below cuts components off the path's text, which gives the real parents only once
    // symbolic links are resolved.
    if (::realpath(device.data(), dir.data()) == nullptr) return;
    // Looks at the device itself and up to three parents. A USB adapter's tty typically sits in an
    // interface directory, which sits in the USB device, found at the third look.
    for (int level = 0; level < 4; ++level) {
        const std::string_view here(dir.data());
        // idVendor marks the USB device; the other attributes are read from the same directory,
        // and those it lacks stay empty.
        if (exists(here, "idVendor")) {
            readAttribute(here, "idVendor", port.vendorId);
            readAttribute(here, "idProduct", port.productId);
            readAttribute(here, "manufacturer", port.manufacturer);
            readAttribute(here, "product", port.product);
            readAttribute(here, "serial", port.serialNumber);
            return;
        }
        const std::size_t slash = here.rfind('/');
        if (slash == std::string_view::npos || slash == 0) return;
        // Cutting at the last slash turns dir into its parent. The view is taken afresh in each
        // round because its length is now out of date.
        dir[slash] = '\0';
    }
}

// Natural order: runs of digits compare as numbers, so ttyS2 comes before ttyS10.
bool naturalLess(std::string_view a, std::string_view b) {
    // Two positions are needed because equal numbers can differ in length: after 01 and 1 the
    // names are at different offsets.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool digitB = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (digitA && digitB) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA])) != 0)
                ++endA;
            while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB])) != 0)
                ++endB;
            std::string_view numA = a.substr(i, endA - i);
            std::string_view numB = b.substr(j, endB - j);
            while (numA.size() > 1 && numA[0] == '0') numA.remove_prefix(1);
            while (numB.size() > 1 && numB[0] == '0') numB.remove_prefix(1);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare as text. Nothing is converted, so no run of digits can overflow: 2 against
            // 10 is decided by 1 < 2 digits.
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
    // One name has run out, so the one with less left comes first. Names that tie give false both
    // ways, as std::sort requires.
    return a.size() - i < b.size() - j;
}

}  // namespace

// Builds the line in the order device path, name, details, leaving out what is unknown. A built-in
// port may read "/dev/ttyS0  serial8250, 16550A UART, I/O port 0x3F8 (COM1)"; when a maker or
// product is known, the details go in parentheses after it.
PortLine describePort(const SerialPortInfo& port) {
    PortLine line{};
    LineBuilder out(line);
    out.add("/dev/");
    // sysfs writes a '/' in a device name as '!'.
    for (char c : view(port.name))
        out.add(c == '!' ? std::string_view("/") : std::string_view(&c, 1));

    // The name a person knows it by: maker and product, once each.
    const std::string_view maker = view(port.manufacturer);
    const std::string_view product = view(port.product);
    // The test for an empty maker matters, since an empty text is a prefix of every product. For
    // maker "Acme" and product "Acme Cable" only the product is printed.
    const bool makerInProduct = !maker.empty() && product.substr(0, maker.size()) == maker;
    const bool hasName = !maker.empty() || !product.empty();

    // The details that tell ports apart: driver, USB ids and serial number, UART, I/O port.
    std::array<std::string_view, 5> details{};
    // Each of the five kinds of detail is added at most once, which is what the array has room
    // for. The entries are views into port and the local buffers below, so those must live until
    // the line is put together.
    std::size_t count = 0;
    const std::string_view driver = view(port.driver);
    // A driver called "port" is left out just like a missing one.
    if (!driver.empty() && driver != "port") details[count++] = driver;
    std::array<char, 24> usbIds{};
    if (!view(port.vendorId).empty()) {
        std::snprintf(usbIds.data(), usbIds.size(), "USB %s:%s", port.vendorId.data(),
                      port.productId.data());
        details[count++] = view(usbIds);
    }
    std::array<char, 64> serial{};
    if (!view(port.serialNumber).empty()) {
        std::snprintf(serial.data(), serial.size(), "serial %s", port.serialNumber.data());
        details[count++] = view(serial);
    }
    std::array<char, 32> uart{};
    // A missing type is empty text, which atoi() turns into 0; the table has no 0, so no UART is
    // named.
    const int typeNumber = std::atoi(port.uartType.data());
    for (const UartName& u : UART_NAMES) {
        if (u.type == typeNumber) {
            std::snprintf(uart.data(), uart.size(), "%s UART", u.name);
            details[count++] = view(uart);
        }
    }
    std::array<char, 64> io{};
    const std::string_view address = view(port.ioPort);
    // Base 0 lets strtoul() read the 0x prefix; an address of zero counts as no I/O port.
    if (!address.empty() && std::strtoul(port.ioPort.data(), nullptr, 0) != 0) {
        const char* com = nullptr;
        for (const ComPort& c : COM_PORTS) {
            if (::strcasecmp(c.address, port.ioPort.data()) == 0) com = c.name;
        }
        if (com != nullptr) {
            std::snprintf(io.data(), io.size(), "I/O port %s (%s)", port.ioPort.data(), com);
        } else {
            std::snprintf(io.data(), io.size(), "I/O port %s", port.ioPort.data());
        }
        details[count++] = view(io);
    }

    // With nothing known beyond the name, the line ends without the two separating blanks.
    if (!hasName && count == 0) return line;
    out.add("  ");
    // The blank after the maker is added only when a product follows it.
    if (!maker.empty() && !makerInProduct) out.add(maker).add(product.empty() ? "" : " ");
    out.add(product);
    if (count == 0) return line;
    out.add(hasName ? " (" : "");
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) out.add(", ");
        out.add(details[k]);
    }
    out.add(hasName ? ")" : "");
    return line;
}

SerialPortList findSerialPorts(const char* sysClassTty) {
    SerialPortList list;
    DIR* dir = ::opendir(sysClassTty);
    // A directory that cannot be opened gives an empty list, the same as a machine without ports.
    if (dir == nullptr) return list;
    const std::string_view root(sysClassTty);
    for (const dirent* entry = ::readdir(dir); entry != nullptr; entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.empty() || name[0] == '.') continue;
        Path tty{};
        Path device{};
        if (!joinPath(tty, root, name) || !joinPath(device, tty.data(), "device")) continue;
        if (!exists(tty.data(), "device")) continue;

        SerialPortInfo port;
        readAttribute(tty.data(), "type", port.uartType);
        // Only a type that is present and 0 means an empty slot; a tty without the attribute stays
        // in. This comes before the limit check, so empty slots neither use up places nor set
        // truncated.
        if (port.uartType[0] != '\0' && std::atoi(port.uartType.data()) == 0) continue;
        // Reached only when one more real port turns up, so a list that is exactly full is not
        // marked truncated. The entries come in directory order, so the ports left out are not
        // necessarily the last by name.
        if (list.count == MAX_LISTED_PORTS) {
            list.truncated = true;
            break;
        }
        copyText(port.name, name);
        readLinkName(device.data(), "driver", port.driver);
        readAttribute(tty.data(), "port", port.ioPort);
        readUsbDescriptors(device, port);
        list.ports[static_cast<std::size_t>(list.count++)] = port;
    }
    ::closedir(dir);
    // readdir() promises no order. Only the filled part is sorted, or unused entries with empty
    // names would move to the front.
    std::sort(list.ports.begin(), list.ports.begin() + list.count,
              [](const SerialPortInfo& a, const SerialPortInfo& b) {
                  return naturalLess(view(a.name), view(b.name));
              });
    return list;
}

int printSerialPorts(std::FILE* out, const char* sysClassTty) {
    const SerialPortList list = findSerialPorts(sysClassTty);
    for (int k = 0; k < list.count; ++k) {
        std::fprintf(out, "%s\n", describePort(list.ports[static_cast<std::size_t>(k)]).data());
    }
    if (list.truncated) std::fprintf(out, "(more ports than can be listed)\n");
    // The count covers the ports printed, not the extra line about truncation; 0 tells the caller
    // that nothing was listed.
    return list.count;
}

}  // namespace platform
