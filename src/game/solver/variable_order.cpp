#include "variable_order.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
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

std::vector<int> variableOrder(const LevelModel& model) {
    const Variables& vars = model.vars;
    std::set<int> placeBits(vars.viewBits.begin(), vars.viewBits.end());
    placeBits.insert(vars.returnBits.begin(), vars.returnBits.end());
    // One edge per move: the variables its guard and its effects name, views aside.
    std::vector<std::vector<int>> edges;
    const char* mode = std::getenv("ORDER_EDGES");
    for (const Move& m : model.moves) {
        std::set<int> vs;
        collect(m.guard, vs);
        if (mode && *mode == 't') {
            for (const Effect& e : m.effects)
                for (bdd::Literal l : e.sets) vs.insert(l.var);
        } else if (mode && *mode == 's') {
            std::function<void(const Effects&)> sets = [&](const Effects& es) {
                for (const Effect& e : es) {
                    for (bdd::Literal l : e.sets) vs.insert(l.var);
                    sets(e.then);
                    sets(e.otherwise);
                }
            };
            sets(m.effects);
        } else {
            collect(m.effects, vs);
        }
        std::vector<int> edge;
        for (int v : vs)
            if (!placeBits.count(v)) edge.push_back(v);
        if (edge.size() >= 2) edges.push_back(edge);
    }
    std::vector<int> rest;
    for (int v = 0; v < vars.count(); ++v)
        if (!placeBits.count(v)) rest.push_back(v);
    std::vector<double> pos(size_t(vars.count()), 0);
    for (size_t i = 0; i < rest.size(); ++i) pos[size_t(rest[i])] = double(i);
    for (int round = 0; round < 50; ++round) {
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
        for (int v : rest)
            if (weight[size_t(v)] > 0) pos[size_t(v)] = sum[size_t(v)] / weight[size_t(v)];
        std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) { return pos[size_t(a)] < pos[size_t(b)]; });
        for (size_t i = 0; i < rest.size(); ++i) pos[size_t(rest[i])] = double(i);
    }
    std::vector<int> order;
    const char* views = std::getenv("ORDER_VIEWS");
    if (views && *views == 'b') order = rest;
    order.insert(order.end(), vars.viewBits.begin(), vars.viewBits.end());
    order.insert(order.end(), vars.returnBits.begin(), vars.returnBits.end());
    if (!(views && *views == 'b')) order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

}  // namespace game::solver
