// The command line: the forms (cli/command_forms.h) handed to CLI11, the one unit that
// includes it. CLI11's exceptions become one line naming the option, and the usage of the
// form it was given in.
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>

#include "cli/command_forms.h"

namespace cli {

namespace {

constexpr std::string_view TOP = "romwriter";

// A meaning of two lines goes on under its first.
std::string exitStatusTable(std::span<const StatusMeaning> statuses) {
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

// A file the program writes or stands in for the writer: "-" would quietly make a file of
// that name, where -o takes it for standard output.
CLI::Validator fileName() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            if (text.empty()) return "the value is empty";
            return text == "-" ? "'-' names no file here: only -o takes it" : "";
        },
        "");
}

// --format: one of the formats `formats` lists ("profile|plan|chirp"), in any case; a format
// of another command is named as one `command` does not take.
CLI::Validator knownFormat(const std::string& formats, const std::string& command) {
    return CLI::Validator(
        [formats, command](std::string& text) -> std::string {
            std::string lower = text;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::vector<std::string> known;
            std::istringstream names(formats);
            for (std::string name; std::getline(names, name, '|');) known.push_back(name);
            std::string list;
            for (std::size_t i = 0; i < known.size(); ++i) {
                if (known[i] == lower) {
                    text = lower;
                    return "";
                }
                list += (i == 0 ? "" : i + 1 == known.size() ? " or " : ", ") + known[i];
            }
            bool elsewhere = false;
            for (std::string_view any : {FORMAT_PROFILE, FORMAT_PLAN, FORMAT_CHIRP, FORMAT_SHEET})
                elsewhere = elsewhere || lower == any;
            const bool sheet = formats.find(FORMAT_SHEET) != std::string::npos;
            return "'" + text + "' is not a format" + (elsewhere ? " " + command + " takes" : "") +
                   ": " + list +
                   (lower == "csv"             ? " (a plan and a CHIRP list are both CSV)"
                    : lower == "html" && sheet ? " (the channel sheet is HTML)"
                                               : "");
        },
        "");
}

const char* usageOf(const std::vector<FormDefinition>& definitions, std::string_view name) {
    for (const FormDefinition& f : definitions) {
        if (f.name == name) return f.usage;
    }
    return definitions.front().usage;
}

// Usage first, as the error messages show it; an option shows only the name of its value
// (CLI11 would add the type, the default and what it excludes).
class HelpFormatter : public CLI::Formatter {
  public:
    explicit HelpFormatter(const std::vector<FormDefinition>& definitions)
        : definitions_(definitions) {}
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        std::string help = make_usage(app, name) + "\n" + make_description(app) +
                           make_positionals(app) + make_groups(app, mode) +
                           make_subcommands(app, mode);
        // CLI11 ends a command's last group with a blank line and the program's commands
        // without one: one blank line before the exit statuses, whichever came last.
        help.erase(help.find_last_not_of('\n') + 1);
        return help + "\n\n" + make_footer(app);
    }
    std::string make_usage(const CLI::App* app, std::string) const override {
        return usageOf(definitions_, app == app->get_parent() || app->get_parent() == nullptr
                                         ? std::string_view()
                                         : std::string_view(app->get_name()));
    }
    std::string make_option_opts(const CLI::Option* opt) const override {
        return opt->get_option_text().empty() ? "" : " " + opt->get_option_text();
    }

  private:
    const std::vector<FormDefinition>& definitions_;
};

CLI::Option* addOption(CLI::App& form, const OptionDefinition& definition) {
    CLI::Option* o = std::visit(
        [&](auto* target) -> CLI::Option* {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, bool>) {
                return form.add_flag(definition.name, *target, definition.help)
                    ->disable_flag_override();
            } else {
                return form.add_option(definition.name, *target, definition.help);
            }
        },
        definition.target);
    if (definition.check != ValueCheck::NONE)
        o->type_name(definition.valueName)->option_text(definition.valueName);
    switch (definition.check) {
        case ValueCheck::NONE:
            break;
        case ValueCheck::NOT_EMPTY:
            o->check(notEmpty());
            break;
        case ValueCheck::FILE_NAME:
            o->check(fileName());
            break;
        case ValueCheck::WHOLE_NUMBER:
            o->transform(wholeNumber(definition.low, definition.high, definition.unit));
            break;
        case ValueCheck::FORMAT:
            o->type_name("FORMAT")->transform(knownFormat(definition.valueName, form.get_name()));
            break;
    }
    if (definition.required) o->required();
    return o;
}

void addOptions(CLI::App& form, const FormDefinition& definition) {
    for (const OptionDefinition& o : definition.options) addOption(form, o);
    for (const auto& [a, b] : definition.excludes) form.get_option(a)->excludes(form.get_option(b));
    for (const auto& [a, b] : definition.needs) form.get_option(a)->needs(form.get_option(b));
}

// Every form, with the storage its options are parsed into.
struct Forms {
    FormValues values;
    std::vector<FormDefinition> definitions = commandForms(values);
    CLI::App top{definitions.front().description, std::string(TOP)};

    Forms() {
        top.formatter(std::make_shared<HelpFormatter>(definitions));
        top.get_formatter()->column_width(26);
        top.get_formatter()->label("Positionals", "Arguments");
        top.set_help_flag(HELP_FLAG, HELP_TEXT)->disable_flag_override();
        top.footer(exitStatusTable(definitions.front().statuses));
        top.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        top.require_subcommand(0, 1);
        addOptions(top, definitions.front());
        for (std::size_t k = 1; k < definitions.size(); ++k) {
            const FormDefinition& definition = definitions[k];
            CLI::App* form = top.add_subcommand(definition.name, definition.description);
            form->group("Commands");
            form->set_help_flag(HELP_FLAG, HELP_TEXT)->disable_flag_override();
            // As --help, before the command's own arguments are checked: "send --version"
            // is no send without an IMAGE. Not in the command's help: it is the program's.
            form->add_flag_callback(
                    "--version", [] { throw CLI::CallForVersion("", 0); },
                    "show the version and exit")
                ->disable_flag_override()
                ->group("");
            form->footer(exitStatusTable(definition.statuses));
            addOptions(*form, definition);
        }
    }

    // The form a mistake belongs to: the command, once its name was read.
    const CLI::App* chosenForm() const {
        const std::vector<CLI::App*> chosen = top.get_subcommands();
        return chosen.empty() ? &top : chosen.front();
    }
    const FormDefinition& definitionOf(const CLI::App* form) const {
        for (const FormDefinition& f : definitions) {
            if (form != &top && f.name == form->get_name()) return f;
        }
        return definitions.front();
    }
};

ParsedCommandLine mistakeIn(const Forms& forms, const CLI::App* form, const std::string& message) {
    return mistake(message, forms.definitionOf(form).usage);
}

ParsedCommandLine fromException(const Forms& forms, const CLI::ParseError& e) {
    const CLI::App* form = forms.chosenForm();
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
        std::vector<std::string> extras = form->remaining();
        if (extras.empty()) extras = forms.top.remaining();
        if (!extras.empty()) {
            const std::string& first = extras.front();
            const std::string where = form == &forms.top ? "" : " for " + form->get_name();
            for (const auto& [name, why] : forms.definitionOf(form).refuses) {
                if (first == name || first.rfind(name + "=", 0) == 0) {
                    return mistakeIn(forms, form,
                                     form->get_name() + " does not take " + name + ": " + why);
                }
            }
            if (first.size() > 1 && first[0] == '-') {
                return mistakeIn(forms, form, "unknown option '" + first + "'" + where);
            }
            if (form == &forms.top) {
                // The screens take no word: one here is most likely a command mistyped.
                std::string names;
                for (std::size_t i = 1; i < forms.definitions.size(); ++i) {
                    names += (i == 1                              ? ""
                              : i + 1 == forms.definitions.size() ? " or "
                                                                  : ", ") +
                             forms.definitions[i].name;
                }
                return mistakeIn(forms, form, "'" + first + "' is not a command: " + names);
            }
            return mistakeIn(forms, form, "unexpected argument '" + first + "'" + where);
        }
    }
    const std::string message = e.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
        // "--pace: 1 required MICROSECONDS missing", "--version was given a disallowed flag
        // override": said plainly, from the option itself. CLI11 keeps the option's name
        // only at the head of its message, so the form's options are held against that
        // head rather than a word being cut out of it.
        // A flag's override names it without its dashes ("version was given ...").
        const std::string_view head =
            std::string_view(message).substr(std::min(message.find_first_not_of('-'), message.size()));
        for (const CLI::Option* option : form->get_options()) {
            const std::string shown = option->get_name();
            const std::string_view bare =
                std::string_view(shown).substr(std::min(shown.find_first_not_of('-'), shown.size()));
            if (bare.empty() || head.substr(0, bare.size()) != bare) continue;
            const char after = head.size() > bare.size() ? head[bare.size()] : ':';
            if (after != ':' && after != ' ') continue;
            if (option->get_expected_max() == 0)
                return mistakeIn(forms, form, shown + " takes no value");
            return mistakeIn(forms, form,
                             shown + " needs a value (" + option->get_option_text() + ")");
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
                    return mistakeIn(forms, form,
                                     given->get_name() + " cannot be used with " +
                                         other->get_name());
                }
            }
        }
    }
    return mistakeIn(forms, form, message);
}

ParsedCommandLine chosenCommand(Forms& forms) {
    const CLI::App* form = forms.chosenForm();
    // romwriter --port X send IMAGE: the screens' options are not the command's.
    const std::vector<CLI::Option*>& topOptions = forms.top.parse_order();
    if (form != &forms.top && !topOptions.empty()) {
        const std::string name = topOptions.front()->get_name();
        const bool commandTakesIt = form->get_option_no_throw(name) != nullptr;
        return mistakeIn(forms, form,
                         commandTakesIt ? name + " goes after the command: romwriter " +
                                              form->get_name() + " ... " + name
                                        : form->get_name() + " does not take " + name);
    }
    return forms.definitionOf(form).chosen(forms.values);
}

}  // namespace

std::string formUsage(std::string_view command) {
    FormValues values;
    return usageOf(commandForms(values), command);
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    Forms forms;
    // CLI11 takes the arguments last one first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        forms.top.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return accepted(ShowHelp{forms.top.help()});
    } catch (const CLI::CallForVersion&) {
        return accepted(ShowVersion{});
    } catch (const CLI::ParseError& e) {
        return fromException(forms, e);
    }
    ParsedCommandLine result = chosenCommand(forms);
    // The bench options of the form that was parsed, each by its own definition.
    const CLI::App* form = forms.chosenForm();
    for (const OptionDefinition& o : forms.definitionOf(form).options) {
        if (o.given != nullptr && form->get_option(o.name)->count() > 0) result.given.*o.given = true;
    }
    return result;
}

}  // namespace cli
