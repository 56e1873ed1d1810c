// The runner's language: what each line means, and the errors it reports.
#include <gtest/gtest.h>

#include "hosts/headless/runner/script.h"

namespace {

using runner::CommandKind;

// Parses one script that uses each command form and checks the fields the parser fills. The source
// has 20 lines but gives 19 commands, because the comment line yields none.
TEST(ScriptParse, EveryCommandReadsItsArguments) {
    const char* src =
        "# a comment line\n"
        "wait 500ms\n"
        "wait 12f   # trailing comment\n"
        "wait 2s\n"
        "tap gameAll.playbtn\n"
        "tap @10,20.5\n"
        "press @1,2\n"
        "move @3,4\n"
        "release @5,6\n"
        "drag games.speedControl.Key1 to @400,300\n"
        "swipe @100,200 @600,200\n"
        "key back\n"
        "background\n"
        "foreground\n"
        "resize 1600 960\n"
        "snapshot out/title.png\n"
        "print gameAll.Pause\n"
        "type 12 34\n"
        "set MyVar.key1_taken true\n"
        "follow gameAll.games.v_f14.box1.box.puzMc.lens 40f\n";
    std::vector<runner::Command> cmds;
    runner::ParseError err;
    // An assertion, not an expectation: the checks below index into cmds and must not run on a
    // failed parse.
    ASSERT_TRUE(runner::parseScript(src, cmds, err)) << err.line << ": " << err.message;
    ASSERT_EQ(cmds.size(), 19u);
    EXPECT_EQ(cmds[0].kind, CommandKind::WaitMs);
    EXPECT_EQ(cmds[0].amount, 500);
    EXPECT_EQ(cmds[0].line, 2);
    EXPECT_EQ(cmds[1].kind, CommandKind::WaitFrames);
    EXPECT_EQ(cmds[1].amount, 12);
    // Seconds are stored as milliseconds: 2s becomes 2000.
    EXPECT_EQ(cmds[2].amount, 2000);
    EXPECT_EQ(cmds[3].kind, CommandKind::Tap);
    EXPECT_EQ(cmds[3].from.path, "gameAll.playbtn");
    EXPECT_TRUE(cmds[4].from.isPoint);
    EXPECT_DOUBLE_EQ(cmds[4].from.point.y, 20.5);
    EXPECT_EQ(cmds[8].kind, CommandKind::Drag);
    EXPECT_EQ(cmds[8].from.path, "games.speedControl.Key1");
    EXPECT_TRUE(cmds[8].to.isPoint);
    EXPECT_EQ(cmds[9].kind, CommandKind::Swipe);
    EXPECT_DOUBLE_EQ(cmds[9].to.point.x, 600);
    EXPECT_EQ(cmds[10].kind, CommandKind::KeyBack);
    EXPECT_EQ(cmds[13].width, 1600);
    EXPECT_EQ(cmds[14].text, "out/title.png");
    EXPECT_EQ(cmds[15].text, "gameAll.Pause");
    // The rest of the line is one text, so the space inside "12 34" is kept.
    EXPECT_EQ(cmds[16].text, "12 34");
    EXPECT_EQ(cmds[17].kind, CommandKind::SetFlag);
    // The "MyVar." prefix is dropped from the stored name, and true is stored as amount 1.
    EXPECT_EQ(cmds[17].text, "key1_taken");
    EXPECT_EQ(cmds[17].amount, 1);
    EXPECT_EQ(cmds[18].kind, CommandKind::Follow);
    EXPECT_EQ(cmds[18].from.path, "gameAll.games.v_f14.box1.box.puzMc.lens");
    EXPECT_EQ(cmds[18].amount, 40);
}

// Each source must fail to parse, and the error must carry the line of the bad command.
TEST(ScriptParse, BadLinesNameTheirLineAndTheProblem) {
    struct Row {
        const char* source;
        int line;
        const char* fragment;
    };
    const Row rows[] = {
        {"wait 500ms\njump @1,2\n", 2, "unknown command \"jump\""},
        {"wait soon\n", 1, "bad duration"},
        {"wait 1.5f\n", 1, "bad duration"},
        {"wait -5ms\n", 1, "negative"},
        {"tap\n", 1, "usage: tap"},
        {"tap @1\n", 1, "bad target"},
        {"tap .a\n", 1, "bad target"},
        {"move gameAll\n", 1, "bad point"},
        {"drag a b c\n", 1, "usage: drag"},
        {"swipe @1,2\n", 1, "usage: swipe"},
        {"key home\n", 1, "unknown key"},
        {"resize 0 10\n", 1, "bad size"},
        {"resize 10 ten\n", 1, "bad size"},
        {"snapshot shot.jpg\n", 1, "must end in .png"},
        {"print\n", 1, "usage: print"},
        {"set key1_taken true\n", 1, "a flag of MyVar"},
        {"set MyVar.key1_taken yes\n", 1, "true or false"},
        {"set MyVar.key1_taken\n", 1, "usage: set"},
        {"follow lens\n", 1, "usage: follow"},
        {"follow lens 2s\n", 1, "usage: follow"},
        {"follow @1,2 3f\n", 1, "bad target"},
        {"\n\n# c\nbackground now\n", 4, "usage: background"},
    };
    for (const Row& r : rows) {
        // Fresh for each row, so a line or message left by the row before cannot satisfy the
        // checks.
        std::vector<runner::Command> cmds;
        runner::ParseError err;
        EXPECT_FALSE(runner::parseScript(r.source, cmds, err)) << r.source;
        EXPECT_EQ(err.line, r.line) << r.source;
        // Looks for a part of the message, which leaves the rest of its wording free to change.
        EXPECT_NE(err.message.find(r.fragment), std::string::npos) << r.source << " -> " << err.message;
    }
}

}  // namespace
