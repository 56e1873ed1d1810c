// Pointer routing: targets, flags, bubbling, taps, release anywhere, over/out,
// dragging, touch ids, and listeners that change the tree while they run.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "runtime/text_field.h"

using namespace fixtures;

namespace {

// The tests drive a stage with raw pointer and key input and check which objects hear which
// events, and in what order. The fixture puts a plain container in place as the document; buttons
// added to it write each event they hear to a shared log, which is then compared as a whole, so a
// missing, extra or misplaced event fails. Input enters through the stage's pointer and key calls,
// the stage picks a target, and the event bubbles from there to the root. Later children lie on
// top, so the order in which a test creates its buttons decides who is hit.
class Input : public ::testing::Test {
protected:
    // Declared before the stage, which is constructed from it: members are built in this order and
    // destroyed in reverse.
    rt::SymbolLibrary lib;
    rt::Stage stage{lib};
    rt::DisplayObjectPtr doc = std::make_shared<rt::DisplayObject>();
    std::vector<std::string> log;

    void SetUp() override {
        doc->setName("doc");
        stage.setDocument(doc);
    }
    // A container holding one square shape, listening for every pointer event.
    rt::DisplayObjectPtr button(const std::string& name, double x, double y, double size = 50) {
        auto b = std::make_shared<rt::DisplayObject>();
        b->setName(name);
        b->setPosition(x, y);
        // The shape gives the container an area to hit; the listeners sit on the container, which
        // is the target reported for hits on the shape.
        b->addChild(std::make_shared<rt::Shape>(box(0, 0, size, size)));
        for (rt::EventType t : {rt::EventType::Press, rt::EventType::Release, rt::EventType::Tap,
                                rt::EventType::ReleaseOutside, rt::EventType::Over, rt::EventType::Out}) {
            // The name and type are copied into the listener, which outlives this call and the
            // loop variable; only the log is reached through this.
            b->addEventListener(t, "log", [this, name, t](rt::Event& e) {
                if (e.currentTarget->name() == name) log.push_back(name + " " + rt::eventTypeName(t));
            });
        }
        doc->addChild(b);
        return b;
    }
    // Down and up use the same id and point, with no move between, so over must be produced by the
    // press itself.
    void tap(double x, double y) {
        stage.pointerDown(1, {x, y});
        stage.pointerUp(1, {x, y});
    }
};

TEST_F(Input, TapReachesTheTopmostVisibleObject) {
    auto low = button("low", 0, 0);
    auto high = button("high", 25, 25);
    // Low covers 0 to 50 and high 25 to 75 on both axes, so (30,30) lies in both and the later
    // child wins.
    tap(30, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"high over", "high press", "high release", "high tap"}));
    log.clear();
    high->setVisible(false);
    tap(30, 30);
    // Hiding high under a resting pointer still owes it an out, which comes before low's over and
    // press.
    EXPECT_EQ(log, (std::vector<std::string>{"high out", "low over", "low press", "low release", "low tap"}))
        << "hidden objects take no input";
}

TEST_F(Input, FlagsDecideTheTarget) {
    auto low = button("low", 0, 0);
    auto cover = button("cover", 0, 0);
    struct Row {
        bool enabled, children;
        const char* expectedTarget;
    };
    // mouseEnabled false with children true: the shape's hit has no interactive
    // owner below the cover, so the event goes to the cover's parent (the document).
    const Row rows[] = {
        {true, true, "cover"},
        {true, false, "cover"},
        {false, true, "doc"},
        {false, false, "low"},  // takes no input at all: passes through
    };
    // Each row sets both flags, so no row depends on the one before. Cover lies exactly over low,
    // and only with both flags off does the hit fall through to low.
    for (const Row& r : rows) {
        cover->setMouseEnabled(r.enabled);
        cover->setMouseChildren(r.children);
        rt::DisplayObject* t = stage.targetAt({10, 10});
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->name(), r.expectedTarget) << r.enabled << r.children;
    }
}

TEST_F(Input, ContainerWithoutChildInputIsTheTargetForItsChildren) {
    auto outer = button("outer", 0, 0);
    auto inner = std::make_shared<rt::DisplayObject>();
    inner->setName("inner");
    inner->addChild(std::make_shared<rt::Shape>(box(0, 0, 10, 10)));
    outer->addChild(inner);
    // Inner's 10 by 10 square lies on outer's own shape. With child input off, the same hit is
    // credited to outer instead of being lost.
    EXPECT_EQ(stage.targetAt({5, 5}), inner.get());
    outer->setMouseChildren(false);
    EXPECT_EQ(stage.targetAt({5, 5}), outer.get());
}

TEST_F(Input, EventsBubbleToTheRootSoReleaseAnywhereIsHeard) {
    auto b = button("b", 0, 0);
    int releases = 0;
    stage.root().addEventListener(rt::EventType::Release, "anywhere", [&](rt::Event&) { ++releases; });
    tap(10, 10);    // on the button
    // With no object under the pointer the release still goes to the root, so a listener there
    // hears both taps.
    tap(400, 400);  // on nothing
    EXPECT_EQ(releases, 2);
}

TEST_F(Input, ReleaseElsewhereIsNoTapButAReleaseOutside) {
    auto a = button("a", 0, 0);
    auto b = button("b", 100, 0);
    stage.pointerDown(1, {10, 10});
    stage.pointerMove(1, {110, 10});
    stage.pointerUp(1, {110, 10});
    // The release goes to the object under the pointer, b, while a, where the press began, gets
    // releaseOutside after it. Neither logs a tap, since press and release had different targets.
    EXPECT_EQ(log, (std::vector<std::string>{"a over", "a press", "a out", "b over", "b release",
                                             "a releaseOutside"}));
}

TEST_F(Input, OnlyTheFirstFingerDrivesThePointerButAllTouchesAreReported) {
    auto a = button("a", 0, 0);
    std::vector<std::string> touches;
    for (auto t : {rt::EventType::TouchBegin, rt::EventType::TouchEnd}) {
        stage.root().addEventListener(t, "touch", [&](rt::Event& e) {
            touches.push_back(std::string(rt::eventTypeName(e.type)) + " " + std::to_string(e.touchId) + " " +
                              std::to_string(int(e.stagePoint.x)));
        });
    }
    // Touch 4 comes first and takes the pointer. Touch 9 begins and ends while 4 is still down; it
    // is reported as a touch but must not end the press on a, so a single tap follows when 4
    // lifts.
    stage.pointerDown(4, {10, 10});
    stage.pointerDown(9, {300, 10});
    stage.pointerUp(9, {300, 10});
    stage.pointerUp(4, {10, 10});
    EXPECT_EQ(touches, (std::vector<std::string>{"touchBegin 4 10", "touchBegin 9 300", "touchEnd 9 300",
                                                 "touchEnd 4 10"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "a tap"), 1);
}

TEST_F(Input, DragKeepsTheGrabOffset) {
    auto a = button("a", 100, 100);
    // startDrag gets no point, so the stage must already know the press position when the listener
    // runs.
    a->addEventListener(rt::EventType::Press, "grab", [&](rt::Event&) { stage.startDrag(a.get()); });
    stage.pointerDown(1, {110, 120});
    // The grab was at (110,120) on an object at (100,100), an offset of (10,20). Moving to
    // (210,160) therefore puts the object at (200,140).
    stage.pointerMove(1, {210, 160});
    EXPECT_DOUBLE_EQ(a->x(), 200);
    EXPECT_DOUBLE_EQ(a->y(), 140);
    stage.stopDrag();
    stage.pointerMove(1, {300, 300});
    EXPECT_DOUBLE_EQ(a->x(), 200) << "no longer follows after stopDrag";
}

TEST_F(Input, ListenersThatRemoveThemselvesOrOthersAreSafe) {
    auto a = button("a", 0, 0);
    int first = 0, second = 0;
    a->addEventListener(rt::EventType::Tap, "first", [&](rt::Event&) {
        ++first;
        // This erases the listener that is running and the next one in line, so delivery must not
        // rely on the list staying unchanged while it walks it.
        a->removeEventListener(rt::EventType::Tap, "first");
        a->removeEventListener(rt::EventType::Tap, "second");
    });
    a->addEventListener(rt::EventType::Tap, "second", [&](rt::Event&) { ++second; });
    tap(10, 10);
    tap(10, 10);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "a listener removed during delivery is not called";

    // A handler that removes its own object from the tree.
    auto b = button("b", 200, 0);
    rt::DisplayObject* raw = b.get();
    // The listener captures a raw pointer: a shared_ptr to b stored in b's own listener would be a
    // cycle that keeps it alive.
    b->addEventListener(rt::EventType::Press, "vanish", [raw](rt::Event&) { raw->removeFromParent(); });
    // With the local reference gone, the test leaves the tree as the owner, so the handler gives
    // up that reference in the middle of delivery. The pointerUp that follows then meets a press
    // target that has left the tree.
    b.reset();
    tap(210, 10);
    EXPECT_EQ(doc->childIndex(raw), -1);
}

TEST_F(Input, AddingTheSameNamedListenerTwiceKeepsOne) {
    auto a = button("a", 0, 0);
    int n = 0;
    EXPECT_TRUE(a->addEventListener(rt::EventType::Tap, "mv7fun", [&](rt::Event&) { ++n; }));
    // Same event type and same name: the second call returns false and its callback is dropped.
    // Had it replaced the first, n would be 100; had both run, 101.
    EXPECT_FALSE(a->addEventListener(rt::EventType::Tap, "mv7fun", [&](rt::Event&) { n += 100; }));
    tap(10, 10);
    EXPECT_EQ(n, 1);
}

TEST_F(Input, KeysReachTheRootAndTheFocusedInputField) {
    auto field = std::make_shared<rt::TextField>();
    field->setInput(true);
    field->setRestrict("0-9");
    field->setMaxChars(3);
    field->setSize(100, 30);
    field->setTabIndex(1);
    auto field2 = std::make_shared<rt::TextField>();
    field2->setInput(true);
    field2->setTabIndex(2);
    field2->setPosition(0, 100);
    doc->addChild(field);
    doc->addChild(field2);
    bool backSeen = false;
    stage.root().addEventListener(rt::EventType::KeyDown, "keys", [&](rt::Event& e) {
        if (e.key == rt::Key::Back) {
            backSeen = true;
            // The listener marks only Back as handled, and keyDown returns true for that key
            // below.
            e.handled = true;
        }
    });
    tap(10, 10);
    EXPECT_EQ(stage.focus(), field.get());
    // The a is refused by the restriction without using up room, 1, 2 and 3 fill the field, and 4
    // and 5 exceed the limit of three.
    for (char32_t c : std::u32string(U"1a2345")) stage.keyDown(rt::Key::Character, c);
    EXPECT_EQ(field->text(), "123") << "restricted to digits, at most 3";
    stage.keyDown(rt::Key::Backspace);
    EXPECT_EQ(field->text(), "12");
    // Tab moves the focus from tab index 1 to 2 and does not enter text.
    stage.keyDown(rt::Key::Tab);
    EXPECT_EQ(stage.focus(), field2.get());
    EXPECT_TRUE(stage.keyDown(rt::Key::Back));
    EXPECT_TRUE(backSeen);
    tap(500, 400);
    EXPECT_EQ(stage.focus(), nullptr) << "a tap elsewhere takes the focus away";
}

TEST(TextRestrict, RangesAndInversion) {
    rt::TextField f;
    struct Row {
        const char* restrict;
        char32_t c;
        bool allowed;
    };
    // A pattern may mix ranges and single characters: "A-Fx" takes A to F and also x, but not G. A
    // leading ^ turns the whole set around, so "^0-9" takes a and refuses 3.
    const Row rows[] = {{"", U'x', true},      {"0-9", U'5', true}, {"0-9", U'a', false}, {"A-Fx", U'x', true},
                        {"A-Fx", U'G', false}, {"^0-9", U'a', true}, {"^0-9", U'3', false}};
    for (const Row& r : rows) {
        f.setRestrict(r.restrict);
        EXPECT_EQ(f.allows(r.c), r.allowed) << r.restrict << " " << char(r.c);
    }
}

}  // namespace
