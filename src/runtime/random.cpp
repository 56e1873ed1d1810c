/*
 * Steps a single 64-bit state, so equal seeds and equal calls give equal sequences.
 */
#include "random.h"

namespace rt {

void Random::reseed(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    state_ = (z ^ (z >> 31)) | 1;  // never zero
}

std::uint64_t Random::nextU64() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
double Random::next() { return double(nextU64() >> 11) * (1.0 / 9007199254740992.0); }

int Random::below(int n) {
    if (n <= 0) return 0;
    return int(next() * n);
}

}  // namespace rt
