// The web host's settings: defaults that point at the local catalogue server,
// overridden key by key from the config.json beside the page.
#pragma once

#include <map>
#include <string>

namespace web {

class Settings {
public:
    Settings();

    // Takes one value from config.json. Unknown keys and values that do not fit
    // their key are refused (the default stays); returns whether it was taken.
    bool set(const std::string& key, const std::string& value);
    // The value of a key, or `fallback` when no default or config names it.
    std::string get(const std::string& key, const std::string& fallback = {}) const;
    double number(const std::string& key, double fallback) const;

private:
    std::map<std::string, std::string> values_;
};

}  // namespace web
