// The real game, in-process on the headless host with the game's own art and
// code, played one model move at a time the way a finger plays it: taps on
// the named parts, drags of held icons, the bar scrolled when an icon has
// left its row, code wheels turned until they show the code, the lens
// followed. After each move the driver lets the game settle and reads its
// state back in the model's variables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/solver/level_model.h"
#include "runtime/stage.h"

namespace hosts {
class HeadlessPlatform;
}
namespace game {
class GameScreen;
}

namespace levelproof {

class LevelDriver {
public:
    explicit LevelDriver(const game::solver::LevelModel& model, std::uint64_t seed = 1);
    ~LevelDriver();

    // Plays the move; "" when it was carried out, otherwise why it could not be.
    std::string perform(const game::solver::Move& move);
    // The hasty pace: plays a move that stops in a gap (Move::stopOf):
    // its input, then frame after frame until the input lock is free and the
    // game stands in `atGap` (the model's state there, gap bits aside), where
    // it stops, for the next move to leave the view. "" once there.
    std::string performStopping(const game::solver::Move& move, const std::vector<bool>& atGap);

    // The game's state in the model's variables (the return view only inside
    // an inspect view, as the model keeps it) and its held icons in bar order.
    std::vector<bool> state() const;
    std::vector<std::string> heldList() const;
    std::string view() const;
    bool congratulated() const;
    // Virtual milliseconds played so far.
    double now() const;

    // Opens the walkthrough panel from the help overlay as a finger does and
    // reads the next step it words (the driver's host has no video service:
    // no player is ever ready), writes the stage to `png` when one is given,
    // and closes the panel. "<...>" when it could not open or close.
    std::string walkthroughStep(const std::string& png = "");

private:
    std::string input(const game::solver::Move& move);
    void frames(int n);
    void waitMs(double ms);
    // Runs frames until nothing moves, locks or changes for a while.
    void settle();
    bool busy() const;
    std::string snapshot() const;
    rt::DisplayObject* inView(const std::string& path) const;
    rt::Point touchPoint(rt::DisplayObject* o) const;
    bool reaches(rt::Point p, const rt::DisplayObject* o) const;
    bool tap(rt::DisplayObject* o);
    // Brings a held icon where a finger can press it, scrolling the bar.
    rt::DisplayObject* reachableIcon(const std::string& icon);
    void scroll(const char* arrow);
    std::string take(const game::solver::Move& m);
    std::string drop(const game::solver::Move& m);
    bool isolateArea(rt::DisplayObject& icon, rt::DisplayObject& hit, rt::Point& at);
    std::string enterCode(const game::solver::Move& m);
    std::string chase(const game::solver::Move& m);
    game::GameScreen& gs() const;
    game::GameScreen* screen() const;  // nullptr once the play screen has gone

    const game::solver::LevelModel& model_;
    std::unique_ptr<rt::Stage> stage_;
    std::unique_ptr<hosts::HeadlessPlatform> platform_;
    std::vector<std::string> trace_;
    mutable std::string lastView_;
};

}  // namespace levelproof
