// Symbols: the declarations from which clips, shapes and text fields are made,
// and the library that creates instances by symbol name.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "easing.h"
#include "function.h"
#include "graphics.h"

namespace rt {

class DisplayObject;
class Clip;

// The transform of a timeline child at one keyframe, and the easing of the
// motion from this keyframe to the next.
struct Keyframe {
    int frame = 1;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    Ease ease = Ease::Linear;
    // false: hold this transform until the next keyframe instead of moving.
    bool tweened = true;
};

// A child that a clip's timeline places on frames [from, to] of its parent.
struct Placement {
    std::string instanceName;  // may be empty
    std::string symbol;
    int from = 1;
    int to = 1;
    std::vector<Keyframe> keys;  // sorted by frame; the first at `from`
};

struct TextDef {
    std::string text;
    TextStyle style;
    double width = 100;
    double height = 20;
    bool multiline = false;
    bool wordWrap = false;
    bool input = false;
    std::string restrict;  // input only: allowed characters ("0-9", "^a-z")
    int maxChars = 0;      // 0: no limit
};

enum class SymbolKind : std::uint8_t { Clip, Shape, Text, Bitmap };

struct SymbolDef {
    std::string name;
    SymbolKind kind = SymbolKind::Clip;
    // Clip
    int frameCount = 1;
    std::vector<std::pair<std::string, int>> labels;
    std::vector<Placement> placements;  // bottom first
    // Shape
    std::shared_ptr<const ShapeData> shape;
    // Text
    TextDef text;
    // Bitmap
    std::shared_ptr<const Image> image;

    int labelFrame(const std::string& label) const;  // 0 when missing
};

// Definitions kept in a compact form and built one at a time on first use,
// so that a library of many symbols costs nothing until each is needed.
class SymbolSource {
public:
    virtual ~SymbolSource() = default;
    virtual std::size_t size() const = 0;
    virtual const char* nameAt(std::size_t index) const = 0;
    // The index of `name`, or size() when the source has no such symbol.
    virtual std::size_t indexOf(const std::string& name) const = 0;
    virtual SymbolKind kindAt(std::size_t index) const = 0;
    virtual SymbolDef build(std::size_t index) const = 0;
};

class SymbolLibrary {
public:
    using ClipFactory = rt::Function<std::shared_ptr<Clip>()>;

    // Defines (or redefines) a symbol; it wins over any source's of that name.
    void define(SymbolDef def);
    // Adds the source's symbols, each built when it is first looked up (or by
    // buildPending). Names defined otherwise, or by an earlier source, keep
    // that definition.
    void addSource(std::shared_ptr<const SymbolSource> source);
    const SymbolDef* find(const std::string& name) const;
    // For adding parts to a defined symbol before any instance is made of it.
    SymbolDef* findMutable(const std::string& name);
    bool has(const std::string& name) const { return find(name) != nullptr; }
    // The kind of a symbol, without building it; nullopt when there is none.
    std::optional<SymbolKind> kindOf(const std::string& name) const;
    std::vector<std::string> names() const;
    // The names that start with `prefix`, in order.
    std::vector<std::string> namesStartingWith(const std::string& prefix) const;
    // Builds up to `count` definitions that no lookup has needed yet, so that
    // later lookups cost nothing; returns how many are still unbuilt.
    std::size_t buildPending(std::size_t count) const;

    // The game's class for a clip symbol: instances of `symbol` are made by
    // `factory`, then given the symbol's timeline.
    void registerClass(const std::string& symbol, ClipFactory factory);

    // Creates an instance, at frame 1 with its frame-1 children placed.
    // Throws std::runtime_error for an unknown symbol.
    std::shared_ptr<DisplayObject> create(const std::string& symbol) const;
    std::shared_ptr<Clip> createClip(const std::string& symbol) const;

private:
    struct Source {
        std::shared_ptr<const SymbolSource> symbols;
        std::vector<bool> built;
        std::size_t next = 0;  // where buildPending goes on
    };
    SymbolDef* buildFromSource(const std::string& name) const;

    // Built definitions; node-based, so a definition never moves once made.
    mutable std::map<std::string, SymbolDef> defs_;
    mutable std::vector<Source> sources_;
    std::map<std::string, ClipFactory> classes_;
};

}  // namespace rt
