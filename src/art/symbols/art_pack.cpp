/*
 * Turns one block of bytes into art tables and hands them to a symbol library. load() checks the
 * header, a Reader copies the columns one after another into a shared Storage, and a Tables value
 * is filled with pointers into it. Consistency then compares row counts and walks the layers,
 * because the table loader indexes its columns without checks of its own. Only after that is the
 * library touched, and the Storage goes along to keep the pointers valid. The order of kColumns
 * ties it together: reading, row counts and pointer setup all rely on it.
 */
#include "art_pack.h"

#include <cstring>
#include <memory>
#include <vector>

#include "symbol_tables.h"

namespace art::pack {

namespace {

using tables::Tables;

// The pack's columns copied out of its bytes (aligned, and kept for as long as
// the source that reads them).
struct Storage {
    std::vector<std::uint8_t> u8[kColumnCount];
    std::vector<std::uint16_t> u16[kColumnCount];
    std::vector<std::uint32_t> u32[kColumnCount];
    std::vector<float> f32[kColumnCount];
    std::vector<double> f64[kColumnCount];
    std::string text[kColumnCount];                 // the cells, each ending in a zero byte
    std::vector<const char*> strings[kColumnCount];  // where each starts
};

std::size_t cellBytes(Cell c) {
    switch (c) {
        case Cell::U8: return 1;
        case Cell::U16: return 2;
        case Cell::U32:
        case Cell::F32: return 4;
        case Cell::F64: return 8;
        case Cell::Text: return 1;
    }
    return 1;
}

// Copies instead of casting the pointer, since a column can start at any byte offset and wider
// cells need alignment. An empty column skips the memcpy, as its data() may be null.
template <class T>
void copyCells(std::vector<T>& to, const std::uint8_t* from, std::size_t bytes) {
    to.resize(bytes / sizeof(T));
    if (bytes) std::memcpy(to.data(), from, bytes);  // both hosts are little-endian, as the pack is
}

// Steps through the columns front to back. at_ starts past the header and never exceeds size_, so
// size_ - at_ cannot wrap; that needs a size of at least kHeaderBytes, which load() checks first.
class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    bool column(Storage& s, std::size_t i, std::string& why) {
        if (size_ - at_ < 4) return fail(why, "ends before column ", i);
        std::uint32_t length = 0;
        // Read from the highest byte down: the bytes 2C 01 00 00 give 0, 0, 1, then 1 << 8 | 0x2C
        // = 300.
        for (int b = 3; b >= 0; --b) length = length << 8 | bytes_[at_ + std::size_t(b)];
        at_ += 4;
        // Compared by subtraction, since at_ + length could overflow where size_t has 32 bits.
        if (length > size_ - at_) return fail(why, "ends inside column ", i);
        const Cell cell = kColumns[i].cell;
        if (length % cellBytes(cell) != 0) return fail(why, "has a broken cell in column ", i);
        const std::uint8_t* from = bytes_ + at_;
        switch (cell) {
            case Cell::U8: copyCells(s.u8[i], from, length); break;
            case Cell::U16: copyCells(s.u16[i], from, length); break;
            case Cell::U32: copyCells(s.u32[i], from, length); break;
            case Cell::F32: copyCells(s.f32[i], from, length); break;
            case Cell::F64: copyCells(s.f64[i], from, length); break;
            case Cell::Text:
                if (length && from[length - 1] != 0) return fail(why, "has unended text in column ", i);
                s.text[i].assign(reinterpret_cast<const char*>(from), length);
                // Each cell takes strlen + 1 bytes, so the text "ab", zero, zero, "c", zero has
                // cells at 0, 3 and 4: an empty string counts as a cell too.
                for (std::size_t k = 0; k < length; k += std::strlen(s.text[i].c_str() + k) + 1)
                    s.strings[i].push_back(nullptr);  // filled in once the text no longer moves
                break;
        }
        at_ += length;
        return true;
    }
    bool atEnd() const { return at_ == size_; }

    static bool fail(std::string& why, const char* what, std::size_t column) {
        why = std::string("the art pack ") + what + kColumns[column].name;
        return false;
    }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t at_ = kHeaderBytes;
};

// Points a verb takes in the stream, from its raw byte. It must agree with pointsOf() in
// symbol_tables.cpp, or this check would accept point totals that the loader then walks
// differently.
int pointsOf(std::uint8_t verb) { return verb == 3 ? 3 : verb == 2 ? 2 : verb == 4 ? 0 : 1; }

// The checks that make every row the loader reads lie inside its column.
class Consistency {
public:
    explicit Consistency(std::string& why) : why_(why) {}

    // rows holds each column's row count in kColumns order. The lengths of sibling columns are
    // compared first, because the loops further down index several of them with one row number.
    bool check(const Tables& t, const std::size_t* rows) {
        // A name not in kColumns counts as 0 rows, so the strings used here must match that table
        // exactly.
        auto n = [&](const char* name) {
            for (std::size_t i = 0; i < kColumnCount; ++i)
                if (std::strcmp(kColumns[i].name, name) == 0) return rows[i];
            return std::size_t(0);
        };
        const std::size_t layers = n("kLayerFlags"), placements = n("kPlacementFrom"), symbols = t.symbols.count;
        const std::size_t labels = n("kLabelFrames"), gradients = t.gradients.count, keys = t.keys.count;
        if (n("kPointBytes") % 4) return no("the point planes are uneven");
        if (!same({n("kStopOffsets"), n("kStopColors")}) || !same({gradients, n("kGradientStopCounts")}) ||
            n("kGradientNumbers") != gradients * tables::kGradientFields)
            return no("the gradient columns disagree");
        if (!same({layers, n("kLayerVerbCounts"), n("kLayerRepeats"), n("kLayerStrokeStyles"), n("kLayerFills"),
                   n("kLayerStrokes"), n("kLayerStrokeWidths"), n("kLayerMiterLimits"), n("kLayerOpacities")}))
            return no("the layer columns disagree");
        if (!same({keys, n("kKeyEases"), n("kKeyFlags")}) || n("kKeyNumbers") != keys * tables::kKeyFields)
            return no("the key columns disagree");
        if (!same({placements, n("kPlacementNames"), n("kPlacementSymbols"), n("kPlacementTo"),
                   n("kPlacementKeyCounts")}))
            return no("the placement columns disagree");
        if (!same({labels, n("kLabelNames")})) return no("the label columns disagree");
        if (!same({symbols, n("kSymbolKinds"), n("kSymbolFrameCounts"), n("kSymbolCounts"), n("kSymbolLabelCounts")}))
            return no("the symbol columns disagree");

        // Each parent row says how many child rows it owns, and the loader finds the children by
        // adding these up. The sums must therefore equal the row counts exactly: shapes with 2 and
        // 3 layers need 5 layer rows.
        std::size_t shapeLayers = 0, clipPlacements = 0, labelRows = 0, keyRows = 0, stops = 0;
        for (std::size_t i = 0; i < symbols; ++i) {
            const auto kind = rt::SymbolKind(t.symbols.kinds[i]);
            if (kind != rt::SymbolKind::Shape && kind != rt::SymbolKind::Clip) return no("a symbol of no known kind");
            (kind == rt::SymbolKind::Shape ? shapeLayers : clipPlacements) += t.symbols.counts[i];
            labelRows += t.symbols.labelCounts[i];
        }
        for (std::size_t i = 0; i < placements; ++i) keyRows += t.placements.keyCounts[i];
        for (std::size_t i = 0; i < gradients; ++i) {
            stops += t.gradients.stopCounts[i];
            if (t.gradients.kinds[i] > std::uint8_t(rt::GradientKind::Radial)) return no("a gradient of no known kind");
        }
        if (shapeLayers != layers || clipPlacements != placements || labelRows != labels || keyRows != keys ||
            stops != n("kStopOffsets"))
            return no("the counts of the rows disagree with the rows");
        for (std::size_t i = 0; i < keys; ++i)
            if (t.keys.eases[i] > std::uint8_t(rt::Ease::SineInOut)) return no("a key of no known easing");

        // Replays the loader's walk over the layers, counting verbs and points, to prove that its
        // ranges fit the columns.
        std::size_t verb = 0, point = 0;
        std::vector<std::size_t> pointsOfLayer(layers);
        for (std::size_t i = 0; i < layers; ++i) {
            const std::uint8_t flags = t.layers.flags[i];
            // The value is a gradient index only if its flag is set; otherwise it is a colour and
            // may be any number.
            if (((flags & tables::kFillGradient) && t.layers.fills[i] >= gradients) ||
                ((flags & tables::kStrokeGradient) && t.layers.strokes[i] >= gradients))
                return no("a layer's gradient is not in the pack");
            // repeats is an index + 1, so earlier > i rejects the layer itself and later ones.
            // Requiring that the source repeats nothing keeps path() to one level of recursion,
            // and requiring points gives it a first point to move from.
            if (const std::uint16_t earlier = t.layers.repeats[i]) {
                // A copy of an earlier layer that has points of its own.
                if (earlier > i || t.layers.repeats[earlier - 1u] || pointsOfLayer[earlier - 1u] == 0)
                    return no("a layer repeats no earlier path");
                ++point;
                continue;
            }
            for (std::uint16_t v = 0; v < t.layers.verbCounts[i]; ++v, ++verb) {
                if (verb >= n("kVerbs") || t.verbs[verb] > std::uint8_t(rt::PathVerb::Close))
                    return no("a layer's path has a verb of no kind or runs past its verbs");
                pointsOfLayer[i] += std::size_t(pointsOf(t.verbs[verb]));
            }
            point += pointsOfLayer[i];
        }
        // Both streams must be used up exactly; leftovers mean that the counts and the data do not
        // belong together.
        if (verb != n("kVerbs") || point != t.points.count) return no("the paths disagree with their points");
        return true;
    }

private:
    static bool same(std::initializer_list<std::size_t> sizes) {
        for (std::size_t s : sizes)
            if (s != *sizes.begin()) return false;
        return true;
    }
    bool no(const char* what) {
        why_ = std::string("the art pack is inconsistent: ") + what;
        return false;
    }
    std::string& why_;
};

}  // namespace

bool load(rt::SymbolLibrary& library, const std::uint8_t* bytes, std::size_t size, std::string* whyOut) {
    std::string ignored;
    std::string& why = whyOut ? *whyOut : ignored;
    // The size test comes first, so that memcmp and bytes[4] stay inside the buffer. The three
    // bytes after the version are not looked at.
    if (size < kHeaderBytes || std::memcmp(bytes, kMagic, 4) != 0 || bytes[4] != kVersion) {
        why = "not an art pack of this version";
        return false;
    }
    auto s = std::make_shared<Storage>();
    Reader reader(bytes, size);
    std::size_t rows[kColumnCount] = {};
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        if (!reader.column(*s, i, why)) return false;
        switch (kColumns[i].cell) {
            case Cell::U8: rows[i] = s->u8[i].size(); break;
            case Cell::U16: rows[i] = s->u16[i].size(); break;
            case Cell::U32: rows[i] = s->u32[i].size(); break;
            case Cell::F32: rows[i] = s->f32[i].size(); break;
            case Cell::F64: rows[i] = s->f64[i].size(); break;
            case Cell::Text: {
                // Second pass over the text: points each null left by column() at its cell. The
                // text is not changed after this, so the pointers stay valid.
                const char* at = s->text[i].c_str();
                for (const char*& str : s->strings[i]) {
                    str = at;
                    at += std::strlen(at) + 1;
                }
                rows[i] = s->strings[i].size();
                break;
            }
        }
    }
    if (!reader.atEnd()) {
        why = "the art pack has bytes past its last column";
        return false;
    }
    // Columns by their place in kColumns; a column read as the wrong type is a
    // mistake in kColumns, which the pack tests catch.
    std::size_t c = 0;
    // Each call takes the next column, so the assignments below must follow kColumns without a gap
    // or a swap. Counts come from rows[] and do not advance c.
    auto u8 = [&] { return s->u8[c++].data(); };
    auto u16 = [&] { return s->u16[c++].data(); };
    auto u32 = [&] { return s->u32[c++].data(); };
    auto f32 = [&] { return s->f32[c++].data(); };
    auto f64 = [&] { return s->f64[c++].data(); };
    auto text = [&] { return s->strings[c++].data(); };
    Tables t{};
    t.points.bytes = u8();
    t.points.count = rows[0] / 4;
    t.verbs = u8();
    t.stops.offsets = f32();
    t.stops.colors = u32();
    t.gradients.kinds = u8();
    t.gradients.stopCounts = u8();
    t.gradients.numbers = f32();
    // The literal places 4, 16 and 27 used for counts are kGradientKinds, kKeyFrames and
    // kSymbolNames; they shift if a column is inserted before them.
    t.gradients.count = rows[4];
    t.layers.verbCounts = u16();
    t.layers.repeats = u16();
    t.layers.flags = u8();
    t.layers.strokeStyles = u8();
    t.layers.fills = u32();
    t.layers.strokes = u32();
    t.layers.strokeWidths = f32();
    t.layers.miterLimits = f32();
    t.layers.opacities = f32();
    t.keys.frames = u16();
    t.keys.eases = u8();
    t.keys.flags = u8();
    t.keys.numbers = f64();
    t.keys.count = rows[16];
    t.placements.instanceNames = text();
    t.placements.symbols = text();
    t.placements.from = u16();
    t.placements.to = u16();
    t.placements.keyCounts = u16();
    t.labels.names = text();
    t.labels.frames = u16();
    t.symbols.names = text();
    t.symbols.kinds = u8();
    t.symbols.frameCounts = u16();
    t.symbols.counts = u16();
    t.symbols.labelCounts = u16();
    t.symbols.count = rows[27];
    if (!Consistency(why).check(t, rows)) return false;
    tables::load(library, t, s);
    return true;
}

}  // namespace art::pack
