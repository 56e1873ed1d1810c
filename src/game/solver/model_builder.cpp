// The builder's variables, its reading of the art, and what each object
// shows in a state.
#include "model_builder.h"

#include <stdexcept>

#include "game/entry.h"
#include "game/play/view_table.h"
#include "game/room/item_pictures.h"
#include "game/solver/model_player.h"

namespace game::solver {

Effect assign(std::vector<bdd::Literal> sets) {
    Effect e;
    e.sets = std::move(sets);
    return e;
}

// The condition is judged once, on the state before either list runs, so nothing a branch assigns
// can change which branch is taken.
Effect branch(const Cond& when, Effects then, Effects otherwise) {
    Effect e;
    e.when = when;
    e.then = std::move(then);
    e.otherwise = std::move(otherwise);
    return e;
}

// Only marks a point in the list: with nothing to assign, LevelSearch passes its set of states
// through unchanged.
Effect gapHere(bool hidesDownArrow) {
    Effect e;
    e.gap = true;
    e.gapHidesDownArrow = hidesDownArrow;
    return e;
}

// Order counts, since each effect sees what the earlier ones assigned. The two lists must be
// distinct objects, as a vector cannot insert a range of itself.
void append(Effects& to, const Effects& more) { to.insert(to.end(), more.begin(), more.end()); }

// The variables must come first, because the later steps look them up by flag, icon or view, and
// the start state is sized by their final count.
LevelModel ModelBuilder::build() {
    addVariables();
    addNavigation();
    addScreenPickups();
    addObjects();
    addDrops();
    m_.goal = Cond::var(m_.vars.won);
    // A new game: every flag clear, nothing held, the first view shown.
    m_.start.assign(size_t(m_.vars.count()), false);
    for (bdd::Literal l : m_.toView("main")) m_.start[size_t(l.var)] = l.value;
    ModelPlayer player(m_);
    // The first view's entry effects belong to the start state, so they are played before the
    // state is stored.
    player.apply(entry("main", 0));
    m_.start = player.state();
    // Moves the model out of the builder, so build is good for one call.
    return std::move(m_);
}

// --- the art -------------------------------------------------------------------------

const rt::SymbolDef& ModelBuilder::def(const std::string& symbol) const {
    // Throwing here lets callers use the result without a null check.
    const rt::SymbolDef* d = library().find(symbol);
    if (!d) throw std::logic_error("the art has no symbol " + symbol);
    return *d;
}

// Both ends of a placement's range count: from 3 to 5 covers frames 3, 4 and 5.
bool ModelBuilder::placedOn(const std::string& parent, const std::string& instance, int frame) const {
    for (const rt::Placement& p : def(parent).placements)
        if (p.instanceName == instance && frame >= p.from && frame <= p.to) return true;
    return false;
}

// Follows a dotted path of instance names down through the art. The frame applies to the first
// name only: "a.b" at frame 4 looks for a on frame 4, then for b on frame 1 of a's symbol. An
// empty path gives the symbol itself, and a name not found gives an empty string.
std::string ModelBuilder::symbolAt(const std::string& symbol, const std::string& path, int frame) const {
    if (path.empty()) return symbol;
    size_t dot = path.find('.');
    std::string first = path.substr(0, dot);
    for (const rt::Placement& p : def(symbol).placements)
        if (p.instanceName == first && frame >= p.from && frame <= p.to)
            return dot == std::string::npos ? p.symbol : symbolAt(p.symbol, path.substr(dot + 1), 1);
    return "";
}

// --- variables -------------------------------------------------------------------------

void ModelBuilder::addVariables() {
    Variables& v = m_.vars;
    // Five bits would tell only 32 views apart, one too few; six allow 64.
    const int viewBits = 6;  // 33 views
    static_assert(1 << viewBits >= 33);
    for (int b = 0; b < viewBits; ++b) v.viewBits.push_back(v.add("view.bit" + std::to_string(b)));
    for (int b = 0; b < viewBits; ++b) v.returnBits.push_back(v.add("return.bit" + std::to_string(b)));
    for (const FlagEntry& f : progressFlags()) v.flags.push_back(v.add(f.name));
    // The bar's icons, in the order the art gives them.
    for (const rt::Placement& p : def("InventoryBar").placements)
        if (p.symbol.rfind("item.", 0) == 0) {
            v.icons.push_back(p.instanceName);
            // Added in step with the icon, so held[i] belongs to icons[i]; LevelSearch::figures
            // relies on the shared index.
            v.held.push_back(v.add("held." + p.instanceName));
        }
    // Kept out of flags, so lowerBound does not take it as a landmark candidate.
    v.won = v.add("won");
}

Cond ModelBuilder::flag(Flag f) const { return Cond::var(m_.vars.flag(f)); }

Cond ModelBuilder::held(const std::string& icon) const {
    int v = m_.vars.heldVar(icon);
    // A misspelt icon stops the build here instead of becoming an index of -1.
    if (v < 0) throw std::logic_error("no icon " + icon);
    return Cond::var(v);
}

bdd::Literal ModelBuilder::lit(Flag f, bool value) const { return {m_.vars.flag(f), value}; }

bdd::Literal ModelBuilder::heldLit(const std::string& icon, bool value) const {
    int v = m_.vars.heldVar(icon);
    if (v < 0) throw std::logic_error("no icon " + icon);
    return {v, value};
}

std::vector<bdd::Literal> ModelBuilder::returnTo(const std::string& view) const {
    int index = viewIndex(view);
    std::vector<bdd::Literal> out;
    // Lowest bit first: index 5 sets bits 0 and 2 and clears the rest. Clearing matters as much as
    // setting, or bits of the previous view would remain.
    for (size_t b = 0; b < m_.vars.returnBits.size(); ++b) out.push_back({m_.vars.returnBits[b], bool((index >> b) & 1)});
    return out;
}

// Tests every bit, the clear ones too, so that exactly one index matches.
Cond ModelBuilder::returnIs(const std::string& view) const {
    std::vector<Cond> parts;
    for (bdd::Literal l : returnTo(view)) parts.push_back(l.value ? Cond::var(l.var) : !Cond::var(l.var));
    return Cond::allOf(parts);
}

// --- what objects show ---------------------------------------------------------------------

Cond ModelBuilder::hostSolved(const HostRow& h) const {
    return h.alsoSolved ? flag(h.solved) && flag(h.alsoSolved) : flag(h.solved);
}

// A host's frame once its frame actions have run: the mid frame while its
// flag is set and the puzzle unsolved, the after frame once solved.
Cond ModelBuilder::hostAt(const HostRow& h, int frame) const {
    // A frame number of 0 means the host has no such stage; its condition is then never true and
    // drops out of the tests below.
    Cond mid = h.midFrame > 0 ? flag(h.midFlag) : Cond::never();
    Cond after = h.afterFrame > 0 ? hostSolved(h) : Cond::never();
    if (frame == 1) return !mid && !after;
    // Solved wins over mid, so at most one of the frames holds in a state even when both flags are
    // set.
    if (frame == h.midFrame) return mid && !after;
    if (frame == h.afterFrame) return after;
    return Cond::never();
}

// A one-animation clip rests at a1 until its flag is set, then at a3.
Cond ModelBuilder::animatedAt(const AnimatedRow& r, int frame) const {
    if (!r.done) throw std::logic_error(std::string("no flag tells where ") + r.symbol + " rests");
    if (frame == 1) return !flag(r.done);
    if (frame == def(r.symbol).labelFrame("a3")) return flag(r.done);
    // Frames in between are only passed while the clip plays, so no state rests on them.
    return Cond::never();
}

std::vector<const AnimatedRow*> ModelBuilder::animatedChildren(const std::string& symbol) const {
    std::vector<const AnimatedRow*> out;
    for (const rt::Placement& p : def(symbol).placements)
        if (const AnimatedRow* r = animatedBySymbol(p.symbol))
            if (p.symbol == symbol + "." + p.instanceName) out.push_back(r);
    return out;
}

// A clip of stages rests where the last of its children (in the order they
// restore themselves) that has played moved it; on frame 1 when none has.
Cond ModelBuilder::stagesAt(const std::string& symbol, int frame) const {
    std::vector<const AnimatedRow*> movers;
    for (const AnimatedRow* r : animatedChildren(symbol))
        if (r->parentFrame > 0 && placedOn(symbol, std::string(r->symbol).substr(symbol.size() + 1), 1))
            movers.push_back(r);
    std::vector<Cond> ways;
    std::vector<Cond> noneAfter;
    // Goes from the last mover to the first, gathering the condition that no later one has played.
    // With A leading to frame 2 and then B to frame 3, frame 3 needs B, frame 2 needs A without B,
    // and frame 1 needs neither.
    for (size_t i = movers.size(); i-- > 0;) {
        if (movers[i]->parentFrame == frame) ways.push_back(flag(movers[i]->done) && Cond::allOf(noneAfter));
        noneAfter.push_back(!flag(movers[i]->done));
    }
    if (frame == 1) ways.push_back(Cond::allOf(noneAfter));
    return Cond::anyOf(ways);
}

// The host table is asked first, so a symbol with rows in both tables follows its host row. An
// unknown clip throws, as a guessed frame would give wrong guards.
Cond ModelBuilder::clipAt(const std::string& symbol, int frame) const {
    if (const HostRow* h = hostBySymbol(symbol)) return hostAt(*h, frame);
    if (const AnimatedRow* r = animatedBySymbol(symbol)) return animatedAt(*r, frame);
    if (symbol == kBeakerSymbol) return stagesAt(symbol, frame);
    throw std::logic_error("the model does not know what frame " + symbol + " rests on");
}

Cond ModelBuilder::clipAtLabel(const std::string& symbol, const std::string& label) const {
    int frame = def(symbol).labelFrame(label);
    if (frame <= 0) throw std::logic_error(symbol + " has no label " + label);
    return clipAt(symbol, frame);
}

// Finds the host by what the art places at its hosted path on the after frame; the first match
// wins, and null means that none holds this compartment.
const HostRow* ModelBuilder::hostOf(const CompartmentRow& c) const {
    for (const HostRow& h : hosts())
        if (*h.hosted && h.afterFrame > 0 && symbolAt(h.symbol, h.hosted, h.afterFrame) == c.symbol) return &h;
    return nullptr;
}

Cond ModelBuilder::compartmentShown(const CompartmentRow& c) const {
    if (*c.trigger) return Cond::always();
    const HostRow* h = hostOf(c);
    if (!h) throw std::logic_error(std::string(c.symbol) + " has neither trigger nor host");
    // The compartment sits on the host's after frame, which shows once the host is solved.
    return hostSolved(*h);
}

// Reads the taken flags, not the held variables, so whether an item is still in the bar plays no
// part.
Cond ModelBuilder::compartmentEmpty(const CompartmentRow& c) const {
    std::vector<Cond> taken;
    for (const ItemPickup& item : c.items) taken.push_back(flag(takenFlag(item)));
    return Cond::allOf(taken);
}

}  // namespace game::solver
