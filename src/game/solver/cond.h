// Conditions over the level model's yes/no variables: a small expression
// tree that the model evaluates on one state and the search turns into a
// decision diagram. Copies share their nodes.
#pragma once

#include <memory>
#include <vector>

namespace game::solver {

class Cond {
public:
    enum class Op { True, False, Var, Not, And, Or };

    static Cond always();
    static Cond never();
    static Cond var(int v);
    static Cond allOf(const std::vector<Cond>& parts);
    static Cond anyOf(const std::vector<Cond>& parts);

    Cond operator!() const;
    friend Cond operator&&(const Cond& a, const Cond& b) { return allOf({a, b}); }
    friend Cond operator||(const Cond& a, const Cond& b) { return anyOf({a, b}); }

    bool eval(const std::vector<bool>& state) const;
    // Whether the variable appears in the condition.
    bool mentions(int v) const;

    Op op() const { return node_->op; }
    int variable() const { return node_->var; }
    const std::vector<Cond>& parts() const { return node_->parts; }
    // Identity of the shared node, for caches keyed by condition.
    const void* id() const { return node_.get(); }

private:
    struct Node {
        Op op;
        int var = -1;
        std::vector<Cond> parts;
    };
    explicit Cond(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
    std::shared_ptr<const Node> node_;
};

}  // namespace game::solver
