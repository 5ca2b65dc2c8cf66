// Files written whole: the mode a new or replaced file ends with, and a write that fails
// part-way (a full disk) leaving the old file and no temporary behind.
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// A file that can't be opened gives an empty string, so a missing file fails the comparison with
// "old" or "new" like wrong content does.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ReplaceFile, ANewFileFollowsTheUmaskAReplacedOneKeepsItsMode) {
    struct Case {
        const char* name;
        mode_t umaskWhileWriting;
        // A new file gets 0666 less the umask: 077 leaves 0600, 022 leaves 0644. A replaced file
        // must ignore the umask, since 077 would cut 02750 down to 02700.
        int existingMode;  // -1: no file yet
        mode_t expected;
    } cases[] = {
        {"new, umask 077", 077, -1, 0600},
        {"new, umask 022", 022, -1, 0644},
        {"replaced, setgid", 077, 02750, 02750},
        {"replaced, sticky", 077, 01644, 01644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("radio.rom");
        if (c.existingMode >= 0) {
            dir.write("radio.rom", "old");
            // chmod is not filtered by the umask and can set the setgid and sticky bits, so the
            // old file starts with exactly the mode in the row.
            ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.existingMode)), 0);
        }
        // The umask belongs to the whole process, so it is put back before the first assertion
        // that could leave the test early.
        const mode_t before = ::umask(c.umaskWhileWriting);
        const platform::Status written = platform::replaceFile(path.c_str(), "new", 3);
        ::umask(before);
        ASSERT_TRUE(written.ok) << written.reason.data();
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // 07777 keeps setuid, setgid and sticky beside the nine permission bits and drops the file
        // type.
        EXPECT_EQ(info.st_mode & 07777, c.expected);
        EXPECT_EQ(contentOf(path), "new");
    }
}

// A file size limit stands in for a full disk: the write fails part-way (EFBIG).
TEST(ReplaceFile, AWriteThatFailsLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string path = dir.write("radio.rom", "old");
    const std::string image(512, 'x');
    // The size limit and the ignored signal stay in the child; the parent keeps its normal limits
    // and checks the directory afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 100 bytes is less than the 512 of the image, so the write can start but not finish. With
        // SIGXFSZ ignored it returns an error instead of ending the process.
        const rlimit small{100, 100};
        // Status 2 tells a failed setup from a wrong result (1). _exit runs no destructors, so the
        // child's copy of dir leaves the directory to the parent.
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(2);
        const platform::Status written =
            platform::replaceFile(path.c_str(), image.data(), image.size());
        ::_exit(!written.ok && std::string(written.reason.data()).find("File too large") !=
                                   std::string::npos
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure is told, with its reason";
    EXPECT_EQ(contentOf(path), "old");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"radio.rom"});
}

}  // namespace
