/*
 * Holds the process-wide stage and platform pointers, null until filled in, and reads numeric
 * settings through the platform.
 */
#include "services.h"

#include "runtime/number_text.h"

namespace game {

Services& services() {
    static Services s;
    return s;
}

double numberSetting(const char* key, double fallback) {
    std::string text = platform().setting(key, "");
    if (text.empty()) return fallback;
    double v = 0;
    return rt::readNumber(text, v) ? v : fallback;
}

}  // namespace game
