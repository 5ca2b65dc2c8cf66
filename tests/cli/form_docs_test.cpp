// The man page's SYNOPSIS, OPTIONS and EXIT STATUS, the README's tables of exit statuses
// and the bash completion, held to the command line's forms: the files in the tree are
// what the forms make, the page shows each form's usage, options and statuses and renders
// without a warning, the README's tables each form's statuses, and the completion
// completes what a technician types in a real bash.
#include "cli/form_docs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_forms.h"
#include "support/external_tool.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::ToolRun;

// ROMWRITER_SOURCE_DIR names a directory one level below the top of the tree, so its parent is
// where docs, completion and README.md are looked for.
const std::string TREE = std::filesystem::path(ROMWRITER_SOURCE_DIR).parent_path().string();
const std::string MAN_PAGE = TREE + "/docs/romwriter.1";
const std::string COMPLETION = TREE + "/completion/romwriter.bash";
const std::string README = TREE + "/README.md";
// This command is only printed, as advice when a file in the tree is stale; no test runs it.
const std::string REMAKE = std::string("cmake --build ") + ROMWRITER_BUILD_DIR + " --target docs";

// Binary mode keeps line ends as they are on disk, so the comparison with the made text is byte
// for byte. A file that cannot be opened gives an empty string, which the test of the tree's files
// turns into a failure naming the file.
std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Where two texts first differ, by line, for a failure a person can act on.
std::string firstDifference(const std::string& inTree, const std::string& made) {
    std::istringstream a(inTree), b(made);
    std::string lineA, lineB;
    for (int number = 1;; ++number) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        // getline drops the line end, so "a\n" and "a" give the same lines and run out together.
        // The caller has already found the texts unequal, which leaves only the final newline.
        if (!moreA && !moreB) return "they differ only in the last line's end";
        if (!moreA || !moreB || lineA != lineB) {
            return "line " + std::to_string(number) + ": the tree has\n  " +
                   (moreA ? lineA : "(the end)") + "\nthe forms make\n  " +
                   (moreB ? lineB : "(the end)");
        }
    }
}

// The values are static so that they outlast the call: whatever in the returned definitions refers
// to them stays valid while a test uses the forms. Each call shares the same values.
std::vector<cli::FormDefinition> forms() {
    static cli::FormValues values;
    return cli::commandForms(values);
}

std::string title(const cli::FormDefinition& f) {
    return f.name.empty() ? "romwriter" : "romwriter " + f.name;
}

std::string lower(std::string text) {
    // tolower is undefined for a negative char, hence the cast through unsigned char for bytes
    // beyond ASCII.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Blanks, line ends included, as one space.
std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        // A blank is skipped at the start and after one already written, so "  a \n b " becomes "a
        // b" once the loop below has taken off the trailing space.
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The text a reader sees of some roff: comments and requests dropped, but for the words
// of those that set them in a font; font changes gone, escaped dashes and spaces as typed.
std::string plain(const std::string& roff) {
    std::string out;
    std::istringstream lines(roff);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".\\\"", 0) == 0) continue;
        if (!line.empty() && line[0] == '.') {
            static const std::vector<std::string> FONTS = {"B",  "I",  "BI", "BR",
                                                           "IB", "IR", "RB", "RI"};
            const std::size_t space = line.find(' ');
            // The request's name runs from after the dot to the first space, or to the line's end
            // when it has no arguments: ".BR x" gives "BR".
            const std::string request =
                line.substr(1, space == std::string::npos ? space : space - 1);
            const bool words = std::find(FONTS.begin(), FONTS.end(), request) != FONTS.end();
            // Requests such as .SH or .TP, and font requests without words, become an empty line.
            // Section titles are therefore lost here, so a text must be split by parts() before it
            // is made plain.
            line = !words || space == std::string::npos ? "" : line.substr(space + 1);
            // In a request's line the quotes only group arguments and are not shown. Lines of
            // running text do not come here and keep theirs.
            line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
        }
        std::string text;
        for (std::size_t at = 0; at < line.size(); ++at) {
            // A backslash at the very end of a line has nothing to escape and is copied as it
            // stands, which also keeps the read of the next character in range.
            if (line[at] != '\\' || at + 1 == line.size()) {
                text += line[at];
                continue;
            }
            // This steps onto the escaped character and the loop's own step then passes it.
            // "\fB\-\-port\fR" thus comes out as "--port".
            const char next = line[++at];
            if (next == 'f') {
                // Only the one-letter form such as \fB is understood, as just one further
                // character is skipped.
                ++at;  // the font's letter
            } else if (next == '-' || next == ' ') {
                text += next;
            } else if (next == 'e') {
                text += '\\';
            }  // \& and \% show nothing
        }
        // The newline keeps the last word of one line apart from the first of the next; squeezed()
        // then makes it a single space.
        out += text + "\n";
    }
    return squeezed(out);
}

// The page's sections by title, and within one its subsections (".SS"): "" is the text
// before the first.
std::vector<std::pair<std::string, std::string>> parts(const std::string& roff,
                                                       const std::string& request) {
    // The unnamed first entry means found.back() exists before any heading is met. Text ahead of
    // the first heading collects there, and callers can rely on front().
    std::vector<std::pair<std::string, std::string>> found = {{"", ""}};
    std::istringstream lines(roff);
    for (std::string line; std::getline(lines, line);) {
        // The space after the request keeps a longer request that starts with the same letters
        // from matching. Splitting by ".SH" leaves ".SS" lines in the text, so that a section can
        // be split again into its subsections.
        if (line.rfind(request + " ", 0) == 0) {
            std::string name = line.substr(request.size() + 1);
            // Headings written with and without quotes get the same name, so a lookup need not
            // know which the page uses.
            name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
            found.emplace_back(name, "");
        } else {
            found.back().second += line + "\n";
        }
    }
    return found;
}

std::string part(const std::string& roff, const std::string& request, const std::string& name) {
    // The first part of that name wins. The local "title" hides the function of the same name
    // inside this loop.
    for (const auto& [title, text] : parts(roff, request)) {
        if (title == name) return text;
    }
    // A missing part fails the test but does not stop it: the caller goes on with an empty text,
    // and its later searches fail too, each under its own trace.
    ADD_FAILURE() << "no " << request << " " << name;
    return "";
}

// A form's usage as the page should show it: each "romwriter ..." with its next lines;
// of the program's, only its own (not the commands it sums up).
std::vector<std::string> usageForms(const cli::FormDefinition& f) {
    std::vector<std::string> found;
    std::istringstream lines(f.usage);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("usage:", 0) == 0) line.erase(0, 6);
        // The search starts at the first character that is not blank, so that the indentation of a
        // line beginning with "(" is not taken for the gap before a remark. On a blank line the
        // start is npos and nothing is found.
        const std::size_t remark = line.find("  (", line.find_first_not_of(' '));
        if (remark != std::string::npos) line.erase(remark);
        line = squeezed(line);
        // A line starting with "romwriter" opens a new form and any other continues the last one.
        // The first line with text must therefore open a form, or there is no found.back() to add
        // to.
        if (line.rfind("romwriter", 0) == 0) {
            found.push_back(line);
        } else if (!line.empty()) {
            found.back() += " " + line;
        }
    }
    if (f.name.empty()) {
        // "romwriter " is 10 characters long, so form[10] is the first one after it. "romwriter
        // --port DEVICE" has '-' there and stays, "romwriter send FILE" has 's' and goes. The size
        // check comes first to keep the index in range.
        std::erase_if(found, [](const std::string& form) {
            return form.size() <= 10 || (form[10] != '[' && form[10] != '-');
        });
    }
    return found;
}

TEST(FormDocs, TheFilesInTheTreeAreWhatTheFormsMake) {
    struct Case {
        std::string file;
        std::function<std::string(const std::string&)> make;
    };
    // The page and the README are made from their own present text, because they hold words by
    // hand that must carry over. The completion comes from the forms alone and ignores the text
    // passed in.
    const std::vector<Case> cases = {
        {MAN_PAGE,
         [](const std::string& page) {
             const cli::RemadePage remade = cli::remadeManPage(page);
             // EXPECT, not ASSERT, because ASSERT returns without a value and this lambda has to
             // return a string.
             EXPECT_TRUE(remade.ok) << remade.error;
             return remade.text;
         }},
        {README,
         [](const std::string& readme) {
             const cli::RemadePage remade = cli::remadeReadme(readme);
             EXPECT_TRUE(remade.ok) << remade.error;
             return remade.text;
         }},
        {COMPLETION, [](const std::string&) { return cli::bashCompletion(); }},
    };
    for (const Case& c : cases) {
        const std::string inTree = readFile(c.file);
        // An unreadable file ends the test here, rather than being reported as differing from its
        // first line on.
        ASSERT_FALSE(inTree.empty()) << c.file;
        const std::string made = c.make(inTree);
        // Comparing inside EXPECT_TRUE keeps a failure short: EXPECT_EQ would print both files,
        // where this shows the first differing line and the command to run.
        EXPECT_TRUE(made == inTree) << c.file << " is not what the command line's forms make; "
                                    << "make it anew with:\n  " << REMAKE << "\n"
                                    << firstDifference(inTree, made);
    }
}

TEST(FormDocs, TheManPageShowsEachFormsUsageOptionsAndStatuses) {
    const std::string page = readFile(MAN_PAGE);
    const std::string synopsis = plain(part(page, ".SH", "SYNOPSIS"));
    // Options and statuses stay as roff for now, since their .SS headings are needed to find each
    // form's share; plain() would drop them.
    const std::string options = part(page, ".SH", "OPTIONS");
    const std::string statuses = part(page, ".SH", "EXIT STATUS");
    for (const cli::FormDefinition& f : forms()) {
        SCOPED_TRACE(title(f));
        for (const std::string& form : usageForms(f))
            EXPECT_NE(synopsis.find(form), std::string::npos) << form << "\nin: " << synopsis;

        // "--port DEVICE The serial device of ...": each option with its value's name,
        // then its help.
        const std::string shown = lower(plain(part(options, ".SS", title(f))));
        for (const cli::OptionDefinition& o : f.options) {
            // An option without a value check takes no value, so the page is expected to show its
            // name followed directly by the help.
            const std::string value = o.check == cli::ValueCheck::NONE ? "" : o.valueName;
            const std::string entry =
                o.name + (value.empty() ? "" : " " + value) + " " + squeezed(o.help);
            // Both sides are lowered, so the page may begin an option's help with a capital. For
            // --passes the text sought starts "--passes n send n passes".
            EXPECT_NE(shown.find(lower(entry)), std::string::npos) << entry;
        }

        // The program's statuses head the section; each command's follow, by its name.
        const std::string table = lower(plain(f.name.empty() ? parts(statuses, ".SS").front().second
                                                             : part(statuses, ".SS", title(f))));
        // The status is sought as its number, a space and its meaning, which is how a tagged entry
        // reads once plain() has joined its lines.
        for (const cli::StatusMeaning& s : f.statuses) {
            const std::string entry =
                std::to_string(static_cast<int>(s.status)) + " " + squeezed(s.meaning);
            EXPECT_NE(table.find(lower(entry)), std::string::npos) << entry;
        }
    }
}

TEST(FormDocs, TheManPageRendersWithoutAWarning) {
    NEED_TOOLS("groff");
    // -ww turns on every warning and -z suppresses the formatted output. Warnings go to standard
    // error and need not change the exit status, so both are checked.
    const ToolRun run = testing_support::runTool({"groff", "-man", "-ww", "-z", MAN_PAGE});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

// A page of the made sections alone, as the tree's page holds them among its prose.
std::string pageWith(const std::string& options, const std::string& statuses = "") {
    // The arguments land straight between their markers and must be empty or end with a newline,
    // or the closing marker would not start its own line. "old" is there to be replaced when the
    // synopsis is made.
    return ".TH ROMWRITER 1\n.SH SYNOPSIS\n.\\\" made: synopsis\nold\n.\\\" made: end\n"
           ".SH OPTIONS\nWords before.\n.\\\" made: options\n" +
           options + ".\\\" made: end\nWords after.\n.SH EXIT STATUS\n.\\\" made: exit status\n" +
           statuses + ".\\\" made: end\n";
}

TEST(FormDocs, MakingThePageAnewKeepsTheWordsByHandOrSaysWhyNot) {
    const std::string passes =
        ".\\\" by hand: romwriter send --passes\nMore passes for a tired chip.\n.\\\" by hand: "
        "end\n";
    // The options section holds a stale entry and a block by hand: the first must vanish and the
    // second survive, although both lie between the same markers.
    const cli::RemadePage remade = cli::remadeManPage(pageWith(".TP\nstale\n" + passes));
    ASSERT_TRUE(remade.ok) << remade.error;
    EXPECT_EQ(remade.text.find("stale"), std::string::npos);
    EXPECT_EQ(remade.text.find("\nold\n"), std::string::npos);
    EXPECT_NE(remade.text.find("Words before.\n.\\\" made: options\n.SS"), std::string::npos);
    EXPECT_NE(remade.text.find(".\\\" made: end\nWords after.\n"), std::string::npos);
    // Right after the entry it belongs to, and made again as it stands.
    const std::size_t entry = remade.text.find("\\fB\\-\\-passes\\fR \\fIN\\fR\nSend N passes");
    ASSERT_NE(entry, std::string::npos) << remade.text;
    // The inner find gives the end of the entry's tag line, the outer one the end of its help
    // line, and adding 1 gives the start of the next line. The block by hand must begin exactly
    // there.
    EXPECT_EQ(remade.text.find(passes, entry),
              remade.text.find('\n', remade.text.find('\n', entry) + 1) + 1);
    // Making the page from its own result must change nothing. Otherwise the test of the tree's
    // files could not pass even just after the docs were made.
    const cli::RemadePage again = cli::remadeManPage(remade.text);
    EXPECT_EQ(again.text, remade.text);

    struct Case {
        const char* name;
        std::string page;
        std::string error;  // a part of the error
    };
    // Each page breaks one rule and is otherwise complete. The unknown section 'keys', for
    // instance, is added to a page that has all the needed ones, so the error can only be about
    // it.
    const std::vector<Case> cases = {
        {"words by hand for an option no form has",
         pageWith(".\\\" by hand: romwriter send --speed\nFast.\n.\\\" by hand: end\n"),
         "options: romwriter send --speed"},
        {"words by hand for a status no form has",
         pageWith("", ".\\\" by hand: status 9\nNine.\n.\\\" by hand: end\n"), "status 9"},
        {"words by hand twice", pageWith(passes + passes),
         "romwriter send --passes are there twice"},
        {"words by hand without their end",
         pageWith(".\\\" by hand: romwriter send --passes\nMore.\n"), "have no"},
        {"a made section without its end", ".\\\" made: synopsis\n.SH DESCRIPTION\n",
         "synopsis has no"},
        {"a made section the forms do not make",
         pageWith("") + ".\\\" made: keys\n.\\\" made: end\n", "'keys'"},
        {"no exit status made",
         ".\\\" made: synopsis\n.\\\" made: end\n.\\\" made: options\n.\\\" made: end\n",
         "made: exit status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cli::RemadePage r = cli::remadeManPage(c.page);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

const cli::FormDefinition& formNamed(const std::vector<cli::FormDefinition>& all,
                                     const std::string& name) {
    // The name must be among the forms, as the result of the search is dereferenced unchecked. The
    // reference points into the caller's vector and is good only as long as that lives.
    return *std::find_if(all.begin(), all.end(),
                         [&](const cli::FormDefinition& f) { return f.name == name; });
}

// The README's made tables, read as a reader of the Markdown sees them: by the section's
// name ("exit status", "exit status batch"), each row's status and its meaning as text.
struct ReadmeTable {
    std::string name;
    std::vector<std::string> header;
    std::vector<std::pair<std::string, std::string>> rows;
};

std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> found;
    std::string cell;
    // Starting at 1 skips the row's opening bar, and a cell is stored at each bar that closes it.
    // "| `3` | a \| b |" gives "3" and "a | b": backticks are dropped and the escaped bar is text.
    for (std::size_t at = 1; at < row.size(); ++at) {
        if (row[at] == '\\' && at + 1 < row.size() && row[at + 1] == '|') {
            cell += row[++at];
        } else if (row[at] == '|') {
            found.push_back(squeezed(cell));
            cell.clear();
        } else if (row[at] != '`') {
            cell += row[at];
        }
    }
    return found;
}

std::vector<ReadmeTable> readmeTables(const std::string& readme) {
    const std::string open = "<!-- made: ";
    std::vector<ReadmeTable> tables;
    bool inside = false;
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);) {
        // The end marker also begins with the opening prefix, so it must be tested first, or it
        // would start a table named "end".
        if (line == "<!-- made: end -->") {
            inside = false;
        } else if (line.rfind(open, 0) == 0) {
            // The 4 taken off is the length of " -->", so "<!-- made: exit status send -->" gives
            // the name "exit status send".
            tables.push_back({line.substr(open.size(), line.size() - open.size() - 4), {}, {}});
            inside = true;
        } else if (inside && line.rfind("|", 0) == 0) {
            const std::vector<std::string> row = cells(line);
            ReadmeTable& table = tables.back();
            if (table.header.empty()) {
                table.header = row;
            } else if (row.size() == 2 && row[0].find_first_not_of("-") != std::string::npos) {
                // The row of dashes under the header is left out. A row that does not have two
                // cells is left out as well, and then shows as a difference from the form's
                // statuses.
                table.rows.emplace_back(row[0], row[1]);
            }
        } else if (inside && !line.empty()) {
            // Between the markers only table rows and blank lines may stand, so stray text there
            // fails the test.
            ADD_FAILURE() << "in the README's made " << tables.back().name << ": " << line;
        }
    }
    return tables;
}

std::vector<std::pair<std::string, std::string>> statusRows(const cli::FormDefinition& f) {
    std::vector<std::pair<std::string, std::string>> rows;
    // The rows have the shape of ReadmeTable::rows and keep the form's order, so comparing the two
    // checks the order of the statuses too.
    for (const cli::StatusMeaning& s : f.statuses)
        rows.emplace_back(std::to_string(static_cast<int>(s.status)), squeezed(s.meaning));
    return rows;
}

TEST(FormDocs, TheReadmesTablesShowTheirFormsStatuses) {
    const std::vector<cli::FormDefinition> all = forms();
    const std::vector<ReadmeTable> tables = readmeTables(readFile(README));
    ASSERT_FALSE(tables.empty());
    bool everyStatus = false;
    for (const ReadmeTable& table : tables) {
        SCOPED_TRACE(table.name);
        // "exit status": every status, as the program's own help gives them.
        const std::string command =
            table.name == "exit status" ? "" : table.name.substr(std::string("exit status ").size());
        everyStatus = everyStatus || command.empty();
        // This has to stop the test before formNamed() is called below with a name that no form
        // has.
        ASSERT_TRUE(std::any_of(all.begin(), all.end(),
                                [&](const cli::FormDefinition& f) { return f.name == command; }));
        EXPECT_EQ(table.header.size(), 2u);
        EXPECT_EQ(table.rows, statusRows(formNamed(all, command)));
    }
    EXPECT_TRUE(everyStatus) << "the README has no table of every exit status";
}

TEST(FormDocs, MakingTheReadmeAnewWritesItsTablesOrSaysWhyNot) {
    const std::string before = "# romwriter\n\nWords before.\n\n";
    const std::string readme = before +
                               "<!-- made: exit status -->\nstale\n<!-- made: end -->\n\n"
                               "Words between.\n\n<!-- made: exit status send -->\n"
                               "<!-- made: end -->\nWords after.\n";
    const cli::RemadePage remade = cli::remadeReadme(readme);
    ASSERT_TRUE(remade.ok) << remade.error;
    EXPECT_EQ(remade.text.find("stale"), std::string::npos);
    // Finding the text at position 0 shows that all before the first marker is unchanged.
    EXPECT_EQ(remade.text.rfind(before, 0), 0u);
    // One end marker is followed by a blank line and the other is not; both must come out as they
    // went in, with no blank line added or lost.
    EXPECT_NE(remade.text.find("<!-- made: end -->\n\nWords between.\n"), std::string::npos);
    EXPECT_NE(remade.text.find("<!-- made: end -->\nWords after.\n"), std::string::npos);
    EXPECT_EQ(cli::remadeReadme(remade.text).text, remade.text);
    // Each table is its own form's: send ends with no 4, which every status has.
    const std::vector<ReadmeTable> tables = readmeTables(remade.text);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].rows, statusRows(forms().front()));
    // The temporary vector lives until the end of the whole expression, and by then statusRows()
    // has copied what it needs out of the form.
    EXPECT_EQ(tables[1].rows, statusRows(formNamed(forms(), "send")));

    struct Case {
        const char* name;
        std::string readme;
        std::string error;  // a part of the error
    };
    // The least that a README must hold. Cases about other rules start with it, so that they are
    // not refused for lacking the table of every status.
    const std::string everyStatus = "<!-- made: exit status -->\n<!-- made: end -->\n";
    const std::vector<Case> cases = {
        {"a table of a command no form has",
         everyStatus + "<!-- made: exit status sned -->\n<!-- made: end -->\n",
         "'exit status sned'"},
        {"a made section the forms do not make",
         everyStatus + "<!-- made: options -->\n<!-- made: end -->\n", "'options'"},
        {"a table without its end", "<!-- made: exit status -->\n## Source layout\n",
         "exit status has no"},
        {"no table of every status",
         "<!-- made: exit status batch -->\n<!-- made: end -->\n", "made: exit status -->"},
        {"a table twice", everyStatus + everyStatus, "is there twice"},
        {"words by hand, which no table keeps",
         "<!-- made: exit status -->\n<!-- by hand: status 3 -->\nMore.\n"
         "<!-- by hand: end -->\n<!-- made: end -->\n",
         "exit status: status 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cli::RemadePage r = cli::remadeReadme(c.readme);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

// The words readline hands the completion for a line typed: split at blanks and around
// "=", the last one the word being completed ("" after a blank).
std::vector<std::string> wordsTyped(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream blanks(line);
    for (std::string word; std::getline(blanks, word, ' ');) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos) {
            words.push_back(word);
            continue;
        }
        words.push_back(word.substr(0, equals));
        words.push_back("=");
        // "--format=pl" gives "--format", "=" and "pl", but "--format=" ends with "=" itself as
        // the word being completed, with no empty word after it.
        if (equals + 1 < word.size()) words.push_back(word.substr(equals + 1));
    }
    // getline yields nothing after a trailing blank, so the empty word has to be added: "romwriter
    // " gives "romwriter" and "".
    if (!line.empty() && line.back() == ' ') words.push_back("");
    return words;
}

// What the completion offers for the line, in a bash as strict as a user's may be.
ToolRun completed(const std::string& folder, const std::string& line) {
    // After the script, "bash" becomes $0, the folder $1 and the completion file $2; shift 2
    // leaves just the typed words, the last of which COMP_CWORD indexes. The cd makes file names
    // come from the test's folder. failglob and set -u turn a pattern without a match or an unset
    // variable into an error. The function gets the command, the current word and the one before
    // it, as bash itself passes them.
    std::vector<std::string> args = {
        "bash",
        "-c",
        "cd \"$1\" && source \"$2\" && shift 2 && shopt -s failglob && set -u && "
        "COMP_WORDS=(\"$@\") && COMP_CWORD=$(( $# - 1 )) && "
        "_romwriter romwriter \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\" && "
        "for reply in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$reply\"; done",
        "bash",
        folder,
        COMPLETION};
    // The words travel as arguments and not as part of the script, so nothing in them needs
    // quoting.
    for (const std::string& word : wordsTyped(line)) args.push_back(word);
    return testing_support::runTool(args, 30);
}

std::vector<std::string> sorted(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    return words;
}

// A form's long options, as `--<TAB>` offers them, less those given.
std::vector<std::string> longOptions(const cli::FormDefinition& f,
                                     const std::vector<std::string>& given = {}) {
    std::vector<std::string> names = {"--help"};
    for (const cli::OptionDefinition& o : f.options) {
        // Callers list in "given" not only the options on the line but also those they exclude, as
        // --image when --port is typed.
        if (o.name.rfind("--", 0) == 0 &&
            std::find(given.begin(), given.end(), o.name) == given.end())
            names.push_back(o.name);
    }
    return names;
}

std::vector<std::string> formatsOf(const cli::FormDefinition& f) {
    for (const cli::OptionDefinition& o : f.options) {
        if (o.name != "--format") continue;
        std::vector<std::string> words;
        // The value's name doubles as the list of choices: "a|b" would give "a" and "b". A form
        // without --format gives an empty list.
        std::istringstream bars(o.valueName);
        for (std::string word; std::getline(bars, word, '|');) words.push_back(word);
        return words;
    }
    return {};
}

// The serial devices as the completion should find them: the kernel's tty nodes and the
// adapters' stable names, when the machine has any.
std::vector<std::string> devices() {
    std::vector<std::string> found;
    std::error_code e;
    // With the error code, a directory that cannot be opened yields no entries instead of
    // throwing, so a machine without serial adapters simply adds none.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", e)) {
        if (entry.path().filename().string().rfind("tty", 0) == 0)
            found.push_back(entry.path().string());
    }
    for (const auto& entry : std::filesystem::directory_iterator("/dev/serial/by-id", e))
        found.push_back(entry.path().string());
    return found;
}

TEST(FormDocs, TheCompletionCompletesWhatATechnicianTypes) {
    NEED_TOOLS("bash");
    const TempDir folder;
    for (const char* name : {"radio.rom", "plan.csv"}) folder.write(name, "");
    std::filesystem::create_directory(folder.file("backups"));
    const std::vector<std::string> files = {"backups", "plan.csv", "radio.rom"};

    // Only the adapters' stable names are kept. On a machine without any, the completion is
    // expected to offer nothing for that directory.
    std::vector<std::string> stableNames = devices();
    std::erase_if(stableNames,
                  [](const std::string& d) { return d.rfind("/dev/serial/by-id/", 0) != 0; });

    const std::vector<cli::FormDefinition> all = forms();
    std::vector<std::string> commands;
    // The first form is the program's own, without a name, and is no command to offer.
    for (std::size_t k = 1; k < all.size(); ++k) commands.push_back(all[k].name);

    struct Case {
        std::string line;
        std::vector<std::string> offered;
    };
    // Commands, formats and options are expected from the forms and devices from the machine, so
    // these cases follow a change in either. An empty list is a demand too: after "--pace "
    // nothing may be offered, not even file names. After both files of a diff only the help
    // options remain.
    const std::vector<Case> cases = {
        {"romwriter ex", {"export"}},
        {"romwriter ", commands},
        {"romwriter export x.rom --format ", formatsOf(formNamed(all, "export"))},
        {"romwriter import plan.csv --format ", formatsOf(formNamed(all, "import"))},
        {"romwriter export x.rom --format=", formatsOf(formNamed(all, "export"))},
        {"romwriter export x.rom --format=pl", {"plan"}},
        {"romwriter send x.rom --", longOptions(formNamed(all, "send"))},
        // --port and --image exclude each other.
        {"romwriter send x.rom --port /dev/ttyS0 --",
         longOptions(formNamed(all, "send"), {"--port", "--image"})},
        {"romwriter receive -o r.rom --image w.rom --",
         longOptions(formNamed(all, "receive"), {"--port", "--image"})},
        {"romwriter import plan.csv --base radio.rom --",
         longOptions(formNamed(all, "import"), {"--base", "--range", "--step"})},
        {"romwriter import plan.csv --range ", {"U", "V"}},
        {"romwriter --port ", devices()},
        {"romwriter --port /dev/serial/by-id/", stableNames},
        {"romwriter send ", files},
        {"romwriter diff radio.rom ", files},
        {"romwriter import plan.csv --base r", {"radio.rom"}},
        {"romwriter receive -o ", files},
        {"romwriter backups --backup-dir ", {"backups"}},
        {"romwriter send radio.rom --pace ", {}},
        {"romwriter diff radio.rom plan.csv ", {"--help", "-h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ToolRun run = completed(folder.path.string(), c.line);
        EXPECT_EQ(run.status, 0) << run.err;
        // bash can complain on standard error and still end with 0, so silence is checked
        // separately.
        EXPECT_EQ(run.err, "");
        std::vector<std::string> offered;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) offered.push_back(line);
        // Order does not matter, but a word offered twice does, since sorting keeps duplicates.
        EXPECT_EQ(sorted(offered), sorted(c.offered));
    }
}

}  // namespace
