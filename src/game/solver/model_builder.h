// The builder of the level model: it walks the views as the art places
// their objects, and turns each object's table row into the conditions its
// state shows and the effects its class gives a move, the way the class
// plays the row. Used by buildLevelModel only.
#pragma once

#include <string>
#include <vector>

#include "game/room/animated_clips.h"
#include "game/room/code_locks.h"
#include "game/room/compartments.h"
#include "game/room/hosts.h"
#include "game/solver/level_model.h"
#include "runtime/symbol.h"

namespace game::solver {

class ModelBuilder {
public:
    LevelModel build();

private:
    // --- the art: which symbol stands where
    const rt::SymbolDef& def(const std::string& symbol) const;
    // The symbol placed at a path of instance names under a symbol, the first
    // step on `frame`, the others on their first frame; "" when none.
    std::string symbolAt(const std::string& symbol, const std::string& path, int frame = 1) const;
    bool placedOn(const std::string& parent, const std::string& instance, int frame) const;
    std::string viewSymbol(const std::string& view) const { return "view." + view; }

    // --- variables
    void addVariables();
    Cond flag(Flag f) const;
    Cond held(const std::string& icon) const;
    bdd::Literal lit(Flag f, bool value) const;
    bdd::Literal heldLit(const std::string& icon, bool value) const;
    Cond returnIs(const std::string& view) const;
    std::vector<bdd::Literal> returnTo(const std::string& view) const;

    // --- what an object shows, from its flags (settled: nothing playing)
    Cond hostSolved(const HostRow& h) const;
    Cond hostAt(const HostRow& h, int frame) const;
    Cond animatedAt(const AnimatedRow& r, int frame) const;
    Cond stagesAt(const std::string& symbol, int frame) const;
    Cond clipAt(const std::string& symbol, int frame) const;
    Cond clipAtLabel(const std::string& symbol, const std::string& label) const;
    const HostRow* hostOf(const CompartmentRow& c) const;
    Cond compartmentShown(const CompartmentRow& c) const;
    Cond compartmentEmpty(const CompartmentRow& c) const;
    // Children rows of a clip symbol (AnimatedRow symbols "<symbol>.<instance>").
    std::vector<const AnimatedRow*> animatedChildren(const std::string& symbol) const;

    // --- effects: what the classes do once a move or a view sets them going
    Effects goTo(const std::string& view, int depth) const;
    Effects returnToView(int depth) const;
    Effects entry(const std::string& view, int depth) const;
    Effects hostEntry(const HostRow& h, bool mirror, int depth) const;
    Effects hostMid(const HostRow& h, bool mirror, int depth) const;
    Effects hostAfter(const HostRow& h, bool mirror, int depth) const;
    Effects animatedEntry(const AnimatedRow& r, bool mirror, int depth) const;
    // `played`: it plays to its rest now (not put there at once), passing the
    // gap before it, if it has one.
    Effects animatedRest(const AnimatedRow& r, bool mirror, int depth, bool played) const;
    Effects parentGoesTo(const std::string& parent, int frame, bool mirror, int depth) const;
    Effects compartmentOpening(const CompartmentRow& c) const;
    Effects compartmentRestOpen(const CompartmentRow& c) const;
    Effects pickedUp(const ItemPickup& item) const;
    Effects hairpinOpened(int depth) const;

    // --- the player's moves
    void addNavigation();
    void addScreenPickups();
    void addObjects();
    void addHostMoves(const std::string& view, const HostRow& h, const std::string& path);
    void addCompartmentMoves(const std::string& view, const CompartmentRow& c, const std::string& path,
                             const Cond& shown);
    void addAnimatedMoves(const std::string& view, const AnimatedRow& r, const std::string& path, const Cond& shown,
                          const Cond& atRest);
    void addCodeLockMoves(const std::string& view, const CodeLockRow& lock, const HostRow& h,
                          const std::string& path);
    void addDrops();
    void addMove(MoveKind kind, const std::string& view, const std::string& subject, const std::string& target,
                 const Cond& guard, Effects effects, bool optional = false);

    LevelModel m_;
};

// An effect that assigns; one that branches.
Effect assign(std::vector<bdd::Literal> sets);
Effect branch(const Cond& when, Effects then, Effects otherwise = {});
// The gap before what follows (see Effect::gap).
Effect gapHere(bool hidesDownArrow = false);
void append(Effects& to, const Effects& more);

}  // namespace game::solver
