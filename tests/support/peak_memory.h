#pragma once
// The process's peak resident memory so far, for tests that show an input cannot make the
// program hold much more than it did before.
#include <sys/resource.h>

namespace testing_support {

inline long maxRssMiB() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

}  // namespace testing_support
