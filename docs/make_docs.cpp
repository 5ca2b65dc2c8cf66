// Makes the man page's SYNOPSIS, OPTIONS and EXIT STATUS, the README's tables of exit
// statuses and the bash completion anew from the command line's forms: romwriter_docs
// MAN_PAGE README COMPLETION, run on the source tree by the build's docs target. A file
// already as the forms make it is left as it is.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/form_docs.h"

namespace {

bool readWhole(const char* name, std::string& text) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return static_cast<bool>(in);
}

bool writeIfChanged(const char* name, const std::string& text) {
    std::string before;
    if (readWhole(name, before) && before == text) return true;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return false;
    std::printf("romwriter_docs: made %s anew\n", name);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: romwriter_docs MAN_PAGE README COMPLETION\n", stderr);
        return 2;
    }
    // Both documents are read and made before either is written: a mistake in one leaves
    // the other as it was too.
    std::vector<std::pair<const char*, std::string>> made;
    for (const auto& [name, remake] :
         {std::pair{argv[1], &cli::remadeManPage}, std::pair{argv[2], &cli::remadeReadme}}) {
        std::string text;
        if (!readWhole(name, text)) {
            std::fprintf(stderr, "romwriter_docs: cannot read %s\n", name);
            return 1;
        }
        const cli::RemadePage remade = remake(text);
        if (!remade.ok) {
            std::fprintf(stderr, "romwriter_docs: %s: %s\n", name, remade.error.c_str());
            return 1;
        }
        made.emplace_back(name, remade.text);
    }
    made.emplace_back(argv[3], cli::bashCompletion());
    for (const auto& [name, text] : made) {
        if (!writeIfChanged(name, text)) {
            std::fprintf(stderr, "romwriter_docs: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
