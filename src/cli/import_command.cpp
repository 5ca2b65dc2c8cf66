// romwriter import: the format is --format's, or the file's own: a first row naming
// CHIRP's Location and Frequency is a CHIRP list, one beginning CH NO. (dump --csv's) a
// channel plan; a file whose first row says neither is a plan when named .csv, else a
// profile. A channel sheet is refused. The image written is then told in one line,
// unless --quiet.
#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "cli/chirp_commands.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/csv_import.h"
#include "cli/exit_status.h"
#include "cli/output.h"
#include "cli/profile_import.h"
#include "cli/say.h"
#include "files/chirp_list.h"
#include "files/csv_rows.h"
#include "files/image_listing.h"
#include "platform/image_file.h"
#include "platform/printable_name.h"
#include "platform/whole_file.h"
#include "program/image_state.h"

namespace cli {

namespace {

// As large as any of the readers takes; a larger file goes by its name, and its reader
// then says it is too large.
constexpr std::size_t LARGEST_INPUT_BYTES = 1 << 20;

// An image file handed over as a profile or list would only be told as a syntax error.
bool isImageFile(const std::string& path) {
    rom::RomImage image{};
    return platform::readImageFile(path.c_str(), image).ok &&
           platform::checkImageContent(path.c_str(), image).ok;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// A channel sheet handed over would only be told as a syntax error. Its page begins with
// a doctype or an html element, either in any case, after a byte-order mark or blanks.
bool startsLikeHtml(std::string_view text) {
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (text.starts_with(BOM)) text.remove_prefix(BOM.size());
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    for (const std::string_view opening :
         {std::string_view("<!doctype html"), std::string_view("<html")}) {
        if (text.size() < opening.size() ||
            !std::equal(opening.begin(), opening.end(), text.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            }))
            continue;
        const std::string_view rest = text.substr(opening.size());
        if (rest.empty() || rest.front() == '>' || isBlank(rest.front())) return true;
    }
    return false;
}

// Empty, with `unread` saying why, when INPUT cannot be read and its name is no .csv: a
// profile only by default, so what the options say about a profile would only mislead.
std::string_view formatOfContent(const std::string& path, platform::Status& unread) {
    std::string text;
    const platform::Status read = platform::readTextFile(path.c_str(), text, LARGEST_INPUT_BYTES);
    if (!read.ok && read.kind != platform::Fault::TOO_LARGE && !hasCsvName(path)) {
        unread = read;
        return {};
    }
    if (read.ok) {
        // An image file that happens to begin so is still told as an image file.
        if (startsLikeHtml(text) && !isImageFile(path)) return FORMAT_SHEET;
        std::vector<files::CsvRow> rows;
        files::CsvFault fault;
        files::splitCsvRows(text, rows, fault);
        if (!rows.empty() && files::isChirpHeader(rows.front())) return FORMAT_CHIRP;
        if (!rows.empty() &&
            files::sameText(rows.front().front().text, files::CSV_HEADER.front())) {
            return FORMAT_PLAN;
        }
    }
    // Too large, or a first row that names neither: the reader the name points to says why.
    return hasCsvName(path) ? FORMAT_PLAN : FORMAT_PROFILE;
}

}  // namespace

std::string_view placingOption(const ImportOptions& o) {
    if (o.fill) return "--fill";
    return o.locationsFrom != 1 ? "--locations-from" : "";
}

std::string importOptionsMistake(std::string_view format, bool base, bool onto,
                                 std::string_view placed) {
    if (!placed.empty() && format != FORMAT_CHIRP)
        return std::string(placed) + " goes with a CHIRP list only";
    const bool list = format != FORMAT_PROFILE;
    if (list == onto) return "";
    const std::string what = format == FORMAT_CHIRP ? "a CHIRP list"
                             : list                 ? "a channel plan"
                                                    : "a profile";
    return list ? what + " needs --base IMAGE, or --range U|V and --step KHZ"
                : what + " takes no " + (base ? "--base" : "--range or --step") +
                      " (a channel plan or CHIRP list does)";
}

bool hasCsvName(std::string_view name) {
    constexpr std::string_view SUFFIX = ".csv";
    if (name.size() < SUFFIX.size()) return false;
    const std::string_view end = name.substr(name.size() - SUFFIX.size());
    return std::equal(end.begin(), end.end(), SUFFIX.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

int runImport(const ImportOptions& o, std::FILE* err) {
    platform::Status unread;
    const std::string_view format = o.format.empty() ? formatOfContent(o.input, unread) : o.format;
    if (format.empty()) {
        say(err, unread.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    if (isImageFile(o.input)) {
        const platform::PrintableName name(o.input);
        const bool profile = format == FORMAT_PROFILE;
        sayf(err, "%s: an image file, not %s: make %s with 'romwriter export %s %s' first",
            name.c_str(),
            profile                 ? "a profile"
            : format == FORMAT_PLAN ? "a channel plan"
                                    : "a CHIRP list",
            profile ? "its profile" : "its list", name.c_str(),
            profile                 ? "-o PROFILE"
            : format == FORMAT_PLAN ? "--format plan -o PLAN.csv"
                                    : "--format chirp -o LIST.csv");
        return STATUS_INPUT_ERRORS;
    }
    if (format == FORMAT_SHEET) {
        sayf(err,
             "%s: a channel sheet (HTML) is for print and is not read back; import a profile, "
             "a plan or a CHIRP list",
             platform::PrintableName(o.input).c_str());
        return STATUS_INPUT_ERRORS;
    }
    const std::string wrong = importOptionsMistake(
        format, !o.base.empty(), !o.base.empty() || o.range.has_value(), placingOption(o));
    if (!wrong.empty()) {
        sayf(err, "%s: %s", platform::PrintableName(o.input).c_str(), wrong.c_str());
        std::fputs(formUsage("import").c_str(), err);
        return STATUS_USAGE;
    }
    if (!imageOutputAllowed(o.out, {o.input, o.base}, err)) return STATUS_PORT_OR_FILE;
    return format == FORMAT_CHIRP  ? importChirp(o, err)
           : format == FORMAT_PLAN ? importCsv(o, err)
                                   : importProfile(o, err);
}

}  // namespace cli
