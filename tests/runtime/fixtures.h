// Small symbols built in code for the runtime's tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/stage.h"

namespace fixtures {

inline std::shared_ptr<rt::ShapeData> box(double x, double y, double w, double h, rt::Argb color = 0xFF336699) {
    auto s = std::make_shared<rt::ShapeData>();
    rt::ShapeLayer l;
    l.path.rect(x, y, w, h);
    l.filled = true;
    l.fill = rt::Paint::solid(color);
    s->layers.push_back(l);
    return s;
}

inline rt::SymbolDef shapeSymbol(const std::string& name, std::shared_ptr<rt::ShapeData> data) {
    rt::SymbolDef d;
    d.name = name;
    d.kind = rt::SymbolKind::Shape;
    d.shape = std::move(data);
    return d;
}

inline rt::Keyframe keyAt(int frame, double x = 0, double y = 0) {
    rt::Keyframe k;
    k.frame = frame;
    k.x = x;
    k.y = y;
    return k;
}

inline rt::Placement place(const std::string& instance, const std::string& symbol, int from, int to,
                           std::vector<rt::Keyframe> keys = {}) {
    rt::Placement p;
    p.instanceName = instance;
    p.symbol = symbol;
    p.from = from;
    p.to = to;
    p.keys = keys.empty() ? std::vector<rt::Keyframe>{keyAt(from)} : std::move(keys);
    return p;
}

inline rt::SymbolDef clipSymbol(const std::string& name, int frames,
                                std::vector<std::pair<std::string, int>> labels = {},
                                std::vector<rt::Placement> placements = {}) {
    rt::SymbolDef d;
    d.name = name;
    d.frameCount = frames;
    d.labels = std::move(labels);
    d.placements = std::move(placements);
    return d;
}

// A stage with a library the test fills before calling `mount`.
struct StageFixture {
    rt::SymbolLibrary lib;
    std::unique_ptr<rt::Stage> stage;
    std::vector<std::string> log;

    rt::Stage& makeStage(double fps = 30) {
        stage = std::make_unique<rt::Stage>(lib, fps, 7);
        return *stage;
    }
    // Creates `symbol` and makes it the stage's document.
    std::shared_ptr<rt::Clip> mount(const std::string& symbol) {
        if (!stage) makeStage();
        auto c = lib.createClip(symbol);
        c->setName("doc");
        stage->setDocument(c);
        return c;
    }
};

}  // namespace fixtures

namespace fixtures {

// A clip whose frame actions a test supplies when the library makes it.
class ScriptedClip : public rt::Clip {
public:
    std::function<void(ScriptedClip&)> onSetup;
    void setup() override {
        if (onSetup) onSetup(*this);
    }
};

// Registers `symbol` so that every instance gets `setupFn` run on it.
inline void scripted(rt::SymbolLibrary& lib, const std::string& symbol, std::function<void(ScriptedClip&)> setupFn) {
    lib.registerClass(symbol, [setupFn] {
        auto c = std::make_shared<ScriptedClip>();
        c->onSetup = setupFn;
        return c;
    });
}

}  // namespace fixtures
