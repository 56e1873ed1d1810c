#include "det_math.h"

#include <cstdint>
#include <cstring>

namespace rt::synth {

namespace {

// 2^n for integer n in the range of normal doubles, built from its bits.
double powerOfTwo(int n) {
    const std::uint64_t bits = std::uint64_t(n + 1023) << 52;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

}  // namespace

double detExp2(double x) {
    if (x > 1000) return HUGE_VAL;
    if (x < -1000) return 0.0;
    // 2^x = 2^n * e^(f ln 2) with |f| <= 0.5: the Taylor series of e^y to
    // y^9 is exact to about 2e-12 for |y| <= 0.35.
    const double n = std::floor(x + 0.5);
    const double y = (x - n) * 0.69314718055994530942;
    double p = 1.0 / 362880;
    p = p * y + 1.0 / 40320;
    p = p * y + 1.0 / 5040;
    p = p * y + 1.0 / 720;
    p = p * y + 1.0 / 120;
    p = p * y + 1.0 / 24;
    p = p * y + 1.0 / 6;
    p = p * y + 0.5;
    p = p * y + 1.0;
    p = p * y + 1.0;
    return p * powerOfTwo(int(n));
}

double detLog2(double x) {
    if (!(x > 0)) return -HUGE_VAL;
    int e = 0;
    double m = std::frexp(x, &e);  // x = m * 2^e, m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2;
        --e;
    }
    // ln m = 2 atanh(z), z = (m - 1) / (m + 1), |z| < 0.172.
    const double z = (m - 1) / (m + 1), z2 = z * z;
    double term = z, sum = z;
    for (int k = 1; k <= 10; ++k) {
        term *= z2;
        sum += term / (2 * k + 1);
    }
    return e + 2 * sum * 1.44269504088896340736;
}

double detSinTurns(double x) {
    // Fold onto [-1/4, 1/4] turns without cancelling small arguments.
    double r = x - std::floor(x);  // [0, 1)
    if (r > 0.75)
        r -= 1.0;
    else if (r > 0.25)
        r = 0.5 - r;
    const double t = r * 6.28318530717958647692;
    const double t2 = t * t;
    double term = t, sum = t;
    for (int k = 1; k <= 9; ++k) {
        term = -term * t2 / double((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

}  // namespace rt::synth
