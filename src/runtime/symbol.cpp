#include "symbol.h"

#include <stdexcept>

#include "clip.h"
#include "display_object.h"
#include "text_field.h"

namespace rt {

int SymbolDef::labelFrame(const std::string& label) const {
    for (const auto& [labelName, frame] : labels)
        if (labelName == label) return frame;
    return 0;
}

void SymbolLibrary::define(SymbolDef def) {
    std::string key = def.name;
    defs_[key] = std::move(def);
}

const SymbolDef* SymbolLibrary::find(const std::string& name) const {
    auto it = defs_.find(name);
    return it == defs_.end() ? nullptr : &it->second;
}

SymbolDef* SymbolLibrary::findMutable(const std::string& name) {
    auto it = defs_.find(name);
    return it == defs_.end() ? nullptr : &it->second;
}

std::vector<std::string> SymbolLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : defs_) out.push_back(k);
    return out;
}

void SymbolLibrary::registerClass(const std::string& symbol, ClipFactory factory) {
    classes_[symbol] = std::move(factory);
}

std::shared_ptr<DisplayObject> SymbolLibrary::create(const std::string& symbol) const {
    const SymbolDef* def = find(symbol);
    if (!def) {
        // A registered class without art still gets a one-frame clip.
        if (classes_.count(symbol)) return createClip(symbol);
        throw std::runtime_error("unknown symbol \"" + symbol + "\"");
    }
    switch (def->kind) {
        case SymbolKind::Clip: return createClip(symbol);
        case SymbolKind::Shape: return std::make_shared<Shape>(def->shape);
        case SymbolKind::Text: return std::make_shared<TextField>(def->text);
        case SymbolKind::Bitmap: return std::make_shared<Bitmap>(def->image);
    }
    throw std::runtime_error("bad symbol kind for \"" + symbol + "\"");
}

std::shared_ptr<Clip> SymbolLibrary::createClip(const std::string& symbol) const {
    const SymbolDef* def = find(symbol);
    if (def && def->kind != SymbolKind::Clip) throw std::runtime_error("symbol \"" + symbol + "\" is not a clip");
    auto it = classes_.find(symbol);
    if (!def && it == classes_.end()) throw std::runtime_error("unknown symbol \"" + symbol + "\"");
    std::shared_ptr<Clip> clip = it != classes_.end() ? it->second() : std::make_shared<Clip>();
    clip->attachSymbol(def, this);
    clip->setup();
    return clip;
}

}  // namespace rt
