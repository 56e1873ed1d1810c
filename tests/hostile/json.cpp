#include "json.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/text_field.h"

namespace hostile {

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    bool document(Json& out) {
        if (!value(out, 0)) return false;
        skipSpace();
        return pos_ == s_.size() || fail("text after the value");
    }
    std::string error() const { return error_ + " at byte " + std::to_string(pos_); }

private:
    bool fail(const char* why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    void skipSpace() {
        while (pos_ < s_.size() && std::strchr(" \t\r\n", s_[pos_])) ++pos_;
    }
    bool literal(const char* word) {
        std::size_t n = std::strlen(word);
        if (s_.compare(pos_, n, word) != 0) return false;
        pos_ += n;
        return true;
    }

    bool value(Json& out, int depth) {
        if (depth > 64) return fail("nested too deeply");
        skipSpace();
        if (pos_ >= s_.size()) return fail("unexpected end");
        char c = s_[pos_];
        if (c == '{') return object(out, depth);
        if (c == '[') return array(out, depth);
        if (c == '"') {
            out.type = Json::Type::String;
            return string(out.string);
        }
        if (literal("true") || literal("false")) {
            out.type = Json::Type::Bool;
            out.boolean = c == 't';
            return true;
        }
        if (literal("null")) return true;
        return number(out);
    }

    bool number(Json& out) {
        const char* start = s_.c_str() + pos_;
        char* end = nullptr;
        out.number = std::strtod(start, &end);
        if (end == start) return fail("not a value");
        out.type = Json::Type::Number;
        pos_ += std::size_t(end - start);
        return true;
    }

    bool object(Json& out, int depth) {
        out.type = Json::Type::Object;
        ++pos_;
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
        for (;;) {
            skipSpace();
            std::string key;
            if (pos_ >= s_.size() || s_[pos_] != '"' || !string(key)) return fail("expected a key");
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_++] != ':') return fail("expected ':'");
            out.members.emplace_back(std::move(key), Json());
            if (!value(out.members.back().second, depth + 1)) return false;
            skipSpace();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
            return fail("expected ',' or '}'");
        }
    }

    bool array(Json& out, int depth) {
        out.type = Json::Type::Array;
        ++pos_;
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
        for (;;) {
            out.items.emplace_back();
            if (!value(out.items.back(), depth + 1)) return false;
            skipSpace();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
            return fail("expected ',' or ']'");
        }
    }

    bool hex4(std::uint32_t& v) {
        if (pos_ + 4 > s_.size()) return fail("short \\u escape");
        char digits[5] = {};
        s_.copy(digits, 4, pos_);
        char* end = nullptr;
        v = std::uint32_t(std::strtoul(digits, &end, 16));
        if (end != digits + 4) return fail("bad \\u escape");
        pos_ += 4;
        return true;
    }

    bool string(std::string& out) {
        ++pos_;  // the opening quote
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) break;
            char e = s_[pos_++];
            static const char kFrom[] = "\"\\/bfnrt", kTo[] = "\"\\/\b\f\n\r\t";
            if (const char* k = e ? std::strchr(kFrom, e) : nullptr) {
                out += kTo[k - kFrom];
            } else if (e == 'u') {
                std::uint32_t cp = 0, low = 0;
                if (!hex4(cp)) return false;
                if (cp >= 0xD800 && cp < 0xDC00) {  // a surrogate pair
                    if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return fail("lone surrogate");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return fail("lone surrogate");
                }
                rt::appendUtf8(out, char32_t(cp));
            } else {
                return fail("unknown escape");
            }
        }
        return fail("unterminated string");
    }

    const std::string& s_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

const Json* Json::get(const std::string& key) const {
    for (const auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

std::optional<Json> parseJson(const std::string& text, std::string* error) {
    Reader r(text);
    Json out;
    if (r.document(out)) return out;
    if (error) *error = r.error();
    return std::nullopt;
}

}  // namespace hostile
