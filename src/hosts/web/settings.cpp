#include "settings.h"

#include <cmath>
#include <cstdlib>

#include "runtime/number_text.h"
#include "runtime/platform.h"

namespace web {

namespace {

bool parseNumber(const std::string& s, double& out) { return rt::readNumber(s, out); }

}  // namespace

// A value must be of the kind of its default: an address stays an address, a number a number.
bool Settings::set(const std::string& key, const std::string& value) {
    const hosts::Settings defaults;
    auto fallback = defaults.get(key);
    if (!fallback) return false;
    double number = 0;
    if (parseNumber(*fallback, number)) {
        if (!parseNumber(value, number) || number <= 0) return false;
    } else if (rt::isWebUrl(*fallback)) {
        if (!rt::isWebUrl(value)) return false;
    } else if (value.empty()) {
        return false;
    }
    values_.set(key, value);
    return true;
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    return values_.get(key, fallback);
}

double Settings::number(const std::string& key, double fallback) const { return values_.number(key, fallback); }

}  // namespace web
