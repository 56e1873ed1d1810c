// The play screen with the game's own art and code, for the room's objects:
// go to a view as its hotspot would, find an object of it, count the cues
// played since a mark, and read the input lock.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "game/play/game_screen.h"
#include "game/play/view_table.h"
#include "game/room/compartments.h"
#include "screens_fixture.h"

namespace game {
// Test names and failure messages show a compartment by its symbol.
inline void PrintTo(const CompartmentRow& r, std::ostream* os) { *os << r.symbol; }
}  // namespace game

namespace roomfix {

class RoomTest : public shellscreens::ScreensTest {
protected:
    size_t mark_ = 0;

    void enterGame() {
        probeSucceeds = true;
        startApp();
        tap("gameAll.playbtn");
        tap("gameAll.skipbtn");
        frames(10);  // the bar is set up at its first check after the probe
        markCues();
    }
    game::GameScreen& gs() { return *flow().games(); }
    // Goes to a view as a hotspot or an arrow would, and lets it settle.
    void go(const std::string& view) {
        gs().gotoView(view);
        frames(1);
    }
    bool locked() { return gs().swipe; }
    rt::DisplayObject* inView(const std::string& path) {
        rt::DisplayObject* content = gs().viewContent();
        return content ? content->findPath(path) : nullptr;
    }
    rt::Clip* clipInView(const std::string& path) { return dynamic_cast<rt::Clip*>(inView(path)); }
    // The current label of a clip of the view, or "<none>" when there is no such clip.
    std::string labelOf(const std::string& path) {
        rt::Clip* c = clipInView(path);
        return c ? c->currentLabel() : "<none: " + path + ">";
    }
    int frameOf(const std::string& path) {
        rt::Clip* c = clipInView(path);
        return c ? c->currentFrame() : -1;
    }
    void tapInView(const std::string& path) {
        tap("gameAll.games." + game::viewContentName(gs().currentView()) + "." + path);
    }
    std::string heldList() { return gs().field("held")->format(); }

    // Gives an item as its pickup would.
    rt::DisplayObject* give(const std::string& item) {
        rt::DisplayObject* ic = gs().icon(item);
        ic->setVisible(true);
        gs().andInvFunc(ic);
        return ic;
    }
    // A point where a press reaches `o`: its middle, or the nearest point of
    // its drawing to it (a mask's middle may be an eye hole).
    rt::Point touchPoint(rt::DisplayObject* o) {
        rt::Point c = centreOf(o);
        rt::Rect b = o->bounds(nullptr);
        auto reaches = [&](rt::Point p) {
            for (rt::DisplayObject* t = stage->targetAt(p); t; t = t->parent())
                if (t == o) return true;
            return false;
        };
        if (reaches(c)) return c;
        for (double r = 2; r < std::max(b.width, b.height); r += 2)
            for (int a = 0; a < 16; ++a) {
                rt::Point p{c.x + r * std::cos(a * M_PI / 8), c.y + r * std::sin(a * M_PI / 8)};
                if (reaches(p)) return p;
            }
        return c;
    }
    // Presses an inspect item in the bar: its inspect view opens.
    void inspect(const std::string& item) {
        rt::Point at = touchPoint(gs().icon(item));
        stage->pointerDown(1, at);
        stage->pointerUp(1, at);
        frames(1);
    }
    // Drags a held icon by its drawing and lets go over the middle of a part of the view.
    void dropOn(const std::string& item, const std::string& path) {
        rt::DisplayObject* target = inView(path);
        ASSERT_NE(target, nullptr) << path;
        dropAt(item, centreOf(target));
    }
    void dropAt(const std::string& item, rt::Point to) {
        rt::DisplayObject* ic = gs().icon(item);
        ASSERT_NE(ic, nullptr) << item;
        rt::Point from = touchPoint(ic);
        stage->pointerDown(1, from);
        stage->pointerMove(1, to);
        stage->pointerUp(1, to);
        frames(1);
    }
    void markCues() { mark_ = trace.size(); }
    // The sound cues started since the mark, in order.
    std::vector<std::string> cues() {
        std::vector<std::string> out;
        static const std::string kStart = "sound start ";
        for (size_t i = mark_; i < trace.size(); ++i) {
            const std::string& l = trace[i];
            if (l.compare(0, kStart.size(), kStart) != 0) continue;
            std::string name = l.substr(kStart.size(), l.find(" volume=") - kStart.size());
            if (name != "bg") out.push_back(name);
        }
        return out;
    }
    // The first clip below `root` drawn from `symbol` (a mirror found by what it is).
    static rt::Clip* bySymbol(rt::DisplayObject* root, const std::string& symbol) {
        if (!root) return nullptr;
        for (const auto& c : root->children()) {
            auto* clip = dynamic_cast<rt::Clip*>(c.get());
            if (clip && clip->symbol() && clip->symbol()->name == symbol) return clip;
            if (rt::Clip* found = bySymbol(c.get(), symbol)) return found;
        }
        return nullptr;
    }
};

}  // namespace roomfix
