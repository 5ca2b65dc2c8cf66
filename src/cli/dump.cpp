// romwriter dump: the listing of the image file (files/image_listing.h) laid out for a
// person: the main menu's lines first, as the menu shows them, then the settings it does
// not show, the table of the stored channels as the CH DATA screen shows them, and last
// the bytes no value explains, in hex.
#include "cli/dump.h"

#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/output.h"
#include "files/channel_list.h"
#include "files/image_listing.h"
#include "files/list_rules.h"
#include "files/plan.h"
#include "platform/printable_name.h"
#include "rom/image.h"

namespace cli {

namespace {

platform::PrintableName shown(const char* path) {
    return platform::PrintableName(path);
}

// The CH IND number an empty slot has when nobody gave it one: what the start-up numbering
// and CH STORE's renumbering from the slots before it leave there (after 99, 0 on every
// slot). The slots with others are listed.
std::vector<int> unusualChInd(const files::ChannelList& list) {
    std::vector<int> unusual;
    files::ChIndReplay replay;
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        const files::ListedChannel& c = list.at(slot);
        if (c.listed && !replay.follow(slot, c.chInd) && !c.stored) unusual.push_back(slot);
    }
    return unusual;
}

void printListing(const std::vector<files::ListedValue>& values, const files::ChannelList& list,
                  const char* path, std::FILE* out) {
    std::fprintf(out, "%-17s%s\n", "IMAGE FILE", shown(path).c_str());
    for (const files::ListedValue& v : values) {
        if (v.kind == files::ListedKind::MENU)
            std::fprintf(out, "%-17s%s\n", v.name.c_str(), v.value.c_str());
    }
    for (const files::ListedValue& v : values) {
        if (v.kind == files::ListedKind::SETTING) {
            std::fprintf(out, "%-26s%s\n", v.name.c_str(), v.value.c_str());
        }
    }

    std::fputc('\n', out);
    bool anyStored = false;
    for (const files::ListedChannel& c : list.slots) anyStored = anyStored || c.held();
    if (!anyStored) {
        std::fputs("No channels stored.\n", out);
    } else {
        std::fputs(
            "CH NO. CH IND   Rx FREQ Rx TONE   Tx FREQ Tx TONE TIMER INHIB  BUSY CTCSS   PRI\n",
            out);
        for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
            const files::ListedChannel& c = list.at(slot);
            if (!c.listed || !c.stored) continue;
            const files::ChannelFields r = files::channelFieldTexts(c);
            std::fprintf(out, "%6d %6s %9s %7s %9s %7s %5s %5s %5s %5s %5s\n", slot + 1,
                         r[0].c_str(), r[1].c_str(), r[2].c_str(), r[3].c_str(), r[4].c_str(),
                         r[5].c_str(), r[6].c_str(), r[7].c_str(), r[8].c_str(), r[9].c_str());
        }
        std::fputs(
            "\nFrequencies in MHz, tones in Hz. TIMER = Tx TIMER, INHIB = Tx inh TIMER,\n"
            "BUSY = BUSY LOCK OUT, CTCSS = CTCSS BUSY LOCK OUT, PRI = PRIORITY.\n",
            out);
    }

    const std::vector<int> chInd = unusualChInd(list);
    bool anyByte = false;
    for (const files::ListedValue& v : values)
        anyByte = anyByte || v.kind == files::ListedKind::BYTE;
    if (chInd.empty() && !anyByte) return;
    std::fputs("\nAlso in the image (CH IND of empty channels; bytes no value explains, in hex):\n",
               out);
    for (const int slot : chInd) {
        const std::string name = "CH " + std::to_string(slot + 1) + "  CH IND";
        std::fprintf(out, "%-26s%d  (an empty channel)\n", name.c_str(), list.at(slot).chInd);
    }
    for (const files::ListedValue& v : values) {
        if (v.kind == files::ListedKind::BYTE)
            std::fprintf(out, "%-26s%s\n", v.name.c_str(), v.value.c_str());
    }
}

}  // namespace

int dumpImageFile(const std::string& path, bool csv, std::FILE* out, std::FILE* err) {
    rom::RomImage file{};
    const int readStatus = readImageArgument(path.c_str(), file, err);
    if (readStatus != STATUS_OK) return readStatus;
    const files::ChannelList list = files::channelListOfImage(file);
    if (csv) {
        std::fputs(files::planText(list).c_str(), out);
    } else {
        printListing(files::listImageValues(file), list, path.c_str(), out);
    }
    const std::string what = std::string("the dump of ") + shown(path.c_str()).c_str();
    if (!outputReached(out, err, what.c_str())) return STATUS_PORT_OR_FILE;
    return STATUS_OK;
}

int runDump(const DumpOptions& o, std::FILE* out, std::FILE* err) {
    return dumpImageFile(o.image, o.csv, out, err);
}

}  // namespace cli
