/*
 * Keeps one mt19937 behind a mutex, built and seeded on first use by state(). Rnd divides a 32-bit
 * draw by 2^32, so it lies in [0, 1). Randomize() reseeds from clockSeed unless fixRandom stored a
 * seed, which it then reuses; unfixRandom clears that seed.
 */
#include "random.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <random>

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    std::mt19937 gen;
    std::optional<std::uint32_t> fixed;
    State() { gen.seed(clockSeed()); }
    static std::uint32_t clockSeed() {
        auto t = static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
        std::uint32_t dev = 0;
        try {
            std::random_device rd;
            dev = rd();
        } catch (...) {
        }
        // Folds the clock count's high 32 bits into its low ones, then mixes in random_device's
        // draw, or 0 when it throws.
        return static_cast<std::uint32_t>(t ^ (t >> 32)) ^ dev;
    }
};

State& state() {
    static State s;
    return s;
}

}  // namespace

double Rnd() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return static_cast<double>(s.gen()) / 4294967296.0;  // 2^32: always below 1
}

void Randomize() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // With a fixed seed, each call restarts the same sequence.
    s.gen.seed(s.fixed ? *s.fixed : State::clockSeed());
}

void Randomize(std::uint32_t seed) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.gen.seed(seed);
}

void fixRandom(std::uint32_t seed) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.fixed = seed;
    s.gen.seed(seed);
}

void unfixRandom() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.fixed.reset();
    s.gen.seed(State::clockSeed());
}

}  // namespace platform
