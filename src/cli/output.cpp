// Checking that a command's output was written, and that it does not overwrite an input.
#include "cli/output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/exit_status.h"
#include "platform/printable_name.h"
#include "platform/same_file.h"
#include "platform/whole_file.h"

namespace app {

bool outputReached(std::FILE* out, std::FILE* err, const char* what) {
    if (std::fflush(out) == 0 && std::ferror(out) == 0) return true;
    const int error = errno;
    std::fprintf(err, "romwriter: cannot write %s: %s\n", what,
                 std::strerror(error != 0 ? error : EIO));
    return false;
}

void reportNotWritten(std::FILE* err, const std::string& input,
                      const std::vector<std::string>& errors, const std::string& out) {
    const platform::PrintableName name(input);
    // A file that is no list at all gives an error on every line: the first ones show
    // what is wrong, thousands more would only hide it.
    const std::size_t told = std::min(errors.size(), MOST_ERRORS_TOLD);
    for (std::size_t k = 0; k < told; ++k) std::fprintf(err, "romwriter: %s\n", errors[k].c_str());
    if (errors.size() > told) {
        std::fprintf(err, "romwriter: %s: %zu more error%s not shown\n", name.c_str(),
                     errors.size() - told, errors.size() - told == 1 ? "" : "s");
    }
    std::fprintf(err, "romwriter: %s: %zu error%s; %s not written\n", name.c_str(), errors.size(),
                 errors.size() == 1 ? "" : "s", platform::PrintableName(out).c_str());
}

bool outputIsNoInput(const std::string& output, std::initializer_list<std::string> inputs,
                     std::FILE* err) {
    if (output.empty()) return true;
    for (const std::string& input : inputs) {
        if (input.empty()) continue;
        const platform::Status distinct = platform::checkNotTheInput(output.c_str(), input.c_str());
        if (!distinct.ok) {
            std::fprintf(err, "romwriter: %s\n", distinct.reason.data());
            return false;
        }
    }
    return true;
}

int writeOutput(const std::string& text, const std::string& output,
                std::initializer_list<std::string> inputs, const char* what, std::FILE* out,
                std::FILE* err) {
    if (!outputIsNoInput(output, inputs, err)) return STATUS_PORT_OR_FILE;
    if (output.empty()) {
        std::fwrite(text.data(), 1, text.size(), out);
        return outputReached(out, err, what) ? STATUS_OK : STATUS_PORT_OR_FILE;
    }
    const platform::Status written =
        platform::replaceFile(output.c_str(), text.data(), text.size());
    if (!written.ok) {
        std::fprintf(err, "romwriter: %s\n", written.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    return STATUS_OK;
}

void printDifferences(std::FILE* out, const std::vector<ValueDifference>& differences) {
    const auto shown = [](const std::string& value) {
        return value.empty() ? "(none)" : value.c_str();
    };
    for (const ValueDifference& d : differences) {
        std::fprintf(out, "%s  %s -> %s", d.name.c_str(), shown(d.a), shown(d.b));
        if (!d.note.empty()) std::fprintf(out, "  (%s)", d.note.c_str());
        std::fputc('\n', out);
    }
}

}  // namespace app
