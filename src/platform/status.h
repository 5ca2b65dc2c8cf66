// The one shape of a result that can fail with a reason a person can read: the platform
// layer returns it, and the screen or command that asked decides what the user sees.
// Fixed in size, so the screens can pass it around without allocating.
#pragma once

#include <array>

namespace platform {

struct Status {
    bool ok = true;
    std::array<char, 256> reason{};  // empty when ok

    static Status success() { return {}; }
    static Status failure(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

}  // namespace platform
