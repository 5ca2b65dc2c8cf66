// The command line: which command to run and its options, parsed with CLI11 and checked
// before anything runs, so that a mistake costs nothing but a message and the usage.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/commands.h"

namespace cli {

struct ListPorts {
    std::string port;     // the port to mark in the listing ("" when none is named)
    std::string namedBy;  // "--port", "ROMWRITER_PORT", or "" for the config file's
};
struct ShowVersion {};
struct ShowHelp {
    std::string text;  // the help of the form asked about, ready to print
};

// What to run: one of the commands with its options, or one of the three answers that
// print and exit.
using Command = std::variant<ScreenOptions, DumpOptions, SendOptions, ReceiveOptions, VerifyOptions,
                             BatchOptions, ExportOptions, ImportOptions, DiffOptions, ConfigOptions,
                             BackupsOptions, ListPorts, ShowVersion, ShowHelp>;

struct ParsedCommandLine {
    bool ok = false;
    Command command;
    std::string error;               // one line, without the program name
    std::string usage;               // the usage of the form the mistake was made in
    GivenOptions given;              // the bench's options the command's form was given
};

// args without the program name. Never runs anything and never prints.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

// The usage of a command ("import"), as a mistake in it shows it; "" for the program's own.
std::string formUsage(std::string_view command);

}  // namespace cli
