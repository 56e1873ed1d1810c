/*
 * Turns each table row into a text symbol and a placement of it inside the clip symbol the row
 * names. Rows are applied in order, so a row may stand below a field that an earlier row added. A
 * row that throws leaves the rows before it already in the library.
 */
#include "text_parts.h"

#include <algorithm>
#include <cstdlib>

namespace game {

namespace {

// A ref that is wholly a decimal number is a frame number, and anything else is looked up as a
// label: "12" is frame 12, "12a" a label. Frames count from 1, and both kinds pass the same range
// check. `row` serves only the error message.
int frameRef(const rt::SymbolDef& def, const std::string& ref, const TextPart& row) {
    char* end = nullptr;
    long n = std::strtol(ref.c_str(), &end, 10);
    int frame = (!ref.empty() && end && *end == '\0') ? int(n) : def.labelFrame(ref);
    if (frame < 1 || frame > def.frameCount)
        throw std::runtime_error(std::string("text ") + row.symbol + "." + row.instance + ": no frame \"" + ref + "\"");
    return frame;
}

}  // namespace

void addTextParts(rt::SymbolLibrary& library, const std::vector<TextPart>& parts) {
    for (const TextPart& row : parts) {
        rt::SymbolDef* def = library.findMutable(row.symbol);
        if (!def || def->kind != rt::SymbolKind::Clip)
            throw std::runtime_error(std::string("text ") + row.symbol + "." + row.instance + ": no such clip symbol");
        rt::SymbolDef text;
        text.name = std::string(row.symbol) + ".text." + row.instance;
        text.kind = rt::SymbolKind::Text;
        text.text.text = row.text;
        text.text.width = row.width;
        text.text.height = row.height;
        text.text.style.size = row.size;
        text.text.style.bold = row.bold;
        text.text.style.color = row.color;
        text.text.style.align = row.align;
        text.text.wordWrap = row.wrap;
        text.text.multiline = true;

        rt::Placement p;
        p.instanceName = row.instance;
        p.symbol = text.name;
        std::string span = row.span;
        if (span.empty()) {
            p.from = 1;
            p.to = def->frameCount;
        } else {
            // The first dash splits the span: "2-6" gives frames 2 and 6, while "start" has no
            // dash and covers that one frame. A label that itself contains a dash therefore cannot
            // be named here.
            size_t dash = span.find('-');
            p.from = frameRef(*def, span.substr(0, dash), row);
            p.to = dash == std::string::npos ? p.from : frameRef(*def, span.substr(dash + 1), row);
        }
        rt::Keyframe k;
        k.frame = p.from;
        k.x = row.x;
        k.y = row.y;
        p.keys = {k};
        // Later placements draw on top, so the end is the topmost place and inserting before a
        // part puts the text beneath it. Of two rows naming the same part, the later one lands
        // between the earlier text and the part.
        auto at = def->placements.end();
        if (row.below) {
            at = std::find_if(def->placements.begin(), def->placements.end(),
                              [&](const rt::Placement& q) { return q.instanceName == row.below; });
            if (at == def->placements.end())
                throw std::runtime_error(std::string("text ") + row.symbol + "." + row.instance + ": no part \"" +
                                         row.below + "\" to stand below");
        }
        def->placements.insert(at, p);
        library.define(std::move(text));
    }
}

}  // namespace game
