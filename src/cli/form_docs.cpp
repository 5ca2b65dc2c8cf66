// The man page's reference sections, the README's tables of exit statuses and the bash
// completion, written from the forms (cli/command_forms.h): each option with its value's
// name and help, each form's usage and exit statuses, the values --format and --range
// take, where a file name is wanted.
#include "cli/form_docs.h"

#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <vector>

#include "cli/command_forms.h"

namespace cli {

namespace {

constexpr std::string_view PROGRAM = "romwriter ";

bool startsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// How a document marks its made sections and the words by hand inside them: a comment
// line of its own language, "made: NAME" or "by hand: KEY" between `open` and `close`.
struct Markup {
    std::string_view open;
    std::string_view close;

    // The NAME of a "WHAT: NAME" line, or nothing for any other line.
    std::optional<std::string> named(std::string_view line, std::string_view what) const {
        const std::string head = std::string(open) + std::string(what) + ": ";
        if (!startsWith(line, head) || !endsWith(line, close) ||
            line.size() < head.size() + close.size())
            return std::nullopt;
        return std::string(line.substr(head.size(), line.size() - head.size() - close.size()));
    }
    std::string line(std::string_view what, std::string_view name) const {
        return std::string(open) + std::string(what) + ": " + std::string(name) +
               std::string(close);
    }
};

constexpr Markup ROFF = {".\\\" ", ""};
constexpr Markup MARKDOWN = {"<!-- ", " -->"};

bool isAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The help's lines, broken for 80 columns, as one.
std::string oneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\n') c = ' ';
    }
    return line;
}

// A name's dashes as roff's minus signs, so that a reader can copy the option.
std::string dashes(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '-') {
            out += "\\-";
        } else if (c == '\\') {
            out += "\\e";
        } else {
            out += c;
        }
    }
    return out;
}

std::string bold(std::string_view text) {
    return "\\fB" + dashes(text) + "\\fR";
}
std::string italic(std::string_view text) {
    return "\\fI" + dashes(text) + "\\fR";
}

// The length of the option a help text names at `at`, 0 for none: a dash at the start of a
// word, then a letter or a dash.
std::size_t optionLength(std::string_view text, std::size_t at) {
    const bool wordStart = at == 0 || text[at - 1] == ' ' || text[at - 1] == '(';
    if (!wordStart || text[at] != '-' || at + 1 == text.size() ||
        (std::isalpha(static_cast<unsigned char>(text[at + 1])) == 0 && text[at + 1] != '-'))
        return 0;
    std::size_t end = at;
    while (end < text.size() && (isAlnum(text[end]) || text[end] == '-')) ++end;
    return end - at;
}

// A help text as roff: the options it names in bold, a dash a hyphen only within a word.
std::string roffText(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = optionLength(text, at); length > 0) {
            out += bold(text.substr(at, length));
            at += length;
            continue;
        }
        const char c = text[at];
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && !(at > 0 && isAlnum(text[at - 1]) && at + 1 < text.size() &&
                                 isAlnum(text[at + 1]))) {
            out += "\\-";
        } else {
            out += c;
        }
        ++at;
    }
    // A line that begins with a dot or a quote would be taken for a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// "the image file to send" as the man page says it: "The image file to send."
std::string sentence(std::string_view help) {
    std::string text = oneLine(help);
    if (!text.empty() && std::islower(static_cast<unsigned char>(text[0])) != 0)
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (!text.empty() && text.back() != '.') text += '.';
    return roffText(text);
}

// "profile|plan|chirp": each word as typed, in bold.
std::string choices(std::string_view words) {
    std::string out;
    for (std::size_t at = 0; at <= words.size();) {
        const std::size_t bar = std::min(words.find('|', at), words.size());
        if (at > 0) out += "|";
        out += bold(words.substr(at, bar - at));
        at = bar + 1;
    }
    return out;
}

bool takesChoice(const OptionDefinition& o) {
    return o.valueName.find('|') != std::string::npos;
}
bool isPositional(const OptionDefinition& o) {
    return !o.name.empty() && o.name[0] != '-';
}

// The entry's first line: the option and the name of its value.
std::string optionTag(const OptionDefinition& o) {
    if (isPositional(o)) return italic(o.name);
    if (o.check == ValueCheck::NONE) return bold(o.name);
    return bold(o.name) + " " + (takesChoice(o) ? choices(o.valueName) : italic(o.valueName));
}

std::string formTitle(const FormDefinition& f) {
    return f.name.empty() ? "romwriter" : "romwriter " + f.name;
}

// The words by hand of one made section, by the entry they follow.
using ByHand = std::map<std::string, std::string>;

// Writes an entry's words by hand after it, marked so that the next making keeps them.
class Writer {
  public:
    Writer(const Markup& markup, const ByHand& byHand, std::set<std::string>& used)
        : markup_(markup), byHand_(byHand), used_(used) {}
    void line(const std::string& text) { out_ += text + "\n"; }
    void byHand(const std::string& key) {
        const auto found = byHand_.find(key);
        if (found == byHand_.end()) return;
        used_.insert(key);
        out_ += markup_.line("by hand", key) + "\n" + found->second +
                markup_.line("by hand", "end") + "\n";
    }
    std::string text() const { return out_; }

  private:
    const Markup& markup_;
    const ByHand& byHand_;
    std::set<std::string>& used_;
    std::string out_;
};

// A usage's forms, one line each: "romwriter send IMAGE [--port DEVICE | ...] ...".
std::vector<std::string> usageForms(std::string_view usage) {
    std::vector<std::string> forms;
    std::istringstream lines{std::string(usage)};
    for (std::string line; std::getline(lines, line);) {
        if (startsWith(line, "usage:")) line.erase(0, 6);
        // "romwriter dump IMAGE [--csv]     (or: ...)": a remark for the help only.
        const std::size_t remark = line.find("  (", line.find_first_not_of(' '));
        if (remark != std::string::npos) line.erase(remark);
        std::istringstream words(line);
        std::string joined;
        for (std::string word; words >> word;) joined += (joined.empty() ? "" : " ") + word;
        if (joined.empty()) continue;
        if (startsWith(joined, "romwriter") || forms.empty()) {
            forms.push_back(joined);
        } else {
            forms.back() += " " + joined;
        }
    }
    return forms;
}

// The program's own forms, not the summary of the commands its usage also shows.
bool programsOwn(std::string_view form) {
    const std::string_view after = form.substr(std::min(PROGRAM.size(), form.size()));
    return !after.empty() && (after[0] == '[' || after[0] == '-');
}

// A usage form in roff: the program, commands, options and the words a value may be in
// bold, the names of values in italics; an option and its value are kept on one line.
std::string synopsisLine(std::string_view form, const std::set<std::string>& commands) {
    const std::string_view marks = "[]()|";
    std::string out;
    bool afterOption = false;
    for (std::size_t at = 0; at < form.size();) {
        const char c = form[at];
        if (c == ' ') {
            const bool valueNext =
                at + 1 < form.size() && marks.find(form[at + 1]) == std::string_view::npos;
            out += afterOption && valueNext ? "\\ " : " ";
            ++at;
            continue;
        }
        if (marks.find(c) != std::string_view::npos) {
            out += c;
            afterOption = false;
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < form.size() && form[end] != ' ' &&
               marks.find(form[end]) == std::string_view::npos)
            ++end;
        const std::string_view word = form.substr(at, end - at);
        // "U|V", "plan|chirp": words typed as they stand.
        const bool choice =
            (at > 0 && form[at - 1] == '|') || (end < form.size() && form[end] == '|');
        const bool literal = word == "romwriter" || commands.count(std::string(word)) != 0 ||
                             word[0] == '-' || choice ||
                             std::isupper(static_cast<unsigned char>(word[0])) == 0;
        out += literal ? bold(word) : italic(word);
        afterOption = word[0] == '-';
        at = end;
    }
    return out;
}

void synopsis(const std::vector<FormDefinition>& forms, Writer& w) {
    std::set<std::string> commands;
    for (const FormDefinition& f : forms) {
        if (!f.name.empty()) commands.insert(f.name);
    }
    std::vector<std::string> lines;
    std::vector<std::string> last;  // the program's forms that print and exit
    for (const FormDefinition& f : forms) {
        const std::vector<std::string> own = usageForms(f.usage);
        for (const std::string& form : own) {
            if (!f.name.empty()) {
                lines.push_back(form);
            } else if (programsOwn(form)) {
                (lines.empty() ? lines : last).push_back(form);
            }
        }
    }
    lines.insert(lines.end(), last.begin(), last.end());
    // Each form's lines after its first are indented past "romwriter ".
    const std::string indent = std::to_string(PROGRAM.size()) + "n";
    w.line(".nh");
    w.line(".ad l");
    w.line(".in +" + indent);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) w.line(".br");
        w.line(".ti -" + indent);
        w.line(synopsisLine(lines[i], commands));
    }
    w.line(".in");
    w.line(".ad");
    w.line(".hy");
}

void optionEntry(Writer& w, const std::string& tag, const std::string& help,
                 const std::string& key) {
    w.line(".TP");
    w.line(tag);
    w.line(sentence(help));
    w.byHand(key);
}

void options(const std::vector<FormDefinition>& forms, Writer& w) {
    for (const FormDefinition& f : forms) {
        const std::string title = formTitle(f);
        w.line(".SS \"" + title + "\"");
        if (!f.name.empty()) w.line(sentence(f.description));
        w.byHand(title);
        for (const OptionDefinition& o : f.options)
            optionEntry(w, optionTag(o), o.help, title + " " + o.name);
        if (f.name.empty()) {
            const std::string flag = HELP_FLAG;
            const std::size_t comma = flag.find(',');
            optionEntry(w, bold(flag.substr(0, comma)) + ", " + bold(flag.substr(comma + 1)),
                        HELP_TEXT, title + " " + flag.substr(comma + 1));
        }
    }
}

void exitStatus(const std::vector<FormDefinition>& forms, Writer& w) {
    for (const StatusMeaning& s : forms.front().statuses) {
        const std::string number = std::to_string(static_cast<int>(s.status));
        w.line(".TP");
        w.line(".B " + number);
        w.line(sentence(s.meaning));
        w.byHand("status " + number);
    }
    // Each command's own, a line each: its meanings hold semicolons of their own.
    for (std::size_t k = 1; k < forms.size(); ++k) {
        w.line(".SS \"" + formTitle(forms[k]) + "\"");
        w.byHand(formTitle(forms[k]));
        w.line(".PD 0");
        for (const StatusMeaning& s : forms[k].statuses) {
            w.line(".TP");
            w.line(".B " + std::to_string(static_cast<int>(s.status)));
            w.line(roffText(oneLine(s.meaning)));
        }
        w.line(".PD");
    }
}

// A meaning as a Markdown table's cell: the options it names as code, a bar escaped.
std::string markdownText(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = optionLength(text, at); length > 0) {
            out += "`" + std::string(text.substr(at, length)) + "`";
            at += length;
            continue;
        }
        if (text[at] == '|') out += '\\';
        out += text[at++];
    }
    return out;
}

// Blank lines around it: a renderer then takes neither marker for a row of the table.
void statusTable(Writer& w, const std::string& heading, std::span<const StatusMeaning> statuses) {
    w.line("");
    w.line("| Status | " + heading + " |");
    w.line("|---|---|");
    for (const StatusMeaning& s : statuses) {
        w.line("| " + std::to_string(static_cast<int>(s.status)) + " | " +
               markdownText(oneLine(s.meaning)) + " |");
    }
    w.line("");
}

// Makes the section of that name into the writer; false when no section has that name.
using SectionMaker = std::function<bool(std::string_view name, Writer& w)>;

// What a document is made of: its markup, its sections and those it must hold.
struct MadeDocument {
    const Markup& markup;
    SectionMaker make;
    std::string_view known;  // the sections it may hold, for the message naming another
    std::vector<std::string_view> wanted;
};

// The document with each made section made anew and its words by hand kept.
RemadePage remade(std::string_view page, const MadeDocument& document) {
    const Markup& markup = document.markup;
    const std::string madeEnd = markup.line("made", "end");
    const std::string byHandEnd = markup.line("by hand", "end");
    RemadePage result;
    std::vector<std::string> lines;
    std::istringstream in{std::string(page)};
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::set<std::string> sections;
    std::vector<std::string> unused;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::optional<std::string> name = markup.named(line, "made");
        if (!name || line == madeEnd) {
            result.text += line + "\n";
            continue;
        }
        const std::size_t start = i;
        ByHand byHand;
        for (++i; i < lines.size() && lines[i] != madeEnd; ++i) {
            const std::optional<std::string> key = markup.named(lines[i], "by hand");
            if (!key || lines[i] == byHandEnd) continue;
            std::string words;
            for (++i; i < lines.size() && lines[i] != byHandEnd && lines[i] != madeEnd; ++i)
                words += lines[i] + "\n";
            if (i == lines.size() || lines[i] != byHandEnd) {
                result.error = "line " + std::to_string(start + 1) + ": the words by hand for " +
                               *key + " have no `" + byHandEnd + "`";
                return result;
            }
            if (!byHand.emplace(*key, words).second) {
                result.error = "the words by hand for " + *key + " are there twice";
                return result;
            }
        }
        if (i == lines.size()) {
            result.error = "line " + std::to_string(start + 1) + ": made: " + *name + " has no `" +
                           madeEnd + "`";
            return result;
        }
        std::set<std::string> usedHere;
        Writer w(markup, byHand, usedHere);
        if (!document.make(*name, w)) {
            result.error = "line " + std::to_string(start + 1) + ": no section is made as '" +
                           *name + "' (" + std::string(document.known) + ")";
            return result;
        }
        if (!sections.insert(*name).second) {
            result.error = "made: " + *name + " is there twice";
            return result;
        }
        for (const auto& [key, words] : byHand) {
            if (usedHere.count(key) == 0) unused.push_back(*name + ": " + key);
        }
        result.text += line + "\n" + w.text() + madeEnd + "\n";
    }
    for (std::string_view wanted : document.wanted) {
        if (sections.count(std::string(wanted)) == 0) {
            result.error = "no `" + markup.line("made", wanted) + "` section";
            return result;
        }
    }
    if (!unused.empty()) {
        result.error = "words by hand for what no form has (move or drop them):";
        for (const std::string& u : unused) result.error += " " + u + ";";
        result.error.pop_back();
        return result;
    }
    result.ok = true;
    return result;
}

std::vector<FormDefinition> allForms() {
    FormValues values;
    return commandForms(values);
}

}  // namespace

RemadePage remadeManPage(std::string_view page) {
    const std::vector<FormDefinition> forms = allForms();
    const MadeDocument manPage = {ROFF,
                                  [&](std::string_view name, Writer& w) {
                                      if (name == "synopsis") {
                                          synopsis(forms, w);
                                      } else if (name == "options") {
                                          options(forms, w);
                                      } else if (name == "exit status") {
                                          exitStatus(forms, w);
                                      } else {
                                          return false;
                                      }
                                      return true;
                                  },
                                  "synopsis, options, exit status",
                                  {"synopsis", "options", "exit status"}};
    return remade(page, manPage);
}

RemadePage remadeReadme(std::string_view readme) {
    constexpr std::string_view STATUS = "exit status";
    const std::vector<FormDefinition> forms = allForms();
    const MadeDocument readmeTables = {MARKDOWN,
                                       [&](std::string_view name, Writer& w) {
                                           if (name == STATUS) {
                                               statusTable(w, "Meaning", forms.front().statuses);
                                               return true;
                                           }
                                           if (!startsWith(name, std::string(STATUS) + " "))
                                               return false;
                                           const std::string_view command =
                                               name.substr(STATUS.size() + 1);
                                           for (std::size_t k = 1; k < forms.size(); ++k) {
                                               if (forms[k].name != command) continue;
                                               statusTable(w, forms[k].name, forms[k].statuses);
                                               return true;
                                           }
                                           return false;
                                       },
                                       "exit status, exit status COMMAND",
                                       {STATUS}};
    return remade(readme, readmeTables);
}

namespace {

// What an option's value is, for the completion: a file where the value names one
// (every argument does), a folder, a serial device, one of a few words, or anything.
std::string valueKind(const OptionDefinition& o) {
    if (o.check == ValueCheck::NONE) return "flag";
    if (isPositional(o)) return "file";
    if (takesChoice(o)) return o.valueName;
    if (o.valueName == "DEVICE") return "device";
    if (o.valueName == "DIR") return "dir";
    // "FILE.html": a FILE.
    const std::string base = o.valueName.substr(0, o.valueName.find('.'));
    static const std::set<std::string> FILES = {"FILE", "IMAGE", "OUT",   "PROFILE",
                                                "PLAN", "LIST",  "INPUT", "LOG"};
    if (o.check != ValueCheck::WHOLE_NUMBER && FILES.count(base) != 0) return "file";
    return "text";
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Words as one quoted shell word, its lines kept short: the script splits it at blanks.
std::string wordList(const std::vector<std::string>& words, std::size_t indent) {
    std::string out;
    std::size_t column = indent;
    for (const std::string& word : words) {
        if (!out.empty() && column + 1 + word.size() > 92) {
            out += "\n" + std::string(indent + 4, ' ');
            column = indent + 4;
        } else if (!out.empty()) {
            out += " ";
            ++column;
        }
        out += word;
        column += word.size();
    }
    return quoted(out);
}

// The part of the script that does the completing: the forms' data comes before it.
constexpr std::string_view COMPLETING = R"(
# What an option's value is in the form read: sets kind ("" when the form has no such option).
_romwriter_kind() {
    local pair
    kind=''
    for pair in $options; do
        if [[ ${pair%%:*} == "$1" ]]; then
            kind=${pair#*:}
            return 0
        fi
    done
}

_romwriter_files() {
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen "$1" -- "$cur")
}

# The serial devices, by kernel name and by the adapter's stable name; another name (a
# link of one's own, a pseudo-terminal) as a file name.
_romwriter_devices() {
    local device
    compopt -o filenames 2>/dev/null
    while IFS= read -r device; do
        [[ $device == "$cur"* ]] && COMPREPLY+=("$device")
    done < <(compgen -G '/dev/tty*'; compgen -G '/dev/serial/by-id/*')
    (( ${#COMPREPLY[@]} > 0 )) || _romwriter_files -f
}

# Completes a value of the kind given; false for a kind that has none (a flag).
_romwriter_value() {
    case $1 in
    ''|flag) return 1 ;;
    file) _romwriter_files -f ;;
    dir) _romwriter_files -d ;;
    device) _romwriter_devices ;;
    text) ;;
    *) mapfile -t COMPREPLY < <(compgen -W "${1//|/ }" -- "$cur") ;;
    esac
    return 0
}

_romwriter() {
    local IFS=$' \t\n'
    local cur=${COMP_WORDS[COMP_CWORD]} at=$COMP_CWORD
    local command='' first=1 option='' kind='' options='' excludes=''
    local -a arguments=()
    COMPREPLY=()

    # A command is the first word, or there is none.
    if (( at > 1 )) && [[ " $_romwriter_commands " == *" ${COMP_WORDS[1]} "* ]]; then
        command=${COMP_WORDS[1]}
        first=2
    elif (( at == 1 )) && [[ $cur != -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$_romwriter_commands" -- "$cur")
        return 0
    fi
    _romwriter_form "$command"

    # An option's value: --option VALUE, or --option=VALUE (bash splits the word at =).
    if [[ $cur == = ]]; then
        option=${COMP_WORDS[at-1]}
        cur=''
    elif (( at >= 2 )) && [[ ${COMP_WORDS[at-1]} == = ]]; then
        option=${COMP_WORDS[at-2]}
    elif (( at >= 1 )); then
        option=${COMP_WORDS[at-1]}
    fi
    if [[ $option == -* ]]; then
        _romwriter_kind "$option"
        _romwriter_value "$kind" && return 0
    fi

    # What is on the line already: the options given, and how many arguments.
    local given=' ' count=0 i word
    for (( i = first; i < at; i++ )); do
        word=${COMP_WORDS[i]}
        if [[ $word == -*=* ]]; then
            given+="${word%%=*} "
        elif [[ $word == -?* ]]; then
            given+="$word "
            _romwriter_kind "$word"
            if [[ -n $kind && $kind != flag ]]; then
                if [[ ${COMP_WORDS[i+1]-} == = ]]; then
                    i=$(( i + 2 ))
                else
                    i=$(( i + 1 ))
                fi
            fi
        elif [[ $word != = ]]; then
            count=$(( count + 1 ))
        fi
    done

    if [[ $cur != -* ]] && (( count < ${#arguments[@]} )); then
        _romwriter_value "${arguments[count]}"
        return 0
    fi
    [[ -z $cur || $cur == -* ]] || return 0

    # The form's options not given yet, nor excluded by one that is.
    local pair name exclusion one other
    local -a offered=()
    for pair in $options; do
        name=${pair%%:*}
        [[ $given == *" $name "* ]] && continue
        for exclusion in $excludes; do
            one=${exclusion%%:*}
            other=${exclusion#*:}
            [[ $other == "$name" && $given == *" $one "* ]] && continue 2
            [[ $one == "$name" && $given == *" $other "* ]] && continue 2
        done
        offered+=("$name")
    done
    mapfile -t COMPREPLY < <(compgen -W "${offered[*]}" -- "$cur")
    return 0
}

complete -F _romwriter romwriter
)";

}  // namespace

std::string bashCompletion() {
    FormValues values;
    const std::vector<FormDefinition> forms = commandForms(values);
    std::vector<std::string> commands;
    for (std::size_t k = 1; k < forms.size(); ++k) commands.push_back(forms[k].name);

    std::string script =
        "# bash completion for romwriter: its commands, each one's options and the values they\n"
        "# take, made from the command line's forms (cmake --build BUILD --target docs).\n"
        "\n"
        "_romwriter_commands=" +
        wordList(commands, 20) +
        "\n"
        "\n"
        "# A form's options (\"\" is the program's own), each with what its value is: flag "
        "(none),\n"
        "# file, dir, device, one of the words a|b, or text; the pairs of options that exclude\n"
        "# each other; and what its arguments are, in order.\n"
        "_romwriter_form() {\n"
        "    case $1 in\n";
    const std::string flag = HELP_FLAG;
    const std::size_t comma = flag.find(',');
    for (const FormDefinition& f : forms) {
        std::vector<std::string> options;
        std::string arguments;
        for (const OptionDefinition& o : f.options) {
            if (isPositional(o)) {
                arguments += (arguments.empty() ? "" : " ") + valueKind(o);
            } else {
                options.push_back(o.name + ":" + valueKind(o));
            }
        }
        options.push_back(flag.substr(0, comma) + ":flag");
        options.push_back(flag.substr(comma + 1) + ":flag");
        std::vector<std::string> excludes;
        for (const auto& [a, b] : f.excludes) excludes.push_back(a + ":" + b);
        script += "    " + quoted(f.name) + ")\n";
        script += "        options=" + wordList(options, 16) + "\n";
        script += "        excludes=" + wordList(excludes, 17) + "\n";
        script += "        arguments=(" + arguments + ")\n";
        script += "        ;;\n";
    }
    script += "    esac\n}\n";
    script += COMPLETING;
    return script;
}

}  // namespace cli
