// Preloaded by the end-to-end tests: fsync(), rename() or link(), whichever
// ROMWRITER_TEST_FAIL names, fails with EIO as on a dying disk; every other call goes
// through untouched.
#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool failing(const char* call) {
    const char* which = std::getenv("ROMWRITER_TEST_FAIL");
    return which != nullptr && std::strcmp(which, call) == 0;
}

template <typename Call>
Call next(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    if (failing("fsync")) {
        errno = EIO;
        return -1;
    }
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (failing("rename")) {
        errno = EIO;
        return -1;
    }
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

extern "C" int link(const char* from, const char* to) noexcept {
    if (failing("link")) {
        errno = EIO;
        return -1;
    }
    static const auto real = next<int (*)(const char*, const char*)>("link");
    return real(from, to);
}
