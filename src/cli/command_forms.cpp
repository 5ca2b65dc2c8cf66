// What the forms of the command line share: the kinds of option, the link options, and
// the answers a form's check gives.
#include "cli/command_forms.h"

#include <string>

#include "cli/bench.h"
#include "platform/link_limits.h"
#include "platform/printable_name.h"

namespace cli {

std::vector<FormDefinition> commandForms(FormValues& v) {
    std::vector<FormDefinition> forms;
    forms.push_back(programForm(v));
    forms.push_back(dumpForm(v));
    forms.push_back(sendForm(v));
    forms.push_back(receiveForm(v));
    forms.push_back(verifyForm(v));
    forms.push_back(batchForm(v));
    forms.push_back(exportForm(v));
    forms.push_back(importForm(v));
    forms.push_back(diffForm(v));
    forms.push_back(backupsForm(v));
    forms.push_back(configForm(v));
    return forms;
}

FormDefinition form(std::string name, std::string description) {
    FormDefinition f;
    f.name = std::move(name);
    f.description = std::move(description);
    return f;
}

namespace {

OptionDefinition option(std::string name, std::string valueName, std::string help,
                        ValueCheck check) {
    OptionDefinition o;
    o.name = std::move(name);
    o.valueName = std::move(valueName);
    o.help = std::move(help);
    o.check = check;
    return o;
}

}  // namespace

OptionDefinition nameOption(std::string name, std::string& value, std::string valueName,
                            std::string help) {
    OptionDefinition o =
        option(std::move(name), std::move(valueName), std::move(help), ValueCheck::NOT_EMPTY);
    o.target = &value;
    return o;
}

OptionDefinition flagOption(std::string name, bool& value, std::string help) {
    OptionDefinition o = option(std::move(name), "", std::move(help), ValueCheck::NONE);
    o.target = &value;
    return o;
}

OptionDefinition positional(std::string name, std::string& value, std::string help) {
    OptionDefinition o = nameOption(std::move(name), value, "", std::move(help));
    o.required = true;
    return o;
}

OptionDefinition formatOption(std::string& value, std::string formats, std::string help) {
    OptionDefinition o =
        option("--format", std::move(formats), std::move(help), ValueCheck::FORMAT);
    o.target = &value;
    return o;
}

void addLinkOptions(FormDefinition& form, LinkOptions& link, unsigned parts) {
    form.options.push_back(nameOption("--port", link.port, "DEVICE",
                                      std::string("the serial device of the ROM writer (default:\n"
                                                  "ROMWRITER_PORT, the config file's port, then\n") +
                                          SCREENS_DEFAULT_PORT + " for the screens only)"));
    form.options.back().given = &GivenOptions::port;
    form.options.push_back(nameOption("--image", link.imageFile, "FILE",
                                      "use an image file as the ROM writer (512 bytes)"));
    form.options.back().given = &GivenOptions::image;
    form.options.back().check = ValueCheck::FILE_NAME;
    form.excludes.emplace_back("--port", "--image");
    if ((parts & PACE) != 0) {
        form.options.push_back(numberOption(
            "--pace", link.paceMicros, "MICROSECONDS",
            "the pause after each byte sent, " + std::to_string(platform::MIN_PACE_MICROS) +
                " to " + std::to_string(platform::MAX_PACE_MICROS) + "\n(default " +
                std::to_string(platform::DEFAULT_PACE_MICROS) + ")",
            platform::MIN_PACE_MICROS, platform::MAX_PACE_MICROS, "microseconds"));
        form.options.back().given = &GivenOptions::pace;
    }
    if ((parts & READ_TIMEOUT) != 0) {
        form.options.push_back(
            numberOption("--read-timeout", link.readTimeoutSeconds, "SECONDS",
                         "the longest silence after the first byte read,\n" +
                             std::to_string(platform::MIN_READ_TIMEOUT) + " to " +
                             std::to_string(platform::MAX_READ_TIMEOUT) + " (default " +
                             std::to_string(platform::DEFAULT_READ_TIMEOUT) + ")",
                         platform::MIN_READ_TIMEOUT, platform::MAX_READ_TIMEOUT, "seconds"));
        form.options.back().given = &GivenOptions::readTimeout;
    }
    form.options.push_back(nameOption("--trace", link.traceFile, "FILE",
                                      "append a timestamped hex trace of the traffic"));
    form.options.back().check = ValueCheck::FILE_NAME;
}

ParsedCommandLine accepted(Command command) {
    ParsedCommandLine result;
    result.ok = true;
    result.command = std::move(command);
    return result;
}

ParsedCommandLine mistake(const std::string& message, const char* usage) {
    ParsedCommandLine result;
    // A value can hold anything, escape sequences and line feeds included.
    result.error = platform::PrintableName(message).c_str();
    result.usage = usage;
    return result;
}

}  // namespace cli
