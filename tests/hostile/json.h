// A small JSON reader for the tests' data files: objects, arrays, strings
// (with every escape), numbers, true, false and null.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hostile {

struct Json {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;                               // UTF-8
    std::vector<Json> items;                          // Array
    std::vector<std::pair<std::string, Json>> members;  // Object, in file order

    // The member of that key, or null when there is none (or this is no object).
    const Json* get(const std::string& key) const;
};

// The value, or nothing with `error` telling where the text went wrong.
std::optional<Json> parseJson(const std::string& text, std::string* error = nullptr);

}  // namespace hostile
