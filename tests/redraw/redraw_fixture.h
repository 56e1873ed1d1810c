// The game on the headless stage, drawn frame by frame the way the hosts
// draw it: take what changed, draw only that.
#pragma once

#include "room_fixture.h"
#include "runtime/damage.h"
#include "runtime/recording_canvas.h"
#include "runtime/render.h"

namespace redrawfix {

class RedrawTest : public roomfix::RoomTest {
protected:
    fixtures::RecordingCanvas canvas;

    struct Frame {
        rt::DamageRegion region;  // device pixels; empty: nothing drawn
        std::vector<fixtures::RecordingCanvas::Command> commands;
    };

    // Takes what changed and draws it, as the hosts do at the stage's own size.
    Frame draw() {
        Frame f;
        canvas.commands.clear();
        rt::DamageRegion changed = stage->takeDamage(&canvas);
        if (changed.empty()) return f;
        f.region = changed.toDevice(1, 1, stage->width(), stage->height());
        rt::drawTree(canvas, stage->root(), rt::Matrix(), &f.region);
        f.commands = canvas.commands;
        return f;
    }
    // Runs `n` frames, drawing after each; returns the frames that drew anything.
    std::vector<Frame> idle(int n) {
        std::vector<Frame> drawn;
        for (int i = 0; i < n; ++i) {
            frames(1);
            Frame f = draw();
            if (!f.region.empty()) drawn.push_back(std::move(f));
        }
        return drawn;
    }
};

inline std::string describe(const rt::Rect& r) {
    return "{" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) +
           "x" + std::to_string(int(r.height)) + "}";
}

inline std::string describe(const rt::DamageRegion& d) {
    if (d.all()) return "the whole stage";
    std::string s;
    for (const rt::Rect& r : d.rects()) s += describe(r) + " ";
    return s;
}

}  // namespace redrawfix
