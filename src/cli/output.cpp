// Checking that a command's output was written, and that it overwrites nothing it must not.
#include "cli/output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/exit_status.h"
#include "cli/say.h"
#include "files/config_file.h"
#include "platform/image_backup.h"
#include "platform/image_file.h"
#include "platform/printable_name.h"
#include "platform/same_file.h"
#include "platform/user_folders.h"
#include "platform/whole_file.h"
#include "program/image_state.h"

namespace cli {

bool outputReached(std::FILE* out, std::FILE* err, const char* what) {
    if (std::fflush(out) == 0 && std::ferror(out) == 0) return true;
    const int error = errno;
    sayf(err, "cannot write %s: %s", what,
                 std::strerror(error != 0 ? error : EIO));
    return false;
}

void reportNotWritten(std::FILE* err, const std::string& input,
                      const std::vector<std::string>& errors, const std::string& out) {
    const platform::PrintableName name(input);
    // A file that is no list at all gives an error on every line: the first ones show
    // what is wrong, thousands more would only hide it.
    const std::size_t told = std::min(errors.size(), MOST_ERRORS_TOLD);
    for (std::size_t k = 0; k < told; ++k) say(err, errors[k]);
    if (errors.size() > told) {
        sayf(err, "%s: %zu more error%s not shown", name.c_str(),
                     errors.size() - told, errors.size() - told == 1 ? "" : "s");
    }
    sayf(err, "%s: %zu error%s; %s not written", name.c_str(), errors.size(),
                 errors.size() == 1 ? "" : "s", platform::PrintableName(out).c_str());
}

namespace {

// "-", and names like /dev/stdout that reach the standard output this program was given.
bool namesStandardOutput(const std::string& output) {
    return output == STANDARD_OUTPUT || platform::isStandardOutput(output.c_str());
}

// 512 bytes of binary would only garble a terminal; a pipe or a file takes them.
bool standardOutputTakesImage(std::FILE* err) {
    if (::isatty(STDOUT_FILENO) == 0) return true;
    say(err,
        "cannot write the image to standard output: a terminal (redirect it, or name a file "
        "with -o)");
    return false;
}

}  // namespace

bool imageOutputAllowed(const std::string& output, std::initializer_list<std::string> inputs,
                        std::FILE* err, const std::string& port) {
    if (!outputAllowed(output, inputs, err, platform::OutputUse::REPLACED, port)) return false;
    return !namesStandardOutput(output) || standardOutputTakesImage(err);
}

bool outputAllowed(const std::string& output, std::initializer_list<std::string> inputs,
                   std::FILE* err, platform::OutputUse use, const std::string& port,
                   const std::string& backupDir, std::initializer_list<std::string> otherOutputs,
                   std::string_view header) {
    // Only -o may name standard output: a trace there would be drawn over the screens.
    if (output.empty() || (use == platform::OutputUse::REPLACED && namesStandardOutput(output)))
        return true;
    const platform::UserEnvironment environment = platform::userEnvironment();
    const platform::UserPath location = files::configFileLocation(environment);
    const std::string config = location.found.ok ? location.path.data() : "";
    // Backups kept under any of the bench's settings, whichever this run uses: a config
    // file that cannot be read names no folder of its own.
    const platform::BackupFolder data = platform::defaultBackupFolder(environment);
    const files::ConfigRead read = files::readConfigFile(location);
    const std::vector<std::string> backupFolders = {
        data.found.ok ? data.path.data() : "",
        read.ok && read.file.backupDir.set ? read.file.backupDir.text : "", backupDir};
    const platform::Status allowed =
        platform::checkOutput(output, use,
                              {inputs, otherOutputs, port, config, backupFolders}, header);
    if (allowed.ok) return true;
    say(err, allowed.reason.data());
    return false;
}

int writeOutput(const std::string& text, const std::string& output,
                std::initializer_list<std::string> inputs, const char* what, std::FILE* out,
                std::FILE* err) {
    if (!outputAllowed(output, inputs, err)) return STATUS_PORT_OR_FILE;
    if (output.empty() || namesStandardOutput(output)) {
        std::fwrite(text.data(), 1, text.size(), out);
        return outputReached(out, err, what) ? STATUS_OK : STATUS_PORT_OR_FILE;
    }
    const platform::Status written =
        platform::replaceFile(output.c_str(), text.data(), text.size());
    if (!written.ok) {
        say(err, written.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    return STATUS_OK;
}

int writeImageOutput(const rom::RomImage& image, const std::string& output, std::FILE* err) {
    if (!namesStandardOutput(output)) {
        const platform::Status written = platform::writeImageFile(output.c_str(), image);
        if (written.ok) return STATUS_OK;
        say(err, written.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    if (!standardOutputTakesImage(err)) return STATUS_PORT_OR_FILE;
    const platform::ImageFileBytes bytes = platform::imageFileBytes(image);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return outputReached(stdout, err, "the image to standard output") ? STATUS_OK
                                                                      : STATUS_PORT_OR_FILE;
}

void reportImageWritten(const std::string& output, const rom::RomImage& image, std::FILE* err) {
    program::ProgramState s;
    program::acceptImage(s, image);
    sayf(err, "%s: %u channel%s, bank 1 %s",
        namesStandardOutput(output) ? "standard output" : platform::PrintableName(output).c_str(),
        unsigned{s.storedChannelCount}, s.storedChannelCount == 1 ? "" : "s",
        s.twoBanks() ? "in use" : "not in use");
}

void printDifferences(std::FILE* out, const std::vector<files::ValueDifference>& differences) {
    for (const files::ValueDifference& d : differences)
        std::fprintf(out, "%s\n", files::differenceText(d).c_str());
}

}  // namespace cli
