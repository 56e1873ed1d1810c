// The web host's settings: the defaults every host shares (hosts/common),
// overridden key by key from the config.json beside the page.
#pragma once

#include <string>

#include "hosts/common/settings.h"

namespace web {

class Settings {
public:
    // Takes one value from config.json. Keys the defaults do not name, and
    // values that do not fit their key (an address that is not http or https,
    // a number that is not positive and finite), are refused and the default
    // stays; returns whether the value was taken.
    bool set(const std::string& key, const std::string& value);
    // The value of a key, or `fallback` when no default or config names it.
    std::string get(const std::string& key, const std::string& fallback = {}) const;
    double number(const std::string& key, double fallback) const;

private:
    hosts::Settings values_;
};

}  // namespace web
