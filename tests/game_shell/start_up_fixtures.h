// Small stand-ins for the tests of the start-up's work: a symbol source of
// plain shapes that counts what it builds, and a headless platform that keeps
// the sounds it is given, in order.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hosts/headless/headless_platform.h"
#include "runtime/symbol.h"

namespace startup {

// Shapes named PREFIX0, PREFIX1, ..., counted as they are built.
class CountedShapes : public rt::SymbolSource {
public:
    CountedShapes(const std::string& prefix, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) names_.push_back(prefix + std::to_string(i));
    }
    std::size_t size() const override { return names_.size(); }
    const char* nameAt(std::size_t i) const override { return names_[i].c_str(); }
    std::size_t indexOf(const std::string& name) const override {
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (name == names_[i]) return i;
        return size();
    }
    rt::SymbolKind kindAt(std::size_t) const override { return rt::SymbolKind::Shape; }
    rt::SymbolDef build(std::size_t i) const override {
        ++built;
        rt::SymbolDef def;
        def.name = names_[i];
        def.kind = rt::SymbolKind::Shape;
        def.shape = std::make_shared<rt::ShapeData>();
        return def;
    }
    mutable std::size_t built = 0;

private:
    std::vector<std::string> names_;
};

struct RecordingPlatform : hosts::HeadlessPlatform {
    RecordingPlatform() : HeadlessPlatform([](const std::string&) {}) {}
    void registerSound(const std::string& name, std::shared_ptr<const rt::PcmSound> pcm) override {
        registered.emplace_back(name, pcm);
        HeadlessPlatform::registerSound(name, std::move(pcm));
    }
    std::vector<std::pair<std::string, std::shared_ptr<const rt::PcmSound>>> registered;
};

}  // namespace startup
