// The man page's reference sections (SYNOPSIS, OPTIONS, EXIT STATUS), the README's tables
// of exit statuses and the bash completion, made from the command line's forms so that
// none can say other than they do.
#pragma once

#include <string>
#include <string_view>

namespace cli {

struct RemadePage {
    bool ok = false;
    std::string text;   // the whole document, its made sections made anew
    std::string error;  // what is wrong with the document given, when not ok
};

// The page with the text between each `.\" made: SECTION` comment (synopsis, options,
// exit status) and the next `.\" made: end` made anew from the forms. Inside them, the
// words between `.\" by hand: KEY` and `.\" by hand: end` are kept, after the entry KEY
// names: "romwriter", "romwriter send", "romwriter --port", "romwriter send IMAGE",
// "status 3". Words by hand for an entry no form has are an error, not lost.
RemadePage remadeManPage(std::string_view page);

// The README with the Markdown table between each `<!-- made: exit status -->` (every
// status) or `<!-- made: exit status COMMAND -->` (that command's) and the next
// `<!-- made: end -->` made anew from the forms. It must hold the first.
RemadePage remadeReadme(std::string_view readme);

// The bash completion for romwriter: commands, each form's options, the values they take.
std::string bashCompletion();

}  // namespace cli
