/*
 * Definitions live in one map that fills on demand: a lookup that misses it asks the sources in
 * the order they were added and stores what the first match builds. Lookups and buildPending share
 * a built flag per source entry, so neither builds what the other already has. Creating an
 * instance starts with the same lookup, then picks the object by kind; clips come from a
 * registered factory if there is one. The map and flags are mutable, so even const lookups change
 * the library.
 */
#include "symbol.h"

#include <algorithm>
#include <cstring>
#include <set>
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
    // The key is a copy because moving def takes its name along. Redefining assigns into the
    // existing map node, so pointers handed out by find stay valid and see the new contents.
    defs_[key] = std::move(def);
}

void SymbolLibrary::addSource(std::shared_ptr<const SymbolSource> source) {
    if (!source) return;
    // Read before the push: the braces are evaluated left to right, so source is already moved
    // from when the flags are made.
    const std::size_t n = source->size();
    sources_.push_back({std::move(source), std::vector<bool>(n, false), 0});
}

// Expects that defs_ has no such name, as emplace would not replace an entry; both callers check
// first.
SymbolDef* SymbolLibrary::buildFromSource(const std::string& name) const {
    for (Source& s : sources_) {
        const std::size_t i = s.symbols->indexOf(name);
        if (i >= s.symbols->size() || s.built[i]) continue;
        s.built[i] = true;
        return &defs_.emplace(name, s.symbols->build(i)).first->second;
    }
    return nullptr;
}

const SymbolDef* SymbolLibrary::find(const std::string& name) const {
    auto it = defs_.find(name);
    return it != defs_.end() ? &it->second : buildFromSource(name);
}

SymbolDef* SymbolLibrary::findMutable(const std::string& name) {
    auto it = defs_.find(name);
    return it != defs_.end() ? &it->second : buildFromSource(name);
}

std::optional<SymbolKind> SymbolLibrary::kindOf(const std::string& name) const {
    // The map comes first because a definition may have another kind than a source's symbol of the
    // same name.
    if (auto it = defs_.find(name); it != defs_.end()) return it->second.kind;
    for (const Source& s : sources_)
        if (const std::size_t i = s.symbols->indexOf(name); i < s.symbols->size()) return s.symbols->kindAt(i);
    return std::nullopt;
}

std::vector<std::string> SymbolLibrary::names() const { return namesStartingWith(""); }

std::vector<std::string> SymbolLibrary::namesStartingWith(const std::string& prefix) const {
    const auto starts = [&](const char* name) { return std::strncmp(name, prefix.c_str(), prefix.size()) == 0; };
    // The set sorts the names and merges those found in several places; source names are read
    // without building anything.
    std::set<std::string> all;
    for (const auto& [k, v] : defs_)
        if (starts(k.c_str())) all.insert(k);
    for (const Source& s : sources_)
        for (std::size_t i = 0; i < s.symbols->size(); ++i)
            if (const char* name = s.symbols->nameAt(i); starts(name)) all.insert(name);
    return {all.begin(), all.end()};
}

// Entries that are skipped do not use up count. With count 2 and five entries, the first built and
// the second defined otherwise, the third and fourth are built, the cursor stops at the fifth and
// 1 is returned.
std::size_t SymbolLibrary::buildPending(std::size_t count) const {
    std::size_t left = 0;
    for (Source& s : sources_) {
        for (; s.next < s.built.size() && count > 0; ++s.next) {
            if (s.built[s.next]) continue;
            s.built[s.next] = true;
            std::string name = s.symbols->nameAt(s.next);
            if (defs_.count(name)) continue;  // defined otherwise: that definition stands
            defs_.emplace(std::move(name), s.symbols->build(s.next));
            --count;
        }
        // Everything before the cursor is flagged by now, so counting starts there. Entries ahead
        // whose names are defined otherwise still count until the cursor reaches them.
        left += std::size_t(std::count(s.built.begin() + std::ptrdiff_t(s.next), s.built.end(), false));
    }
    return left;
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
    // def may be null here: a registered class is enough to make a clip.
    const SymbolDef* def = find(symbol);
    if (def && def->kind != SymbolKind::Clip) throw std::runtime_error("symbol \"" + symbol + "\" is not a clip");
    auto it = classes_.find(symbol);
    if (!def && it == classes_.end()) throw std::runtime_error("unknown symbol \"" + symbol + "\"");
    std::shared_ptr<Clip> clip = it != classes_.end() ? it->second() : std::make_shared<Clip>();
    // The definition is attached before setup, so setup runs on a clip that has already been given
    // its symbol and library.
    clip->attachSymbol(def, this);
    clip->setup();
    return clip;
}

}  // namespace rt
