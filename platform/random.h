#pragma once
// The one random generator of a program: draws in [0, 1), re-seeded from the clock or fixed by tests.
#include <cstdint>

namespace platform {

double Rnd();
void Randomize();                  // re-seed from the clock (unless fixed)
void Randomize(std::uint32_t seed);  // this seed, fixed or not
// Tests: a fixed seed that Randomize() then keeps (re-seeding restarts the same sequence).
void fixRandom(std::uint32_t seed);
void unfixRandom();

}  // namespace platform
