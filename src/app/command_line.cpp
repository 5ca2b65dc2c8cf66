// The command line, described once to CLI11: the screens' options, the commands and their
// own options, the help texts and the usage of each form. CLI11's exceptions become one
// line naming the option, and the usage of the form it was given in.
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "app/exit_status.h"
#include "platform/printable_name.h"
#include "rom/setting_rules.h"

namespace app {

namespace {

// The upper ends of the numbers the options take. The help texts in addLinkOptions, addWait and
// addLinkCommands spell the same ranges out by hand, so a limit changed here has to be changed
// there too.
constexpr long MAX_PACE_MICROS = 1000000;
constexpr long MAX_READ_TIMEOUT = 3600;
constexpr long MAX_WAIT = 86400;
constexpr long MAX_PASSES = 1000;

// Also the name given to the CLI11 app of the screens, which is how usageOf finds the first entry
// of FORMS for it.
constexpr std::string_view TOP = "romwriter";

// The usage of each form, by command name; TOP is the program without a command.
struct Form {
    std::string_view name;
    const char* usage;
};
// The entry of TOP stays first, because usageOf falls back to it. The other names have to equal
// those given to addForm: a command with another spelling here would show the usage of the whole
// program in its help and its errors.
constexpr Form FORMS[] = {
    {TOP,
     "usage: romwriter [--port DEVICE | --image FILE] [--load IMAGE]\n"
     "                 [--pace MICROSECONDS] [--read-timeout SECONDS] [--trace FILE]\n"
     "                 [--backup-dir DIR | --no-backup]\n"
     "       romwriter dump IMAGE [--csv]     (or: romwriter --dump IMAGE [--csv])\n"
     "       romwriter send IMAGE [options]\n"
     "       romwriter receive -o OUT [options]\n"
     "       romwriter verify IMAGE [options]\n"
     "       romwriter export IMAGE [-o PROFILE]\n"
     "       romwriter import PROFILE -o IMAGE\n"
     "       romwriter import PLAN.csv (--base IMAGE | --range U|V --step KHZ) -o OUT\n"
     "       romwriter diff A B\n"
     "       romwriter --list-ports | --help | --version\n"
     "       romwriter COMMAND --help         (the options of a command)\n"},
    {"dump",
     "usage: romwriter dump IMAGE [--csv]\n"
     "       romwriter --dump IMAGE [--csv]\n"},
    {"send",
     "usage: romwriter send IMAGE [--port DEVICE | --image FILE] [--passes N]\n"
     "                      [--pace MICROSECONDS] [--trace FILE] [--quiet]\n"},
    {"receive",
     "usage: romwriter receive -o OUT [--port DEVICE | --image FILE] [--wait SECONDS]\n"
     "                         [--read-timeout SECONDS] [--pace MICROSECONDS]\n"
     "                         [--trace FILE] [--quiet]\n"},
    {"verify",
     "usage: romwriter verify IMAGE [--port DEVICE | --image FILE] [--wait SECONDS]\n"
     "                        [--read-timeout SECONDS] [--trace FILE] [--quiet]\n"},
    {"export", "usage: romwriter export IMAGE [-o PROFILE]\n"},
    {"import",
     "usage: romwriter import PROFILE -o IMAGE\n"
     "       romwriter import PLAN.csv (--base IMAGE | --range U|V --step KHZ) -o OUT\n"},
    {"diff", "usage: romwriter diff A B\n"},
};

// Looks the form up by the name CLI11 knows it under; the help and the error messages both take
// their usage from here, so they cannot differ.
std::string usageOf(const CLI::App* form) {
    for (const Form& f : FORMS) {
        if (f.name == form->get_name()) return f.usage;
    }
    return FORMS[0].usage;
}

struct StatusMeaning {
    ExitStatus status;
    const char* meaning;
};
// Printed in this order at the foot of the help of the program and of each command.
constexpr StatusMeaning EXIT_STATUSES[] = {
    {STATUS_OK, "done; verify and diff: the images are the same"},
    {STATUS_DIFFERENT, "verify and diff: differences found; import: the input has errors"},
    {STATUS_USAGE, "a wrong option or value (diff: trouble of any kind)"},
    {STATUS_PORT_OR_FILE, "a port, the terminal or a file could not be used"},
    {STATUS_NO_ANSWER, "no answer from the writer"},
    {STATUS_INCOMPLETE, "the writer's data stopped short or made no image"},
    {STATUS_NOT_AN_IMAGE, "not an image, or not of a frequency range the program knows"},
    {STATUS_INTERRUPTED, "interrupted by Ctrl-C (SIGTERM 143, SIGHUP 129); port put back"},
};

std::string exitStatusTable() {
    std::string table = "Exit status:\n";
    for (const StatusMeaning& s : EXIT_STATUSES) {
        std::string number = std::to_string(static_cast<int>(s.status));
        // Pads the number to a column of five, so the meanings line up: a one-digit status gets
        // four blanks, a three-digit one two. A number of more than five digits would be cut.
        number.resize(5, ' ');
        table += "  " + number + s.meaning + "\n";
    }
    return table;
}

// Usage first, as the error messages show it; an option shows only the name of its value
// (CLI11 would add the type, the default and what it excludes).
class HelpFormatter : public CLI::Formatter {
  public:
    // CLI11 calls this for the program and for a command alike; the name it passes goes unused,
    // since usageOf goes by the app itself.
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        return make_usage(app, name) + "\n" + make_description(app) + make_positionals(app) +
               make_groups(app, mode) + make_subcommands(app, mode) + "\n" + make_footer(app);
    }
    std::string make_usage(const CLI::App* app, std::string) const override { return usageOf(app); }
    // The text is the value name that addName and addNumber set. Flags have none, and arguments
    // without dashes are given an empty one, so nothing follows their names.
    std::string make_option_opts(const CLI::Option* opt) const override {
        return opt->get_option_text().empty() ? "" : " " + opt->get_option_text();
    }
};

// Only decimal digits: CLI11 would read 010 as octal and 0x10 as hex. The value goes on
// without leading zeros, so CLI11's conversion sees what the check saw.
CLI::Validator wholeNumber(long low, long high, const std::string& unit) {
    // The validator follows CLI11's convention: an empty string returned means the value is taken,
    // anything else is the error message. The limits and the unit are captured by value, because
    // the validator runs at parse time, long after this call has returned.
    return CLI::Validator(
        [low, high, unit](std::string& text) -> std::string {
            // A sign, a blank or a point is no digit, so "-5", "+5" and "1.5" are refused. The
            // limit of ten characters keeps the number within what strtol can read on a 64-bit
            // long, and it counts leading zeros: "00000000005" has eleven characters and is
            // refused.
            const bool digits = !text.empty() && text.size() <= 10 &&
                                std::all_of(text.begin(), text.end(),
                                            [](unsigned char c) { return std::isdigit(c) != 0; });
            const long value = digits ? std::strtol(text.c_str(), nullptr, 10) : -1;
            if (!digits || value < low || value > high) {
                return "'" + text + "' is not a whole number of " + unit + " from " +
                       std::to_string(low) + " to " + std::to_string(high);
            }
            // With "010" the check sees 10 and the text goes on as "10". The rewritten text
            // reaches the conversion only because addNumber installs this with transform; CLI11's
            // check would work on a copy and drop it.
            text = std::to_string(value);
            return "";
        },
        "");
}

// An empty name would otherwise reach open() as "" and come back as a puzzling error.
CLI::Validator notEmpty() {
    // Since every named value passes through this check, an empty string in the option storage
    // means that the option was not given. chosenImport and chosenCommand count on that.
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            return text.empty() ? "the value is empty" : "";
        },
        "");
}

// A name without dashes, such as IMAGE, makes a positional argument, and positionals are filled in
// the order they are added. CLI11 keeps a reference to the value and writes to it while parsing,
// so the value has to outlive the form.
CLI::Option* addName(CLI::App& form, const std::string& name, std::string& value,
                     const std::string& valueName, const std::string& help) {
    return form.add_option(name, value, help)
        ->type_name(valueName)
        ->option_text(valueName)
        ->check(notEmpty());
}

// Works as addName does, for a number: the range check runs on the text first, and CLI11 then
// converts what the check left to the type of the value.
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

// Adds --port, --image and --trace to the form in any case; parts, made of LinkParts bits, says
// which of the two timing options join them. An option left out is refused as unknown by that
// form.
void addLinkOptions(CLI::App& form, LinkOptions& link, unsigned parts) {
    CLI::Option* port = addName(form, "--port", link.port, "DEVICE",
                                "the serial device of the ROM writer\n(default /dev/ttyS0)");
    CLI::Option* image = addName(form, "--image", link.imageFile, "FILE",
                                 "use an image file as the ROM writer (512 bytes)");
    // CLI11 looks at which options were typed, not at the values they hold, so the default device
    // does not clash with --image given alone.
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
    // With the override disabled, --quiet=false is refused instead of quietly turning the flag
    // off; fromException words the refusal.
    form.add_flag("--quiet", quiet, "no progress on standard error")->disable_flag_override();
}

void addWait(CLI::App& form, int& waitSeconds) {
    addNumber(form, "--wait", waitSeconds, "SECONDS",
              "the longest wait for the writer's first byte,\n1 to 86400 (default 60)", 1, MAX_WAIT,
              "seconds");
}

// Every form with the storage its options are parsed into.
struct Forms {
    // The options added below hold references to the members of this struct, and the form pointers
    // lead into this app. A Forms therefore has to stay where it was constructed, and is passed on
    // by reference only.
    CLI::App top{
        "Prepare the programming ROM of a two-way FM radio and send it to a\n"
        "ROM writer (the full-screen program), or work on image files.",
        std::string(TOP)};
    ScreenOptions screens;
    // Values of the --dump option, kept apart from those of the dump command. chosenCommand puts
    // both spellings into the same DumpOptions.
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
    // Owned by top. Comparing these pointers with the form that was parsed is how chosenCommand
    // tells which command was given.
    CLI::App* dumpForm = nullptr;
    CLI::App* sendForm = nullptr;
    CLI::App* receiveForm = nullptr;
    CLI::App* verifyForm = nullptr;
    CLI::App* exportForm = nullptr;
    CLI::App* importForm = nullptr;
    CLI::App* diffForm = nullptr;

    Forms() {
        // Set before any command is added: a CLI11 subcommand copies its parent's formatter when
        // it is created, so one added earlier would keep the standard help layout.
        top.formatter(std::make_shared<HelpFormatter>());
        top.get_formatter()->column_width(26);
        top.get_formatter()->label("Positionals", "Arguments");
        // Naming only --help replaces CLI11's own flag, which would also answer to -h.
        top.set_help_flag("--help", "show this help and exit")->disable_flag_override();
        top.footer(exitStatusTable());
        // A repeated option is no error, the last one counts: --pace 5 --pace 10 gives 10. Options
        // take this default when they are added, and commands copy it when they are created, so it
        // has to come before the add calls below.
        top.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        // At most one command. Once it has been read, a later word that happens to be a command
        // name is an ordinary argument: "romwriter dump send" prints the file called send.
        top.require_subcommand(0, 1);
        // Goes before addDump, which collects the options present on top at that moment as those
        // that --dump and --list-ports exclude.
        addScreenOptions();
        addDump();
        addLinkCommands();
        addFileCommands();
    }

    // Adds a command with the settings they share. The name has to have an entry in FORMS; the
    // form returned stays owned by top.
    CLI::App* addForm(const std::string& name, const std::string& description) {
        CLI::App* form = top.add_subcommand(name, description);
        form->group("Commands");
        form->set_help_flag("--help", "show this help and exit")->disable_flag_override();
        form->footer(exitStatusTable());
        return form;
    }

    void addScreenOptions() {
        addLinkOptions(top, screens.link, PACE | READ_TIMEOUT);
        addName(top, "--load", screens.loadFile, "IMAGE", "start with this image file in memory");
        CLI::Option* backupDir = addName(top, "--backup-dir", screens.backupDir, "DIR",
                                         "keep the backups of reads and transfers in DIR\n"
                                         "(default $XDG_DATA_HOME/romwriter/images)");
        CLI::Option* noBackup = top.add_flag("--no-backup", screens.noBackup, "keep no backups")
                                    ->disable_flag_override();
        backupDir->excludes(noBackup);
        noBackup->excludes(backupDir);
    }

    // --dump and --list-ports print and exit: the screens' options would mean nothing.
    void addDump() {
        // Taken before --dump, --csv, --list-ports and --version are added, so the list holds the
        // screens' options alone. The help flag is left out, as it may stand beside anything.
        const std::vector<CLI::Option*> screenOptions =
            top.get_options([this](const CLI::Option* o) { return o != top.get_help_ptr(); });
        CLI::Option* dumpOption =
            addName(top, "--dump", dumpImage, "IMAGE", "print an image file for a person and exit");
        // --csv without --dump is refused here, while the dump command has a --csv flag of its
        // own.
        CLI::Option* csv = top.add_flag("--csv", dumpCsv, "with --dump: the channels as CSV")
                               ->disable_flag_override()
                               ->needs(dumpOption);
        CLI::Option* list = top.add_flag("--list-ports", listPorts,
                                         "list the serial ports of this machine and exit")
                                ->disable_flag_override();
        top.add_flag("--version", version, "show the version and exit")->disable_flag_override();
        list->excludes(dumpOption)->excludes(csv);
        // An option added to addScreenOptions later is covered by this loop without further work.
        for (CLI::Option* o : screenOptions) {
            dumpOption->excludes(o);
            list->excludes(o);
        }

        dumpForm = addForm("dump", "print an image file for a person and exit");
        addName(*dumpForm, "IMAGE", dump.image, "", "the image file (512 bytes)")->required();
        dumpForm->add_flag("--csv", dump.csv, "only the channels, as CSV")->disable_flag_override();
    }

    void addLinkCommands() {
        sendForm = addForm("send", "send an image file to the ROM writer");
        addName(*sendForm, "IMAGE", send.image, "", "the image file to send")->required();
        // Without READ_TIMEOUT, since send has no option for waiting on the writer's data; verify
        // below is the reverse and takes no --pace.
        addLinkOptions(*sendForm, send.link, PACE);
        addNumber(*sendForm, "--passes", send.passes, "N",
                  "send N passes, 1 to 1000 (default: until each\n"
                  "bank in use has gone out twice)",
                  1, MAX_PASSES, "passes");
        addQuiet(*sendForm, send.quiet);

        receiveForm = addForm("receive", "read an image from the ROM writer into a file");
        addName(*receiveForm, "-o", receive.out, "OUT", "the image file to write")->required();
        addLinkOptions(*receiveForm, receive.link, PACE | READ_TIMEOUT);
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
        exportForm = addForm("export", "write an image's settings and channels as a profile");
        addName(*exportForm, "IMAGE", exportProfile.image, "", "the image file")->required();
        addName(*exportForm, "-o", exportProfile.out, "PROFILE",
                "the TOML profile to write (default: standard output)");

        importForm = addForm("import", "make an image from a profile or a CSV channel plan");
        addName(*importForm, "INPUT", import.input, "",
                "a TOML profile, or a channel plan (NAME.csv)")
            ->required();
        addName(*importForm, "-o", import.out, "OUT", "the image file to write")->required();
        CLI::Option* base = addName(*importForm, "--base", import.base, "IMAGE",
                                    "CSV: put the channels on this image's settings");
        CLI::Option* range = addName(*importForm, "--range", importRange, "U|V",
                                     "CSV without --base: the frequency range");
        CLI::Option* step = addName(*importForm, "--step", importStepKhz, "KHZ",
                                    "CSV without --base: the channel step in kHz");
        // Together these leave two ways to give a plan its settings: --base alone, or --range with
        // --step. --range U alone is refused, and so is --base X --range U, before chosenImport
        // runs.
        base->excludes(range)->excludes(step);
        range->excludes(base)->needs(step);
        step->excludes(base)->needs(range);

        diffForm = addForm("diff", "show how two image files differ");
        addName(*diffForm, "A", diff.a, "", "the first image file")->required();
        addName(*diffForm, "B", diff.b, "", "the second image file")->required();
    }
};

// The form decides which usage is shown under the message, so a caller passes the one the mistake
// was made in.
ParsedCommandLine mistake(const std::string& message, const CLI::App* form) {
    ParsedCommandLine result;
    // A value can hold anything, escape sequences and line feeds included.
    result.error = platform::PrintableName(message).c_str();
    result.usage = usageOf(form);
    return result;
}

// Takes any of the options structs or the Show and List commands, as each converts to Command. The
// value is a copy, so the result stays good after the Forms it was parsed into is gone.
ParsedCommandLine accepted(Command command) {
    ParsedCommandLine result;
    result.ok = true;
    result.command = std::move(command);
    return result;
}

// The form a mistake belongs to: the command, once its name was read.
const CLI::App* formOf(const Forms& forms) {
    // CLI11 lists here the commands that were read, not all that exist; there is one at most, by
    // require_subcommand in the constructor.
    const std::vector<CLI::App*> chosen = forms.top.get_subcommands();
    return chosen.empty() ? &forms.top : chosen.front();
}

// Rewords the three kinds of error whose CLI11 text reads badly, and lets the others through as
// they are.
ParsedCommandLine fromException(const Forms& forms, const CLI::ParseError& e) {
    const CLI::App* form = formOf(forms);
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
        // The words nobody took. They are looked for in the command first and then in the
        // program's own, and only the first is named: "romwriter dump a.rom b.rom" gives
        // "unexpected argument 'b.rom' for dump".
        std::vector<std::string> extras = form->remaining();
        if (extras.empty()) extras = forms.top.remaining();
        if (!extras.empty()) {
            const std::string& first = extras.front();
            const std::string where = form == &forms.top ? "" : " for " + form->get_name();
            // A lone "-" counts as an argument, not as an option.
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
        // CLI11 names a flag without its dashes in some of these messages, so the name is tried as
        // it stands, then as a long and as a short option. The spelling that is found is the one
        // shown: "version" becomes "--version takes no value".
        for (const std::string& candidate : {name, "--" + name, "-" + name}) {
            const CLI::Option* option = form->get_option_no_throw(candidate);
            if (option == nullptr) continue;
            if (option->get_expected_max() == 0)
                return mistake(candidate + " takes no value", form);
            return mistake(candidate + " needs a value (" + option->get_option_text() + ")", form);
        }
    }
    // Turns a text of the form "A excludes B" into "A cannot be used with B"; should the word not
    // be found, the message goes out unchanged below.
    if (dynamic_cast<const CLI::ExcludesError*>(&e) != nullptr) {
        const std::size_t at = message.find(" excludes ");
        if (at != std::string::npos) {
            return mistake(message.substr(0, at) + " cannot be used with " +
                               message.substr(at + std::string_view(" excludes ").size()),
                           form);
        }
    }
    // The messages of wholeNumber and notEmpty come this way, with the option's name put in front
    // by CLI11.
    return mistake(message, form);
}

// Takes either case, so "u" and "U" are the same; upper has to be a capital. An empty text or a
// longer one such as "UV" never matches.
bool sameLetter(const std::string& text, char upper) {
    return text.size() == 1 && std::toupper(static_cast<unsigned char>(text[0])) == upper;
}

// The step a range's MINIMUM CH STEP box offers under this text ("2.5", "5", "6.25").
std::optional<rom::ChannelStep> offeredStep(rom::FreqRange range, const std::string& text) {
    // Lets only digits and points through, since from_chars would also read a minus sign, "inf" or
    // "nan".
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return {};
    double khz = 0.0;
    const auto r =
        std::from_chars(text.data(), text.data() + text.size(), khz, std::chars_format::fixed);
    // The whole text has to be used up: "6.25.1" passes the test of characters above, but the
    // reading stops at its second point, and it is refused.
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return {};
    const std::optional<rom::ChannelStep> step = rom::stepOfKhz(khz);
    // A step the program knows is still refused when the range does not offer it, as 2.5 with the
    // U range.
    if (!step || !rom::rangeOffersStep(range, *step)) return {};
    return step;
}

// Checks what CLI11 cannot, because it depends on the input's name: a channel plan needs --base or
// --range with --step, and a profile takes none of them. Then it turns the typed range and step
// into values.
ParsedCommandLine chosenImport(const Forms& forms) {
    ImportOptions o = forms.import;
    const bool planOptions =
        !o.base.empty() || !forms.importRange.empty() || !forms.importStepKhz.empty();
    if (isChannelPlanName(o.input) && !planOptions) {
        return mistake("a channel plan needs --base IMAGE, or --range U|V and --step KHZ",
                       forms.importForm);
    }
    if (!isChannelPlanName(o.input) && planOptions) {
        // --base and --range exclude each other, so the message names what was really typed.
        return mistake(std::string(!o.base.empty() ? "--base goes" : "--range and --step go") +
                           " with a channel plan (a .csv file) only",
                       forms.importForm);
    }
    // A range given means a step given too, by the needs set in addFileCommands. With --base
    // neither was typed, and range and step are left as they were.
    if (!forms.importRange.empty()) {
        const bool v = sameLetter(forms.importRange, 'V');
        if (!v && !sameLetter(forms.importRange, 'U')) {
            return mistake("--range " + forms.importRange + ": U or V expected", forms.importForm);
        }
        // Set before the step is read, as the range decides which steps are offered.
        o.range = v ? rom::RANGE_CHOICE_V : rom::RANGE_CHOICE_U;
        const std::optional<rom::ChannelStep> step = offeredStep(*o.range, forms.importStepKhz);
        if (!step) {
            return mistake("--step " + forms.importStepKhz +
                               (v ? ": the V range offers 2.5, 5 or 6.25 kHz"
                                  : ": the U range offers 5 or 6.25 kHz"),
                           forms.importForm);
        }
        o.step = *step;
    }
    return accepted(o);
}

// Runs only after CLI11 has accepted the line, so the rules on excluded and needed options hold
// already.
ParsedCommandLine chosenCommand(const Forms& forms) {
    const CLI::App* form = formOf(forms);
    // romwriter --port X send IMAGE: the screens' options are not the command's.
    const std::vector<CLI::Option*>& topOptions = forms.top.parse_order();
    // Only the first such option is named. "romwriter --port X send A" is told that --port goes
    // after the command; "romwriter --port X dump A" that dump does not take --port.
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
    // --version excludes nothing, so it can stand beside --dump or --list-ports, and being asked
    // first it wins. The screens come last, as what remains when nothing else was chosen.
    if (forms.version) return accepted(ShowVersion{});
    if (forms.listPorts) return accepted(ListPorts{});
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
        // CallForHelp is itself a ParseError, so its handler has to stand before the general one,
        // or --help would be reported as a mistake. help() on top passes to the command that was
        // read: "romwriter send --help" shows the help of send.
        return accepted(ShowHelp{forms.top.help()});
    } catch (const CLI::ParseError& e) {
        return fromException(forms, e);
    }
    return chosenCommand(forms);
}

}  // namespace app
