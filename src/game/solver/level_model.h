// The level as a model the solver searches: its state is yes/no variables
// (every progress flag, every icon held, the win, the current view and the
// view an inspect view returns to), its moves are the player's moves in game
// words, each a guard and the effects the game's rule tables give it. The
// model is built from those tables (and from where the art places each
// object); nothing in it restates a rule by hand.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "bdd/bdd.h"
#include "game/solver/cond.h"
#include "game/state/my_var.h"

namespace game::solver {

struct Variables {
    std::vector<std::string> names;
    std::map<std::string, int> byName;
    std::vector<int> flags;     // in the order of progressFlags()
    std::vector<int> held;      // in the order of `icons`
    std::vector<std::string> icons;  // the bar's icons, in the registry's order
    std::vector<int> viewBits;       // the current view, as its index in views()
    std::vector<int> returnBits;     // the view an inspect view returns to (0 outside them)
    std::vector<int> gapBits;        // the hasty pace: in a gap; its down arrow hidden
    int won = -1;

    int count() const { return int(names.size()); }
    int flag(Flag f) const;
    int heldVar(const std::string& icon) const;  // -1 for no such icon
    int add(const std::string& name);
};

// What a move does, in order: when `when` holds, `sets` are assigned (each
// variable once at most), each
// variable of `mayRaise` may turn true (what the model cannot tell, such as
// which further areas a stroke of the brush meets), and `then` follows;
// otherwise `otherwise` does.
struct Effect;
using Effects = std::vector<Effect>;
struct Effect {
    Cond when = Cond::always();
    std::vector<bdd::Literal> sets;
    std::vector<int> mayRaise;  // each variable at one place of a move only
    Effects then;
    Effects otherwise;
    // A gap: here the game lets the player leave the view before what follows
    // happens (the frame before an animation rests, after its input lock is
    // given back; a hand-on on a timer). It assigns nothing.
    bool gap = false;
    bool gapHidesDownArrow = false;  // the down arrow is hidden during this gap
};

enum class MoveKind {
    Turn,          // an arrow of a wall view (subject: leftbtn / rightbtn)
    Hotspot,       // a wall's hotspot (subject: mv<k>)
    Back,          // the down arrow of a close-up
    Inspect,       // an inspect item pressed in the bar (subject: its icon)
    CloseInspect,  // the close button of an inspect view
    Take,          // an item picked up (subject: its icon; target: its path in the view)
    Drop,          // a held icon dropped on a target (subject: the icon; target: the path dropped on)
    Tap,           // a control tapped (target: its path in the view)
    EnterCode,     // a code lock set to its code (subject: the lock's symbol; target: its path)
    Chase,         // the lens followed until its meter is full (target: the lens's path)
};

struct Move {
    MoveKind kind;
    std::string view;     // where it is made ("" any view: an inspect item)
    std::string subject;  // the icon, control or lock
    std::string target;   // the path under the view's content, or the view it leads to
    std::string words;    // the move in game words
    Cond guard;
    Effects effects;
    // A move no solution needs: a compartment's door closed or opened again, a
    // wipe of the painting beside the eye's area. Counted as free by the search.
    bool optional = false;
    // The hasty pace: this move is move `stopOf` stopped in one of its gaps,
    // for the next move to leave the view there (-1: a move made in full).
    int stopOf = -1;
};

// Whether a move only goes between views (it may still set what a view's
// showing sets, such as a clue seen in a mirror); the others act on the room.
bool betweenViews(const Move& m);

// How the player moves on: waiting for every animation, timer and hand-on to
// complete, or also leaving the view in each gap that holds no input lock.
enum class Pace { Waiting, Hasty };

struct LevelModel {
    Pace pace = Pace::Waiting;
    Variables vars;
    std::vector<bool> start;  // the state a new game starts in, in the first view
    std::vector<Move> moves;
    Cond goal = Cond::never();  // the escape: the congratulation screen follows
    int gaps = 0;               // the hasty pace: places where moves stop in a gap

    // Whether the state stands in this view.
    Cond inView(const std::string& label) const;
    std::vector<bdd::Literal> toView(const std::string& label) const;
    std::string viewOf(const std::vector<bool>& state) const;
    // The hasty pace: the view stands in a gap (never at the waiting pace).
    Cond inGap() const;
};

// The level's model from the game's tables and art. At the waiting pace the
// player waits between two moves until every animation, timer and hand-on
// has completed; at the hasty pace each move that passes a gap may also stop
// there, and from the gap only leaving the view is open (waiting it out is
// the move made in full).
LevelModel buildLevelModel(Pace pace = Pace::Waiting);

// The index of a view in views().
int viewIndex(const std::string& label);

// The play in progress in the model's variables: the flags of the record, the
// icons held, the view shown (the view an inspect view returns to from the
// record's cframe), the escape from its final score.
std::vector<bool> stateOfPlay(const LevelModel& model, const MyVarRecord& record,
                              const std::vector<std::string>& held, const std::string& view);

// The record a game in `state` holds: its progress flags and final score
// (the rest as a new game has it).
MyVarRecord recordOfState(const LevelModel& model, const std::vector<bool>& state);

// The variables some branch of the effects may set true (`up`) or false (`down`).
void raisedBy(const Effects& effects, std::set<int>& up, std::set<int>& down);

}  // namespace game::solver
