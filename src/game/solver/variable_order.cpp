#include "variable_order.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <cstdlib>
#include <numeric>
#include <set>

namespace game::solver {

namespace {
void collect(const Cond& c, std::set<int>& out) {
    if (c.op() == Cond::Op::Var) out.insert(c.variable());
    for (const Cond& p : c.parts()) collect(p, out);
}
void collect(const Effects& effects, std::set<int>& out) {
    for (const Effect& e : effects) {
        collect(e.when, out);
        for (bdd::Literal l : e.sets) out.insert(l.var);
        collect(e.then, out);
        collect(e.otherwise, out);
    }
}
}  // namespace

namespace {
// The sum over the edges of the distance between their first and last variable.
double span(const std::vector<std::vector<int>>& edges, const std::vector<double>& pos) {
    double total = 0;
    for (const auto& e : edges) {
        double lo = 1e18, hi = -1e18;
        for (int v : e) {
            lo = std::min(lo, pos[size_t(v)]);
            hi = std::max(hi, pos[size_t(v)]);
        }
        total += hi - lo;
    }
    return total;
}

void force(std::vector<int>& order, const std::vector<std::vector<int>>& edges, std::vector<double>& pos) {
    for (size_t i = 0; i < order.size(); ++i) pos[size_t(order[i])] = double(i);
    for (int round = 0; round < 60; ++round) {
        std::vector<double> sum(pos.size(), 0), weight(pos.size(), 0);
        for (const auto& e : edges) {
            double centre = 0;
            for (int v : e) centre += pos[size_t(v)];
            centre /= double(e.size());
            for (int v : e) {
                sum[size_t(v)] += centre;
                weight[size_t(v)] += 1;
            }
        }
        for (int v : order)
            if (weight[size_t(v)] > 0) pos[size_t(v)] = sum[size_t(v)] / weight[size_t(v)];
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return pos[size_t(a)] < pos[size_t(b)]; });
        for (size_t i = 0; i < order.size(); ++i) pos[size_t(order[i])] = double(i);
    }
}
}  // namespace

std::vector<int> chronological(const LevelModel& model);

std::vector<int> dependencyOrder(const LevelModel& model);

std::vector<int> variableOrder(const LevelModel& model) {
    if (std::getenv("ORDER_CHRONO")) return chronological(model);
    if (std::getenv("ORDER_DEPS")) return dependencyOrder(model);
    const Variables& vars = model.vars;
    std::set<int> placeBits(vars.viewBits.begin(), vars.viewBits.end());
    placeBits.insert(vars.returnBits.begin(), vars.returnBits.end());
    // One edge per move: what its guard reads and what it sets itself (not
    // what the views it leads to set on their showing), views aside.
    std::vector<std::vector<int>> edges;
    for (const Move& m : model.moves) {
        std::set<int> vs;
        collect(m.guard, vs);
        for (const Effect& e : m.effects)
            for (bdd::Literal l : e.sets) vs.insert(l.var);
        std::vector<int> edge;
        for (int v : vs)
            if (!placeBits.count(v)) edge.push_back(v);
        if (edge.size() >= 2) edges.push_back(edge);
    }
    std::vector<int> rest;
    for (int v = 0; v < vars.count(); ++v)
        if (!placeBits.count(v)) rest.push_back(v);
    // FORCE from several shuffled starts (a fixed seed: the same order every
    // time); the one whose edges span least wins.
    std::vector<double> pos(size_t(vars.count()), 0);
    std::vector<int> best = rest;
    force(best, edges, pos);
    double bestSpan = span(edges, pos);
    std::uint32_t seed = 12345;
    int starts = std::getenv("ORDER_STARTS") ? std::atoi(std::getenv("ORDER_STARTS")) : 0;
    for (int start = 0; start < starts; ++start) {
        std::vector<int> order = rest;
        for (size_t i = order.size(); i > 1; --i) {
            seed = seed * 1664525u + 1013904223u;
            std::swap(order[i - 1], order[seed % i]);
        }
        force(order, edges, pos);
        double s = span(edges, pos);
        if (s < bestSpan) {
            bestSpan = s;
            best = order;
        }
    }
    std::vector<int> order;
    bool bottom = std::getenv("ORDER_VIEWS") && *std::getenv("ORDER_VIEWS") == 'b';
    if (bottom) order = best;
    order.insert(order.end(), vars.viewBits.begin(), vars.viewBits.end());
    order.insert(order.end(), vars.returnBits.begin(), vars.returnBits.end());
    if (!bottom) order.insert(order.end(), best.begin(), best.end());
    return order;
}

}  // namespace game::solver

#include <random>
#include "game/solver/model_player.h"
namespace game::solver {
std::vector<int> chronological(const LevelModel& model) {
    const Variables& vars = model.vars;
    std::vector<int> first(size_t(vars.count()), 1 << 30);
    std::mt19937 rng(7);
    for (int run = 0; run < 20; ++run) {
        ModelPlayer p(model);
        std::vector<bool> before = p.state();
        for (int i = 0; i < 5000 && !p.state()[size_t(vars.won)]; ++i) {
            auto open = p.openMoves();
            std::vector<size_t> act;
            for (size_t m : open) if (model.moves[m].kind != MoveKind::Turn && model.moves[m].kind != MoveKind::Hotspot && model.moves[m].kind != MoveKind::Back && model.moves[m].kind != MoveKind::Inspect && model.moves[m].kind != MoveKind::CloseInspect) act.push_back(m);
            const auto& pool = !act.empty() && rng() % 3 ? act : open;
            p.play(model.moves[pool[rng() % pool.size()]]);
            for (size_t v = 0; v < before.size(); ++v) if (p.state()[v] != before[v]) first[v] = std::min(first[v], i);
            before = p.state();
        }
    }
    std::set<int> place(vars.viewBits.begin(), vars.viewBits.end());
    place.insert(vars.returnBits.begin(), vars.returnBits.end());
    std::vector<int> rest;
    for (int v = 0; v < vars.count(); ++v) if (!place.count(v)) rest.push_back(v);
    std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) { return first[size_t(a)] < first[size_t(b)]; });
    std::vector<int> order(vars.viewBits.begin(), vars.viewBits.end());
    order.insert(order.end(), vars.returnBits.begin(), vars.returnBits.end());
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}
}

namespace game::solver {
// Depth first from the win over "set by a move whose guard reads": each
// variable comes after what it depends on, one thread of the level at a time.
std::vector<int> dependencyOrder(const LevelModel& model) {
    const Variables& vars = model.vars;
    std::set<int> place(vars.viewBits.begin(), vars.viewBits.end());
    place.insert(vars.returnBits.begin(), vars.returnBits.end());
    std::vector<std::vector<int>> needs(size_t(vars.count()));
    for (const Move& m : model.moves) {
        std::set<int> reads, sets;
        collect(m.guard, reads);
        std::function<void(const Effects&)> walk = [&](const Effects& es) {
            for (const Effect& e : es) {
                for (bdd::Literal l : e.sets) sets.insert(l.var);
                walk(e.then);
                walk(e.otherwise);
            }
        };
        for (const Effect& e : m.effects) for (bdd::Literal l : e.sets) sets.insert(l.var);
        if (std::getenv("ORDER_DEEP")) walk(m.effects);
        for (int g : sets)
            for (int n : reads)
                if (!place.count(g) && !place.count(n) && g != n) needs[size_t(g)].push_back(n);
    }
    std::vector<int> mark(size_t(vars.count()), 0), out;
    std::function<void(int)> visit = [&](int v) {
        if (mark[size_t(v)]) return;
        mark[size_t(v)] = 1;
        for (int n : needs[size_t(v)]) visit(n);
        out.push_back(v);
    };
    visit(vars.won);
    for (int v = 0; v < vars.count(); ++v)
        if (!place.count(v)) visit(v);
    std::vector<int> order(vars.viewBits.begin(), vars.viewBits.end());
    order.insert(order.end(), vars.returnBits.begin(), vars.returnBits.end());
    if (std::getenv("ORDER_REV")) std::reverse(out.begin(), out.end());
    order.insert(order.end(), out.begin(), out.end());
    return order;
}
}
