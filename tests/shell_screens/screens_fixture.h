// The game's own library on a headless stage: the shell's code on the drawn
// screens, with silent sounds and a probe that answers as each test says.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "art/sounds/sounds.h"
#include "game/classes.h"
#include "game/entry.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/state/my_var.h"
#include "hosts/cairo/font_caches.h"
#include "hosts/cairo/stage_render.h"
#include "hosts/headless/headless_platform.h"
#include "runtime/text_field.h"

namespace shellscreens {

// A test sets probeSucceeds if it needs it, calls startApp, drives the app with frames, waitMs and
// tap, and reads it back with find and textOf. The helpers use stage and platform unchecked, so
// startApp must come first.
class ScreensTest : public ::testing::Test {
protected:
    std::unique_ptr<rt::Stage> stage;
    std::unique_ptr<hosts::HeadlessPlatform> platform;
    std::vector<std::string> trace;
    bool probeSucceeds = false;

    // MyVar is a global, so without this a time recorded by one test would be there in the next.
    void SetUp() override { game::MyVar = game::MyVarRecord(); }
    void TearDown() override {
        // The stage goes before the platform the app was started with. Left to the members' own
        // destruction, the platform would go first.
        stage.reset();
        platform.reset();
        hosts::releaseFontCaches();
    }

    void startApp(int width = 800, int height = 480) {
        stage = std::make_unique<rt::Stage>(game::library(), 30, 1, width, height);
        platform = std::make_unique<hosts::HeadlessPlatform>([this](const std::string& l) { trace.push_back(l); });
        // The answer is worked out at each request, so a change to probeSucceeds takes effect from
        // the next request on.
        platform->setHttpResponder([this](const std::string&) -> std::optional<rt::HttpResult> {
            rt::HttpResult r;
            r.ok = probeSucceeds;
            r.status = probeSucceeds ? 200 : 0;
            if (!probeSucceeds) r.error = "offline";
            return r;
        });
        platform->registerSilence(art::soundNames(), 0.1);
        stage->setTraceSink([this](const std::string& l) { trace.push_back(l); });
        game::startApp(*stage, *platform);
        frames(2);
    }
    // Steps one frame at a time so that the platform is pumped at the stage's time after each of
    // them, not once at the end.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            stage->advanceFrames(1);
            platform->pump(stage->now());
        }
    }
    void waitMs(double ms) {
        // In whole microseconds: a fraction of one would never be stepped.
        const std::int64_t target = stage->nowUs() + std::llround(ms * 1000);
        while (stage->nowUs() < target) {
            // Steps are at most 10 ms and the last is cut to what remains: 25 ms goes as 10, 10
            // and 5 and lands exactly on the target.
            stage->advanceUs(std::min<std::int64_t>(10000, target - stage->nowUs()));
            platform->pump(stage->now());
        }
    }
    // The cast is unchecked and holds because startApp has made an AppRoot the document.
    game::AppRoot& root() { return *static_cast<game::AppRoot*>(stage->document()); }
    game::ScreenFlow& flow() { return *root().gameAll(); }
    rt::DisplayObject* find(const std::string& path) { return stage->document()->findPath(path); }
    rt::Point centreOf(rt::DisplayObject* o) {
        rt::Rect b = o->bounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // Taps a point and not the object, so whatever lies on top there gets it. A missing path fails
    // the test but only leaves this helper; the test goes on.
    void tap(const std::string& path) {
        rt::DisplayObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        rt::Point c = centreOf(o);
        stage->pointerDown(1, c);
        stage->pointerUp(1, c);
    }
    std::string textOf(const std::string& path) {
        auto* t = dynamic_cast<rt::TextField*>(find(path));
        // The cast gives null both for a missing object and for one of another kind. The returned
        // text names the path, so a failed comparison shows which it was.
        return t ? t->text() : "<no text field " + path + ">";
    }
    // Writes the stage to <build>/review/shell/NAME.png for looking at.
    void snapshot(const std::string& name) {
        std::filesystem::create_directories(SHELL_REVIEW_DIR);
        std::string error;
        EXPECT_TRUE(hosts::writeStagePng(*stage, std::string(SHELL_REVIEW_DIR) + "/" + name + ".png", 1.0, &error))
            << error;
    }
};

}  // namespace shellscreens
