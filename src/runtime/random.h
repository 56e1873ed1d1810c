// The seeded random source a host hands the runtime; never a global one.
#pragma once

#include <cstdint>

namespace rt {

// xoshiro-style generator (splitmix64 seeding, xorshift64* output): small,
// fast, and identical on every host for the same seed.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t nextU64();
    // Uniform in [0, 1).
    double next();
    // Uniform integer in [0, n); 0 when n <= 0.
    int below(int n);

private:
    std::uint64_t state_ = 0;
};

}  // namespace rt
