// The code locks played on the play screen: the wheels, the clue before the
// code, the items they use up, lock 4's button and lock 3's digit fields.
#include "game/room/code_locks.h"

#include "game/state/my_var.h"
#include "room_fixture.h"
#include "runtime/text_field.h"

namespace {

using game::MyVar;

struct WheelLockCase {
    const char* symbol;
    const char* view;
    std::vector<int> taps;  // taps on each wheel to reach the code
    const char* usesUp;     // the icon the opening takes, "" none
};

void PrintTo(const WheelLockCase& c, std::ostream* os) { *os << c.symbol; }

class WheelLockPlay : public roomfix::RoomTest, public ::testing::WithParamInterface<WheelLockCase> {
protected:
    const game::CodeLockRow& lock() { return *game::codeLockBySymbol(GetParam().symbol); }
    void turn(const char* wheel, int taps) {
        for (int i = 0; i < taps; ++i) {
            tapInView(std::string("box1.") + wheel);
            frames(7);
        }
    }
};

TEST_P(WheelLockPlay, TakesItsCodeOnlyAfterItsClueAndOpensItsCompartment) {
    enterGame();
    if (*GetParam().usesUp) give(GetParam().usesUp);
    go(GetParam().view);
    ASSERT_EQ(frameOf("box1"), 1);
    const auto& wheels = lock().wheels;
    for (size_t i = 0; i < wheels.size(); ++i) turn(wheels[i].name, GetParam().taps[i]);
    for (const auto& w : wheels) EXPECT_EQ(labelOf(std::string("box1.") + w.name), w.code) << w.name;
    EXPECT_FALSE(MyVar.*lock().solved) << "the right code before the clue does nothing";
    EXPECT_FALSE(locked());

    // The clue seen, one more full round of a wheel brings the code back and tests it.
    MyVar.*lock().clue = true;
    markCues();
    const auto& last = wheels.back();
    turn(last.name, last.states);
    EXPECT_TRUE(MyVar.*lock().solved);
    std::vector<std::string> played = cues();
    EXPECT_EQ(played.back(), "puzzle fix");
    EXPECT_TRUE(locked()) << "held from the accepted code until the compartment has opened";
    if (*GetParam().usesUp) EXPECT_EQ(heldList().find(GetParam().usesUp), std::string::npos) << heldList();
    waitMs(520);
    EXPECT_EQ(frameOf("box1"), 2);
    frames(20);
    EXPECT_EQ(labelOf("box1.box"), "a3");
    EXPECT_FALSE(locked());

    // Coming back: solved at once, silent.
    go(game::viewByLabel(GetParam().view)->downTo);
    markCues();
    go(GetParam().view);
    EXPECT_EQ(frameOf("box1"), 2);
    EXPECT_TRUE(cues().empty());
}

TEST_P(WheelLockPlay, ComingBackStartsTheWheelsAfresh) {
    enterGame();
    go(GetParam().view);
    turn(lock().wheels[0].name, 1);
    EXPECT_EQ(labelOf(std::string("box1.") + lock().wheels[0].name), "a2");
    go(game::viewByLabel(GetParam().view)->downTo);
    go(GetParam().view);
    for (const auto& w : lock().wheels) EXPECT_EQ(labelOf(std::string("box1.") + w.name), "a1") << w.name;
}

INSTANTIATE_TEST_SUITE_P(room, WheelLockPlay,
                         ::testing::Values(WheelLockCase{"codeLock1", "f17", {2, 3, 1}, ""},
                                           WheelLockCase{"codeLock2", "f23", {3, 2, 2, 3}, "Book"}),
                         [](const auto& info) { return std::string(info.param.symbol); });

class Lock4 : public roomfix::RoomTest {
protected:
    void turnC1(int taps) {
        for (int i = 0; i < taps; ++i) {
            tapInView("box1.c1");
            frames(7);
        }
    }
};

TEST_F(Lock4, TheCodeSetsItsFlagTheButtonOpensAndLeavingForgetsTheCode) {
    MyVar.Clue4_check = true;
    enterGame();
    give("Beaker");
    go("f31");
    turnC1(3);
    EXPECT_TRUE(MyVar.Check4);
    EXPECT_EQ(frameOf("box1"), 1) << "the code alone shows nothing";
    // Leaving with the wheel set forgets it.
    go("f3");
    go("f31");
    EXPECT_FALSE(MyVar.Check4);
    EXPECT_EQ(labelOf("box1.c1"), "a1");
    // Pressed too early, the button stays down and turning the wheel only sets the flag.
    tapInView("box1.btn.Move9");
    EXPECT_EQ(frameOf("box1.btn"), 2);
    turnC1(3);
    EXPECT_TRUE(MyVar.Check4);
    waitMs(300);
    EXPECT_EQ(frameOf("box1"), 1);
    EXPECT_FALSE(MyVar.Move9);
    // Shown again, set and pressed: it opens 200 ms later and takes the Beaker.
    go("f3");
    go("f31");
    turnC1(3);
    markCues();
    tapInView("box1.btn.Move9");
    EXPECT_EQ(cues(), std::vector<std::string>{"butsound"});
    EXPECT_TRUE(MyVar.Move9);
    EXPECT_EQ(heldList().find("Beaker"), std::string::npos);
    EXPECT_FALSE(locked()) << "no lock between the press and the opening";
    waitMs(220);
    EXPECT_EQ(frameOf("box1"), 2);
}

class Lock3 : public roomfix::RoomTest {
protected:
    rt::TextField* field(int k) { return dynamic_cast<rt::TextField*>(inView("box1.txt" + std::to_string(k))); }
    void type(const std::string& digits) {
        for (char c : digits) stage->keyDown(rt::Key::Character, char32_t(c));
    }
};

TEST_F(Lock3, FourDigitFieldsMoveTheFocusOnAndTakeTheCodeAfterTheClue) {
    enterGame();
    go("f27");
    ASSERT_NE(field(1), nullptr);
    EXPECT_EQ(stage->focus(), field(1)) << "the first field has the focus";
    type("x1");
    EXPECT_EQ(field(1)->text(), "1") << "digits only, one each";
    EXPECT_EQ(stage->focus(), field(2));
    type("9");
    tap("gameAll.games.v_f27.box1.txt2");  // a wrong digit, tapped: emptied for a new one
    EXPECT_EQ(stage->focus(), field(2));
    EXPECT_EQ(field(2)->text(), "");
    type("357");
    EXPECT_EQ(stage->focus(), nullptr) << "the last empty field filled clears the focus";
    EXPECT_FALSE(MyVar.Check3) << "the code before its clue does nothing";

    MyVar.Clue3_check = true;
    tap("gameAll.games.v_f27.box1.txt4");
    markCues();
    type("7");
    EXPECT_TRUE(MyVar.Check3);
    EXPECT_TRUE(locked());
    EXPECT_EQ(cues(), (std::vector<std::string>{"butsound", "puzzle fix"}));
    EXPECT_FALSE(field(1)->isInput());
    waitMs(420);
    EXPECT_EQ(frameOf("box1"), 2);
}

TEST_F(Lock3, TheFocusMarkLeavesWithTheFocusAndComesBackWithATap) {
    enterGame();
    go("f27");
    rt::DisplayObject* mark = inView("box1.focus");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->visible());
    tap("gameAll.games.speedControl.helpBut");  // the help overlay: typing now reaches no field
    EXPECT_EQ(stage->focus(), nullptr);
    EXPECT_FALSE(mark->visible()) << "no mark over a window that takes no digit";
    tap("gameAll.games.HelpMc.clsBtn");
    waitMs(500);
    tap("gameAll.games.v_f27.box1.txt1");
    EXPECT_EQ(stage->focus(), field(1));
    EXPECT_TRUE(mark->visible());
}

}  // namespace
