/*
 * Reads decimal text into doubles and writes doubles as decimal text. Reading gathers the digits
 * into a 64-bit mantissa and a power of ten, then scales; writing rounds in units of the last
 * decimal, splits whole part from fraction, and builds the whole part from base 10^9 limbs. No
 * state is kept between calls, and a refused text leaves the caller's output untouched.
 */
#include "number_text.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace rt {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double scaled(double mantissa, int power) {
    if (power >= 0 && power <= 22) return mantissa * kExactTens[power];
    // Divides because 10^-n has no exact double: 25 with power -1 is 25 / 10 = 2.5, rounded once.
    if (power < 0 && power >= -22) return mantissa / kExactTens[-power];
    return mantissa * std::pow(10.0, power);
}

// The decimal digits of a whole number held in a double, exactly, however large.
std::string wholeDigits(double whole) {
    int exponent = 0;
    double m = std::frexp(whole, &exponent);  // whole = m * 2^exponent, 0.5 <= m < 1
    auto bits = std::uint64_t(std::ldexp(m, 53));
    exponent -= 53;
    // A whole number has only zero bits to drop here: 5 is 0.625 * 2^3, so 50 halvings leave bits
    // 5, exponent 0.
    while (exponent < 0 && bits % 2 == 0) {
        bits /= 2;
        ++exponent;
    }
    // Base 10^9 limbs, least significant first, doubled once per remaining power of two.
    std::vector<std::uint32_t> limbs;
    for (; bits; bits /= 1000000000) limbs.push_back(std::uint32_t(bits % 1000000000));
    for (; exponent > 0; --exponent) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            std::uint64_t v = std::uint64_t(limb) * 2 + carry;
            limb = std::uint32_t(v % 1000000000);
            carry = std::uint32_t(v / 1000000000);
        }
        if (carry) limbs.push_back(carry);
    }
    if (limbs.empty()) return "0";
    std::string out = std::to_string(limbs.back());
    // Lower limbs keep their leading zeros: {5, 1} reads "1000000005".
    for (size_t i = limbs.size() - 1; i-- > 0;) {
        std::string part = std::to_string(limbs[i]);
        out += std::string(9 - part.size(), '0') + part;
    }
    return out;
}

}  // namespace

bool readNumber(std::string_view text, double& out) {
    size_t i = 0, e = text.size();
    bool negative = false;
    if (i < e && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Up to 19 digits into a whole-number mantissa; later digits only move the power.
    std::uint64_t mantissa = 0;
    int power = 0, digits = 0, kept = 0;
    auto digit = [&](char c, bool fraction) {
        ++digits;
        // Leading zeros use up none of the 19 digits, but those after the point still count:
        // "0.05" gives mantissa 5, power -2.
        if (kept == 0 && c == '0') {
            if (fraction) --power;
            return;
        }
        // 19 digits stay below 10^19, which fits 64 bits.
        if (kept < 19) {
            mantissa = mantissa * 10 + std::uint64_t(c - '0');
            ++kept;
            if (fraction) --power;
        } else if (!fraction) {
            ++power;
        }
    };
    for (; i < e && isDigit(text[i]); ++i) digit(text[i], false);
    if (i < e && text[i] == '.')
        for (++i; i < e && isDigit(text[i]); ++i) digit(text[i], true);
    if (digits == 0) return false;
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExp = false;
        if (i < e && (text[i] == '+' || text[i] == '-')) negativeExp = text[i++] == '-';
        int exp = 0, expDigits = 0;
        // Past the cap, digits are still consumed but no longer added, so a long exponent cannot
        // overflow the int.
        for (; i < e && isDigit(text[i]); ++i, ++expDigits)
            if (exp < 100000) exp = exp * 10 + (text[i] - '0');
        if (expDigits == 0) return false;
        power += negativeExp ? -exp : exp;
    }
    if (i != e) return false;
    // Zero skips the scaling, where "0e999" would become 0 * infinity, a NaN.
    double v = mantissa == 0 ? 0 : scaled(double(mantissa), power);
    if (!std::isfinite(v)) return false;
    out = negative ? -v : v;
    return true;
}

std::string decimalText(double v, int decimals) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    const double unit = kExactTens[decimals];
    const double magnitude = std::fabs(v);
    double whole = 0, fraction = std::round(magnitude * unit);
    if (fraction >= 9007199254740992.0) {
        // Too large to scale exactly: the whole part and the fraction apart.
        whole = std::floor(magnitude);
        fraction = std::round((magnitude - whole) * unit);
        if (fraction >= unit) {
            whole += 1;
            fraction = 0;
        }
    } else {
        // Rounding came first, so a carry reaches the whole part: 0.999 to 2 decimals is 100
        // units, giving whole 1, fraction 0.
        whole = std::floor(fraction / unit);
        fraction -= whole * unit;
    }
    // Tested before the sign is added, so -0.001 to 2 decimals gives "0".
    if (whole == 0 && fraction == 0) return "0";
    std::string out = (v < 0 ? "-" : "") + wholeDigits(whole);
    if (fraction > 0) {
        std::string digits = std::to_string(std::uint64_t(fraction));
        // Restores zeros after the point: 1.05 to 2 decimals leaves fraction 5, written "05".
        digits.insert(0, size_t(decimals) - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        out += "." + digits;
    }
    return out;
}

}  // namespace rt
