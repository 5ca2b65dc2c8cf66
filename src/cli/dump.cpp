// romwriter dump: the listing of the image file (files/image_listing.h) laid out for a
// person: the main menu's lines first, as the menu shows them, then the settings it does
// not show, the table of the stored channels as the CH DATA screen shows them, and last
// the bytes no value explains, in hex.
#include "cli/dump.h"

#include <array>
#include <map>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "files/image_listing.h"
#include "cli/output.h"
#include "platform/printable_name.h"
#include "rom/channel_rules.h"
#include "rom/image.h"

namespace app {

namespace {

platform::PrintableName shown(const char* path) {
    return platform::PrintableName(path);
}

using Row = std::array<std::string, CHANNEL_COLUMN_COUNT>;

// The stored channels' fields by slot, in slot order.
std::map<int, Row> storedRows(const std::vector<ListedValue>& values) {
    std::map<int, Row> rows;
    for (const ListedValue& v : values) {
        if (v.kind == ListedKind::CHANNEL && v.stored) {
            rows[v.slot].at(static_cast<std::size_t>(v.column)) = v.value;
        }
    }
    return rows;
}

// The CH IND number an empty slot has when nobody gave it one: what the start-up numbering
// and CH STORE's renumbering from the slots before it leave there (after 99, 0 on every
// slot). Others are listed.
std::vector<const ListedValue*> unusualChInd(const std::vector<ListedValue>& values) {
    std::vector<const ListedValue*> unusual;
    rom::ChannelNumberTable expected = rom::numberedChannels();
    for (const ListedValue& v : values) {
        if (v.kind != ListedKind::CHANNEL || v.column != 0) continue;
        const int number = std::stoi(v.value);
        if (number == expected.at(static_cast<std::size_t>(v.slot))) continue;
        if (!v.stored) unusual.push_back(&v);
        rom::renumberFrom(expected, v.slot, number);
    }
    return unusual;
}

void printListing(const std::vector<ListedValue>& values, const char* path, std::FILE* out) {
    std::fprintf(out, "%-17s%s\n", "IMAGE FILE", shown(path).c_str());
    for (const ListedValue& v : values) {
        if (v.kind == ListedKind::MENU)
            std::fprintf(out, "%-17s%s\n", v.name.c_str(), v.value.c_str());
    }
    for (const ListedValue& v : values) {
        if (v.kind == ListedKind::SETTING) {
            std::fprintf(out, "%-26s%s\n", v.name.c_str(), v.value.c_str());
        }
    }

    std::fputc('\n', out);
    const std::map<int, Row> rows = storedRows(values);
    if (rows.empty()) {
        std::fputs("No channels stored.\n", out);
    } else {
        std::fputs(
            "CH NO. CH IND   Rx FREQ Rx TONE   Tx FREQ Tx TONE TIMER INHIB  BUSY CTCSS   PRI\n",
            out);
        for (const auto& [slot, r] : rows) {
            std::fprintf(out, "%6d %6s %9s %7s %9s %7s %5s %5s %5s %5s %5s\n", slot + 1,
                         r[0].c_str(), r[1].c_str(), r[2].c_str(), r[3].c_str(), r[4].c_str(),
                         r[5].c_str(), r[6].c_str(), r[7].c_str(), r[8].c_str(), r[9].c_str());
        }
        std::fputs(
            "\nFrequencies in MHz, tones in Hz. TIMER = Tx TIMER, INHIB = Tx inh TIMER,\n"
            "BUSY = BUSY LOCK OUT, CTCSS = CTCSS BUSY LOCK OUT, PRI = PRIORITY.\n",
            out);
    }

    const std::vector<const ListedValue*> chInd = unusualChInd(values);
    bool anyByte = false;
    for (const ListedValue& v : values) anyByte = anyByte || v.kind == ListedKind::BYTE;
    if (chInd.empty() && !anyByte) return;
    std::fputs("\nAlso in the image (CH IND of empty channels; bytes no value explains, in hex):\n",
               out);
    for (const ListedValue* v : chInd) {
        std::fprintf(out, "%-26s%s  (an empty channel)\n", v->name.c_str(), v->value.c_str());
    }
    for (const ListedValue& v : values) {
        if (v.kind == ListedKind::BYTE)
            std::fprintf(out, "%-26s%s\n", v.name.c_str(), v.value.c_str());
    }
}

void printCsv(const std::vector<ListedValue>& values, std::FILE* out) {
    for (std::size_t k = 0; k < CSV_HEADER.size(); ++k) {
        std::fprintf(out, "%s%.*s", k == 0 ? "" : ",", static_cast<int>(CSV_HEADER[k].size()),
                     CSV_HEADER[k].data());
    }
    std::fputc('\n', out);
    for (const auto& [slot, r] : storedRows(values)) {
        std::fprintf(out, "%d,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n", slot + 1, r[0].c_str(),
                     r[1].c_str(), r[2].c_str(), r[3].c_str(), r[4].c_str(), r[5].c_str(),
                     r[6].c_str(), r[7].c_str(), r[8].c_str(), r[9].c_str());
    }
}

}  // namespace

int dumpImageFile(const std::string& path, bool csv, std::FILE* out, std::FILE* err) {
    rom::RomImage file{};
    const int readStatus = readImageArgument(path.c_str(), file, err);
    if (readStatus != STATUS_OK) return readStatus;
    const std::vector<ListedValue> values = listImageValues(file);
    if (csv) {
        printCsv(values, out);
    } else {
        printListing(values, path.c_str(), out);
    }
    const std::string what = std::string("the dump of ") + shown(path.c_str()).c_str();
    if (!outputReached(out, err, what.c_str())) return STATUS_PORT_OR_FILE;
    return STATUS_OK;
}

int runDump(const DumpOptions& o, std::FILE* out, std::FILE* err) {
    return dumpImageFile(o.image, o.csv, out, err);
}

}  // namespace app
