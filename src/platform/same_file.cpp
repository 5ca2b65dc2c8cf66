// An output that is one of the command's inputs, found by device and inode, or another of
// its outputs, found so too or, for files not made yet, by the place they would be made in.
#include "platform/same_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/printable_name.h"

namespace platform {

namespace {

// Where a file not made yet would be: its folder resolved, then its name; "" when the
// folder cannot be resolved either (the write then fails on its own).
std::string placeToBe(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char resolved[PATH_MAX];
    if (name.empty() || ::realpath(folder.c_str(), resolved) == nullptr) return "";
    return std::string(resolved) + "/" + name;
}

bool isFolder(const std::string& path, const struct stat& folder) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && info.st_dev == folder.st_dev &&
           info.st_ino == folder.st_ino;
}

enum class Same { NO, EXISTING, TO_BE_MADE };

Same sameFile(const char* a, const char* b) {
    struct stat sa {
    }, sb{};
    const bool aExists = ::stat(a, &sa) == 0;
    const bool bExists = ::stat(b, &sb) == 0;
    if (aExists && bExists) {
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? Same::EXISTING : Same::NO;
    }
    if (aExists || bExists) return Same::NO;
    const std::string placeA = placeToBe(a);
    return !placeA.empty() && placeA == placeToBe(b) ? Same::TO_BE_MADE : Same::NO;
}

}  // namespace

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash + 1 == path.size()) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool namesOneFile(const char* a, const char* b) {
    return sameFile(a, b) != Same::NO;
}

bool inFolder(const char* path, const char* folder) {
    struct stat kept {};
    if (::stat(folder, &kept) != 0 || !S_ISDIR(kept.st_mode)) return false;
    if (isFolder(folderOf(path), kept)) return true;
    char target[PATH_MAX];
    return ::realpath(path, target) != nullptr && isFolder(folderOf(target), kept);
}

bool isStandardOutput(const char* path) {
    struct stat named {
    }, out{};
    return ::stat(path, &named) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
           named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

Status checkNotTheInput(const char* output, const char* input) {
    if (sameFile(output, input) != Same::EXISTING) return Status::success();
    return Status::failure(Fault::SAME_FILE, 0, "cannot write %s: the same file as the input %s",
                           PrintableName(output).c_str(), PrintableName(input).c_str());
}

Status checkNotAnotherOutput(const char* output, const char* other) {
    if (sameFile(output, other) == Same::NO) return Status::success();
    return Status::failure(Fault::SAME_FILE, 0, "cannot write %s: the same file as the output %s",
                           PrintableName(output).c_str(), PrintableName(other).c_str());
}

}  // namespace platform
