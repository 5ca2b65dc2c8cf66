// romwriter export --format sheet: the page names the file it came from (its name, digest
// and the time it was last written), goes through the outputs' guard as every export does,
// and prints on one page of A4 and of Letter in a real browser, every channel readable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "files/channel_list.h"
#include "files/image_listing.h"
#include "files/profile.h"
#include "platform/image_file.h"
#include "support/command_text.h"
#include "support/external_tool.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::ToolRun;

// Path of the Python checker, one level above the source directory. It prints tab-separated lines
// that sourceValue and firstOf pick apart.
const std::string CHECKER = std::string(ROMWRITER_SOURCE_DIR) + "/../tests/files/check_sheet.py";

// 36 channels over both banks, V 5 kHz: simplex, split and receive-only in turn.
rom::RomImage fleetImage() {
    files::Profile p;
    p.range = rom::RANGE_CHOICE_V;
    p.step = rom::ChannelStep::KHZ_5;
    p.twoBanks = true;
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        files::ProfileChannel c;
        c.slot = slot;
        // Reckoned in whole kHz and divided once, so no rounding error builds up from slot to
        // slot: slot 7 gives 151175 / 1000.0 = 151.175 MHz. Steps of 25 kHz stay on the 5 kHz
        // grid.
        c.rxMhz = (151000 + 25 * slot) / 1000.0;
        // The remainder of slot by 3 picks the kind: slot 0 sends where it receives, slot 1
        // receives on 151.025 and sends 7 MHz higher on 158.025, slot 2 gets 0.0 and only
        // receives.
        c.txMhz = slot % 3 == 0 ? c.rxMhz : slot % 3 == 1 ? (158000 + 25 * slot) / 1000.0 : 0.0;
        // Every fifth slot, from 0, receives without a tone. The transmit row below is shifted by
        // three and wrapped at TONE_ROWS to stay inside the table, so slot 4 receives with row 4
        // and sends with row 7. Comparing with 0.0 is exact there because the literal itself was
        // assigned.
        c.rxToneRow = slot % 5 == 0 ? rom::NO_TONE_ROW : slot;
        c.txToneRow = c.txMhz == 0.0 ? rom::NO_TONE_ROW : (slot + 3) % rom::TONE_ROWS;
        c.timer = c.txMhz != 0.0;
        c.busy = slot % 2 == 0;
        c.priority = slot == 12;
        p.channels.push_back(c);
    }
    return files::buildProfileImage(p);
}

// The whole file, byte for byte. A file that cannot be opened gives an empty string, so a
// comparison with the expected text fails instead of the read.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the export in this process with both streams captured, so a test sees the status, the
// output and the messages apart.
testing_support::CommandOutput exportSheet(const cli::ExportOptions& o) {
    return testing_support::captured(
        [&](std::FILE* out, std::FILE* err) { return cli::runExport(o, out, err); });
}

// The value the checker reads under the name in the page's source block.
std::string sourceValue(const std::string& checked, const std::string& name) {
    std::istringstream lines(checked);
    // The tab after the name is part of the prefix, so a name never matches a longer one that
    // begins with it.
    const std::string prefix = "SOURCE\t" + name + "\t";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    // A text no test expects, so a missing entry shows plainly in the failure message.
    return "(not on the page)";
}
// The rest of the first line of the given kind: "H1", a tab and "fleet.rom" gives "fleet.rom".
// Later lines of the same kind are ignored.
std::string firstOf(const std::string& checked, const std::string& kind) {
    std::istringstream lines(checked);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(kind + "\t", 0) == 0) return line.substr(kind.size() + 1);
    }
    return "(not on the page)";
}

// "2026-12-22 10:15:00 +0100" back as seconds since 1970, or -1.
long long instantOf(const std::string& shown) {
    std::tm t{};
    char sign = 0;
    int zoneHours = 0, zoneMinutes = 0;
    // All nine fields must be read and the sign must be + or -; a date without its zone gives -1
    // and so cannot pass for a time.
    if (std::sscanf(shown.c_str(), "%4d-%2d-%2d %2d:%2d:%2d %c%2d%2d", &t.tm_year, &t.tm_mon,
                    &t.tm_mday, &t.tm_hour, &t.tm_min, &t.tm_sec, &sign, &zoneHours,
                    &zoneMinutes) != 9 ||
        (sign != '+' && sign != '-'))
        return -1;
    // struct tm counts years from 1900 and months from 0, so 2026 becomes 126 and December 11.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // The sign covers hours and minutes alike: -0330 is -(10800 + 1800) = -12600 seconds.
    const long long offset = (sign == '-' ? -1 : 1) * (zoneHours * 3600LL + zoneMinutes * 60LL);
    // timegm reads the fields as UTC whatever the machine's own zone, and taking off the offset
    // then gives the true instant: 10:15 at +0100 is 09:15 UTC.
    return static_cast<long long>(::timegm(&t)) - offset;
}

TEST(SheetExport, NamesTheFileItsDigestAndWhenItWasLastWritten) {
    NEED_TOOLS("python3", "sha256sum");
    const TempDir dir;
    const std::string image = dir.file("fleet.rom");
    ASSERT_TRUE(platform::writeImageFile(image.c_str(), fleetImage()).ok);
    constexpr long long WRITTEN = 1797935700;  // a December morning of 2026
    // Access time first, then modification time. This has to follow the write, which sets the
    // modification time itself. The nanoseconds are zero because the page is read back in whole
    // seconds.
    const timespec times[2] = {{WRITTEN, 0}, {WRITTEN, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, image.c_str(), times, 0), 0);
    // sha256sum prints 64 hex digits before the file name. The digest expected thus comes from a
    // separate tool, not from the program under test.
    const std::string digest = testing_support::runTool({"sha256sum", image}).out.substr(0, 64);

    // An empty out means standard output, and an empty title leaves the heading to the file name.
    // The second title holds <, > and &, which must come back from the HTML unchanged.
    struct Case {
        const char* name;
        std::string title, out;
        std::string heading;
    } cases[] = {
        {"to standard output, headed with the file's own name", "", "", "fleet.rom"},
        {"to a file, headed with the title given", "Valley <Fleet> & Co", dir.file("s.html"),
         "Valley <Fleet> & Co"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::CommandOutput r =
            exportSheet({.image = image, .out = c.out, .format = "sheet", .title = c.title});
        ASSERT_EQ(r.status, cli::STATUS_OK) << r.err;
        EXPECT_EQ(r.err, "");
        // The checker takes a path, so a page sent to standard output is first saved in the
        // temporary folder.
        const std::string page = c.out.empty() ? dir.write("out.html", r.out) : c.out;
        if (!c.out.empty()) {
            EXPECT_EQ(r.out, "");
        }
        const ToolRun checked = testing_support::runTool({"python3", CHECKER, page});
        ASSERT_EQ(checked.status, 0) << checked.err;
        EXPECT_EQ(firstOf(checked.out, "H1"), c.heading);
        EXPECT_EQ(sourceValue(checked.out, "Image file"), image);
        EXPECT_EQ(sourceValue(checked.out, "SHA-256"), digest);
        // Instants are compared, not texts, so the test passes in whatever zone the page shows the
        // time.
        EXPECT_EQ(instantOf(sourceValue(checked.out, "Made")), WRITTEN)
            << sourceValue(checked.out, "Made");
    }
}

TEST(SheetExport, RefusedAsEveryExportIsWithTheFilesLeftAsTheyWere) {
    const TempDir dir;
    const std::string image = dir.file("fleet.rom");
    ASSERT_TRUE(platform::writeImageFile(image.c_str(), fleetImage()).ok);
    // The image's bytes before any export, compared after each case; the first case names the
    // image as its own output.
    const std::string before = slurp(image);
    rom::RomImage unmarked = fleetImage();
    // Clearing the ID byte takes away the image mark. Writing such an image still succeeds; it is
    // the export that must refuse it.
    unmarked.headerByte(rom::header::ID) = 0;
    const std::string noMark = dir.file("nomark.rom");
    ASSERT_TRUE(platform::writeImageFile(noMark.c_str(), unmarked).ok);
    // An output that already exists: an export that fails on its input must not empty or replace
    // it.
    const std::string kept = dir.write("kept.html", "the sheet of last week\n");
    struct Case {
        const char* name;
        std::string image, out;
        int status;
        std::string said;
    } cases[] = {
        {"-o the image itself", image, image, cli::STATUS_PORT_OR_FILE,
         "the same file as the input"},
        {"-o a folder", image, dir.path.string(), cli::STATUS_PORT_OR_FILE, "a directory"},
        {"no such image", dir.file("none.rom"), kept, cli::STATUS_PORT_OR_FILE,
         "No such file or directory"},
        {"an image without its mark", noMark, kept, cli::STATUS_NOT_AN_IMAGE, "no image mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::CommandOutput r =
            exportSheet({.image = c.image, .out = c.out, .format = "sheet"});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("romwriter: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(slurp(image), before);
        EXPECT_EQ(slurp(kept), "the sheet of last week\n");
    }
}

// Chromium with no network, no profile of the user's and no header or footer of its own
// (which would print the title whether or not the page shows it), as root only unsandboxed.
ToolRun printToPdf(const std::string& page, const std::string& pdf, const std::string& profile) {
    std::vector<std::string> args = {"chromium",
                                     "--headless",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--no-pdf-header-footer",
                                     "--user-data-dir=" + profile,
                                     "--print-to-pdf=" + pdf};
    if (::geteuid() == 0) args.push_back("--no-sandbox");
    // The page must be an absolute path: its leading slash is the third one of the file URL.
    args.push_back("file://" + page);
    return testing_support::runTool(args);
}

TEST(SheetExport, ThirtySixChannelsPrintOnOnePageOfA4AndOfLetterInChromium) {
    NEED_TOOLS("chromium", "pdfinfo", "pdftotext");
    const TempDir dir;
    const std::string image = dir.file("fleet.rom");
    const rom::RomImage fleet = fleetImage();
    ASSERT_TRUE(platform::writeImageFile(image.c_str(), fleet).ok);
    const std::string title = "Valley Fleet radios";
    const std::string sheet = dir.file("fleet.html");
    const testing_support::CommandOutput r =
        exportSheet({.image = image, .out = sheet, .format = "sheet", .title = title});
    ASSERT_EQ(r.status, cli::STATUS_OK) << r.err;
    const std::string html = slurp(sheet);
    // The expected rows come from the image itself, not from the HTML, so a channel lost on the
    // page is noticed.
    const files::ChannelList list = files::channelListOfImage(fleet);

    // The sheet names no paper size; each print here gives the browser one, as a printer's
    // settings would.
    struct Paper {
        const char* name;
        const char* cssSize;
        const char* pdfinfoSays;
    } papers[] = {{"A4", "A4", "(A4)"}, {"Letter", "letter", "(letter)"}};
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.name);
        // A fresh copy for each paper, so that the A4 rule is not still there when Letter is
        // printed.
        std::string printed = html;
        const std::size_t head = printed.find("</head>");
        ASSERT_NE(head, std::string::npos);
        // Put last in the head, the rule comes after the styles already there and wins over an
        // equal one among them.
        printed.insert(head, std::string("<style>@page { size: ") + paper.cssSize + "; }</style>");
        const std::string page = dir.write(std::string(paper.name) + ".html", printed);
        const std::string pdf = dir.file(std::string(paper.name) + ".pdf");
        const ToolRun chromium =
            printToPdf(page, pdf, dir.file(std::string(paper.name) + "-profile"));
        ASSERT_EQ(chromium.status, 0) << chromium.err;

        const ToolRun info = testing_support::runTool({"pdfinfo", pdf});
        ASSERT_EQ(info.status, 0) << info.err;
        // The line feeds at both ends pin the whole line, so a count such as 10 cannot match.
        EXPECT_NE(info.out.find("\nPages:           1\n"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find(paper.pdfinfoSays), std::string::npos) << info.out;

        // The -layout option keeps the columns of a table row on one text line, which the search
        // below relies on; the final "-" sends the text to standard output.
        const ToolRun text = testing_support::runTool({"pdftotext", "-layout", pdf, "-"});
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.out.find(title), std::string::npos) << text.out;
        // Each channel's line: its CH NO. first, then its Rx FREQ and Tx FREQ as dump shows them.
        std::vector<std::string> lines;
        std::istringstream in(text.out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
            const files::ChannelFields fields = files::channelFieldTexts(list.at(slot));
            bool found = false;
            for (const std::string& line : lines) {
                std::istringstream words(line);
                std::string chNo, chInd, rx, rxTone, tx;
                // Words are split at white space, so CH IND and the receive tone are read only to
                // step over them. A line with fewer words leaves the rest empty and does not
                // match.
                words >> chNo >> chInd >> rx >> rxTone >> tx;
                // Number and both frequencies must stand on the same line, so a value from another
                // channel's row cannot stand in. Slots count from 0 and CH NO. from 1: slot 35 is
                // looked for as 36.
                found = found ||
                        (chNo == std::to_string(slot + 1) && rx == fields[1] && tx == fields[3]);
            }
            EXPECT_TRUE(found) << "CH NO. " << slot + 1 << " " << fields[1] << " " << fields[3]
                               << "\n"
                               << text.out;
        }
    }
}

}  // namespace
