// A small package of reduced ordered binary decision diagrams: a node table
// with a unique table (every function has one node), ite and the boolean
// operators built on it with a computed cache, existential quantification,
// restriction by literals, counting and picking satisfying assignments.
// Variables are numbered 0 .. count-1; a lower number is nearer the root.
// Nodes live until compact() keeps only those its caller still holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace bdd {

using Node = std::uint32_t;

constexpr Node False = 0;
constexpr Node True = 1;

// A variable set to a value.
struct Literal {
    int var;
    bool value;
};

class Manager {
public:
    explicit Manager(int variableCount);

    int variableCount() const { return vars_; }
    // Nodes made so far, the two terminals included.
    std::size_t size() const { return nodes_.size(); }

    Node var(int v);   // the function "v"
    Node nvar(int v);  // the function "not v"
    Node literal(Literal l) { return l.value ? var(l.var) : nvar(l.var); }

    Node ite(Node f, Node g, Node h);
    Node negate(Node f) { return ite(f, False, True); }
    Node both(Node f, Node g) { return ite(f, g, False); }
    Node either(Node f, Node g) { return ite(f, True, g); }
    Node implies(Node f, Node g) { return ite(f, g, True); }
    Node same(Node f, Node g) { return ite(f, g, negate(g)); }
    Node differ(Node f, Node g) { return ite(f, negate(g), g); }

    // The conjunction of literals (a cube); True for none.
    Node cube(const std::vector<Literal>& literals);
    // Exists over the variables of `vars`, which are given as a cube of
    // positive literals (see positiveCube) so that the cache can key on it.
    Node exists(Node f, Node vars);
    Node positiveCube(const std::vector<int>& vars);
    Node exists(Node f, const std::vector<int>& vars) { return exists(f, positiveCube(vars)); }
    // f with each literal's variable fixed to its value (the cofactor).
    Node restrict(Node f, const std::vector<Literal>& literals) { return restrictCube(f, cube(literals)); }
    Node restrictCube(Node f, Node literalCube);

    // The number of assignments of all the manager's variables that satisfy f.
    double satCount(Node f);
    // One satisfying assignment: per variable 0, 1, or -1 where f does not
    // depend on it along the path taken (the low branch is preferred).
    std::optional<std::vector<std::int8_t>> anySat(Node f) const;
    // One full assignment (don't-cares set to 0) as a cube, or False.
    Node pickOne(Node f);
    // Whether f holds under a full assignment of the variables.
    bool eval(Node f, const std::vector<bool>& assignment) const;

    // The variable at the top of a node, variableCount() for the terminals.
    int topVar(Node f) const { return nodes_[f].var; }
    Node low(Node f) const { return nodes_[f].lo; }
    Node high(Node f) const { return nodes_[f].hi; }
    // Nodes reachable from f, the terminals included.
    std::size_t nodeCount(Node f) const;

    // Frees every node not reachable from `roots` and empties the caches.
    // Returns the roots' new numbers, in order; every other number the
    // caller held is void afterwards.
    std::vector<Node> compact(const std::vector<Node>& roots);

private:
    struct NodeData {
        std::uint32_t var;
        Node lo, hi;
    };
    enum Op : std::uint32_t { OpIte = 1, OpExists, OpRestrict };
    struct CacheEntry {
        std::uint32_t op = 0;
        Node a = 0, b = 0, c = 0;
        Node result = 0;
    };

    Node make(std::uint32_t var, Node lo, Node hi);
    void rehash(std::size_t slots);
    Node cofactor(Node f, std::uint32_t var, bool high) const;
    CacheEntry& slot(std::uint32_t op, Node a, Node b, Node c);
    void growUnique();

    int vars_;
    std::vector<NodeData> nodes_;
    // Open addressing over node numbers; 0 marks an empty slot (False is never stored).
    std::vector<Node> unique_;
    std::vector<CacheEntry> cache_;
};

}  // namespace bdd
