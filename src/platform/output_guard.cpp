// The output guard. Every test is a stat() or a comparison of names: the output itself
// is never opened here, so a named pipe cannot keep the program waiting in open().
#include "platform/output_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/image_file.h"
#include "platform/printable_name.h"
#include "platform/regular_file.h"
#include "platform/same_file.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

// The port under any of its names: the same node, or another node of the same device.
bool isThePort(const char* output, const char* port) {
    struct stat out {
    }, device{};
    if (::stat(output, &out) != 0 || ::stat(port, &device) != 0) return false;
    if (out.st_dev == device.st_dev && out.st_ino == device.st_ino) return true;
    return S_ISCHR(out.st_mode) && S_ISCHR(device.st_mode) && out.st_rdev == device.st_rdev;
}

// Whether a file begins as every trace does, with its first line's time stamp
// ("2027-01-03 02:53:14.517734 "): a trace is only ever added to a trace, so a mistyped
// --trace cannot turn an image or a profile into something no reader takes.
bool beginsAsATrace(const char* path) {
    constexpr char SHAPE[] = "0000-00-00 00:00:00.000000 ";
    constexpr std::size_t LENGTH = sizeof SHAPE - 1;
    Status why;
    const FileDescriptor file = openRegularFileForReading(path, why);
    char start[LENGTH];
    if (!file.valid() || ::read(file.get(), start, LENGTH) != static_cast<ssize_t>(LENGTH))
        return false;
    for (std::size_t k = 0; k < LENGTH; ++k) {
        const bool digit = std::isdigit(static_cast<unsigned char>(start[k])) != 0;
        if (SHAPE[k] == '0' ? !digit : start[k] != SHAPE[k]) return false;
    }
    return true;
}

// Whether the file's first line is `header` (ended by LF, CRLF or the end of the file):
// rows are only ever added under their own header, so a mistyped --log cannot turn an
// image, a profile or another CSV into something its reader no longer takes.
bool beginsWithLine(const char* path, std::string_view header) {
    Status why;
    const FileDescriptor file = openRegularFileForReading(path, why);
    std::string start(header.size() + 2, '\0');
    if (!file.valid()) return false;
    std::size_t got = 0;
    while (got < start.size()) {
        const ssize_t n = ::read(file.get(), start.data() + got, start.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    start.resize(got);
    if (start.compare(0, header.size(), header) != 0 || got < header.size()) return false;
    const std::string_view end = std::string_view(start).substr(header.size());
    return end.empty() || end[0] == '\n' || end == "\r\n" || end == "\r";
}

}  // namespace

Status checkOutput(const std::string& output, OutputUse use, const KeptFiles& kept,
                   std::string_view header) {
    const char* path = output.c_str();
    for (const std::string& input : kept.inputs) {
        if (input.empty()) continue;
        const Status distinct = checkNotTheInput(path, input.c_str());
        if (!distinct.ok) return distinct;
    }
    for (const std::string& other : kept.outputs) {
        if (other.empty()) continue;
        const Status distinct = checkNotAnotherOutput(path, other.c_str());
        if (!distinct.ok) return distinct;
    }
    const PrintableName name(output);
    if (!kept.port.empty() && isThePort(path, kept.port.c_str())) {
        return Status::failure(Fault::SAME_FILE, 0, "cannot write %s: the ROM writer's port",
                               name.c_str());
    }
    if (!kept.config.empty() && namesOneFile(path, kept.config.c_str())) {
        return Status::failure(Fault::SAME_FILE, 0, "cannot write %s: the config file",
                               name.c_str());
    }
    for (const std::string& folder : kept.backupFolders) {
        if (!folder.empty() && inFolder(path, folder.c_str())) {
            return Status::failure(Fault::SAME_FILE, 0,
                                   "cannot write %s: in the backup folder, which holds backups "
                                   "only",
                                   name.c_str());
        }
    }
    // A name that is not there yet is for the writer to tell. A link to nothing is refused
    // for every output alike: the trace's open() would follow it and make its target.
    struct stat info {};
    bool there = false;
    for (int look = 1; look <= LOOKS_AT_A_NAME; ++look) {
        there = ::stat(path, &info) == 0;
        if (there || errno != ENOENT) break;
        const MissingName now = lookAgain(path);
        if (now == MissingName::LINK_TO_NOTHING) return linkToNothing(path);
        if (now == MissingName::NOTHING) break;
    }
    if (there) {
        if (!S_ISREG(info.st_mode)) return notRegularFile(path, info.st_mode);
        if (use == OutputUse::WRITER_IMAGE && info.st_size != IMAGE_FILE_SIZE) {
            // In the words readImageFile uses for it, and why that matters here.
            return Status::failure(Fault::NOT_AN_IMAGE_FILE, 0,
                                   "%s is %s, and an image would replace it", name.c_str(),
                                   imageSizeFault(static_cast<long long>(info.st_size))
                                       .reason.data());
        }
        if (use == OutputUse::APPENDED && info.st_size > 0 && !beginsAsATrace(path)) {
            return Status::failure(Fault::NOT_A_TRACE, 0,
                                   "cannot add the trace to %s: it holds something other than "
                                   "a trace",
                                   name.c_str());
        }
        if (use == OutputUse::LOG && info.st_size > 0 && !beginsWithLine(path, header)) {
            return Status::failure(Fault::NOT_A_LOG, 0,
                                   "cannot add to %s: its first line is not the log's header "
                                   "%.*s",
                                   name.c_str(), static_cast<int>(header.size()), header.data());
        }
    }
    // The image-file writer tells a file it cannot write when it is sent to, as the screens
    // may only read from it; a log, when it is opened, before anything is sent.
    return use == OutputUse::REPLACED ? checkFileWritable(path) : Status::success();
}

}  // namespace platform
