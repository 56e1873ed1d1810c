// Symbols: the declarations from which clips, shapes and text fields are made,
// and the library that creates instances by symbol name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "easing.h"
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

class SymbolLibrary {
public:
    using ClipFactory = std::function<std::shared_ptr<Clip>()>;

    void define(SymbolDef def);
    const SymbolDef* find(const std::string& name) const;
    // For adding parts to a defined symbol before any instance is made of it.
    SymbolDef* findMutable(const std::string& name);
    bool has(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;

    // The game's class for a clip symbol: instances of `symbol` are made by
    // `factory`, then given the symbol's timeline.
    void registerClass(const std::string& symbol, ClipFactory factory);

    // Creates an instance, at frame 1 with its frame-1 children placed.
    // Throws std::runtime_error for an unknown symbol.
    std::shared_ptr<DisplayObject> create(const std::string& symbol) const;
    std::shared_ptr<Clip> createClip(const std::string& symbol) const;

private:
    std::map<std::string, SymbolDef> defs_;
    std::map<std::string, ClipFactory> classes_;
};

}  // namespace rt
