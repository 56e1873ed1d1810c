#include "variable_order.h"

#include <algorithm>
#include <map>
#include <set>

namespace game::solver {

namespace {
void collect(const Cond& c, std::set<int>& out) {
    if (c.op() == Cond::Op::Var) out.insert(c.variable());
    for (const Cond& p : c.parts()) collect(p, out);
}

// FORCE: each variable moves to the mean centre of the edges it lies on,
// the order is sorted by the new places, again and again.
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

std::vector<int> variableOrder(const LevelModel& model) {
    const Variables& vars = model.vars;
    std::set<int> placeBits(vars.viewBits.begin(), vars.viewBits.end());
    placeBits.insert(vars.returnBits.begin(), vars.returnBits.end());
    placeBits.insert(vars.gapBits.begin(), vars.gapBits.end());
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
    std::vector<double> pos(size_t(vars.count()), 0);
    std::vector<int> best = rest;
    force(best, edges, pos);
    {
        // Then each held icon right after the flag its pickup sets with it.
        std::map<int, int> after;
        for (const Move& m : model.moves)
            for (const Effect& e : m.effects) {
                int flag = -1, icon = -1;
                for (bdd::Literal l : e.sets) {
                    if (!l.value) continue;
                    if (std::find(vars.held.begin(), vars.held.end(), l.var) != vars.held.end()) icon = l.var;
                    else flag = l.var;
                }
                if (flag >= 0 && icon >= 0 && !after.count(icon)) after[icon] = flag;
            }
        std::vector<int> fixed;
        for (int v : best) {
            bool moved = after.count(v) > 0;
            if (!moved) fixed.push_back(v);
            for (auto& [icon, flag] : after)
                if (flag == v) fixed.push_back(icon);
        }
        best = fixed;
    }
    std::vector<int> order(vars.viewBits.begin(), vars.viewBits.end());
    order.insert(order.end(), vars.returnBits.begin(), vars.returnBits.end());
    order.insert(order.end(), vars.gapBits.begin(), vars.gapBits.end());
    order.insert(order.end(), best.begin(), best.end());
    return order;
}

}  // namespace game::solver

