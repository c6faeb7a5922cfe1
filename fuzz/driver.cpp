// A plain mutation loop for the fuzz targets where libFuzzer is not available (a build with
// g++): the same entry point, the same command line for the common cases.
//   fuzz_x [-runs=N] [-seed=S] [-max_len=L] [-max_total_time=SECONDS] DIR_OR_FILE...
// Folders give seed inputs (read recursively); without -runs or -max_total_time, named files are
// run once each (to reproduce a finding). Before each input runs it is kept in memory; a crash
// writes it to ./crash-<n> first.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

// The target's entry point, linked in from the fuzz target; this loop ignores its return value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Weak, so a target without an initializer still links; main calls it only when its address is
// non-null, and before reading the options, so it may change argc and argv first.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
// Weak as well: non-null only when a sanitizer runtime is linked, which then calls writeCurrent
// when it ends the process after a report that raises no signal.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using Input = std::vector<std::uint8_t>;
// The input being run, copied here before each call so writeCurrent can save it from a signal
// handler or the sanitizer's callback.
Input current;

// The file is named after the process id, so several runs started in one folder keep apart their
// findings.
void writeCurrent() {
    char name[64];
    std::snprintf(name, sizeof name, "crash-%ld", static_cast<long>(::getpid()));
    if (FILE* f = std::fopen(name, "wb")) {
        std::fwrite(current.data(), 1, current.size(), f);
        std::fclose(f);
        std::fprintf(stderr, "fuzz: the failing input is in %s\n", name);
    }
}

// After saving the input, the default action is restored and the signal raised again, so the
// process still dies by that same signal.
void onSignal(int sig) {
    writeCurrent();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Reads the whole file as bytes; false only when it cannot be opened.
bool readFile(const std::filesystem::path& p, Input& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// Values that tend to find edges: sizes, signs, limits.
const std::uint32_t kInteresting[] = {0, 1, 2, 7, 8, 15, 16, 31, 32, 63, 64, 127, 128, 255, 256, 1023, 1024,
                                      4096, 8191, 8192, 8193, 32767, 32768, 65535, 65536, 0x7FFFFFFF,
                                      0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}
    // Uniform in 0 to n - 1, and 0 when n is 0, so an empty pool or input gives index 0 rather
    // than an error.
    std::size_t below(std::size_t n) { return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_) : 0; }

    // One to four mutations in a row, then a cut to maxLen; inserts may grow the input past maxLen
    // in between.
    void mutate(Input& in, const std::vector<Input>& pool, std::size_t maxLen) {
        const int count = 1 + static_cast<int>(below(4));
        for (int i = 0; i < count; ++i) once(in, pool);
        if (in.size() > maxLen) in.resize(maxLen);
    }

private:
    void once(Input& in, const std::vector<Input>& pool) {
        // An empty input can only have bytes inserted or spliced in, since cases 2 to 8 index into
        // it; an interesting number has two of the nine cases, so twice the chance of each other
        // kind.
        switch (below(in.empty() ? 2 : 9)) {
            case 0: {  // insert random bytes
                const std::size_t at = below(in.size() + 1), n = 1 + below(8);
                Input bytes(n);
                for (auto& b : bytes) b = static_cast<std::uint8_t>(below(256));
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
                break;
            }
            case 1: {  // splice in a piece of another input
                const Input& other = pool[below(pool.size())];
                if (other.empty()) break;
                // n is 1 to the smaller of 64 and the bytes after from, so the piece stays inside
                // other: size 10 and from 7 give n of 1 to 3.
                const std::size_t from = below(other.size()), n = 1 + below(std::min<std::size_t>(64, other.size() - from));
                const std::size_t at = below(in.size() + 1);
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(at), other.begin() + static_cast<std::ptrdiff_t>(from),
                          other.begin() + static_cast<std::ptrdiff_t>(from + n));
                break;
            }
            case 2: in[below(in.size())] ^= static_cast<std::uint8_t>(1u << below(8)); break;
            case 3: in[below(in.size())] = static_cast<std::uint8_t>(below(256)); break;
            case 4: {  // erase a range
                // As with the splice, the range never passes the end: size 5 and at 3 allow
                // erasing 1 or 2 bytes.
                const std::size_t at = below(in.size()), n = 1 + below(std::min<std::size_t>(16, in.size() - at));
                in.erase(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + n));
                break;
            }
            case 5: {  // duplicate a range
                const std::size_t at = below(in.size()), n = 1 + below(std::min<std::size_t>(32, in.size() - at));
                Input piece(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + n));
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(below(in.size() + 1)), piece.begin(), piece.end());
                break;
            }
            // Width is 1, 2 or 4 and the step is skipped when the input is shorter; 8193 (0x2001)
            // at width 2 writes 01 20 little-endian or 20 01 big-endian, and at width 1 only its
            // low byte.
            case 6: case 7: {  // an interesting number, little- or big-endian, 1, 2 or 4 bytes
                const std::uint32_t v = kInteresting[below(std::size(kInteresting))];
                const std::size_t width = std::size_t(1) << below(3);
                if (in.size() < width) break;
                const std::size_t at = below(in.size() - width + 1);
                const bool big = below(2);
                for (std::size_t k = 0; k < width; ++k)
                    in[at + k] = static_cast<std::uint8_t>(v >> (8 * (big ? width - 1 - k : k)));
                break;
            }
            default: {  // an ASCII digit or sign, for the text formats
                // sizeof text - 1 leaves out the closing NUL, so a zero byte is never picked here.
                static const char text[] = "0123456789-+.&HhOoEe\r\n\t ;=[]#\\|()";
                in[below(in.size())] = static_cast<std::uint8_t>(text[below(sizeof text - 1)]);
                break;
            }
        }
    }
    std::mt19937 rng_;
};

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    long runs = -1, maxTime = -1;
    std::uint32_t seed = static_cast<std::uint32_t>(std::random_device{}());
    std::size_t maxLen = 4096;
    std::vector<Input> pool;
    std::vector<Input> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // rfind at position 0 tests for a prefix; a value atol cannot read gives 0.
        if (a.rfind("-runs=", 0) == 0) runs = std::atol(a.c_str() + 6);
        else if (a.rfind("-seed=", 0) == 0) seed = static_cast<std::uint32_t>(std::atol(a.c_str() + 6));
        else if (a.rfind("-max_len=", 0) == 0) maxLen = static_cast<std::size_t>(std::atol(a.c_str() + 9));
        else if (a.rfind("-max_total_time=", 0) == 0) maxTime = std::atol(a.c_str() + 16);
        else if (a[0] == '-') continue;  // libFuzzer's other options mean nothing here
        else if (std::filesystem::is_directory(a)) {
            // A folder's seeds are cut to the maxLen in force when it is read, so -max_len applies
            // only to folders named after it.
            for (const auto& e : std::filesystem::recursive_directory_iterator(a)) {
                Input in;
                if (e.is_regular_file() && readFile(e.path(), in)) {
                    if (in.size() > maxLen) in.resize(maxLen);
                    pool.push_back(std::move(in));
                }
            }
        } else {
            Input in;
            // An unreadable named file ends the run with status 2 before anything runs.
            if (!readFile(a, in)) {
                std::fprintf(stderr, "fuzz: cannot read %s\n", a.c_str());
                return 2;
            }
            files.push_back(std::move(in));
        }
    }
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(writeCurrent);
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, onSignal);

    auto run = [](const Input& in) {
        current = in;
        LLVMFuzzerTestOneInput(current.data(), current.size());
    };
    // Only named files and no -runs or -max_total_time: each runs once unchanged, to reproduce a
    // finding.
    if (runs < 0 && maxTime < 0 && !files.empty()) {
        for (const Input& in : files) run(in);
        std::fprintf(stderr, "fuzz: ran %zu input(s)\n", files.size());
        return 0;
    }
    // Otherwise named files join the seeds; an empty pool gets one empty input so mutation has a
    // start.
    for (Input& in : files) pool.push_back(std::move(in));
    if (pool.empty()) pool.emplace_back();
    // Every seed runs once first and counts towards -runs: with -runs=10 and 20 seeds no mutant
    // runs at all.
    for (const Input& in : pool) run(in);

    Mutator mutator(seed);
    const auto start = std::chrono::steady_clock::now();
    long done = static_cast<long>(pool.size());
    // -runs wins; -max_total_time alone runs without a count until the time is up; with neither,
    // 100000 inputs in all.
    const long limit = runs >= 0 ? runs : (maxTime >= 0 ? -1 : 100000);
    while (limit < 0 || done < limit) {
        if (maxTime >= 0 && std::chrono::steady_clock::now() - start >= std::chrono::seconds(maxTime)) break;
        // A copy of a seed is mutated, and mutants never join the pool, so each round starts from
        // a seed.
        Input in = pool[mutator.below(pool.size())];
        mutator.mutate(in, pool, maxLen);
        run(in);
        ++done;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Reaching this line means no input crashed the process.
    std::fprintf(stderr, "fuzz: %ld inputs in %.1f s (seed %u, %zu seeds), no failure\n", done, secs, seed, pool.size());
    return 0;
}
