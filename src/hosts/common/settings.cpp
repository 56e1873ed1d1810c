/*
 * Keeps settings as text in a map that starts with the built-in defaults and is overwritten line
 * by line from a file. fromFile reads the whole file and hands it to fromText, which runs
 * parseLine over each line into a scratch Settings, so one bad line discards the file instead of
 * leaving it half applied. Text becomes a number only when number() is called.
 */
#include "settings.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/number_text.h"

namespace hosts {

namespace {

// Decides only whether parseLine checks the value; Text accepts whatever follows the '=', even
// nothing.
enum class ValueKind { Text, PositiveNumber };

struct KnownSetting {
    const char* key;
    const char* fallback;
    ValueKind kind;
};

// Every setting the project reads, with its default.
constexpr KnownSetting kKnownSettings[] = {
    {"urlPath", "http://127.0.0.1:8765/amfphp/gateway.php", ValueKind::Text},
    {"catalogueHost", "http://127.0.0.1:8765", ValueKind::Text},
    {"moreAppsUrl", "http://127.0.0.1:8765/ourapp_mobile.html", ValueKind::Text},
    {"companionGameUrl", "http://127.0.0.1:8765/companion.html", ValueKind::Text},
    {"ratingUrl", "http://127.0.0.1:8765/rate.html", ValueKind::Text},
    {"walkthroughVideoId", "walkthrough", ValueKind::Text},
    {"probeTimeoutMs", "5000", ValueKind::PositiveNumber},
    {"httpConnectTimeoutMs", "5000", ValueKind::PositiveNumber},
    {"httpTimeoutMs", "10000", ValueKind::PositiveNumber},
    {"httpMaxBytes", "1048576", ValueKind::PositiveNumber},
    {"frameRate", "30", ValueKind::PositiveNumber},
};

// Null means an unknown key, which parseLine still stores, only without a number check.
const KnownSetting* known(const std::string& key) {
    for (const auto& k : kKnownSettings)
        if (key == k.key) return &k;
    return nullptr;
}

std::optional<double> parseNumber(const std::string& text) {
    double v = 0;
    if (!rt::readNumber(text, v)) return std::nullopt;
    return v;
}

// std::isspace is undefined for negative values, hence the casts: UTF-8 bytes are negative where
// char is signed. A blank string ends with b == e and yields an empty one.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool validKey(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') return false;
    return true;
}

// Checks one line; empty when it is fine, else what is wrong with it.
std::string parseLine(const std::string& raw, std::map<std::string, std::string>& out) {
    // Trimming also drops the '\r' of CRLF files, as fromText splits at '\n' alone.
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') return {};
    size_t eq = line.find('=');
    if (eq == std::string::npos) return "expected key = value, got \"" + line + "\"";
    std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
    if (!validKey(key)) return "\"" + key + "\" is not a setting name (letters, digits, _ . -)";
    const KnownSetting* k = known(key);
    if (k && k->kind == ValueKind::PositiveNumber) {
        auto v = parseNumber(value);
        if (!v || *v <= 0) return key + " must be a positive number, got \"" + value + "\"";
    }
    // When a key is given twice, the later line wins.
    out[key] = value;
    return {};
}

}  // namespace

Settings::Settings() {
    for (const auto& k : kKnownSettings) values_[k.key] = k.fallback;
}

// `error` is written only on failure, so a caller that tests it should pass it in empty.
Settings Settings::fromText(const std::string& text, const std::string& source, std::string* error) {
    Settings parsed;
    size_t start = 0;
    // A byte order mark some editors write is not part of the first key.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    for (int lineNo = 1; start <= text.size(); ++lineNo) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string problem = parseLine(text.substr(start, end - start), parsed.values_);
        if (!problem.empty()) {
            if (error) *error = source + ":" + std::to_string(lineNo) + ": " + problem;
            // `parsed` may already hold earlier lines, so a fresh object is returned.
            return Settings();
        }
        start = end + 1;
    }
    return parsed;
}

Settings Settings::fromFile(const std::string& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (errno != ENOENT && error) *error = path + ": cannot read: " + std::strerror(errno);
        return Settings();
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // fread returns 0 both at the end and on an error; ferror tells them apart. errno is saved
    // next because fclose may change it.
    bool failed = std::ferror(f) != 0;
    int readErrno = errno;
    std::fclose(f);
    if (failed) {
        if (error) *error = path + ": cannot read: " + std::strerror(readErrno);
        return Settings();
    }
    return fromText(text, path, error);
}

std::optional<std::string> Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

double Settings::number(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // There is no range check here: a value from set() or under an unknown key can come back zero
    // or negative.
    return parseNumber(it->second).value_or(fallback);
}

void Settings::set(const std::string& key, const std::string& value) { values_[key] = value; }

}  // namespace hosts
