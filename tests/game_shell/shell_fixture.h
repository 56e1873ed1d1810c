// The shell's clips on small stand-in symbols with the instance names the
// shell's code uses, driven on the headless platform's virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "art/sounds/sounds.h"
#include "game/classes.h"
#include "game/services.h"
#include "game/play/game_screen.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/shell/volume_panel.h"
#include "game/state/my_var.h"
#include "hosts/headless/headless_platform.h"
#include "runtime/text_field.h"

namespace shellfix {

inline std::shared_ptr<rt::ShapeData> rect(double w, double h) {
    auto s = std::make_shared<rt::ShapeData>();
    rt::ShapeLayer l;
    l.path.rect(0, 0, w, h);
    l.filled = true;
    l.fill = rt::Paint::solid(0xFF808080);
    s->layers.push_back(l);
    return s;
}

inline rt::Placement part(const std::string& inst, const std::string& sym, int from, int to, double x = 0,
                          double y = 0) {
    rt::Placement p;
    p.instanceName = inst;
    p.symbol = sym;
    p.from = from;
    p.to = to;
    rt::Keyframe k;
    k.frame = from;
    k.x = x;
    k.y = y;
    p.keys = {k};
    return p;
}

inline void defineShape(rt::SymbolLibrary& lib, const std::string& name, double w, double h) {
    rt::SymbolDef d;
    d.name = name;
    d.kind = rt::SymbolKind::Shape;
    d.shape = rect(w, h);
    lib.define(d);
}

inline void defineText(rt::SymbolLibrary& lib, const std::string& name, double w, double h) {
    rt::SymbolDef d;
    d.name = name;
    d.kind = rt::SymbolKind::Text;
    d.text.width = w;
    d.text.height = h;
    lib.define(d);
}

inline void defineClip(rt::SymbolLibrary& lib, const std::string& name, int frames,
                       std::vector<std::pair<std::string, int>> labels, std::vector<rt::Placement> parts) {
    rt::SymbolDef d;
    d.name = name;
    d.frameCount = frames;
    d.labels = std::move(labels);
    d.placements = std::move(parts);
    lib.define(d);
}

// Buttons are 100 x 50; screens place them apart so taps find them.
inline void defineLibrary(rt::SymbolLibrary& lib) {
    defineShape(lib, "box", 100, 50);
    defineShape(lib, "design", 800, 480);
    defineShape(lib, "trackBar", 200, 20);
    defineShape(lib, "knobFace", 20, 20);
    defineText(lib, "label", 100, 30);
    defineClip(lib, "Button", 1, {}, {part("face", "box", 1, 1), part("label", "label", 1, 1)});
    defineText(lib, "knobLabel", 20, 20);
    defineClip(lib, "Knob", 1, {}, {part("face", "knobFace", 1, 1), part("txt", "knobLabel", 1, 1)});
    // The knob starts in the middle of its 180-unit travel.
    defineClip(lib, "Track", 1, {}, {part("bar", "trackBar", 1, 1), part("slider_mc", "Knob", 1, 1, 90, 0)});
    defineClip(lib, "VolumePanel", 1, {},
               {part("panelBg", "design", 1, 1), part("track_mc", "Track", 1, 1, 300, 150),
                part("sound_mc", "Track", 1, 1, 300, 250), part("cls", "Button", 1, 1, 650, 20)});
    defineClip(lib, "ExitDialog", 1, {},
               {part("dim", "design", 1, 1), part("conBtn", "Button", 1, 1, 250, 300),
                part("exitBtn", "Button", 1, 1, 450, 300)});
    defineClip(lib, "Walkthrough", 1, {}, {part("panel", "box", 1, 1, 0, 0), part("wclsBtn", "Button", 1, 1, 600, 0)});
    defineClip(lib, "GameScreen", 1, {},
               {part("times", "label", 1, 1, 350, 10), part("wthrough1", "Walkthrough", 1, 1, 75, 15)});
    defineClip(lib, "RatingDialog", 1, {},
               {part("title", "label", 1, 1, 300, 100), part("message", "label", 1, 1, 300, 150),
                part("rateBtn", "Button", 1, 1, 150, 300), part("laterBtn", "Button", 1, 1, 350, 300),
                part("neverBtn", "Button", 1, 1, 550, 300)});
    defineClip(lib, "ScreenFlow", 6, {{"start", 2}, {"how", 3}, {"ins", 4}, {"game", 5}, {"cong", 6}},
               {part("playbtn", "Button", 2, 2, 100, 400), part("insbtn", "Button", 2, 2, 250, 400),
                part("wmc", "Button", 2, 2, 400, 400), part("NewAppMc", "Button", 2, 2, 550, 400),
                part("skipbtn", "Button", 3, 3, 650, 400), part("backBut", "Button", 4, 4, 20, 400),
                part("games", "GameScreen", 5, 5), part("plyAgain", "Button", 6, 6, 100, 400),
                part("wmc", "Button", 6, 6, 250, 400), part("logoMc", "Button", 6, 6, 400, 400),
                part("QuitBtn", "Button", 6, 6, 550, 400), part("finalTime", "label", 6, 6, 350, 200),
                part("exitBg", "ExitDialog", 1, 6), part("soundMc", "VolumePanel", 1, 6)});
    defineClip(lib, "AppRoot", 1, {}, {part("game1", "design", 1, 1), part("gameAll", "ScreenFlow", 1, 1)});
    game::registerGameClasses(lib);
}

class ShellTest : public ::testing::Test {
protected:
    rt::SymbolLibrary lib;
    std::unique_ptr<rt::Stage> stage;
    std::unique_ptr<hosts::HeadlessPlatform> platform;
    std::vector<std::string> trace;
    // What the probe gets: a complete answer by default.
    std::function<std::optional<rt::HttpResult>(const std::string&)> probeAnswer = [](const std::string&) {
        rt::HttpResult r;
        r.ok = true;
        r.status = 200;
        return std::optional<rt::HttpResult>(r);
    };

    hosts::Settings settings;  // what the platform is given; tests may change it before startApp

    void SetUp() override {
        game::MyVar = game::MyVarRecord();
        defineLibrary(lib);
    }
    // Starts the app and lets the title screen come up.
    void startApp() {
        stage = std::make_unique<rt::Stage>(lib, 30, 1);
        platform = std::make_unique<hosts::HeadlessPlatform>([this](const std::string& l) { trace.push_back(l); },
                                                             settings);
        platform->setHttpResponder([this](const std::string& url) { return probeAnswer(url); });
        registerSounds();
        stage->setTraceSink([this](const std::string& l) { trace.push_back(l); });
        game::startApp(*stage, *platform);
        wait(40);
    }
    // Silent PCM under every name the shell plays: a second for each cue.
    void registerSounds() {
        platform->registerSilence(art::soundNames(), 1.0);
    }
    // Advances the virtual clock in steps of at most 10 ms, pumping the platform between them.
    void wait(double ms) {
        std::int64_t target = stage->nowUs() + std::int64_t(std::llround(ms * 1000));
        while (stage->nowUs() < target) {
            stage->advanceUs(std::min<std::int64_t>(10000, target - stage->nowUs()));
            platform->pump(stage->now());
        }
    }
    game::AppRoot& root() { return *static_cast<game::AppRoot*>(stage->document()); }
    game::ScreenFlow& flow() { return *root().gameAll(); }
    rt::DisplayObject* find(const std::string& path) { return stage->document()->findPath(path); }
    void tap(const std::string& path) {
        rt::DisplayObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        rt::Rect b = o->bounds(nullptr);
        rt::Point c{b.x + b.width / 2, b.y + b.height / 2};
        stage->pointerDown(1, c);
        stage->pointerUp(1, c);
    }
    bool back() { return stage->keyDown(rt::Key::Back); }
    int musicLoops() const {
        int n = 0;
        for (const auto& [h, s] : platform->sounds())
            if (s.name == "bg" && s.loop) ++n;
        return n;
    }
    bool dialogShown() { return flow().exitBg()->visible(); }
    size_t countTrace(const std::string& line) const { return size_t(std::count(trace.begin(), trace.end(), line)); }
};

}  // namespace shellfix
