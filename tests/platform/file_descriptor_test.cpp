// The descriptor owner: closed once on every way out, handed on without a close.
#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <utility>

namespace {

bool isOpen(int fd) {
    // F_GETFD fails for a number that is not open. Numbers are reused, so the answer holds only
    // while nothing else opens a file between the close and this check.
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileDescriptor, ClosesOnceAndHandsOnWithoutClosing) {
    int raw = -1;
    {
        const platform::FileDescriptor owned(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        raw = owned.get();
        ASSERT_TRUE(isOpen(raw));
    }
    EXPECT_FALSE(isOpen(raw)) << "left open at the end of its scope";

    platform::FileDescriptor first(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    raw = first.get();
    platform::FileDescriptor second(std::move(first));
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(second.get(), raw);
    EXPECT_EQ(second.close(), 0);
    EXPECT_FALSE(isOpen(raw));
    EXPECT_EQ(second.close(), 0) << "a second close must not close another file's descriptor";

    platform::FileDescriptor handed(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    // release gives up the number without closing it, so from here on the test owns the descriptor
    // and has to close it itself.
    raw = handed.release();
    EXPECT_FALSE(handed.valid());
    EXPECT_TRUE(isOpen(raw)) << "released, yet closed";
    ::close(raw);
}

}  // namespace
