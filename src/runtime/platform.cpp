#include "platform.h"

#include <cctype>

namespace rt {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool isDigits(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// host [":" port], where host is a name, an IPv4 address or a bracketed IPv6
// address. No user name: "https://store.example@elsewhere/" hides its real host.
bool isAuthority(const std::string& a) {
    if (a.empty() || a.find('@') != std::string::npos) return false;
    std::string port;
    if (a[0] == '[') {
        std::size_t close = a.find(']');
        if (close == std::string::npos || close == 1) return false;
        std::string rest = a.substr(close + 1);
        if (!rest.empty() && rest[0] != ':') return false;
        if (!rest.empty()) port = rest.substr(1);
    } else {
        std::size_t colon = a.find(':');
        if (colon == 0) return false;  // a port and no host
        if (colon != std::string::npos) port = a.substr(colon + 1);
    }
    if (port.size() > 5 || !isDigits(port)) return false;
    // Read by hand: std::stoi would bring the C library's number formatting into the phone build.
    long value = 0;
    for (char c : port) value = value * 10 + (c - '0');
    return value <= 65535;
}

}  // namespace

bool isWebUrl(const std::string& url) {
    if (url.size() > kMaxWebUrlBytes) return false;
    for (char c : url) {
        auto b = static_cast<unsigned char>(c);
        // Controls and spaces anywhere (a browser strips some and keeps others),
        // and backslashes, which browsers read as slashes.
        if (b <= 0x20 || b == 0x7F || c == '\\') return false;
    }
    std::size_t start = 0;
    if (startsWithNoCase(url, "http://"))
        start = 7;
    else if (startsWithNoCase(url, "https://"))
        start = 8;
    else
        return false;
    std::size_t end = url.find_first_of("/?#", start);
    return isAuthority(url.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

}  // namespace rt
