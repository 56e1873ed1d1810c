#include "bdd.h"

#include <algorithm>
#include <string>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace bdd {

namespace {
constexpr std::size_t kFirstUnique = 1 << 12;
constexpr std::size_t kCacheSize = 1 << 18;

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

std::uint64_t hash3(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    return mix(a * 0x9e3779b97f4a7c15ULL ^ mix(b + 0x632be59bd9b4e019ULL) ^ (c << 1));
}
}  // namespace

Manager::Manager(int variableCount) : vars_(variableCount) {
    if (variableCount < 0) throw std::invalid_argument("negative variable count");
    const auto terminal = std::uint32_t(variableCount);
    nodes_.push_back({terminal, False, False});
    nodes_.push_back({terminal, True, True});
    unique_.assign(kFirstUnique, 0);
    cache_.resize(kCacheSize);
}

Node Manager::make(std::uint32_t var, Node lo, Node hi) {
    if (lo == hi) return lo;
    std::size_t mask = unique_.size() - 1;
    for (std::size_t i = hash3(var, lo, hi) & mask;; i = (i + 1) & mask) {
        Node n = unique_[i];
        if (n == 0) {
            n = Node(nodes_.size());
            nodes_.push_back({var, lo, hi});
            unique_[i] = n;
            if (nodes_.size() * 2 > unique_.size()) growUnique();
            return n;
        }
        const NodeData& d = nodes_[n];
        if (d.var == var && d.lo == lo && d.hi == hi) return n;
    }
}

void Manager::growUnique() {
    // The computed cache grows along, up to a quarter of the unique table.
    if (cache_.size() * 4 < unique_.size() * 2) cache_.assign(cache_.size() * 2, CacheEntry{});
    rehash(unique_.size() * 2);
}

void Manager::rehash(std::size_t slots) {
    std::vector<Node> table(slots, 0);
    std::size_t mask = table.size() - 1;
    for (Node n = 2; n < Node(nodes_.size()); ++n) {
        const NodeData& d = nodes_[n];
        std::size_t i = hash3(d.var, d.lo, d.hi) & mask;
        while (table[i] != 0) i = (i + 1) & mask;
        table[i] = n;
    }
    unique_.swap(table);
}

std::vector<Node> Manager::compact(const std::vector<Node>& roots) {
    std::vector<bool> live(nodes_.size(), false);
    live[False] = live[True] = true;
    std::vector<Node> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        Node n = stack.back();
        stack.pop_back();
        if (live[n]) continue;
        live[n] = true;
        stack.push_back(nodes_[n].lo);
        stack.push_back(nodes_[n].hi);
    }
    // Children are always older than their parents: renumbering in order keeps that.
    std::vector<Node> renumber(nodes_.size(), 0);
    std::vector<NodeData> kept;
    for (Node n = 0; n < Node(nodes_.size()); ++n) {
        if (!live[n]) continue;
        renumber[n] = Node(kept.size());
        NodeData d = nodes_[n];
        if (n > True) d = {d.var, renumber[d.lo], renumber[d.hi]};
        kept.push_back(d);
    }
    nodes_.swap(kept);
    std::size_t slots = kFirstUnique;
    while (slots < nodes_.size() * 2) slots *= 2;
    rehash(slots);
    for (CacheEntry& e : cache_) e = CacheEntry{};
    std::vector<Node> out;
    for (Node r : roots) out.push_back(renumber[r]);
    return out;
}

Manager::CacheEntry& Manager::slot(std::uint32_t op, Node a, Node b, Node c) {
    return cache_[hash3((std::uint64_t(op) << 32) | a, b, c) & (cache_.size() - 1)];
}

Node Manager::var(int v) {
    if (v < 0 || v >= vars_) throw std::out_of_range("no variable " + std::to_string(v));
    return make(std::uint32_t(v), False, True);
}

Node Manager::nvar(int v) {
    if (v < 0 || v >= vars_) throw std::out_of_range("no variable " + std::to_string(v));
    return make(std::uint32_t(v), True, False);
}

Node Manager::cofactor(Node f, std::uint32_t var, bool high) const {
    const NodeData& d = nodes_[f];
    if (d.var != var) return f;
    return high ? d.hi : d.lo;
}

Node Manager::ite(Node f, Node g, Node h) {
    if (f == True) return g;
    if (f == False) return h;
    if (g == h) return g;
    if (g == True && h == False) return f;
    CacheEntry& e = slot(OpIte, f, g, h);
    if (e.op == OpIte && e.a == f && e.b == g && e.c == h) return e.result;
    std::uint32_t top = std::min({nodes_[f].var, nodes_[g].var, nodes_[h].var});
    Node lo = ite(cofactor(f, top, false), cofactor(g, top, false), cofactor(h, top, false));
    Node hi = ite(cofactor(f, top, true), cofactor(g, top, true), cofactor(h, top, true));
    Node r = make(top, lo, hi);
    // The recursion may have reused the slot; write it afresh.
    CacheEntry& out = slot(OpIte, f, g, h);
    out = {OpIte, f, g, h, r};
    return r;
}

Node Manager::cube(const std::vector<Literal>& literals) {
    std::vector<Literal> sorted = literals;
    std::sort(sorted.begin(), sorted.end(), [](Literal a, Literal b) { return a.var > b.var; });
    Node r = True;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && sorted[i].var == sorted[i - 1].var) {
            if (sorted[i].value != sorted[i - 1].value) return False;
            continue;
        }
        if (sorted[i].var < 0 || sorted[i].var >= vars_) throw std::out_of_range("no such variable");
        auto v = std::uint32_t(sorted[i].var);
        r = sorted[i].value ? make(v, False, r) : make(v, r, False);
    }
    return r;
}

Node Manager::positiveCube(const std::vector<int>& vars) {
    std::vector<Literal> literals;
    for (int v : vars) literals.push_back({v, true});
    return cube(literals);
}

Node Manager::exists(Node f, Node vars) {
    if (f <= True || vars == True) return f;
    std::uint32_t top = nodes_[f].var;
    while (vars != True && nodes_[vars].var < top) vars = nodes_[vars].hi;
    if (vars == True) return f;
    CacheEntry& e = slot(OpExists, f, vars, 0);
    if (e.op == OpExists && e.a == f && e.b == vars) return e.result;
    const NodeData d = nodes_[f];
    Node r;
    if (nodes_[vars].var == top) {
        Node rest = nodes_[vars].hi;
        Node lo = exists(d.lo, rest);
        r = lo == True ? True : either(lo, exists(d.hi, rest));
    } else {
        r = make(top, exists(d.lo, vars), exists(d.hi, vars));
    }
    slot(OpExists, f, vars, 0) = {OpExists, f, vars, 0, r};
    return r;
}

Node Manager::restrictCube(Node f, Node literalCube) {
    if (f <= True || literalCube == True) return f;
    if (literalCube == False) throw std::invalid_argument("restriction by contradictory literals");
    std::uint32_t top = nodes_[f].var;
    auto next = [this](Node c) { return nodes_[c].lo == False ? nodes_[c].hi : nodes_[c].lo; };
    while (literalCube != True && nodes_[literalCube].var < top) literalCube = next(literalCube);
    if (literalCube == True) return f;
    CacheEntry& e = slot(OpRestrict, f, literalCube, 0);
    if (e.op == OpRestrict && e.a == f && e.b == literalCube) return e.result;
    const NodeData d = nodes_[f];
    Node r;
    if (nodes_[literalCube].var == top) {
        bool value = nodes_[literalCube].lo == False;
        r = restrictCube(value ? d.hi : d.lo, next(literalCube));
    } else {
        r = make(top, restrictCube(d.lo, literalCube), restrictCube(d.hi, literalCube));
    }
    slot(OpRestrict, f, literalCube, 0) = {OpRestrict, f, literalCube, 0, r};
    return r;
}

double Manager::satCount(Node f) {
    std::unordered_map<Node, double> memo;
    // Assignments of the variables from the node's own down to the last.
    auto count = [&](auto&& self, Node n) -> double {
        if (n == False) return 0;
        if (n == True) return 1;
        if (auto it = memo.find(n); it != memo.end()) return it->second;
        const NodeData& d = nodes_[n];
        double lo = self(self, d.lo) * std::ldexp(1.0, int(nodes_[d.lo].var - d.var - 1));
        double hi = self(self, d.hi) * std::ldexp(1.0, int(nodes_[d.hi].var - d.var - 1));
        return memo[n] = lo + hi;
    };
    return count(count, f) * std::ldexp(1.0, int(nodes_[f].var));
}

std::optional<std::vector<std::int8_t>> Manager::anySat(Node f) const {
    if (f == False) return std::nullopt;
    std::vector<std::int8_t> out(size_t(vars_), -1);
    while (f != True) {
        const NodeData& d = nodes_[f];
        if (d.lo != False) {
            out[d.var] = 0;
            f = d.lo;
        } else {
            out[d.var] = 1;
            f = d.hi;
        }
    }
    return out;
}

Node Manager::pickOne(Node f) {
    auto sat = anySat(f);
    if (!sat) return False;
    std::vector<Literal> literals;
    for (int v = 0; v < vars_; ++v) literals.push_back({v, (*sat)[size_t(v)] == 1});
    return cube(literals);
}

bool Manager::eval(Node f, const std::vector<bool>& assignment) const {
    while (f > True) {
        const NodeData& d = nodes_[f];
        f = assignment.at(d.var) ? d.hi : d.lo;
    }
    return f == True;
}

std::size_t Manager::nodeCount(Node f) const {
    std::vector<Node> stack{f};
    std::unordered_map<Node, bool> seen;
    while (!stack.empty()) {
        Node n = stack.back();
        stack.pop_back();
        if (!seen.emplace(n, true).second || n <= True) continue;
        stack.push_back(nodes_[n].lo);
        stack.push_back(nodes_[n].hi);
    }
    return seen.size();
}

}  // namespace bdd
