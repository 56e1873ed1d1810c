// Small helpers for importing SVG text in tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "import_error.h"
#include "importer.h"

namespace artfix {

// An SVG file "art/t.svg" whose root is symbol "t"; `body` starts on line 2.
inline svg::SourceFile file(const std::string& body, const std::string& rootAttrs = "",
                            const std::string& path = "art/t.svg", const std::string& id = "t") {
    return {path,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"" + id + "\"" + rootAttrs + ">\n" + body + "\n</svg>\n"};
}

inline svg::ImportResult import(const std::string& body, const std::string& rootAttrs = "") {
    return svg::importSources({file(body, rootAttrs)});
}

// The message of the import's error, or "" when it succeeded.
inline std::string importError(const std::vector<svg::SourceFile>& files) {
    try {
        svg::importSources(files);
    } catch (const svg::ImportError& e) {
        return e.what();
    }
    return "";
}

inline const rt::SymbolDef& symbol(const svg::ImportResult& r, const std::string& name) {
    for (const auto& s : r.symbols)
        if (s.name == name) return s;
    static rt::SymbolDef missing;
    ADD_FAILURE() << "no symbol " << name;
    return missing;
}

// The shape drawn by the clip symbol's only unnamed shape placement.
inline const rt::ShapeData& onlyShape(const svg::ImportResult& r, const std::string& clip) {
    const rt::SymbolDef& c = symbol(r, clip);
    const rt::SymbolDef* shape = nullptr;
    for (const auto& p : c.placements) {
        const rt::SymbolDef& s = symbol(r, p.symbol);
        if (s.kind == rt::SymbolKind::Shape) {
            EXPECT_EQ(shape, nullptr) << clip << " has more than one shape";
            shape = &s;
        }
    }
    static rt::ShapeData none;
    if (!shape) {
        ADD_FAILURE() << clip << " draws nothing";
        return none;
    }
    return *shape->shape;
}

}  // namespace artfix
