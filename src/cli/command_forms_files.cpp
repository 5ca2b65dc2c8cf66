// The forms of the commands on files: dump, export, import and diff, with the checks the
// options of export and import need beyond each option's own.
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "cli/command_forms.h"
#include "platform/printable_name.h"
#include "rom/channel_step.h"
#include "rom/range.h"
#include "rom/setting_rules.h"

namespace cli {

namespace {

// Describes dump, export, import and diff to the parser and finishes the checks it cannot make
// alone. Each form function fills a FormDefinition whose options point into the FormValues passed
// in, so that object must outlive the form. The parser stores the arguments there, applies
// excludes and needs, and only then calls chosen with the same values. For dump and diff chosen
// hands the values on unchanged; chosenExport and chosenImport first compare options with one
// another and either refuse with the command's usage or return the finished options.
constexpr StatusMeaning DUMP_STATUSES[] = {
    {STATUS_OK, "done"},
    WRONG_OPTION,
    {STATUS_PORT_OR_FILE,
     "the image could not be read, is not 512 bytes, or the dump\n"
     "could not be written"},
    NOT_AN_IMAGE,
};
constexpr StatusMeaning EXPORT_STATUSES[] = {
    {STATUS_OK, "the profile, plan, CHIRP list or sheet written"},
    WRONG_OPTION,
    {STATUS_PORT_OR_FILE, "the image could not be read, or the output not written"},
    NOT_AN_IMAGE,
};
constexpr StatusMeaning IMPORT_STATUSES[] = {
    {STATUS_OK, "the image written"},
    {STATUS_INPUT_ERRORS, "the input has errors (each one told); nothing written"},
    WRONG_OPTION,
    {STATUS_PORT_OR_FILE, "the input or the base could not be read, or OUT not written"},
    {STATUS_NOT_AN_IMAGE,
     "the base has no image mark or no frequency range the program\n"
     "knows"},
};
constexpr StatusMeaning DIFF_STATUSES[] = {
    {STATUS_OK, "the images are the same"},
    {STATUS_DIFFERENT, "the images differ"},
    {STATUS_USAGE,
     "trouble of any kind: a wrong option, a file that cannot be read\n"
     "or is no image"},
};

constexpr const char* EXPORT_USAGE =
    "usage: romwriter export IMAGE [-o FILE] [--format profile|plan|chirp]\n"
    "       romwriter export IMAGE --format sheet [-o FILE.html] [--title TEXT]\n";
constexpr const char* IMPORT_USAGE =
    "usage: romwriter import PROFILE -o IMAGE [--format profile] [--quiet]\n"
    "       romwriter import LIST (--base IMAGE | --range U|V --step KHZ) -o OUT\n"
    "                        [--format plan|chirp] [--fill | --locations-from N]\n"
    "                        [--quiet]\n";

// The step a range's MINIMUM CH STEP box offers under this text ("2.5", "5", "6.25").
std::optional<rom::ChannelStep> offeredStep(rom::FreqRange range, const std::string& text) {
    // from_chars alone would also take "-5", "inf" and "nan"; letting only digits and points
    // through leaves plain decimals.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return {};
    double khz = 0.0;
    const auto r =
        std::from_chars(text.data(), text.data() + text.size(), khz, std::chars_format::fixed);
    // Reading stops at the first character that does not fit: "2.5.1" gives 2.5 with the pointer
    // at the second point, so the end has to be compared too. A lone "." fails through ec.
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return {};
    const std::optional<rom::ChannelStep> step = rom::stepOfKhz(khz);
    if (!step || !rom::rangeOffersStep(range, *step)) return {};
    return step;
}

// Whether the name ends in .html or .htm, in any case: a page, so a channel sheet.
bool hasHtmlName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string suffix(name.substr(dot));
    for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".html" || suffix == ".htm";
}

ParsedCommandLine chosenExport(const FormValues& v) {
    const ExportOptions& o = v.exportProfile;
    if (o.format.empty() && hasCsvName(o.out)) {
        return mistake("-o " + o.out +
                           ": a CSV file is a channel plan or a CHIRP list: say which "
                           "with --format plan or --format chirp",
                       EXPORT_USAGE);
    }
    // Without a format it would be a profile, which a browser shows as one long line.
    if (o.format.empty() && hasHtmlName(o.out)) {
        return mistake(
            "-o " + o.out + ": an HTML file is a channel sheet: say so with --format sheet",
            EXPORT_USAGE);
    }
    // Comes after the .html check, so "-o a.html --title X" is told to add --format sheet, the
    // cause, and not that --title is out of place. With no format and another name, as in "-o
    // a.toml --title X", this check refuses.
    if (!o.title.empty() && o.format != FORMAT_SHEET)
        return mistake("--title goes with --format sheet only", EXPORT_USAGE);
    return accepted(o);
}

ParsedCommandLine chosenImport(const FormValues& v) {
    // A copy: range, step and first Location were parsed as text beside these options, and are
    // turned into their typed fields here.
    ImportOptions o = v.import;
    if (!v.importLocationsFrom.empty()) {
        // Compared as text, so "01" or "+1" is refused too and the message can quote what was
        // typed.
        if (v.importLocationsFrom != "0" && v.importLocationsFrom != "1") {
            return mistake("--locations-from " + v.importLocationsFrom +
                               ": 0 or 1 expected (the Location that is CH NO. 1)",
                           IMPORT_USAGE);
        }
        // Has to be set before placingOption(o) below is given the options. Without
        // --locations-from the field keeps its initial value.
        o.locationsFrom = v.importLocationsFrom == "0" ? 0 : 1;
    }
    // Without --format, whether INPUT is a list shows only in it, read after this
    // (runImport).
    const bool onto = !o.base.empty() || !v.importRange.empty() || !v.importStepKhz.empty();
    if (!o.format.empty()) {
        const std::string wrong =
            importOptionsMistake(o.format, !o.base.empty(), onto, placingOption(o));
        // Named as runImport names it when the content told the format.
        if (!wrong.empty()) {
            return mistake(platform::PrintableName(o.input).c_str() + (": " + wrong),
                           IMPORT_USAGE);
        }
    }
    // importForm's needs let --range and --step come only together, so testing the range is enough
    // to know a step was given.
    if (!v.importRange.empty()) {
        o.range = rom::rangeOfLetter(v.importRange);
        if (!o.range) {
            return mistake("--range " + v.importRange + ": U or V expected", IMPORT_USAGE);
        }
        // The range must be settled first: which steps are offered depends on it, and *o.range may
        // be read only once it is known to hold a value.
        const std::optional<rom::ChannelStep> step = offeredStep(*o.range, v.importStepKhz);
        if (!step) {
            return mistake("--step " + v.importStepKhz + ": " +
                               rom::offeredStepsText(*o.range, "or").data(),
                           IMPORT_USAGE);
        }
        o.step = *step;
    }
    return accepted(o);
}

}  // namespace

// The usage's second line, romwriter --dump, is not parsed by this form: programForm holds that
// option and makes its own DumpOptions from it.
FormDefinition dumpForm(FormValues& v) {
    FormDefinition f = form("dump", "print an image file for a person and exit");
    f.usage =
        "usage: romwriter dump IMAGE [--csv]\n"
        "       romwriter --dump IMAGE [--csv]\n";
    f.statuses = DUMP_STATUSES;
    f.options.push_back(positional("IMAGE", v.dump.image, "the image file (512 bytes)"));
    f.options.push_back(flagOption("--csv", v.dump.csv, "only the channels, as CSV"));
    f.chosen = [](FormValues& values) { return accepted(values.dump); };
    return f;
}

FormDefinition exportForm(FormValues& v) {
    FormDefinition f = form("export",
                            "write an image's settings and channels as a profile\nor as a channel "
                            "sheet to print, or its channels as a\nchannel plan or a CHIRP list");
    f.usage = EXPORT_USAGE;
    f.statuses = EXPORT_STATUSES;
    f.options.push_back(positional("IMAGE", v.exportProfile.image, "the image file"));
    f.options.push_back(nameOption("-o", v.exportProfile.out, "FILE",
                                   "the file to write (default: standard output)"));
    // The list is also the rule: knownFormat splits it at each | and accepts just those names, so
    // a new format must be added here before export takes it.
    f.options.push_back(formatOption(v.exportProfile.format, "profile|plan|chirp|sheet",
                                     "profile (TOML, the default), plan (the CSV of\n"
                                     "dump --csv), chirp (CHIRP's generic CSV) or sheet\n"
                                     "(a page of HTML to print); a FILE named .csv needs\n"
                                     "plan or chirp, one named .html sheet"));
    f.options.push_back(nameOption("--title", v.exportProfile.title, "TEXT",
                                   "the sheet's heading (default: the image file's name)"));
    f.chosen = chosenExport;
    return f;
}

FormDefinition importForm(FormValues& v) {
    FormDefinition f =
        form("import", "make an image from a profile, a CSV channel plan\nor a CHIRP list");
    f.usage = IMPORT_USAGE;
    f.statuses = IMPORT_STATUSES;
    f.options.push_back(
        positional("INPUT", v.import.input, "a TOML profile, a channel plan or a CHIRP list"));
    OptionDefinition out = nameOption("-o", v.import.out, "OUT", "the image file to write");
    // Set before push_back, which stores a copy; a later change to out would not reach the form.
    out.required = true;
    f.options.push_back(out);
    f.options.push_back(flagOption("--quiet", v.import.quiet,
                                   "no notes, no line saying what was written (the\n"
                                   "changes to the base's channels are still told)"));
    f.options.push_back(flagOption("--fill", v.import.fill,
                                   "a CHIRP list's memories into CH NO. 1, 2, ... in file\n"
                                   "order (without it Location L is CH NO. L)"));
    f.options.push_back(nameOption("--locations-from", v.importLocationsFrom, "N",
                                   "0: a CHIRP list's Location L is CH NO. L + 1\n"
                                   "(default 1: Location L is CH NO. L)"));
    f.options.push_back(nameOption("--base", v.import.base, "IMAGE",
                                   "a list: put the channels on this image's settings"));
    f.options.push_back(nameOption("--range", v.importRange, "U|V",
                                   "a list without --base: the frequency range"));
    f.options.push_back(nameOption("--step", v.importStepKhz, "KHZ",
                                   "a list without --base: the channel step in kHz"));
    // Leaving sheet out has its effect: "--format sheet" is answered with "'sheet' is not a format
    // import takes: profile, plan or chirp".
    f.options.push_back(formatOption(v.import.format, "profile|plan|chirp",
                                     "what INPUT is: profile, plan or chirp (default: a\n"
                                     "first row naming CHIRP's Location and Frequency\n"
                                     "is a CHIRP list, one beginning CH NO. a plan; else\n"
                                     "a .csv name is a plan, any other a profile)"));
    // CLI11 enters an exclusion on both options, so each pair is written once. Both names must be
    // options added above, since addOptions looks them up.
    f.excludes = {{"--base", "--range"}, {"--base", "--step"}, {"--fill", "--locations-from"}};
    // A need runs one way only, so the pair is written in both directions; with just the first, a
    // lone --step would get past the parser.
    f.needs = {{"--range", "--step"}, {"--step", "--range"}};
    f.chosen = chosenImport;
    return f;
}

FormDefinition diffForm(FormValues& v) {
    FormDefinition f = form("diff", "show how two image files differ");
    f.usage = "usage: romwriter diff A B\n";
    f.statuses = DIFF_STATUSES;
    // Positionals are filled in the order they are added, so the first name on the line is A.
    f.options.push_back(positional("A", v.diff.a, "the first image file"));
    f.options.push_back(positional("B", v.diff.b, "the second image file"));
    f.chosen = [](FormValues& values) { return accepted(values.diff); };
    return f;
}

}  // namespace cli
