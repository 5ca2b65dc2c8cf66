// Parsing the command line: each form into its options, the defaults, the help texts, and
// the mistakes a user makes (one line naming the option, and the usage of that form).
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/bench.h"
#include "cli/command_forms.h"

// The expected commands name only the fields a row changes; the rest keep their defaults,
// which is what the rows are about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using cli::Command;
using cli::parseCommandLine;

// Every field of the parsed command as text, so a row of the table compares whole
// commands and a failure shows which field is off.
std::string link(const cli::LinkOptions& l) {
    // Numbers go through std::to_string and the pieces carry their field names, so an unset string
    // shows as nothing after its "=" and a mismatch can be read straight from the failure message.
    // The screens, send, receive, verify and batch texts below all build on this one, so a
    // connection field added here is compared for those five at once.
    return "port=" + l.port + " image=" + l.imageFile + " pace=" + std::to_string(l.paceMicros) +
           " read-timeout=" + std::to_string(l.readTimeoutSeconds) + " trace=" + l.traceFile;
}

// Turns the variant into text by visiting it with one overload per command. There is no catch-all
// overload, so a command type added to the variant fails to compile here until it gets its own
// text. The texts start with different words, so two commands of different types cannot compare
// equal even when their fields look alike.
std::string describe(const Command& command) {
    struct Describe {
        std::string operator()(const cli::ScreenOptions& o) const {
            // A bool passed to std::to_string is promoted to int, so noBackup reads as 0 or 1, as
            // do the other flags below.
            return "screens " + link(o.link) + " load=" + o.loadFile +
                   " backup-dir=" + o.backupDir + " no-backup=" + std::to_string(o.noBackup);
        }
        std::string operator()(const cli::DumpOptions& o) const {
            return "dump " + o.image + " csv=" + std::to_string(o.csv);
        }
        std::string operator()(const cli::SendOptions& o) const {
            return "send " + o.image + " " + link(o.link) + " passes=" + std::to_string(o.passes) +
                   " quiet=" + std::to_string(o.quiet);
        }
        std::string operator()(const cli::ReceiveOptions& o) const {
            return "receive -o " + o.out + " " + link(o.link) +
                   " wait=" + std::to_string(o.waitSeconds) + " quiet=" + std::to_string(o.quiet);
        }
        std::string operator()(const cli::VerifyOptions& o) const {
            return "verify " + o.image + " " + link(o.link) +
                   " wait=" + std::to_string(o.waitSeconds) + " quiet=" + std::to_string(o.quiet);
        }
        std::string operator()(const cli::BatchOptions& o) const {
            return "batch " + o.image + " " + link(o.link) + " count=" + std::to_string(o.count) +
                   " verify=" + std::to_string(o.verify) + " log=" + o.log +
                   " passes=" + std::to_string(o.passes) + " wait=" + std::to_string(o.waitSeconds) +
                   " quiet=" + std::to_string(o.quiet);
        }
        std::string operator()(const cli::ExportOptions& o) const {
            return "export " + o.image + " -o " + o.out + " format=" + o.format;
        }
        std::string operator()(const cli::ImportOptions& o) const {
            // The range is optional: an unset one gives an empty text, so a missing range and a
            // wrong one look different in a failure. A set range that is not RANGE_CHOICE_V prints
            // as "U".
            const std::string range = !o.range ? "" : (*o.range == rom::RANGE_CHOICE_V ? "V" : "U");
            // The step is printed even when no range was given, so a row without --step still
            // checks that the step kept its default. It is shown as its kHz text rather than as
            // the enumerator's number, which makes a mismatch readable.
            return "import " + o.input + " -o " + o.out + " base=" + o.base + " range=" + range +
                   " step=" + std::string(rom::stepFacts(o.step).khzText) + " format=" + o.format +
                   " fill=" + std::to_string(o.fill) +
                   " locations-from=" + std::to_string(o.locationsFrom);
        }
        std::string operator()(const cli::DiffOptions& o) const {
            // The two names are printed in order, so a parser that swapped A and B would fail the
            // diff row.
            return "diff " + o.a + " " + o.b;
        }
        std::string operator()(const cli::ConfigOptions&) const { return "config"; }
        std::string operator()(const cli::BackupsOptions& o) const {
            return "backups dir=" + o.backupDir + " last=" + std::to_string(o.last);
        }
        std::string operator()(const cli::ListPorts& o) const {
            return "list-ports " + o.port + " named by " + o.namedBy;
        }
        std::string operator()(const cli::ShowVersion&) const { return "version"; }
        // The help text is left out on purpose of the comparison: ShowHelp{} in a table row
        // matches whatever help was produced, and the row says only that help was chosen. The
        // tests on the help texts below look at the wording.
        std::string operator()(const cli::ShowHelp&) const { return "help"; }
    };
    // Describe holds no state, so a temporary is enough; the overload is picked by the type the
    // variant holds at run time.
    return std::visit(Describe{}, command);
}

// Labels a failing row by its arguments, for the tables that have no name column. A space goes
// before each word, so {"dump", "a.rom"} gives " dump a.rom" and an empty list gives an empty
// text. Nothing is quoted: an empty argument shows only as an extra space.
std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += " " + a;
    return text;
}

// Runs one table through parseCommandLine and compares the described results. It covers accepted
// command lines; the refused ones, including the values just past the limits used here, are in the
// test of mistakes further down.
TEST(CommandLine, EachFormGivesItsCommandAndOptions) {
    using namespace cli;
    // Stands in the rows whose arguments say nothing about the connection, so that "send a.rom"
    // must give the same link text as a freshly made LinkOptions.
    const LinkOptions defaults;
    const LinkOptions image{.imageFile = "w.rom"};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Rows give one of the option structs, which converts to the variant. Those written
        // without field names, such as DumpOptions{"a.rom", true}, depend on the order the fields
        // are declared in. The numbers sit on edges: "010" must give 10 where an octal reading
        // would give 8, and 3600 seconds, 86400 seconds and 1000 passes are the largest values
        // accepted, as 3601, 86401 and 1001 are refused below.
        Command expected;
    } cases[] = {
        {"screens with the defaults", {}, ScreenOptions{}},
        {"screens with every option",
         {"--image", "w.rom", "--load", "a.rom", "--pace=250", "--read-timeout", "3", "--trace",
          "t.log", "--backup-dir", "keep"},
         ScreenOptions{.link = {.imageFile = "w.rom",
                                .paceMicros = 250,
                                .readTimeoutSeconds = 3,
                                .traceFile = "t.log"},
                       .loadFile = "a.rom",
                       .backupDir = "keep"}},
        {"screens on a port without backups",
         {"--port", "/dev/ttyUSB0", "--no-backup"},
         ScreenOptions{.link = {.port = "/dev/ttyUSB0"}, .noBackup = true}},
        {"the range ends",
         {"--pace", "0", "--read-timeout", "3600"},
         ScreenOptions{.link = {.paceMicros = 0, .readTimeoutSeconds = 3600}}},
        {"a leading zero is decimal, not octal",
         {"--pace", "010"},
         ScreenOptions{.link = {.paceMicros = 10}}},
        {"the last of a repeated option counts",
         {"--port", "a", "--port", "b"},
         ScreenOptions{.link = {.port = "b"}}},
        {"--dump", {"--dump", "a.rom", "--csv"}, DumpOptions{"a.rom", true}},
        {"dump", {"dump", "a.rom"}, DumpOptions{"a.rom", false}},
        {"dump --csv before the file", {"dump", "--csv", "a.rom"}, DumpOptions{"a.rom", true}},
        {"send with the defaults",
         {"send", "a.rom"},
         SendOptions{.link = defaults, .image = "a.rom"}},
        {"send with every option",
         {"send", "a.rom", "--image", "w.rom", "--passes", "1000", "--pace", "5", "--trace", "t",
          "--quiet"},
         SendOptions{.link = {.imageFile = "w.rom", .paceMicros = 5, .traceFile = "t"},
                     .image = "a.rom",
                     .passes = 1000,
                     .quiet = true}},
        {"receive with the defaults",
         {"receive", "-o", "out.rom"},
         ReceiveOptions{.link = defaults, .out = "out.rom"}},
        {"receive with every option",
         {"receive", "--port", "/dev/ttyACM0", "-o", "out.rom", "--wait", "86400", "--read-timeout",
          "1", "--trace", "t", "--quiet"},
         ReceiveOptions{.link = {.port = "/dev/ttyACM0", .readTimeoutSeconds = 1, .traceFile = "t"},
                        .out = "out.rom",
                        .waitSeconds = 86400,
                        .quiet = true}},
        {"verify",
         {"verify", "a.rom", "--image", "w.rom", "--wait", "1"},
         VerifyOptions{.link = image, .image = "a.rom", .waitSeconds = 1}},
        {"verify with the defaults",
         {"verify", "a.rom", "--read-timeout", "30", "--quiet"},
         VerifyOptions{.link = {.readTimeoutSeconds = 30}, .image = "a.rom", .quiet = true}},
        {"batch with the defaults",
         {"batch", "a.rom"},
         BatchOptions{.link = defaults, .image = "a.rom"}},
        {"batch with every option",
         {"batch", "a.rom", "--count", "40", "--verify", "--log", "fleet.csv", "--port", "/dev/p",
          "--passes", "3", "--pace", "2000", "--wait", "5", "--read-timeout", "7", "--trace", "t",
          "--quiet"},
         BatchOptions{.link = {.port = "/dev/p",
                               .paceMicros = 2000,
                               .readTimeoutSeconds = 7,
                               .traceFile = "t"},
                      .image = "a.rom",
                      .count = 40,
                      .verify = true,
                      .log = "fleet.csv",
                      .passes = 3,
                      .waitSeconds = 5,
                      .quiet = true}},
        {"export to standard output", {"export", "a.rom"}, ExportOptions{"a.rom", ""}},
        {"export to a file", {"export", "a.rom", "-o", "p.toml"}, ExportOptions{"a.rom", "p.toml"}},
        {"export a CHIRP list",
         {"export", "a.rom", "--format", "chirp"},
         ExportOptions{.image = "a.rom", .format = "chirp"}},
        {"export a plan into a .csv, the format in any case",
         {"export", "a.rom", "-o", "plan.CSV", "--format", "Plan"},
         ExportOptions{.image = "a.rom", .out = "plan.CSV", .format = "plan"}},
        {"export a profile of any name",
         {"export", "a.rom", "-o", "radio.txt", "--format", "profile"},
         ExportOptions{.image = "a.rom", .out = "radio.txt", .format = "profile"}},
        {"export a sheet with its title into an .HTML, the format in any case",
         {"export", "a.rom", "--format", "Sheet", "--title", "<b>Club</b>", "-o", "club.HTML"},
         ExportOptions{
             .image = "a.rom", .out = "club.HTML", .format = "sheet", .title = "<b>Club</b>"}},
        {"import: whether INPUT is a list is the content's to say",
         {"import", "plan.csv", "-o", "o.rom"},
         ImportOptions{.input = "plan.csv", .out = "o.rom"}},
        {"import a CHIRP list of any name, the format in any case",
         {"import", "club.txt", "--format", "CHIRP", "--range", "V", "--step", "5", "-o", "o.rom"},
         ImportOptions{.input = "club.txt",
                       .out = "o.rom",
                       .range = rom::RANGE_CHOICE_V,
                       .step = rom::ChannelStep::KHZ_5,
                       .format = "chirp"}},
        {"import a profile",
         {"import", "p.toml", "-o", "a.rom"},
         ImportOptions{.input = "p.toml", .out = "a.rom"}},
        {"import a plan onto an image",
         {"import", "plan.csv", "--base", "b.rom", "-o", "o.rom"},
         ImportOptions{.input = "plan.csv", .out = "o.rom", .base = "b.rom"}},
        {"import a plan with a range and step",
         {"import", "PLAN.CSV", "--range", "U", "--step", "6.25", "-o", "o.rom"},
         ImportOptions{.input = "PLAN.CSV",
                       .out = "o.rom",
                       .range = rom::RANGE_CHOICE_U,
                       .step = rom::ChannelStep::KHZ_6_25}},
        {"import a CHIRP list numbered from 0",
         {"import", "club.csv", "--locations-from", "0", "--base", "b.rom", "-o", "o.rom"},
         ImportOptions{.input = "club.csv", .out = "o.rom", .base = "b.rom", .locationsFrom = 0}},
        {"import a CHIRP list by its file order",
         {"import", "club.csv", "--fill", "--base", "b.rom", "-o", "o.rom"},
         ImportOptions{.input = "club.csv", .out = "o.rom", .base = "b.rom", .fill = true}},
        {"import, quietly",
         {"import", "p.toml", "-o", "a.rom", "--quiet"},
         ImportOptions{.input = "p.toml", .out = "a.rom", .quiet = true}},
        {"diff", {"diff", "a.rom", "b.rom"}, DiffOptions{"a.rom", "b.rom"}},
        {"backups", {"backups"}, BackupsOptions{}},
        {"backups --last in a folder",
         {"backups", "--backup-dir", "kept", "--last"},
         BackupsOptions{.backupDir = "kept", .last = true}},
        {"config", {"config"}, ConfigOptions{}},
        {"--list-ports", {"--list-ports"}, ListPorts{}},
        {"--list-ports marking the port --port names",
         {"--list-ports", "--port", "/dev/ttyUSB0"},
         ListPorts{"/dev/ttyUSB0", "--port"}},
        {"--version", {"--version"}, ShowVersion{}},
        {"a command's --version, before its arguments are missed", {"send", "--version"},
         ShowVersion{}},
        {"--version after a command's arguments", {"import", "p.toml", "--version"},
         ShowVersion{}},
        {"--help wins over the other options", {"--image", "x.rom", "--help"}, ShowHelp{}},
        {"a command's --help", {"send", "--help"}, ShowHelp{}},
    };
    for (const Case& c : cases) {
        const cli::ParsedCommandLine parsed = parseCommandLine(c.args);
        // A failed parse stops the whole test, as there is no command worth comparing, and prints
        // the parser's message. A wrong command in the next line only marks its row, and the rows
        // after it still run.
        ASSERT_TRUE(parsed.ok) << c.name << ": " << parsed.error;
        EXPECT_EQ(describe(parsed.command), describe(c.expected)) << c.name;
    }
}

// What the command line named, whatever the values: the config file and ROMWRITER_PORT
// fill in only the rest.
TEST(CommandLine, SaysWhichOptionsWereGiven) {
    // The flags are set by the options present among the arguments, here --pace and --image, and
    // are kept apart from the parsed values. The values alone could not tell an option given with
    // its default from one left out.
    const cli::ParsedCommandLine send =
        parseCommandLine({"send", "a.rom", "--pace", "1000", "--image", "w.rom"});
    ASSERT_TRUE(send.ok) << send.error;
    // Packs the six flags into a vector so that one comparison covers them all. The expected lists
    // below follow this order: port, image, pace, read timeout, backup directory, no backup. A
    // flag added in the middle shifts the positions in all three.
    const auto named = [](const cli::GivenOptions& g) {
        return std::vector<bool>{g.port, g.image, g.pace, g.readTimeout, g.backupDir, g.noBackup};
    };
    // Second and third are true, for --image and --pace. The order on the command line, where
    // --pace came first, does not matter.
    EXPECT_EQ(named(send.given), (std::vector<bool>{false, true, true, false, false, false}));
    const cli::ParsedCommandLine screens = parseCommandLine({"--no-backup", "--port", "/dev/x"});
    ASSERT_TRUE(screens.ok) << screens.error;
    // The screens form has no command word, yet its flags are filled in the same way: the first
    // for --port and the last for --no-backup.
    EXPECT_EQ(named(screens.given), (std::vector<bool>{true, false, false, false, false, true}));
    // The screens' options stay the screens': a command's own form tells what it was given.
    const cli::ParsedCommandLine receive =
        parseCommandLine({"receive", "-o", "out.rom", "--read-timeout", "5"});
    ASSERT_TRUE(receive.ok) << receive.error;
    // Only the fourth flag is set. The output file given with -o has no place among the six, so it
    // leaves no mark here.
    EXPECT_EQ(named(receive.given), (std::vector<bool>{false, false, false, true, false, false}));
}

// Asks for the help of the program and of most commands, then looks for fragments that must be
// present and fragments that must be absent. The second half matters as much as the first: a
// status or option listed for a command that cannot use it would mislead the reader.
TEST(CommandLine, HelpShowsTheFormsOptionsAndStatusesWithinEightyColumns) {
    // Each command shows the statuses it can end with, and only those.
    struct Case {
        std::vector<std::string> args;
        // The status fragments begin with a line break and the two-space indent, so they match the
        // start of a status line and not a digit elsewhere in the text. The spaces after the
        // number count as well: "\n  1    " does not match the line for 130, where a 3 follows the
        // 1.
        std::vector<const char*> shows;
        // The empty default lets a row leave out the third list when it has nothing to rule out.
        std::vector<const char*> hides = {};
    } cases[] = {
        {{"--help"},
         {"usage: romwriter [--port DEVICE | --image FILE]", "romwriter dump IMAGE",
          "romwriter import LIST", "--backup-dir DIR", "--list-ports",
          "Exit status:", "\n  6    not an image", "\n  130  interrupted"}},
        {{"-h"}, {"usage: romwriter [--port DEVICE | --image FILE]", "\n  130  interrupted"}},
        {{"dump", "--help"},
         {"usage: romwriter dump IMAGE [--csv]", "--csv", "Exit status:", "\n  6    "},
         {"\n  1    ", "\n  4    ", "\n  5    ", "\n  130  "}},
        {{"dump", "-h"}, {"usage: romwriter dump IMAGE [--csv]", "Exit status:"}},
        {{"send", "--help"},
         {"usage: romwriter send IMAGE", "--passes N", "--pace MICROSECONDS", "\n  130  "},
         {"\n  1    ", "\n  4    ", "\n  5    "}},
        {{"receive", "--help"},
         {"usage: romwriter receive -o OUT", "--wait SECONDS", "-o OUT", "\n  4    ", "\n  5    "},
         {"\n  1    ", "--pace"}},
        {{"verify", "--help"}, {"usage: romwriter verify IMAGE", "--read-timeout SECONDS"}},
        {{"batch", "--help"},
         {"usage: romwriter batch IMAGE", "--count N", "--log FILE", "--pace MICROSECONDS",
          "--read-timeout SECONDS", "\n  1    ", "\n  130  "},
         {"\n  4    ", "\n  5    "}},
        // export writes plans and CHIRP lists too: its statuses speak of every output.
        {{"export", "--help"},
         {"usage: romwriter export IMAGE [-o FILE]",
          "romwriter export IMAGE --format sheet [-o FILE.html] [--title TEXT]",
          "--format profile|plan|chirp|sheet", "--title TEXT",
          "\n  0    the profile, plan, CHIRP list or sheet written", "the output not written"},
         {"the profile not written", "\n  1    ", "\n  4    "}},
        {{"import", "--help"},
         {"usage: romwriter import PROFILE -o IMAGE", "--range U|V", "--quiet", "--format profile|plan|chirp",
          "\n  1    "},
         {"\n  4    ", "\n  5    ", "\n  130  "}},
        {{"diff", "--help"},
         {"usage: romwriter diff A B", "\n  1    the images differ"},
         {"\n  3    ", "\n  6    ", "\n  130  "}},
    };
    for (const Case& c : cases) {
        const cli::ParsedCommandLine parsed = parseCommandLine(c.args);
        ASSERT_TRUE(parsed.ok) << joined(c.args);
        const auto* help = std::get_if<cli::ShowHelp>(&parsed.command);
        // get_if gives null when the result is another kind of command, so this must stop the test
        // before the text is read through the pointer below.
        ASSERT_NE(help, nullptr) << joined(c.args);
        for (const char* text : c.shows) {
            EXPECT_NE(help->text.find(text), std::string::npos) << joined(c.args) << ": " << text;
        }
        for (const char* text : c.hides) {
            EXPECT_EQ(help->text.find(text), std::string::npos) << joined(c.args) << ": " << text;
        }
        std::istringstream lines(help->text);
        for (std::string line; std::getline(lines, line);) {
            // The longest line that passes has 79 characters, one short of the full 80 columns.
            // size() counts bytes, so a character outside ASCII would count more than once.
            EXPECT_LT(line.size(), 80u) << joined(c.args) << ": " << line;
        }
    }
    // send has no --read-timeout and verify no --pace: a help that listed them would lie.
    const auto sendHelp = std::get<cli::ShowHelp>(parseCommandLine({"send", "--help"}).command);
    EXPECT_EQ(sendHelp.text.find("--read-timeout"), std::string::npos);
    const auto verifyHelp = std::get<cli::ShowHelp>(parseCommandLine({"verify", "--help"}).command);
    EXPECT_EQ(verifyHelp.text.find("--pace"), std::string::npos);
}

// CLI11 ends a command's options with a blank line of its own: every help, the program's
// and each command's, has one blank line before its exit statuses, never two.
TEST(CommandLine, EveryHelpHasOneBlankLineBeforeItsExitStatuses) {
    // The forms are built from this object and their options carry pointers as targets, so it is
    // declared outside the loop and lives longer than the forms.
    cli::FormValues values;
    // Walks the program's own list of forms rather than a list written here, so a command added to
    // it is checked without touching this test.
    for (const cli::FormDefinition& form : cli::commandForms(values)) {
        SCOPED_TRACE(form.name.empty() ? "romwriter" : form.name);
        std::vector<std::string> args;
        // The form with the empty name is the program itself. Its help is asked for with --help
        // alone, without an empty word in front of it.
        if (!form.name.empty()) args.push_back(form.name);
        args.push_back("--help");
        const cli::ParsedCommandLine parsed = parseCommandLine(args);
        ASSERT_TRUE(parsed.ok);
        const std::string help = std::get<cli::ShowHelp>(parsed.command).text;
        const std::size_t at = help.find("Exit status:\n");
        ASSERT_NE(at, std::string::npos) << help;
        // Keeps the two subtractions below in range: positions are unsigned, and at - 3 would wrap
        // round to a huge index if the heading stood at the very start.
        ASSERT_GE(at, 3u);
        // Two line breaks before the heading are the end of the last text line and one blank line.
        // The character before them must then be something else: "x\n\nExit status:" passes both
        // checks, while "x\n\n\nExit status:" passes this one and fails the next, as it has a
        // second blank line.
        EXPECT_EQ(help.substr(at - 2, 2), "\n\n") << help;
        EXPECT_NE(help[at - 3], '\n') << help;
    }
}

// A help text that says a bound or a default is made from the value the program uses: a
// changed limit cannot leave the help behind.
TEST(CommandLine, TheHelpSaysTheBoundsAndDefaultsTheOptionsUse) {
    // Holds the starting values that the option targets are read for below. Nothing is parsed into
    // it in this test, so what the targets show are the defaults. It must outlive the forms.
    cli::FormValues values;
    const std::vector<cli::FormDefinition> forms = cli::commandForms(values);
    // A help text may be wrapped between the words of a phrase looked for below. Replacing each
    // line break by one space lets "1 to\n3600" be found as "1 to 3600". The text is taken by
    // value, so the definition itself stays as it was.
    const auto oneLine = [](std::string text) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        return text;
    };
    // Collects the names of the options whose bounds were checked. It is a set because several
    // forms share options such as --wait and --read-timeout, and each name should count once.
    std::set<std::string> numbers;
    for (const cli::FormDefinition& form : forms) {
        for (const cli::OptionDefinition& o : form.options) {
            const std::string where = (form.name.empty() ? "romwriter" : form.name) + " " + o.name;
            const std::string help = oneLine(o.help);
            // The low and high bounds are compared with the help for whole-number options only.
            // For --read-timeout, where 1 and 3600 are accepted and 0 and 3601 refused, the help
            // has to contain "1 to 3600".
            if (o.check == cli::ValueCheck::WHOLE_NUMBER) {
                numbers.insert(o.name);
                EXPECT_NE(help.find(std::to_string(o.low) + " to " + std::to_string(o.high)),
                          std::string::npos)
                    << where << ": " << help;
                // The default the help names is the value the options start with.
                const long start = std::visit(
                    [](auto* target) -> long {
                        // The choice must be made at compile time: the lambda is instantiated for
                        // each pointer type the target can hold, and a cast of a std::string to
                        // long would not compile even in a branch that is not taken. The declared
                        // return type gives all instantiations the same result type, which
                        // std::visit requires.
                        if constexpr (std::is_same_v<decltype(target), bool*> ||
                                      std::is_same_v<decltype(target), std::string*>) {
                            // A flag or a text has no number to compare, so it gets a placeholder.
                            // Should a whole-number option ever point at one, a default named in
                            // its help would be compared with -1 and the mismatch would show.
                            return -1;
                        } else {
                            return static_cast<long>(*target);
                        }
                    },
                    o.target);
                const std::size_t said = help.find("(default ");
                // Naming a default is optional. A help text without "(default " is accepted; one
                // that has it must give the right number.
                if (said != std::string::npos) {
                    // The length is 9 for "(default ", then the digits, then 1 for the closing
                    // bracket. With a starting value of 5 that is 11 characters, "(default 5)". If
                    // the help said "(default 50)", the same 11 characters would be "(default 50",
                    // which differs, so a number that merely starts alike does not pass.
                    EXPECT_EQ(help.substr(said, 9 + std::to_string(start).size() + 1),
                              "(default " + std::to_string(start) + ")")
                        << where << ": " << help;
                }
            }
            if (o.name == "--port") {
                // The expected text is put together from the constant, so the port named in the
                // help of any form with --port has to follow a change of SCREENS_DEFAULT_PORT.
                EXPECT_NE(help.find(std::string(cli::SCREENS_DEFAULT_PORT) + " for the screens"),
                          std::string::npos)
                    << where << ": " << help;
            }
            if (o.name == "--backup-dir") {
                // Both places are looked for as unbroken text. A line break inside a path has
                // become a space by now and would make the search fail, so the help must not be
                // wrapped in the middle of one.
                EXPECT_NE(help.find("$XDG_DATA_HOME/romwriter/images"), std::string::npos) << where;
                EXPECT_NE(help.find("~/.local/share/romwriter/images"), std::string::npos) << where;
            }
        }
    }
    // Guards the loop above against checking nothing: had no option been marked as a whole number,
    // the loop would pass in silence. A new whole-number option has to be added here.
    // --locations-from is not in the list, although its values are 0 and 1.
    EXPECT_EQ(numbers, (std::set<std::string>{"--count", "--pace", "--passes", "--read-timeout",
                                              "--wait"}));
}

// Each row must fail to parse, and the result is checked in two parts: the one-line message and
// the usage that goes with it. The usage shows which form the parser took the line for: "dum
// a.rom" gets the program's, while "--port x send a.rom" gets that of send, the command found
// after the misplaced option.
TEST(CommandLine, MistakesGiveOneLineNamingTheOptionAndTheFormsUsage) {
    struct Case {
        // The numeric rows step just outside the accepted ranges, such as 0 and 1001 for --passes.
        // 99999999999999999999 is larger than a 64-bit integer can hold, so a conversion that
        // overflows has to end as an error and not as some wrapped number. "12x" and "0x10" must
        // be refused whole, not read up to the first odd character.
        std::vector<std::string> args;
        // Looked for anywhere in the message. Short entries such as "--pace" fix only which option
        // is named and leave the wording free; longer ones hold the wording too.
        const char* mentions;
        const char* usage;  // how the usage printed with the message begins
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'", "usage: romwriter [--port"},
        {{"dum", "a.rom"},
         "'dum' is not a command: dump, send, receive, verify, batch, export, import, diff, "
         "backups or config",
         "usage: romwriter [--port"},
        {{"--image", "w.rom", "stray"}, "'stray' is not a command", "usage: romwriter [--port"},
        {{"--pace"}, "--pace needs a value", "usage: romwriter [--port"},
        {{"--port="}, "--port needs a value", "usage: romwriter [--port"},
        {{"--port", ""}, "--port", "usage: romwriter [--port"},
        {{"--pace", "-1"}, "--pace", "usage: romwriter [--port"},
        {{"--pace", "12x"}, "--pace", "usage: romwriter [--port"},
        {{"--pace", "0x10"}, "--pace", "usage: romwriter [--port"},
        {{"--pace", "1000001"}, "--pace", "usage: romwriter [--port"},
        {{"--pace", "99999999999999999999"}, "--pace", "usage: romwriter [--port"},
        {{"--read-timeout", "0"}, "--read-timeout", "usage: romwriter [--port"},
        {{"--read-timeout", "3601"}, "--read-timeout", "usage: romwriter [--port"},
        {{"--port", "a", "--image", "b"}, "--image", "usage: romwriter [--port"},
        // "-" is standard output for -o only: elsewhere it would make a file called "-".
        {{"--image", "-"}, "--image: '-' names no file here", "usage: romwriter [--port"},
        {{"--trace=-"}, "--trace: '-' names no file here", "usage: romwriter [--port"},
        {{"send", "a.rom", "--image", "-"}, "--image: '-' names no file", "usage: romwriter send"},
        {{"receive", "-o", "-", "--image", "w.rom", "--trace", "-"},
         "--trace: '-' names no file",
         "usage: romwriter receive"},
        {{"verify", "a.rom", "--image", "-"},
         "--image: '-' names no file",
         "usage: romwriter verify"},
        {{"--backup-dir", "d", "--no-backup"}, "--no-backup", "usage: romwriter [--port"},
        {{"--csv"}, "--csv", "usage: romwriter [--port"},
        {{"--dump", "a.rom", "--port", "x"}, "--dump", "usage: romwriter [--port"},
        {{"--dump", "a.rom", "--load", "b.rom"}, "--load", "usage: romwriter [--port"},
        {{"--list-ports", "--dump", "a"}, "--list-ports", "usage: romwriter [--port"},
        {{"--list-ports", "--trace", "t"}, "--list-ports", "usage: romwriter [--port"},
        {{"--version=3"}, "--version takes no value", "usage: romwriter [--port"},
        {{"--no-backup=yes"}, "--no-backup takes no value", "usage: romwriter [--port"},
        {{"--port", "x", "send", "a.rom"},
         "--port goes after the command",
         "usage: romwriter send"},
        {{"--load", "x", "send", "a.rom"}, "send does not take --load", "usage: romwriter send"},
        {{"dump"}, "IMAGE", "usage: romwriter dump"},
        {{"dump", "a.rom", "--port", "x"}, "--port", "usage: romwriter dump"},
        {{"send"}, "IMAGE", "usage: romwriter send"},
        {{"send", "a.rom", "b.rom"}, "'b.rom'", "usage: romwriter send"},
        {{"send", "a.rom", "--passes", "0"}, "--passes", "usage: romwriter send"},
        {{"send", "a.rom", "--passes", "1001"}, "--passes", "usage: romwriter send"},
        {{"send", "a.rom", "--read-timeout", "5"}, "--read-timeout", "usage: romwriter send"},
        {{"send", "a.rom", "--quiet=no"}, "--quiet takes no value", "usage: romwriter send"},
        {{"receive"}, "-o", "usage: romwriter receive"},
        {{"receive", "-o"}, "-o needs a value", "usage: romwriter receive"},
        {{"receive", "-o", "x", "--wait", "0"}, "--wait", "usage: romwriter receive"},
        {{"receive", "-o", "x", "--wait", "86401"}, "--wait", "usage: romwriter receive"},
        {{"receive", "-o", "x", "--port", "a", "--image", "b"},
         "--image",
         "usage: romwriter receive"},
        {{"batch"}, "IMAGE", "usage: romwriter batch"},
        {{"batch", "a.rom", "--count", "0"}, "--count", "usage: romwriter batch"},
        {{"batch", "a.rom", "--count", "100001"}, "--count", "usage: romwriter batch"},
        {{"batch", "a.rom", "--log="}, "--log", "usage: romwriter batch"},
        {{"batch", "a.rom", "--verify=yes"}, "--verify takes no value", "usage: romwriter batch"},
        {{"verify", "a.rom", "--pace", "5"},
         "verify does not take --pace: it sends nothing",
         "usage: romwriter verify"},
        {{"receive", "-o", "x", "--pace=5"},
         "receive does not take --pace: it sends nothing",
         "usage: romwriter receive"},
        // Only --pace itself is refused so: another word that begins so is unknown.
        {{"receive", "-o", "x", "--paced", "5"},
         "unknown option '--paced' for receive",
         "usage: romwriter receive"},
        {{"export"}, "IMAGE", "usage: romwriter export"},
        {{"import", "p.toml"}, "-o", "usage: romwriter import"},
        {{"import", "plan.csv", "--base", "b", "--range", "U", "--step", "5", "-o", "o"},
         "--range",
         "usage: romwriter import"},
        {{"import", "plan.csv", "--range", "U", "-o", "o"}, "--step", "usage: romwriter import"},
        {{"import", "plan.csv", "--range", "U", "--step", "2.5", "-o", "o"},
         "--step 2.5: the U range offers 5 or 6.25 kHz",
         "usage: romwriter import"},
        {{"import", "plan.csv", "--range", "V", "--step", "12.5", "-o", "o"},
         "--step 12.5: the V range offers 2.5, 5 or 6.25 kHz",
         "usage: romwriter import"},
        {{"import", "plan.csv", "--range", "W", "--step", "5", "-o", "o"},
         "--range W: U or V expected",
         "usage: romwriter import"},
        {{"import", "p.toml", "--format", "profile", "--base", "b.rom", "-o", "o"},
         "p.toml: a profile takes no --base (a channel plan or CHIRP list does)",
         "usage: romwriter import"},
        {{"import", "p.csv", "--format", "profile", "--range", "U", "--step", "5", "-o", "o"},
         "p.csv: a profile takes no --range or --step",
         "usage: romwriter import"},
        {{"import", "p.txt", "--format", "plan", "-o", "o"},
         "p.txt: a channel plan needs --base IMAGE, or --range U|V and --step KHZ",
         "usage: romwriter import"},
        {{"import", "p.txt", "--format", "csv", "-o", "o"},
         "'csv' is not a format: profile, plan or chirp (a plan and a CHIRP list are both CSV)",
         "usage: romwriter import"},
        {{"export", "a.rom", "-o", "club.Csv"},
         "-o club.Csv: a CSV file is a channel plan or a CHIRP list: say which with --format "
         "plan or --format chirp",
         "usage: romwriter export"},
        {{"import", "club.csv", "--locations-from", "2", "--base", "b", "-o", "o"},
         "--locations-from 2: 0 or 1 expected",
         "usage: romwriter import"},
        {{"import", "club.csv", "--locations-from", "0", "--fill", "--base", "b", "-o", "o"},
         "--fill",
         "usage: romwriter import"},
        {{"import", "p.csv", "--format", "plan", "--locations-from", "0", "--base", "b", "-o", "o"},
         "p.csv: --locations-from goes with a CHIRP list only",
         "usage: romwriter import"},
        {{"import", "club.txt", "--format", "chirp", "-o", "o"},
         "a CHIRP list needs --base",
         "usage: romwriter import"},
        {{"export", "a.rom", "--format", "xml"},
         "'xml' is not a format: profile, plan, chirp or sheet",
         "usage: romwriter export"},
        {{"export", "a.rom", "--format", "HTML"},
         "'HTML' is not a format: profile, plan, chirp or sheet (the channel sheet is HTML)",
         "usage: romwriter export"},
        {{"export", "a.rom", "-o", "club.htm"},
         "-o club.htm: an HTML file is a channel sheet: say so with --format sheet",
         "usage: romwriter export"},
        {{"export", "a.rom", "--format", "chirp", "--title", "Club"},
         "--title goes with --format sheet only",
         "usage: romwriter export"},
        {{"export", "a.rom", "--format", "sheet", "--title", ""},
         "--title",
         "usage: romwriter export"},
        // The sheet is for people: nothing reads it back.
        {{"import", "club.html", "--format", "sheet", "-o", "o"},
         "'sheet' is not a format import takes: profile, plan or chirp",
         "usage: romwriter import"},
        {{"diff", "a.rom"}, "B", "usage: romwriter diff"},
        // A word after a command's own stays an argument too many, not a command.
        {{"diff", "a.rom", "b.rom", "c.rom"},
         "unexpected argument 'c.rom' for diff",
         "usage: romwriter diff"},
    };
    for (const Case& c : cases) {
        const cli::ParsedCommandLine parsed = parseCommandLine(c.args);
        ASSERT_FALSE(parsed.ok) << joined(c.args);
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos)
            << joined(c.args) << ": " << parsed.error;
        // The message has to stay on one line whatever the user typed, so no line break may appear
        // anywhere in it.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos)
            << joined(c.args) << ": " << parsed.error;
        // rfind with position 0 can match only at the very start, so this asks whether the usage
        // begins with the expected text.
        EXPECT_EQ(parsed.usage.rfind(c.usage, 0), 0u) << joined(c.args) << ": " << parsed.usage;
    }
}

// The usage of each form is written by hand (the alternatives and the two forms of import
// read better so), and held here to the options the form defines, as its help lists
// them: each option there is in the usage with its value's name, and each option the
// usage names is one the form takes.
TEST(CommandLine, EachFormsUsageNamesExactlyItsOptions) {
    // Written out by hand, with the empty name for the program itself. A new command has to be
    // added here to have its usage checked.
    const std::vector<std::string> commands = {"",       "dump",   "send", "receive",
                                               "verify", "batch",  "export", "import",
                                               "diff",   "backups", "config"};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command.empty() ? "romwriter" : command);
        std::vector<std::string> args;
        if (!command.empty()) args.push_back(command);
        args.push_back("--help");
        const cli::ParsedCommandLine parsed = parseCommandLine(args);
        ASSERT_TRUE(parsed.ok);
        const std::string help = std::get<cli::ShowHelp>(parsed.command).text;
        // The usage is what stands before the first blank line of the help. Everything after it,
        // the option list included, is left for the comparison below.
        const std::string usage = help.substr(0, help.find("\n\n"));
        // Compared as a beginning, because formUsage may carry more after the part cut out here,
        // such as a final line break. The test stops on a difference, as the checks below would
        // then be reading a text that is not the form's usage.
        ASSERT_EQ(usage, cli::formUsage(command).substr(0, usage.size()));

        // "  --port DEVICE   the serial ...": the option and its value's name.
        std::vector<std::string> defined;
        // Starts at the heading, so the usage lines above it are not taken for definitions. If a
        // help had no such heading, find would give npos and substr would throw, which fails the
        // test.
        std::istringstream options(help.substr(help.find("\nOptions:\n")));
        for (std::string line; std::getline(options, line);) {
            // An option's line is indented by two spaces and starts with a dash. Headings, wrapped
            // descriptions and the exit statuses, whose lines start with a digit, are passed over.
            if (line.rfind("  -", 0) != 0) continue;
            std::istringstream words(line);
            std::string name, value;
            // The second word is either the name of the option's value or, for a flag, the first
            // word of its description. The tests below tell the two apart by how it is written.
            words >> name >> value;
            if (name == "-h,--help") continue;
            defined.push_back(name);
            // Value names are in capitals, as in "--port DEVICE". For this to work, the
            // description of a flag has to begin with a small letter; otherwise its first word
            // would be looked for in the usage as a value. The cast is needed because isupper is
            // undefined for negative char values.
            const bool hasValue =
                !value.empty() && std::isupper(static_cast<unsigned char>(value[0]));
            // A lower-case list such as "profile|plan|chirp" names the choices themselves. For
            // these only the option followed by a space is required, so the usage may show the
            // choices in its own way. "U|V" begins with a capital, so it falls under the stricter
            // rule and must appear exactly so.
            const bool choices =
                value.find('|') != std::string::npos && value.find(' ') == std::string::npos;
            if (hasValue) {
                EXPECT_NE(usage.find(name + " " + value), std::string::npos)
                    << name << " " << value;
            } else if (choices) {
                EXPECT_NE(usage.find(name + " "), std::string::npos) << name;
            } else {
                EXPECT_NE(usage.find(name), std::string::npos) << name;
            }
        }
        // The program's usage also shows each command's first line, and dump's the
        // program's --dump: only the form's own lines count (each begins "romwriter ...",
        // its next lines are indented past it).
        std::istringstream lines(usage);
        // Carried from line to line: a line that has no "romwriter " continues the form above it
        // and keeps that form's answer.
        bool own = true;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find("romwriter ");
            if (at != std::string::npos) {
                // 10 is the length of "romwriter ", so this is the text after the program's name,
                // such as "dump IMAGE [--csv]".
                const std::string form = line.substr(at + 10);
                // The program's own lines go on with a bracket or a dash: "romwriter [--port
                // DEVICE" counts, "romwriter dump IMAGE" does not. For a command, its name and a
                // space must follow, which keeps the program's --dump line out of the check of
                // dump.
                own = command.empty() ? form[0] == '[' || form[0] == '-'
                                      : form.rfind(command + " ", 0) == 0;
            }
            if (!own) continue;
            for (std::size_t from = line.find('-'); from != std::string::npos;
                 from = line.find('-', from)) {
                // A name ends at a space, a closing bracket, a bar or an equals sign. If none
                // follows, end is npos: the name then runs to the end of the line, and the next
                // search from npos finds nothing and ends the loop.
                const std::size_t end = line.find_first_of(" ]|=", from);
                const std::string name = line.substr(from, end - from);
                // Moves on before the continue below, since a skipped name would otherwise be
                // found again for ever. Going on from the end of the name also steps over the
                // dashes inside it, so --read-timeout is one name and not also "-timeout".
                from = end;
                // --help was left out of the defined options above, so it cannot be looked up
                // here. A lone "-" is not an option name.
                if (name == "--help" || name == "--version" || name.size() < 2) continue;
                EXPECT_NE(std::find(defined.begin(), defined.end(), name), defined.end())
                    << name << " in: " << line;
            }
        }
    }
}

// CLI11 keeps exclusions in sets ordered by address: with two excluded options given, the
// one named changed between g++, clang and -O1 builds. The message follows the order the
// options are defined in, whatever the order on the command line.
TEST(CommandLine, AnExclusionNamesTheSamePairInEveryBuild) {
    struct Case {
        std::vector<std::string> args;
        // The whole message, compared for equality, since the order of the two names is the point.
        // With --load, --trace and --pace all given next to --dump, the one reported is --pace.
        const char* error;
    } cases[] = {
        {{"--port", "a", "--image", "b"}, "--port cannot be used with --image"},
        {{"--image", "b", "--port", "a"}, "--port cannot be used with --image"},
        {{"--no-backup", "--backup-dir", "d"}, "--backup-dir cannot be used with --no-backup"},
        {{"--dump", "a.rom", "--load", "b", "--trace", "t", "--pace", "5"},
         "--pace cannot be used with --dump"},
        {{"--list-ports", "--load", "b", "--trace", "t"},
         "--trace cannot be used with --list-ports"},
        {{"import", "plan.csv", "--base", "b", "--range", "U", "--step", "5", "-o", "o"},
         "--base cannot be used with --range"},
        {{"import", "plan.csv", "--step", "5", "--range", "U", "--base", "b", "-o", "o"},
         "--base cannot be used with --range"},
        {{"send", "a.rom", "--image", "i", "--port", "p"}, "--port cannot be used with --image"},
    };
    for (const Case& c : cases) {
        const cli::ParsedCommandLine parsed = parseCommandLine(c.args);
        ASSERT_FALSE(parsed.ok) << joined(c.args);
        EXPECT_EQ(parsed.error, c.error) << joined(c.args);
    }
}

TEST(CommandLine, AValueIsEchoedWithoutItsControlCharacters) {
    // The value is an escape sequence that clears a terminal's screen, a line break and a 5. It is
    // not a whole number, so it is refused and the message has to quote it.
    const cli::ParsedCommandLine parsed = parseCommandLine({"--pace", "\x1b[2J\n5"});
    ASSERT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error.find('\x1b'), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    // A control character is shown as a backslash, an x and two hex digits: the escape becomes
    // \x1b and the line break \x0a. Printable characters stay as they are, so the last 5 is the
    // one the user typed and not part of the code before it.
    EXPECT_NE(parsed.error.find("\\x1b[2J\\x0a5"), std::string::npos) << parsed.error;
}

}  // namespace
