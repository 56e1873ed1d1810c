// The host's settings: one file of `key = value` lines over embedded
// defaults that point at the local catalogue server. Lines starting with '#'
// and blank lines are ignored; keys the defaults do not know are kept, so a
// host can add its own.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace hosts {

class Settings {
public:
    // The embedded defaults.
    Settings();

    // Settings from the text of a settings file over the defaults. When the
    // text is malformed, `error` gets one line naming `source`, the line
    // number and the problem, and the result is the defaults alone.
    static Settings fromText(const std::string& text, const std::string& source, std::string* error);
    // Settings from a file; a missing file means the defaults without error.
    static Settings fromFile(const std::string& path, std::string* error);

    std::optional<std::string> get(const std::string& key) const;
    std::string get(const std::string& key, const std::string& fallback) const;
    // The value as a number, or `fallback` when missing or not a number.
    double number(const std::string& key, double fallback) const;
    void set(const std::string& key, const std::string& value);

    const std::map<std::string, std::string>& values() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace hosts
