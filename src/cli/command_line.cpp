// The command line, described once to CLI11: the screens' options, the commands and their
// own options, the help texts and the usage of each form. CLI11's exceptions become one
// line naming the option, and the usage of the form it was given in.
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <set>
#include <span>
#include <string_view>

#include "cli/exit_status.h"
#include "platform/printable_name.h"
#include "rom/setting_rules.h"

namespace app {

namespace {

constexpr long MAX_WAIT = 86400;
constexpr long MAX_PASSES = 1000;

constexpr std::string_view TOP = "romwriter";

struct StatusMeaning {
    ExitStatus status;
    const char* meaning;
};
using Statuses = std::span<const StatusMeaning>;

constexpr StatusMeaning INTERRUPTED = {
    STATUS_INTERRUPTED, "interrupted by Ctrl-C (SIGTERM 143, SIGHUP 129); port put back"};
// Every status, for the program's own help; each command shows only those it can end with.
constexpr StatusMeaning ALL_STATUSES[] = {
    {STATUS_OK, "done; verify and diff: the images are the same"},
    {STATUS_DIFFERENT, "verify and diff: differences found; import: the input has errors"},
    {STATUS_USAGE,
     "a wrong option or value, no writer named, a bad config file\n"
     "(diff: trouble of any kind)"},
    {STATUS_PORT_OR_FILE, "a port, the terminal or a file could not be used"},
    {STATUS_NO_ANSWER, "no answer from the writer"},
    {STATUS_INCOMPLETE,
     "the writer's data stopped short, made no image, or was damaged\n"
     "on the line"},
    {STATUS_NOT_AN_IMAGE, "not an image, or not of a frequency range the program knows"},
    INTERRUPTED,
};
constexpr StatusMeaning WRONG_OPTION = {STATUS_USAGE, "a wrong option or value"};
constexpr StatusMeaning NO_WRITER = {STATUS_USAGE,
                                     "a wrong option or value, no writer named, or a bad\n"
                                     "config file"};
constexpr StatusMeaning DAMAGED_OR_SHORT = {
    STATUS_INCOMPLETE,
    "the writer stopped part-way, what it sent makes no image, or\n"
    "bytes damaged on the line left no clean pass of a bank in use"};
constexpr StatusMeaning NOT_AN_IMAGE = {
    STATUS_NOT_AN_IMAGE, "the image has no image mark or no frequency range the program knows"};
constexpr StatusMeaning DUMP_STATUSES[] = {
    {STATUS_OK, "done"},
    WRONG_OPTION,
    {STATUS_PORT_OR_FILE,
     "the image could not be read, is not 512 bytes, or the dump\n"
     "could not be written"},
    NOT_AN_IMAGE,
};
constexpr StatusMeaning SEND_STATUSES[] = {
    {STATUS_OK, "every pass sent"},
    NO_WRITER,
    {STATUS_PORT_OR_FILE,
     "the image, the port, the image-file writer or the trace\n"
     "could not be used"},
    NOT_AN_IMAGE,
    INTERRUPTED,
};
constexpr StatusMeaning RECEIVE_STATUSES[] = {
    {STATUS_OK, "OUT written"},
    NO_WRITER,
    {STATUS_PORT_OR_FILE,
     "the port, the image-file writer, OUT or the trace could not\n"
     "be used"},
    {STATUS_NO_ANSWER, "the writer sent nothing within --wait"},
    DAMAGED_OR_SHORT,
    NOT_AN_IMAGE,
    INTERRUPTED,
};
constexpr StatusMeaning VERIFY_STATUSES[] = {
    {STATUS_OK, "the writer holds the image"},
    {STATUS_DIFFERENT, "the writer holds another image (the differences on stdout)"},
    NO_WRITER,
    {STATUS_PORT_OR_FILE,
     "the image, the port, the image-file writer, the trace or\n"
     "standard output could not be used"},
    {STATUS_NO_ANSWER, "the writer sent nothing within --wait"},
    DAMAGED_OR_SHORT,
    {STATUS_NOT_AN_IMAGE,
     "the file or the writer's has no image mark or no frequency\n"
     "range the program knows"},
    INTERRUPTED,
};
constexpr StatusMeaning EXPORT_STATUSES[] = {
    {STATUS_OK, "the profile written"},
    WRONG_OPTION,
    {STATUS_PORT_OR_FILE, "the image could not be read, or the profile not written"},
    NOT_AN_IMAGE,
};
constexpr StatusMeaning IMPORT_STATUSES[] = {
    {STATUS_OK, "the image written"},
    {STATUS_DIFFERENT, "the input has errors (each one told); nothing written"},
    WRONG_OPTION,
    {STATUS_PORT_OR_FILE, "the input or the base could not be read, or OUT not written"},
    {STATUS_NOT_AN_IMAGE,
     "the base has no image mark or no frequency range the program\n"
     "knows"},
};
constexpr StatusMeaning BACKUPS_STATUSES[] = {
    {STATUS_OK, "the listing written (also when the folder holds no backups)"},
    {STATUS_USAGE, "a wrong option, or a bad config file"},
    {STATUS_PORT_OR_FILE,
     "the folder could not be read, the listing not written, or\n"
     "--last found no backup that is a whole image"},
};
constexpr StatusMeaning CONFIG_STATUSES[] = {
    {STATUS_OK, "the settings written"},
    {STATUS_USAGE, "a wrong option, or a bad config file"},
    {STATUS_PORT_OR_FILE, "standard output could not be written"},
};
constexpr StatusMeaning DIFF_STATUSES[] = {
    {STATUS_OK, "the images are the same"},
    {STATUS_DIFFERENT, "the images differ"},
    {STATUS_USAGE,
     "trouble of any kind: a wrong option, a file that cannot be read\n"
     "or is no image"},
};

// The usage and the exit statuses of each form, by command name; TOP is the program
// without a command.
struct Form {
    std::string_view name;
    const char* usage;
    Statuses statuses;
};
constexpr Form FORMS[] = {
    {TOP,
     "usage: romwriter [--port DEVICE | --image FILE] [--load IMAGE]\n"
     "                 [--pace MICROSECONDS] [--read-timeout SECONDS] [--trace FILE]\n"
     "                 [--backup-dir DIR | --no-backup]\n"
     "       romwriter dump IMAGE [--csv]     (or: romwriter --dump IMAGE [--csv])\n"
     "       romwriter send IMAGE [options]\n"
     "       romwriter receive -o OUT [options]\n"
     "       romwriter verify IMAGE [options]\n"
     "       romwriter export IMAGE [-o PROFILE] [--format chirp]\n"
     "       romwriter import PROFILE -o IMAGE [--quiet]\n"
     "       romwriter import PLAN.csv (--base IMAGE | --range U|V --step KHZ) -o OUT\n"
     "                        [--format chirp] [--quiet]\n"
     "       romwriter diff A B\n"
     "       romwriter backups [--last] [--backup-dir DIR]\n"
     "       romwriter config\n"
     "       romwriter --list-ports [--port DEVICE] | --help | --version\n"
     "       romwriter COMMAND --help         (the options of a command)\n",
     ALL_STATUSES},
    {"dump",
     "usage: romwriter dump IMAGE [--csv]\n"
     "       romwriter --dump IMAGE [--csv]\n",
     DUMP_STATUSES},
    {"send",
     "usage: romwriter send IMAGE [--port DEVICE | --image FILE] [--passes N]\n"
     "                      [--pace MICROSECONDS] [--trace FILE] [--quiet]\n",
     SEND_STATUSES},
    {"receive",
     "usage: romwriter receive -o OUT [--port DEVICE | --image FILE] [--wait SECONDS]\n"
     "                         [--read-timeout SECONDS] [--trace FILE] [--quiet]\n",
     RECEIVE_STATUSES},
    {"verify",
     "usage: romwriter verify IMAGE [--port DEVICE | --image FILE] [--wait SECONDS]\n"
     "                        [--read-timeout SECONDS] [--trace FILE] [--quiet]\n",
     VERIFY_STATUSES},
    {"export", "usage: romwriter export IMAGE [-o PROFILE] [--format chirp]\n", EXPORT_STATUSES},
    {"import",
     "usage: romwriter import PROFILE -o IMAGE [--quiet]\n"
     "       romwriter import PLAN.csv (--base IMAGE | --range U|V --step KHZ) -o OUT\n"
     "                        [--format chirp] [--quiet]\n",
     IMPORT_STATUSES},
    {"diff", "usage: romwriter diff A B\n", DIFF_STATUSES},
    {"backups", "usage: romwriter backups [--last] [--backup-dir DIR]\n", BACKUPS_STATUSES},
    {"config", "usage: romwriter config\n", CONFIG_STATUSES},
};

const Form& formNamed(std::string_view name) {
    for (const Form& f : FORMS) {
        if (f.name == name) return f;
    }
    return FORMS[0];
}

std::string usageOf(const CLI::App* form) {
    return formNamed(form->get_name()).usage;
}

// A meaning of two lines goes on under its first.
std::string exitStatusTable(Statuses statuses) {
    std::string table = "Exit status:\n";
    for (const StatusMeaning& s : statuses) {
        std::string number = std::to_string(static_cast<int>(s.status));
        number.resize(5, ' ');
        std::string meaning = s.meaning;
        for (std::size_t at = meaning.find('\n'); at != std::string::npos;
             at = meaning.find('\n', at + 1)) {
            meaning.insert(at + 1, 7, ' ');
        }
        table += "  " + number + meaning + "\n";
    }
    return table;
}

// Usage first, as the error messages show it; an option shows only the name of its value
// (CLI11 would add the type, the default and what it excludes).
class HelpFormatter : public CLI::Formatter {
  public:
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        return make_usage(app, name) + "\n" + make_description(app) + make_positionals(app) +
               make_groups(app, mode) + make_subcommands(app, mode) + "\n" + make_footer(app);
    }
    std::string make_usage(const CLI::App* app, std::string) const override { return usageOf(app); }
    std::string make_option_opts(const CLI::Option* opt) const override {
        return opt->get_option_text().empty() ? "" : " " + opt->get_option_text();
    }
};

// Only decimal digits: CLI11 would read 010 as octal and 0x10 as hex. The value goes on
// without leading zeros, so CLI11's conversion sees what the check saw.
CLI::Validator wholeNumber(long low, long high, const std::string& unit) {
    return CLI::Validator(
        [low, high, unit](std::string& text) -> std::string {
            const bool digits = !text.empty() && text.size() <= 10 &&
                                std::all_of(text.begin(), text.end(),
                                            [](unsigned char c) { return std::isdigit(c) != 0; });
            const long value = digits ? std::strtol(text.c_str(), nullptr, 10) : -1;
            if (!digits || value < low || value > high) {
                return "'" + text + "' is not a whole number of " + unit + " from " +
                       std::to_string(low) + " to " + std::to_string(high);
            }
            text = std::to_string(value);
            return "";
        },
        "");
}

// An empty name would otherwise reach open() as "" and come back as a puzzling error.
CLI::Validator notEmpty() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            return text.empty() ? "the value is empty" : "";
        },
        "");
}

// --format: the one format besides the program's own, in any case.
CLI::Option* addFormat(CLI::App& form, std::string& format, const std::string& help) {
    return form.add_option("--format", format, help)
        ->type_name("chirp")
        ->option_text("chirp")
        ->transform(CLI::Validator(
            [](std::string& text) -> std::string {
                std::string lower = text;
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (lower != FORMAT_CHIRP) return "'" + text + "' is not a format: chirp expected";
                text = lower;
                return "";
            },
            ""));
}

CLI::Option* addName(CLI::App& form, const std::string& name, std::string& value,
                     const std::string& valueName, const std::string& help) {
    return form.add_option(name, value, help)
        ->type_name(valueName)
        ->option_text(valueName)
        ->check(notEmpty());
}

template <typename Number>
CLI::Option* addNumber(CLI::App& form, const std::string& name, Number& value,
                       const std::string& valueName, const std::string& help, long low, long high,
                       const std::string& unit) {
    return form.add_option(name, value, help)
        ->type_name(valueName)
        ->option_text(valueName)
        ->transform(wholeNumber(low, high, unit));
}

// The same options, with the same meaning, for the screens and the link commands.
enum LinkParts : unsigned { PACE = 1, READ_TIMEOUT = 2 };

void addLinkOptions(CLI::App& form, LinkOptions& link, unsigned parts) {
    CLI::Option* port = addName(form, "--port", link.port, "DEVICE",
                                "the serial device of the ROM writer (default:\n"
                                "ROMWRITER_PORT, the config file's port, then\n"
                                "/dev/ttyS0 for the screens only)");
    CLI::Option* image = addName(form, "--image", link.imageFile, "FILE",
                                 "use an image file as the ROM writer (512 bytes)");
    port->excludes(image);
    image->excludes(port);
    if ((parts & PACE) != 0) {
        addNumber(form, "--pace", link.paceMicros, "MICROSECONDS",
                  "the pause after each byte sent, 0 to 1000000\n(default 1000)", 0,
                  MAX_PACE_MICROS, "microseconds");
    }
    if ((parts & READ_TIMEOUT) != 0) {
        addNumber(form, "--read-timeout", link.readTimeoutSeconds, "SECONDS",
                  "the longest silence after the first byte read,\n1 to 3600 (default 10)", 1,
                  MAX_READ_TIMEOUT, "seconds");
    }
    addName(form, "--trace", link.traceFile, "FILE",
            "append a timestamped hex trace of the traffic");
}

void addQuiet(CLI::App& form, bool& quiet) {
    form.add_flag("--quiet", quiet, "no progress on standard error")->disable_flag_override();
}

void addWait(CLI::App& form, int& waitSeconds) {
    addNumber(form, "--wait", waitSeconds, "SECONDS",
              "the longest wait for the writer's first byte,\n1 to 86400 (default 60)", 1, MAX_WAIT,
              "seconds");
}

// Every form with the storage its options are parsed into.
struct Forms {
    CLI::App top{
        "Prepare the programming ROM of a two-way FM radio and send it to a\n"
        "ROM writer (the full-screen program), or work on image files.\n"
        "A bench sets its writer once in $XDG_CONFIG_HOME/romwriter/config.toml\n"
        "(~/.config/... when unset): port, pace_us, read_timeout_s, backup_dir,\n"
        "backups = true|false. The command line wins over ROMWRITER_PORT, which\n"
        "wins over the file; `romwriter config` shows what each came to.",
        std::string(TOP)};
    ScreenOptions screens;
    std::string dumpImage;
    bool dumpCsv = false;
    bool listPorts = false;
    bool version = false;
    DumpOptions dump;
    SendOptions send;
    ReceiveOptions receive;
    VerifyOptions verify;
    ExportOptions exportProfile;
    ImportOptions import;
    std::string importRange;  // as typed; chosenImport checks them
    std::string importStepKhz;
    DiffOptions diff;
    BackupsOptions backups;
    CLI::App* dumpForm = nullptr;
    CLI::App* backupsForm = nullptr;
    CLI::App* configForm = nullptr;
    CLI::App* sendForm = nullptr;
    CLI::App* receiveForm = nullptr;
    CLI::App* verifyForm = nullptr;
    CLI::App* exportForm = nullptr;
    CLI::App* importForm = nullptr;
    CLI::App* diffForm = nullptr;

    Forms() {
        top.formatter(std::make_shared<HelpFormatter>());
        top.get_formatter()->column_width(26);
        top.get_formatter()->label("Positionals", "Arguments");
        top.set_help_flag("-h,--help", "show this help and exit")->disable_flag_override();
        top.footer(exitStatusTable(ALL_STATUSES));
        top.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        top.require_subcommand(0, 1);
        addScreenOptions();
        addDump();
        addLinkCommands();
        addFileCommands();
        addBenchCommands();
    }

    CLI::App* addForm(const std::string& name, const std::string& description) {
        CLI::App* form = top.add_subcommand(name, description);
        form->group("Commands");
        form->set_help_flag("-h,--help", "show this help and exit")->disable_flag_override();
        form->footer(exitStatusTable(formNamed(name).statuses));
        return form;
    }

    void addScreenOptions() {
        addLinkOptions(top, screens.link, PACE | READ_TIMEOUT);
        addName(top, "--load", screens.loadFile, "IMAGE", "start with this image file in memory");
        CLI::Option* backupDir = addName(top, "--backup-dir", screens.backupDir, "DIR",
                                         "keep the backups of reads and transfers in DIR\n"
                                         "(default: the config's backup_dir, else\n"
                                         "$XDG_DATA_HOME/romwriter/images)");
        CLI::Option* noBackup = top.add_flag("--no-backup", screens.noBackup, "keep no backups")
                                    ->disable_flag_override();
        backupDir->excludes(noBackup);
        noBackup->excludes(backupDir);
    }

    // --dump and --list-ports print and exit: the screens' options would mean nothing.
    void addDump() {
        const std::vector<CLI::Option*> screenOptions =
            top.get_options([this](const CLI::Option* o) { return o != top.get_help_ptr(); });
        CLI::Option* dumpOption =
            addName(top, "--dump", dumpImage, "IMAGE", "print an image file for a person and exit");
        CLI::Option* csv = top.add_flag("--csv", dumpCsv, "with --dump: the channels as CSV")
                               ->disable_flag_override()
                               ->needs(dumpOption);
        CLI::Option* list = top.add_flag("--list-ports", listPorts,
                                         "list the serial ports of this machine and exit\n"
                                         "(with --port: mark that one)")
                                ->disable_flag_override();
        top.add_flag("--version", version, "show the version and exit")->disable_flag_override();
        list->excludes(dumpOption)->excludes(csv);
        for (CLI::Option* o : screenOptions) {
            dumpOption->excludes(o);
            // --port only marks the port it names in the listing.
            if (o->get_name() != "--port") list->excludes(o);
        }

        dumpForm = addForm("dump", "print an image file for a person and exit");
        addName(*dumpForm, "IMAGE", dump.image, "", "the image file (512 bytes)")->required();
        dumpForm->add_flag("--csv", dump.csv, "only the channels, as CSV")->disable_flag_override();
    }

    void addLinkCommands() {
        sendForm = addForm("send", "send an image file to the ROM writer");
        addName(*sendForm, "IMAGE", send.image, "", "the image file to send")->required();
        addLinkOptions(*sendForm, send.link, PACE);
        addNumber(*sendForm, "--passes", send.passes, "N",
                  "send N passes, 1 to 1000 (default: until each\n"
                  "bank in use has gone out twice)",
                  1, MAX_PASSES, "passes");
        addQuiet(*sendForm, send.quiet);

        receiveForm = addForm("receive", "read an image from the ROM writer into a file");
        addName(*receiveForm, "-o", receive.out, "OUT", "the image file to write")->required();
        // Reading sends nothing, so there is nothing to pace.
        addLinkOptions(*receiveForm, receive.link, READ_TIMEOUT);
        addWait(*receiveForm, receive.waitSeconds);
        addQuiet(*receiveForm, receive.quiet);

        verifyForm = addForm("verify", "read the writer's image and compare it with a file");
        addName(*verifyForm, "IMAGE", verify.image, "", "the image file to compare with")
            ->required();
        addLinkOptions(*verifyForm, verify.link, READ_TIMEOUT);
        addWait(*verifyForm, verify.waitSeconds);
        addQuiet(*verifyForm, verify.quiet);
    }

    void addFileCommands() {
        exportForm = addForm("export",
                             "write an image's settings and channels as a profile,\nor its "
                             "channels as a CHIRP list");
        addName(*exportForm, "IMAGE", exportProfile.image, "", "the image file")->required();
        addName(*exportForm, "-o", exportProfile.out, "PROFILE",
                "the TOML profile to write (default: standard output)");
        addFormat(*exportForm, exportProfile.format,
                  "write the channels as CHIRP's generic CSV instead");

        importForm =
            addForm("import", "make an image from a profile, a CSV channel plan\nor a CHIRP list");
        addName(*importForm, "INPUT", import.input, "",
                "a TOML profile, a channel plan (NAME.csv)\nor a CHIRP list")
            ->required();
        addName(*importForm, "-o", import.out, "OUT", "the image file to write")->required();
        importForm->add_flag("--quiet", import.quiet, "no line saying what was written")
            ->disable_flag_override();
        CLI::Option* base = addName(*importForm, "--base", import.base, "IMAGE",
                                    "CSV: put the channels on this image's settings");
        CLI::Option* range = addName(*importForm, "--range", importRange, "U|V",
                                     "CSV without --base: the frequency range");
        CLI::Option* step = addName(*importForm, "--step", importStepKhz, "KHZ",
                                    "CSV without --base: the channel step in kHz");
        addFormat(*importForm, import.format,
                  "INPUT is a CHIRP list (generic CSV); a .csv whose\n"
                  "header names Location and Frequency is one anyway");
        base->excludes(range)->excludes(step);
        range->excludes(base)->needs(step);
        step->excludes(base)->needs(range);

        diffForm = addForm("diff", "show how two image files differ");
        addName(*diffForm, "A", diff.a, "", "the first image file")->required();
        addName(*diffForm, "B", diff.b, "", "the second image file")->required();
    }

    void addBenchCommands() {
        backupsForm = addForm("backups", "list the backup folder, oldest first");
        backupsForm->add_flag("--last", backups.last, "print only the newest whole image's path")
            ->disable_flag_override();
        addName(*backupsForm, "--backup-dir", backups.backupDir, "DIR",
                "the folder to list (default: the config's backup_dir,\n"
                "else $XDG_DATA_HOME/romwriter/images)");
        configForm = addForm("config", "show the bench's settings and where each came from");
    }
};

ParsedCommandLine mistake(const std::string& message, const CLI::App* form) {
    ParsedCommandLine result;
    // A value can hold anything, escape sequences and line feeds included.
    result.error = platform::PrintableName(message).c_str();
    result.usage = usageOf(form);
    return result;
}

ParsedCommandLine accepted(Command command) {
    ParsedCommandLine result;
    result.ok = true;
    result.command = std::move(command);
    return result;
}

// The form a mistake belongs to: the command, once its name was read.
const CLI::App* formOf(const Forms& forms) {
    const std::vector<CLI::App*> chosen = forms.top.get_subcommands();
    return chosen.empty() ? &forms.top : chosen.front();
}

ParsedCommandLine fromException(const Forms& forms, const CLI::ParseError& e) {
    const CLI::App* form = formOf(forms);
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
        std::vector<std::string> extras = form->remaining();
        if (extras.empty()) extras = forms.top.remaining();
        if (!extras.empty()) {
            const std::string& first = extras.front();
            const std::string where = form == &forms.top ? "" : " for " + form->get_name();
            const bool readsOnly = form == forms.receiveForm || form == forms.verifyForm;
            if (readsOnly && first.rfind("--pace", 0) == 0) {
                return mistake(form->get_name() + " does not take --pace: it sends nothing " +
                                   "(--pace paces send and DATA TRANSFER)",
                               form);
            }
            if (first.size() > 1 && first[0] == '-') {
                return mistake("unknown option '" + first + "'" + where, form);
            }
            return mistake("unexpected argument '" + first + "'" + where, form);
        }
    }
    const std::string message = e.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
        // "--pace: 1 required MICROSECONDS missing", "version was given a disallowed flag
        // override": said plainly, from the option itself.
        const std::string name = message.substr(0, message.find_first_of(": "));
        for (const std::string& candidate : {name, "--" + name, "-" + name}) {
            const CLI::Option* option = form->get_option_no_throw(candidate);
            if (option == nullptr) continue;
            if (option->get_expected_max() == 0)
                return mistake(candidate + " takes no value", form);
            return mistake(candidate + " needs a value (" + option->get_option_text() + ")", form);
        }
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&e) != nullptr) {
        // CLI11 keeps what an option excludes in a set ordered by address, so of two
        // excluded options given it would name either, build by build: name the pair
        // first in the order the options are defined, as it checks the one that excludes.
        const std::vector<const CLI::Option*> options = form->get_options();
        for (const CLI::Option* given : options) {
            if (given->count() == 0) continue;
            const std::set<CLI::Option*> excluded = given->get_excludes();
            for (const CLI::Option* other : options) {
                if (other->count() != 0 &&
                    excluded.count(const_cast<CLI::Option*>(other)) != 0) {
                    return mistake(given->get_name() + " cannot be used with " +
                                       other->get_name(),
                                   form);
                }
            }
        }
    }
    return mistake(message, form);
}

// The step a range's MINIMUM CH STEP box offers under this text ("2.5", "5", "6.25").
std::optional<rom::ChannelStep> offeredStep(rom::FreqRange range, const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return {};
    double khz = 0.0;
    const auto r =
        std::from_chars(text.data(), text.data() + text.size(), khz, std::chars_format::fixed);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return {};
    const std::optional<rom::ChannelStep> step = rom::stepOfKhz(khz);
    if (!step || !rom::rangeOffersStep(range, *step)) return {};
    return step;
}

ParsedCommandLine chosenImport(const Forms& forms) {
    ImportOptions o = forms.import;
    const bool planOptions =
        !o.base.empty() || !forms.importRange.empty() || !forms.importStepKhz.empty();
    const bool chirp = o.format == FORMAT_CHIRP;
    if ((isChannelPlanName(o.input) || chirp) && !planOptions) {
        // Which of the two a .csv file is shows only in its header, read after this.
        return mistake(std::string(chirp ? "a CHIRP list" : "a channel plan or CHIRP list") +
                           " needs --base IMAGE, or --range U|V and --step KHZ",
                       forms.importForm);
    }
    if (!isChannelPlanName(o.input) && !chirp && planOptions) {
        return mistake(std::string(!o.base.empty() ? "--base goes" : "--range and --step go") +
                           " with a channel plan or CHIRP list (NAME.csv) only",
                       forms.importForm);
    }
    if (!forms.importRange.empty()) {
        o.range = rom::rangeOfLetter(forms.importRange);
        if (!o.range) {
            return mistake("--range " + forms.importRange + ": U or V expected", forms.importForm);
        }
        const std::optional<rom::ChannelStep> step = offeredStep(*o.range, forms.importStepKhz);
        if (!step) {
            return mistake("--step " + forms.importStepKhz + ": " +
                               rom::offeredStepsText(*o.range, "or").data(),
                           forms.importForm);
        }
        o.step = *step;
    }
    return accepted(o);
}

ParsedCommandLine chosenCommand(const Forms& forms) {
    const CLI::App* form = formOf(forms);
    // romwriter --port X send IMAGE: the screens' options are not the command's.
    const std::vector<CLI::Option*>& topOptions = forms.top.parse_order();
    if (form != &forms.top && !topOptions.empty()) {
        const std::string name = topOptions.front()->get_name();
        const bool commandTakesIt = form->get_option_no_throw(name) != nullptr;
        return mistake(commandTakesIt ? name + " goes after the command: romwriter " +
                                            form->get_name() + " ... " + name
                                      : form->get_name() + " does not take " + name,
                       form);
    }
    if (form == forms.dumpForm) return accepted(forms.dump);
    if (form == forms.sendForm) return accepted(forms.send);
    if (form == forms.receiveForm) return accepted(forms.receive);
    if (form == forms.verifyForm) return accepted(forms.verify);
    if (form == forms.exportForm) return accepted(forms.exportProfile);
    if (form == forms.importForm) return chosenImport(forms);
    if (form == forms.diffForm) return accepted(forms.diff);
    if (form == forms.backupsForm) return accepted(forms.backups);
    if (form == forms.configForm) return accepted(ConfigOptions{});
    if (forms.version) return accepted(ShowVersion{});
    if (forms.listPorts) {
        const bool named = forms.top.get_option("--port")->count() > 0;
        return accepted(ListPorts{named ? forms.screens.link.port : std::string()});
    }
    if (!forms.dumpImage.empty()) return accepted(DumpOptions{forms.dumpImage, forms.dumpCsv});
    return accepted(forms.screens);
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    Forms forms;
    // CLI11 takes the arguments last one first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        forms.top.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return accepted(ShowHelp{forms.top.help()});
    } catch (const CLI::ParseError& e) {
        return fromException(forms, e);
    }
    ParsedCommandLine result = chosenCommand(forms);
    for (const CLI::Option* option : formOf(forms)->parse_order()) {
        result.given.push_back(option->get_name());
    }
    return result;
}

}  // namespace app
