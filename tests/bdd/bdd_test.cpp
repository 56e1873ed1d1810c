// The decision diagrams checked against truth tables: random formulas over a
// few variables built as diagrams and evaluated directly, for every
// operation; canonical form (one node per function) across growth of the
// unique table; counts over many variables.
#include "bdd/bdd.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

constexpr int kVars = 6;
constexpr int kRows = 1 << kVars;

// A function of kVars variables as its truth table, next to its diagram.
struct Both {
    std::vector<bool> table;
    bdd::Node node;
};

// Bit v of the row number is the value of variable v: row 5 (binary 000101) sets variables 0 and 2
// and clears the other four.
std::vector<bool> assignmentOf(int row) {
    std::vector<bool> a(kVars);
    for (int v = 0; v < kVars; ++v) a[size_t(v)] = (row >> v) & 1;
    return a;
}

// Each test instance owns its manager and a generator seeded by the parameter, so a failing seed
// draws the same formulas again. Nodes from one manager mean nothing in another.
class RandomFormulas : public ::testing::TestWithParam<unsigned> {
protected:
    bdd::Manager m{kVars};
    std::mt19937 rng{GetParam()};

    Both leaf() {
        int v = int(rng() % kVars);
        bool positive = rng() % 2;
        Both b{std::vector<bool>(kRows), positive ? m.var(v) : m.nvar(v)};
        // The literal holds where the variable's value equals its polarity: for nvar(2) that is
        // each row whose bit 2 is clear.
        for (int r = 0; r < kRows; ++r) b.table[size_t(r)] = assignmentOf(r)[size_t(v)] == positive;
        return b;
    }
    // Builds the diagram and the truth table in step from the same random draws, so the table is
    // an independent answer to check the manager against. Besides depth 0, about one call in five
    // stops early at a leaf, which gives lopsided formulas as well as full ones.
    Both formula(int depth) {
        if (depth == 0 || rng() % 5 == 0) return leaf();
        Both f = formula(depth - 1), g = formula(depth - 1);
        Both out{std::vector<bool>(kRows), bdd::False};
        switch (rng() % 5) {
            case 0:
                out.node = m.both(f.node, g.node);
                for (int r = 0; r < kRows; ++r) out.table[size_t(r)] = f.table[size_t(r)] && g.table[size_t(r)];
                break;
            case 1:
                out.node = m.either(f.node, g.node);
                for (int r = 0; r < kRows; ++r) out.table[size_t(r)] = f.table[size_t(r)] || g.table[size_t(r)];
                break;
            case 2:
                out.node = m.differ(f.node, g.node);
                for (int r = 0; r < kRows; ++r) out.table[size_t(r)] = f.table[size_t(r)] != g.table[size_t(r)];
                break;
            case 3:
                // Negation uses f alone; g has been drawn already and is dropped.
                out.node = m.negate(f.node);
                for (int r = 0; r < kRows; ++r) out.table[size_t(r)] = !f.table[size_t(r)];
                break;
            default: {
                Both h = formula(depth - 1);
                out.node = m.ite(f.node, g.node, h.node);
                for (int r = 0; r < kRows; ++r)
                    out.table[size_t(r)] = f.table[size_t(r)] ? g.table[size_t(r)] : h.table[size_t(r)];
            }
        }
        return out;
    }
    // A failed ASSERT returns from this helper only, at the first wrong row; the calling test goes
    // on to its next check.
    void expectTable(bdd::Node n, const std::vector<bool>& table, const char* what) {
        for (int r = 0; r < kRows; ++r)
            ASSERT_EQ(m.eval(n, assignmentOf(r)), table[size_t(r)]) << what << " at row " << r;
    }
    static double countOf(const std::vector<bool>& table) { return double(std::count(table.begin(), table.end(), true)); }
};

TEST_P(RandomFormulas, EveryOperationAgreesWithTheTruthTable) {
    // The manager is shared by all 40 rounds, so later formulas are built among the nodes left by
    // earlier ones.
    for (int round = 0; round < 40; ++round) {
        Both f = formula(5);
        expectTable(f.node, f.table, "formula");
        // Exact comparison of doubles is fine here, since the counts are whole numbers from 0 to
        // 64.
        EXPECT_EQ(m.satCount(f.node), countOf(f.table));

        // Exists over a random set of variables: true where some completion is.
        std::vector<int> vars;
        for (int v = 0; v < kVars; ++v)
            if (rng() % 3 == 0) vars.push_back(v);
        std::vector<bool> ex(kRows);
        for (int r = 0; r < kRows; ++r) {
            int fixed = r;
            for (int v : vars) fixed &= ~(1 << v);
            // Tries each setting of the quantified variables on top of the fixed bits. With vars =
            // {1} and r = 3, fixed is 1 and the usable subs are 0 and 2, so ex[3] is f at row 1 or
            // row 3. With no vars only sub 0 counts and ex equals f.
            for (int sub = 0; sub < kRows; ++sub) {
                bool inside = true;
                for (int v = 0; v < kVars; ++v)
                    if (((sub >> v) & 1) && std::find(vars.begin(), vars.end(), v) == vars.end()) inside = false;
                if (inside && f.table[size_t(fixed | sub)]) ex[size_t(r)] = true;
            }
        }
        expectTable(m.exists(f.node, vars), ex, "exists");

        // Restriction: the row with the literals' variables overwritten.
        std::vector<bdd::Literal> lits;
        for (int v = 0; v < kVars; ++v)
            if (rng() % 3 == 0) lits.push_back({v, bool(rng() % 2)});
        std::vector<bool> rs(kRows);
        for (int r = 0; r < kRows; ++r) {
            int row = r;
            // Each variable appears at most once in lits, so the order does not matter. Row 5
            // under the literal {0, false} becomes row 4.
            for (bdd::Literal l : lits) row = l.value ? row | (1 << l.var) : row & ~(1 << l.var);
            rs[size_t(r)] = f.table[size_t(row)];
        }
        expectTable(m.restrict(f.node, lits), rs, "restrict");

        // One satisfying assignment, and the minterm picked from it.
        auto sat = m.anySat(f.node);
        ASSERT_EQ(sat.has_value(), countOf(f.table) > 0);
        if (sat) {
            int row = 0;
            for (int v = 0; v < kVars; ++v) row |= ((*sat)[size_t(v)] == 1) << v;
            EXPECT_TRUE(f.table[size_t(row)]) << "anySat's assignment (don't-cares as 0) satisfies f";
            bdd::Node one = m.pickOne(f.node);
            // A count of 1 means the picked node fixes all six variables; the next check, that
            // and-ing with f changes nothing, shows that its one assignment lies inside f.
            EXPECT_EQ(m.satCount(one), 1);
            EXPECT_EQ(m.both(one, f.node), one);
        } else {
            EXPECT_EQ(m.pickOne(f.node), bdd::False);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomFormulas, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

TEST(Bdd, OneNodePerFunctionWhicheverWayItIsBuilt) {
    bdd::Manager m(4);
    bdd::Node a = m.var(0), b = m.var(1), c = m.var(2), d = m.var(3);
    struct Case {
        const char* what;
        bdd::Node left, right;
    };
    const Case cases[] = {
        {.what = "De Morgan", .left = m.negate(m.both(a, b)), .right = m.either(m.negate(a), m.negate(b))},
        {.what = "distributive", .left = m.both(a, m.either(b, c)), .right = m.either(m.both(a, b), m.both(a, c))},
        {.what = "xor twice", .left = m.differ(m.differ(a, d), d), .right = a},
        {.what = "tautology", .left = m.either(c, m.negate(c)), .right = bdd::True},
        {.what = "contradiction", .left = m.both(d, m.nvar(3)), .right = bdd::False},
        {.what = "cube", .left = m.cube({{2, true}, {0, false}}), .right = m.both(c, m.negate(a))},
        {.what = "contradictory cube", .left = m.cube({{1, true}, {1, false}}), .right = bdd::False},
    };
    // Compares node handles, not truth values: two constructions of one function must end at the
    // identical node.
    for (const Case& k : cases) EXPECT_EQ(k.left, k.right) << k.what;
}

TEST(Bdd, StaysCanonicalAsTheUniqueTableGrows) {
    // The parity of 24 variables and a sum-of-pairs function make thousands of
    // nodes; built again in another order they must be the very same nodes.
    constexpr int n = 24;
    bdd::Manager m(n);
    bdd::Node parity = bdd::False, pairs = bdd::False;
    for (int v = 0; v < n; ++v) parity = m.differ(parity, m.var(v));
    // Pairs v with 23 - v, so 0 goes with 23 and 11 with 12. A diagram ordered by index must tell
    // apart all 2^12 settings of the first half, which makes this function large.
    for (int v = 0; v < n / 2; ++v) pairs = m.either(pairs, m.both(m.var(v), m.var(n - 1 - v)));
    std::size_t before = m.size();
    EXPECT_GT(before, 4096u) << "the unique table has grown at least once";
    bdd::Node parity2 = bdd::False, pairs2 = bdd::False;
    // Reverses both the loop and the operands, so the intermediate results differ from the first
    // build and only the final functions coincide.
    for (int v = n - 1; v >= 0; --v) parity2 = m.differ(m.var(v), parity2);
    for (int v = n / 2 - 1; v >= 0; --v) pairs2 = m.either(m.both(m.var(n - 1 - v), m.var(v)), pairs2);
    EXPECT_EQ(parity, parity2);
    EXPECT_EQ(pairs, pairs2);
    // Parity needs one node for the top variable and two, for even and odd so far, at each of the
    // other 23 levels: 47, plus the two terminals, is 49.
    EXPECT_EQ(m.nodeCount(parity), size_t(2 * n - 1 + 2));
    EXPECT_EQ(m.satCount(parity), std::ldexp(1.0, n - 1));
    // 2^24 minus the assignments with no pair both set: 3^12.
    EXPECT_EQ(m.satCount(pairs), std::ldexp(1.0, n) - std::pow(3.0, n / 2));
}

TEST(Bdd, CountsOverManyVariablesAndQuantifiesThemAway) {
    bdd::Manager m(150);
    bdd::Node f = m.both(m.var(3), m.nvar(149));
    // Two of the 150 variables are fixed and 148 are free. A power of two this large is still
    // exact in a double.
    EXPECT_EQ(m.satCount(f), std::ldexp(1.0, 148));
    EXPECT_EQ(m.satCount(bdd::True), std::ldexp(1.0, 150));
    EXPECT_EQ(m.exists(f, {3, 149}), bdd::True);
    EXPECT_EQ(m.exists(f, {3}), m.nvar(149));
    EXPECT_EQ(m.restrict(f, {{149, true}}), bdd::False);
    EXPECT_EQ(m.restrict(f, {{149, false}, {3, true}}), bdd::True);
}

TEST(Bdd, RefusesWhatIsNotAVariableOrAConsistentRestriction) {
    bdd::Manager m(3);
    EXPECT_THROW(m.var(3), std::out_of_range);
    EXPECT_THROW(m.nvar(-1), std::out_of_range);
    // False is also what a cube of contradictory literals gives, so it describes no assignment to
    // restrict to.
    EXPECT_THROW(m.restrictCube(m.var(0), bdd::False), std::invalid_argument);
}

}  // namespace

namespace {

TEST(Bdd, CompactingKeepsWhatIsHeldAndFreesTheRest) {
    bdd::Manager m(12);
    bdd::Node kept = bdd::False, dropped = bdd::True;
    for (int v = 0; v < 12; v += 2) kept = m.either(kept, m.both(m.var(v), m.var(v + 1)));
    for (int v = 0; v < 12; ++v) dropped = m.differ(dropped, m.var(v));
    // The count and node total are taken before compacting, because the old handle is not used
    // afterwards.
    double count = m.satCount(kept);
    std::size_t keptNodes = m.nodeCount(kept);
    // The returned handles follow the order of the argument: after[0] replaces kept and after[1]
    // stands for True.
    std::vector<bdd::Node> after = m.compact({kept, bdd::True});
    EXPECT_EQ(m.size(), keptNodes) << "only the held function's nodes (and the terminals) are left";
    EXPECT_EQ(after[1], bdd::True);
    EXPECT_EQ(m.satCount(after[0]), count);
    // The unique table still finds the kept nodes: rebuilding the function gives the same node.
    bdd::Node again = bdd::False;
    for (int v = 0; v < 12; v += 2) again = m.either(again, m.both(m.var(v), m.var(v + 1)));
    EXPECT_EQ(again, after[0]);
    // And what was dropped is made afresh, correctly.
    bdd::Node parity = bdd::True;
    // Starting from True makes this true for an even number of set variables, which is half of
    // 2^12 assignments, or 2048.
    for (int v = 0; v < 12; ++v) parity = m.differ(parity, m.var(v));
    EXPECT_EQ(m.satCount(parity), 2048);
}

}  // namespace
