// Whether what a command printed reached its reader: a full disk or a closed pipe must
// not pass for success.
#pragma once

#include <cstdio>

namespace app {

// Flushes out; when anything printed to it was lost, one line on err
// ("romwriter: cannot write WHAT: reason") and false.
bool outputReached(std::FILE* out, std::FILE* err, const char* what);

}  // namespace app
