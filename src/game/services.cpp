#include "services.h"

#include <cstdlib>

namespace game {

Services& services() {
    static Services s;
    return s;
}

double numberSetting(const char* key, double fallback) {
    std::string text = platform().setting(key, "");
    if (text.empty()) return fallback;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    return end && *end == '\0' ? v : fallback;
}

}  // namespace game
