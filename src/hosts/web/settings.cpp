#include "settings.h"

#include <cstdlib>

namespace web {

namespace {

enum class Kind { Url, Text, Number };

struct Entry {
    const char* key;
    Kind kind;
    const char* value;
    double min = 0, max = 0;  // for numbers
};

// One row per setting; the addresses are those of the local catalogue server.
const Entry kEntries[] = {
    {"urlPath", Kind::Url, "http://127.0.0.1:8765/amfphp/gateway.php"},
    {"catalogueHost", Kind::Url, "http://127.0.0.1:8765"},
    {"moreAppsUrl", Kind::Url, "http://127.0.0.1:8765/ourapp_mobile.html"},
    {"companionGameUrl", Kind::Url, "http://127.0.0.1:8765/companion.html"},
    {"ratingUrl", Kind::Url, "http://127.0.0.1:8765/rate.html"},
    {"walkthroughVideoId", Kind::Text, ""},  // no video unless config.json names one
    {"probeTimeoutMs", Kind::Number, "5000", 100, 120000},
    {"httpTimeoutMs", Kind::Number, "10000", 100, 120000},
    {"httpMaxBytes", Kind::Number, "1048576", 1024, 16 << 20},
    {"frameRate", Kind::Number, "30", 1, 120},
};

const Entry* find(const std::string& key) {
    for (const auto& e : kEntries)
        if (key == e.key) return &e;
    return nullptr;
}

bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && out == out;
}

bool isHttpUrl(const std::string& s) {
    auto starts = [&](const char* p) { return s.compare(0, std::char_traits<char>::length(p), p) == 0; };
    return (starts("http://") || starts("https://")) && s.find_first_of(" \t\r\n") == std::string::npos;
}

}  // namespace

Settings::Settings() {
    for (const auto& e : kEntries) values_[e.key] = e.value;
}

bool Settings::set(const std::string& key, const std::string& value) {
    const Entry* e = find(key);
    if (!e) return false;
    switch (e->kind) {
        case Kind::Url:
            if (!isHttpUrl(value)) return false;
            break;
        case Kind::Text:
            if (value.empty()) return false;
            break;
        case Kind::Number: {
            double v = 0;
            if (!parseNumber(value, v) || v < e->min || v > e->max) return false;
            break;
        }
    }
    values_[key] = value;
    return true;
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

double Settings::number(const std::string& key, double fallback) const {
    double v = 0;
    return parseNumber(get(key), v) ? v : fallback;
}

}  // namespace web
