// rt::Function, the runtime's callable: what it holds is called with the
// arguments as given, copied with its own state, moved without a copy, and
// released when the last holder goes; empty ones say so.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "runtime/function.h"

namespace {

// The tests pin down how rt::Function treats the callable it stores. They follow it through calls,
// copies, moves, reassignment and destruction, and watch the effects from outside: a counter kept
// in a lambda shows whether state is shared, and a shared_ptr's use count shows when a capture is
// let go. The last two cover emptiness, which can be tested for but must not be called.
int twice(int v) { return 2 * v; }

TEST(Function, CallsWhatItHoldsWithItsArgumentsAsGiven) {
    rt::Function<int(int)> fromPointer = &twice;
    EXPECT_EQ(fromPointer(21), 42);

    int seen = 0;
    rt::Function<void(int&, const std::string&)> byReference = [](int& out, const std::string& s) {
        out = int(s.size());
    };
    byReference(seen, "four");
    EXPECT_EQ(seen, 4) << "a reference argument reaches the callable itself";

    auto owned = std::make_unique<int>(7);
    // The parameter is taken by value and cannot be copied, so the wrapper has to forward it by
    // move all the way to the lambda.
    rt::Function<int(std::unique_ptr<int>)> byValue = [](std::unique_ptr<int> p) { return *p; };
    EXPECT_EQ(byValue(std::move(owned)), 7) << "a move-only argument is passed on";
}

TEST(Function, ACopyHasItsOwnStateAndAMoveLeavesNothingBehind) {
    // The count lives inside the mutable lambda, so each holder's next result tells which state it
    // owns.
    rt::Function<int()> counter = [n = 0]() mutable { return ++n; };
    EXPECT_EQ(counter(), 1);
    rt::Function<int()> copy = counter;
    EXPECT_EQ(copy(), 2) << "the copy starts from the state copied";
    EXPECT_EQ(copy(), 3);
    EXPECT_EQ(counter(), 2) << "the original goes on from its own";

    // The counter had reached 2, so the moved-to holder continues with 3. The source turns empty
    // but stays assignable: copying moved back into it carries the 3 over, and its next call
    // returns 4.
    rt::Function<int()> moved = std::move(counter);
    EXPECT_FALSE(counter);
    EXPECT_EQ(moved(), 3);
    counter = moved;  // assigned again after the move
    EXPECT_EQ(counter(), 4);
}

TEST(Function, WhatItHoldsIsReleasedWithTheLastHolder) {
    auto token = std::make_shared<int>(0);
    {
        rt::Function<void()> a = [token] {};
        rt::Function<void()> b = a;
        // One reference is the local token, and the two lambdas hold one each, because copying a
        // Function copies the captured shared_ptr too.
        EXPECT_EQ(token.use_count(), 3);
        a = nullptr;
        EXPECT_EQ(token.use_count(), 2);
        b = [] {};  // replaced
        EXPECT_EQ(token.use_count(), 1);
        rt::Function<void()> c = [token] {};
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1) << "the holders' ends released it";
}

TEST(Function, EmptyOnesSaySo) {
    struct Case {
        const char* name;
        rt::Function<void()> f;
        bool empty;
    };
    // A null pointer must give an empty Function, not one that holds the null and would only fail
    // when called.
    int (*none)(int) = nullptr;
    rt::Function<int(int)> fromNullPointer = none;
    EXPECT_FALSE(fromNullPointer) << "a null function pointer";
    const Case cases[] = {
        {.name = "default", .f = {}, .empty = true},
        {.name = "nullptr", .f = nullptr, .empty = true},
        {.name = "an empty std::function", .f = std::function<void()>(), .empty = true},
        {.name = "a lambda", .f = [] {}, .empty = false},
        {.name = "a std::function that holds one", .f = std::function<void()>([] {}), .empty = false},
    };
    // The three ways to ask about emptiness have to agree for each case, an empty std::function
    // included.
    for (const Case& c : cases) {
        EXPECT_EQ(!c.f, c.empty) << c.name;
        EXPECT_EQ(c.f == nullptr, c.empty) << c.name;
        EXPECT_EQ(c.f != nullptr, !c.empty) << c.name;
    }
}

// EXPECT_DEATH runs the call in a child process, so the abort there does not end the test program.
TEST(FunctionDeathTest, CallingAnEmptyOneAborts) {
    rt::Function<void()> empty;
    EXPECT_DEATH(empty(), "");
}

}  // namespace
