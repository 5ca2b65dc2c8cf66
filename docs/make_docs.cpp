// Makes the man page's SYNOPSIS, OPTIONS and EXIT STATUS and the bash completion anew from
// the command line's forms: romwriter_docs MAN_PAGE COMPLETION, run on the source tree by
// the build's docs target. A file already as the forms make it is left as it is.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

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
    if (argc != 3) {
        std::fputs("usage: romwriter_docs MAN_PAGE COMPLETION\n", stderr);
        return 2;
    }
    std::string page;
    if (!readWhole(argv[1], page)) {
        std::fprintf(stderr, "romwriter_docs: cannot read %s\n", argv[1]);
        return 1;
    }
    const cli::RemadePage remade = cli::remadeManPage(page);
    if (!remade.ok) {
        std::fprintf(stderr, "romwriter_docs: %s: %s\n", argv[1], remade.error.c_str());
        return 1;
    }
    for (const auto& [name, text] :
         {std::pair{argv[1], remade.text}, std::pair{argv[2], cli::bashCompletion()}}) {
        if (!writeIfChanged(name, text)) {
            std::fprintf(stderr, "romwriter_docs: cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
