/*
 * Lists of command line words and single injection specs are parsed, and the results compared
 * field by field. Input that cannot be read gives an empty optional, and parseOptions also fills
 * in an error text. An injection spec has the form frame:kind, followed for some kinds by a colon
 * and an argument; parseOptions collects the repeated --inject options in the order given.
 */
#include "hosts/native/options.h"

#include <gtest/gtest.h>

namespace {

using Kind = hosts::InjectedInput::Kind;

TEST(NativeOptions, ReadsEveryOption) {
    std::string error;
    auto o = hosts::parseOptions({"--settings", "my.txt", "--trace", "--no-browser", "--frames", "90", "--snapshot",
                                  "out.png", "--inject", "10:tap:400,150", "--inject", "40:key:escape"},
                                 &error);
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_EQ(o->settingsPath, "my.txt");
    EXPECT_TRUE(o->trace);
    EXPECT_FALSE(o->openBrowser);
    EXPECT_EQ(o->frames, 90);
    EXPECT_EQ(o->snapshotPath, "out.png");
    ASSERT_EQ(o->inject.size(), 2u);
    EXPECT_EQ(o->inject[1].kind, Kind::Key);
    EXPECT_EQ(o->inject[1].frame, 40);

    auto defaults = hosts::parseOptions({}, &error);
    ASSERT_TRUE(defaults.has_value());
    EXPECT_TRUE(defaults->openBrowser);
    // 0 stands for no --frames option. It cannot be asked for on the command line, since the next
    // test has "--frames 0" refused.
    EXPECT_EQ(defaults->frames, 0);
    EXPECT_TRUE(defaults->settingsPath.empty());
}

TEST(NativeOptions, RefusesWhatItCannotRead) {
    // Covers options whose value is missing, frame counts that are not positive whole numbers, a
    // bad spec inside --inject, an unknown option and a stray word.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},   {"--frames", "0"},   {"--frames", "-3"}, {"--frames", "ten"}, {"--settings"},
        {"--snapshot"}, {"--inject", "tap"}, {"--fullscreen"},   {"extra"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.front());
        // Fresh for each case, so a message left by an earlier one cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(hosts::parseOptions(args, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(NativeOptions, InjectionSpecs) {
    struct Case {
        const char* spec;
        bool ok;
        Kind kind;
        long frame;
        double x, y;
        const char* text;
    } cases[] = {
        {"10:tap:400,150", true, Kind::Tap, 10, 400, 150, ""},
        {"0:touch:5,6", true, Kind::Touch, 0, 5, 6, ""},
        {"3:key:back", true, Kind::Key, 3, 0, 0, "back"},
        {"3:key:enter", true, Kind::Key, 3, 0, 0, "enter"},
        {"4:text:1234", true, Kind::Text, 4, 0, 0, "1234"},
        {"4:text:a:b", true, Kind::Text, 4, 0, 0, "a:b"},
        {"5:background", true, Kind::Background, 5, 0, 0, ""},
        {"6:foreground", true, Kind::Foreground, 6, 0, 0, ""},
        {"7:resize:1000,600", true, Kind::Resize, 7, 1000, 600, ""},
        {"7:resize:0,600", false, Kind::Tap, 0, 0, 0, ""},
        {"x:tap:1,2", false, Kind::Tap, 0, 0, 0, ""},
        {"1:tap:1", false, Kind::Tap, 0, 0, 0, ""},
        {"1:tap:a,b", false, Kind::Tap, 0, 0, 0, ""},
        {"1:key:space", false, Kind::Tap, 0, 0, 0, ""},
        {"1:text:", false, Kind::Tap, 0, 0, 0, ""},
        {"1:background:now", false, Kind::Tap, 0, 0, 0, ""},
        {"1:shake", false, Kind::Tap, 0, 0, 0, ""},
        {"-1:tap:1,2", false, Kind::Tap, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        // Only the first two colons separate fields, so "4:text:a:b" keeps "a:b" as its text. A
        // resize puts its width and height in x and y.
        auto in = hosts::parseInjection(c.spec);
        ASSERT_EQ(in.has_value(), c.ok);
        // A refused spec has no value to look at; the other columns of its row are fillers.
        if (!c.ok) continue;
        EXPECT_EQ(in->kind, c.kind);
        EXPECT_EQ(in->frame, c.frame);
        EXPECT_EQ(in->x, c.x);
        EXPECT_EQ(in->y, c.y);
        EXPECT_EQ(in->text, c.text);
    }
}

}  // namespace
