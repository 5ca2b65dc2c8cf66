// The forms of the command line as data: each form's options with where their values go,
// the checks on them, its usage and its exit statuses. Each unit describes a few forms;
// command_line.cpp alone hands them to CLI11 (the one unit that includes it).
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"

namespace cli {

// Where every form's options are parsed into.
struct FormValues {
    ScreenOptions screens;
    std::string dumpImage;
    bool dumpCsv = false;
    bool listPorts = false;
    bool version = false;
    DumpOptions dump;
    SendOptions send;
    ReceiveOptions receive;
    VerifyOptions verify;
    BatchOptions batch;
    ExportOptions exportProfile;
    ImportOptions import;
    std::string importRange;  // as typed; the import form's check reads them
    std::string importStepKhz;
    std::string importLocationsFrom;  // as typed; 0 or 1
    DiffOptions diff;
    BackupsOptions backups;
};

// What a value must be: CLI11 is told so by command_line.cpp.
enum class ValueCheck {
    NONE,          // a flag
    NOT_EMPTY,     // a name: an empty one would reach open() as ""
    FILE_NAME,     // a name, and not "-", which is standard output for -o only
    WHOLE_NUMBER,  // decimal digits only, low to high
    FORMAT,        // one of the formats the value's name lists, in any case
};

struct OptionDefinition {
    std::string name;       // "--port", "-o"; a positional's name ("IMAGE") has no dash
    std::string valueName;  // "DEVICE"; "" for a flag or a positional
    std::string help;
    std::variant<bool*, std::string*, int*, long*> target = static_cast<bool*>(nullptr);
    ValueCheck check = ValueCheck::NOT_EMPTY;
    long low = 0;
    long high = 0;
    std::string unit;  // of a whole number, for its message ("seconds")
    bool required = false;
    // The bench option it is, told to the config step when given (the others: nullptr).
    bool GivenOptions::*given = nullptr;
};

struct StatusMeaning {
    ExitStatus status;
    const char* meaning;  // a second line after '\n' goes on under the first
};

struct FormDefinition {
    std::string name;  // "" for the program without a command
    std::string description;
    std::vector<OptionDefinition> options;                      // in the order of the help
    std::vector<std::pair<std::string, std::string>> excludes;  // each way
    std::vector<std::pair<std::string, std::string>> needs;     // first needs second
    // An option of other forms that this one refuses, and why, said with the refusal.
    std::vector<std::pair<std::string, std::string>> refuses;
    const char* usage = "";
    std::span<const StatusMeaning> statuses;
    // The command, or the one-line mistake (ok false) that no single option shows.
    std::function<ParsedCommandLine(FormValues&)> chosen;
};

// Every form, the program's own first, then the commands in the order of its help.
std::vector<FormDefinition> commandForms(FormValues& v);

// Each unit's forms.
FormDefinition programForm(FormValues& v);
FormDefinition dumpForm(FormValues& v);
FormDefinition sendForm(FormValues& v);
FormDefinition receiveForm(FormValues& v);
FormDefinition verifyForm(FormValues& v);
FormDefinition batchForm(FormValues& v);
FormDefinition exportForm(FormValues& v);
FormDefinition importForm(FormValues& v);
FormDefinition diffForm(FormValues& v);
FormDefinition backupsForm(FormValues& v);
FormDefinition configForm(FormValues& v);

// What the forms share.
FormDefinition form(std::string name, std::string description);
OptionDefinition nameOption(std::string name, std::string& value, std::string valueName,
                            std::string help);
OptionDefinition flagOption(std::string name, bool& value, std::string help);
template <typename Number>
OptionDefinition numberOption(std::string name, Number& value, std::string valueName,
                              std::string help, long low, long high, std::string unit) {
    OptionDefinition o;
    o.name = std::move(name);
    o.valueName = std::move(valueName);
    o.help = std::move(help);
    o.target = &value;
    o.check = ValueCheck::WHOLE_NUMBER;
    o.low = low;
    o.high = high;
    o.unit = std::move(unit);
    return o;
}
OptionDefinition positional(std::string name, std::string& value, std::string help);
// --format, taking the formats named in `formats` ("profile|plan|chirp"), in any case.
OptionDefinition formatOption(std::string& value, std::string formats, std::string help);

// The same options, with the same meaning, for the screens and the link commands.
enum LinkParts : unsigned { PACE = 1, READ_TIMEOUT = 2 };
void addLinkOptions(FormDefinition& form, LinkOptions& link, unsigned parts);

ParsedCommandLine accepted(Command command);
// A mistake in the form named: one line, and the form's usage.
ParsedCommandLine mistake(const std::string& message, const char* usage);

// Where --backup-dir points when not given: the screens' and the listing's help say it alike.
inline constexpr const char* BACKUP_DIR_DEFAULT =
    "(default: the config's backup_dir, else\n"
    "$XDG_DATA_HOME/romwriter/images, or\n"
    "~/.local/share/romwriter/images when that is unset)";

// Every form's help flag: CLI11 adds it to each form, the docs list it with the program's.
inline constexpr const char* HELP_FLAG = "-h,--help";
inline constexpr const char* HELP_TEXT = "show this help and exit";

// Exit statuses more than one form ends with.
inline constexpr StatusMeaning INTERRUPTED = {
    STATUS_INTERRUPTED, "interrupted by Ctrl-C (SIGTERM 143, SIGHUP 129); port put back"};
inline constexpr StatusMeaning WRONG_OPTION = {STATUS_USAGE, "a wrong option or value"};
inline constexpr StatusMeaning NO_WRITER = {STATUS_USAGE,
                                            "a wrong option or value, no writer named, or a bad\n"
                                            "config file"};
inline constexpr StatusMeaning NOT_AN_IMAGE = {
    STATUS_NOT_AN_IMAGE, "the image has no image mark or no frequency range the program knows"};

}  // namespace cli
