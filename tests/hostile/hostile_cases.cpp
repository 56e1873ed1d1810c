#include "hostile_cases.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "hosts_common/stb_write.h"
#include "json.h"

namespace hostile {

namespace {

void appendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

// RGBA: red across, green down, a little blue, opaque.
std::vector<unsigned char> gradient(int w, int h) {
    std::vector<unsigned char> px(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            p[0] = (unsigned char)(x * 255 / (w > 1 ? w - 1 : 1));
            p[1] = (unsigned char)(y * 255 / (h > 1 ? h - 1 : 1));
            p[2] = 90;
            p[3] = 255;
        }
    return px;
}

std::string picture(bool png, int w, int h) {
    if (w < 1 || h < 1 || w > 4096 || h > 4096) throw std::runtime_error("picture size out of range");
    std::string out;
    auto px = gradient(w, h);
    if (png)
        stbi_write_png_to_func(appendTo, &out, w, h, 4, px.data(), w * 4);
    else
        stbi_write_jpg_to_func(appendTo, &out, w, h, 4, px.data(), 90);
    return out;
}

std::string fromHex(const std::string& hex) {
    if (hex.size() % 2) throw std::runtime_error("odd hex digits");
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        char* end = nullptr;
        std::string pair = hex.substr(i, 2);
        long b = std::strtol(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2) throw std::runtime_error("bad hex digits");
        out += char(b);
    }
    return out;
}

std::size_t count(const Json* j, std::size_t fallback) {
    if (!j) return fallback;
    if (j->type != Json::Type::Number || j->number < 0) throw std::runtime_error("a count must be a number >= 0");
    return std::size_t(j->number);
}

std::string piece(const Json& p) {
    if (p.type == Json::Type::String) return p.string;
    if (p.type != Json::Type::Object) throw std::runtime_error("a piece is a string or an object");
    if (const Json* hex = p.get("hex")) return fromHex(hex->string);
    if (const Json* text = p.get("repeat")) {
        std::string out;
        std::size_t times = count(p.get("times"), 1);
        out.reserve(text->string.size() * times);
        for (std::size_t i = 0; i < times; ++i) out += text->string;
        return out;
    }
    for (const char* format : {"png", "jpeg"}) {
        const Json* size = p.get(format);
        if (!size) continue;
        if (size->items.size() != 2) throw std::runtime_error("a picture's size is [width, height]");
        std::string bytes = picture(format[0] == 'p', int(size->items[0].number), int(size->items[1].number));
        std::size_t from = count(p.get("from"), 0), to = count(p.get("to"), bytes.size());
        if (from > to || to > bytes.size()) throw std::runtime_error("a cut outside the picture");
        return bytes.substr(from, to - from);
    }
    throw std::runtime_error("unknown piece");
}

std::string pieces(const Json* list) {
    if (!list || list->type != Json::Type::Array) throw std::runtime_error("expected a list of pieces");
    std::string out;
    for (const Json& p : list->items) out += piece(p);
    return out;
}

hosts::ProbeKind kindOf(const std::string& name) {
    if (name == "xml") return hosts::ProbeKind::Xml;
    if (name == "image") return hosts::ProbeKind::Image;
    if (name == "url") return hosts::ProbeKind::Url;
    throw std::runtime_error("unknown kind " + name);
}

std::string text(const Json& c, const char* key) {
    const Json* j = c.get(key);
    if (!j || j->type != Json::Type::String) throw std::runtime_error(std::string("no ") + key);
    return j->string;
}

}  // namespace

std::vector<Case> loadCases(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream all;
    all << in.rdbuf();
    std::string error;
    std::optional<Json> doc = parseJson(all.str(), &error);
    if (!doc) throw std::runtime_error(path + ": " + error);
    const Json* list = doc->get("cases");
    if (!list || list->type != Json::Type::Array) throw std::runtime_error(path + ": no list of cases");
    std::vector<Case> cases;
    for (const Json& c : list->items) {
        Case out;
        out.name = c.get("name") ? c.get("name")->string : "(unnamed)";
        try {
            out.kindName = text(c, "kind");
            out.kind = kindOf(out.kindName);
            out.input = pieces(c.get("input"));
            const Json* expect = c.get("expect");
            out.expect = expect && expect->type == Json::Type::String ? expect->string : pieces(expect);
        } catch (const std::exception& e) {
            throw std::runtime_error(path + ": case \"" + out.name + "\": " + e.what());
        }
        cases.push_back(std::move(out));
    }
    return cases;
}

std::string defaultCasesPath() {
    const char* env = std::getenv("ROOM_SOURCE_DIR");
    std::string root = env && *env ? env : ROOM_SOURCE_DIR_DEFAULT;
    return root + "/tests/data/hostile/cases.json";
}

std::string runCase(rt::Platform& platform, const Case& c, const std::function<void()>& pump) {
    // Shared: an outcome that comes after the deadline has somewhere to go.
    auto outcome = std::make_shared<std::optional<std::string>>();
    hosts::probeInput(platform, c.kind, c.input, [outcome](const std::string& o) { *outcome = o; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!*outcome && std::chrono::steady_clock::now() < deadline) pump();
    return outcome->value_or("no outcome");
}

}  // namespace hostile
