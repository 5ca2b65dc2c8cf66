// The program's own form: the screens' options, and --dump, --list-ports and --version,
// which print and exit.
#include "cli/command_forms.h"

#include <string>

namespace cli {

namespace {

// Every status, for the program's own help; each command shows only those it can end with.
constexpr StatusMeaning ALL_STATUSES[] = {
    {STATUS_OK, "done; verify and diff: the images are the same"},
    {STATUS_DIFFERENT,
     "verify and diff: differences found; import: the input has errors;\n"
     "batch: stopped before --count good chips"},
    {STATUS_USAGE,
     "a wrong option or value, no writer named, a bad config file\n"
     "(diff: trouble of any kind)"},
    {STATUS_PORT_OR_FILE,
     "a port, the terminal or a file could not be used, an output was\n"
     "refused, or END could not keep unsent changes"},
    {STATUS_NO_ANSWER, "no answer from the writer"},
    {STATUS_INCOMPLETE,
     "the writer's data stopped short, made no image, or was damaged\n"
     "on the line"},
    {STATUS_NOT_AN_IMAGE, "not an image, or not of a frequency range the program knows"},
    INTERRUPTED,
};

// Written by hand, not gathered from the commands' own usages, so a changed command line has to be
// changed here as well. usageOf also falls back on this text for a name no form has.
constexpr const char* USAGE =
    "usage: romwriter [--port DEVICE | --image FILE] [--load IMAGE]\n"
    "                 [--pace MICROSECONDS] [--read-timeout SECONDS] [--trace FILE]\n"
    "                 [--backup-dir DIR | --no-backup]\n"
    "       romwriter dump IMAGE [--csv]     (or: romwriter --dump IMAGE [--csv])\n"
    "       romwriter send IMAGE [options]\n"
    "       romwriter receive -o OUT [options]\n"
    "       romwriter verify IMAGE [options]\n"
    "       romwriter export IMAGE [-o FILE] [--format profile|plan|chirp]\n"
    "       romwriter import PROFILE -o IMAGE [--format profile] [--quiet]\n"
    "       romwriter import LIST (--base IMAGE | --range U|V --step KHZ) -o OUT\n"
    "                        [--format plan|chirp] [--fill] [--quiet]\n"
    "       romwriter diff A B\n"
    "       romwriter backups [--last] [--backup-dir DIR]\n"
    "       romwriter config\n"
    "       romwriter --list-ports [--port DEVICE] | --help | --version\n"
    "       romwriter COMMAND --help         (the options of a command)\n";

}  // namespace

// The empty name stands for no command: HelpFormatter looks this form up by it. Forms takes the
// first definition for the top form, so this one has to come first in commandForms.
FormDefinition programForm(FormValues& v) {
    FormDefinition f =
        form("",
             "Prepare the programming ROM of a two-way FM radio and send it to a\n"
             "ROM writer (the full-screen program), or work on image files.\n"
             "A bench sets its writer once in $XDG_CONFIG_HOME/romwriter/config.toml\n"
             "(~/.config/... when unset): port, pace_us, read_timeout_s, backup_dir,\n"
             "backups = true|false. The command line wins over ROMWRITER_PORT, which\n"
             "wins over the file; `romwriter config` shows what each came to.");
    f.usage = USAGE;
    f.statuses = ALL_STATUSES;
    addLinkOptions(f, v.screens.link, PACE | READ_TIMEOUT);
    f.options.push_back(
        nameOption("--load", v.screens.loadFile, "IMAGE", "start with this image file in memory"));
    f.options.push_back(
        nameOption("--backup-dir", v.screens.backupDir, "DIR",
                   std::string("keep the backups of reads and transfers in DIR\n") +
                       BACKUP_DIR_DEFAULT));
    // back() is the option pushed just above, so nothing may be added in between. parseCommandLine
    // sets the GivenOptions member this points to when the option was on the line, which tells a
    // typed value from an initial one.
    f.options.back().given = &GivenOptions::backupDir;
    f.options.push_back(flagOption("--no-backup", v.screens.noBackup, "keep no backups"));
    f.options.back().given = &GivenOptions::noBackup;
    f.excludes.emplace_back("--backup-dir", "--no-backup");

    // --dump and --list-ports print and exit: the screens' options would mean nothing.
    std::vector<std::string> screenOptions;
    // Copied now, while f.options holds only the screens' options: taken later, the list would
    // have --dump exclude itself, which CLI11 refuses. Names are copied as strings because the
    // push_back calls below may move the options in memory.
    for (const OptionDefinition& o : f.options) screenOptions.push_back(o.name);
    f.options.push_back(nameOption("--dump", v.dumpImage, "IMAGE",
                                   "print an image file for a person and exit"));
    f.options.push_back(flagOption("--csv", v.dumpCsv, "with --dump: the channels as CSV"));
    // One way only: --dump is complete without --csv.
    f.needs.emplace_back("--csv", "--dump");
    f.options.push_back(flagOption("--list-ports", v.listPorts,
                                   "list the serial ports of this machine and exit\n"
                                   "(with --port: mark that one)"));
    // A plain flag, read in chosen, so the rest of the line is checked first: "--version --dump A
    // --port X" is still a mistake. After a command, the flag Forms adds throws at once instead.
    f.options.push_back(flagOption("--version", v.version, "show the version and exit"));
    f.excludes.emplace_back("--list-ports", "--dump");
    f.excludes.emplace_back("--list-ports", "--csv");
    for (const std::string& o : screenOptions) {
        // "--dump A --port X" is answered with "--port cannot be used with --dump", as
        // fromException names the pair in the order the options were added.
        f.excludes.emplace_back("--dump", o);
        // --port only marks the port it names in the listing.
        if (o != "--port") f.excludes.emplace_back("--list-ports", o);
    }

    f.chosen = [](FormValues& values) {
        // Tested first because --version excludes no other option and so may stand beside any of
        // those below.
        if (values.version) return accepted(ShowVersion{});
        // --port is never empty once given (its check refuses that).
        if (values.listPorts) {
            return accepted(values.screens.link.port.empty()
                                ? ListPorts{}
                                : ListPorts{values.screens.link.port, "--port"});
        }
        // --csv needs --dump, so dumpCsv cannot be set when --dump was not given.
        if (!values.dumpImage.empty()) return accepted(DumpOptions{values.dumpImage, values.dumpCsv});
        return accepted(values.screens);
    };
    return f;
}

}  // namespace cli
