#pragma once
// The process's peak resident memory so far, for tests that show an input cannot make the
// program hold much more than it did before.
#include <sys/resource.h>

namespace testing_support {

// AddressSanitizer keeps freed memory aside (up to 256 MB) to catch late uses, so there memory
// that churns shows as resident; a bound on growth allows for that.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr long kFreedMemoryHeldMiB = 256;
#else
inline constexpr long kFreedMemoryHeldMiB = 0;
#endif

inline long maxRssMiB() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

}  // namespace testing_support
