#include <gtest/gtest.h>

#include "game/text_parts.h"
#include "runtime/clip.h"
#include "runtime/stage.h"
#include "runtime/text_field.h"

namespace {

rt::SymbolLibrary screens() {
    rt::SymbolLibrary lib;
    rt::SymbolDef d;
    d.name = "Screens";
    d.frameCount = 4;
    d.labels = {{"one", 1}, {"two", 2}, {"three", 3}};
    lib.define(d);
    return lib;
}

TEST(TextParts, FieldsAppearOnTheirSpanWithTheirStyle) {
    rt::SymbolLibrary lib = screens();
    game::addTextParts(lib, {{"Screens", "title", "two-three", 10, 20, 300, 40, 24, true, 0xFF3B2616,
                              rt::TextAlign::Center, "Hello", false},
                             {"Screens", "always", "", 0, 0, 100, 20, 16, false, 0xFFF4E8CF, rt::TextAlign::Left, "x"}});
    rt::Stage stage(lib);
    auto c = lib.createClip("Screens");
    stage.setDocument(c);
    c->stop();
    EXPECT_EQ(c->childByName("title"), nullptr);
    EXPECT_NE(c->childByName("always"), nullptr);
    for (int f : {2, 3}) {
        c->gotoAndStop(f);
        auto* t = dynamic_cast<rt::TextField*>(c->childByName("title"));
        ASSERT_NE(t, nullptr) << f;
        EXPECT_EQ(t->text(), "Hello");
        EXPECT_DOUBLE_EQ(t->x(), 10);
        EXPECT_DOUBLE_EQ(t->width(), 300);
        EXPECT_TRUE(t->style().bold);
        EXPECT_EQ(t->style().align, rt::TextAlign::Center);
    }
    c->gotoAndStop(4);
    EXPECT_EQ(c->childByName("title"), nullptr);
}

TEST(TextParts, AFieldCanStandBelowAnOverlay) {
    rt::SymbolLibrary lib = screens();
    rt::SymbolDef box;
    box.name = "box";
    box.kind = rt::SymbolKind::Shape;
    box.shape = std::make_shared<rt::ShapeData>();
    lib.define(box);
    rt::Placement overlay;
    overlay.instanceName = "overlay";
    overlay.symbol = "box";
    overlay.from = 1;
    overlay.to = 4;
    overlay.keys = {rt::Keyframe{}};
    lib.findMutable("Screens")->placements.push_back(overlay);
    game::addTextParts(lib, {{"Screens", "clock", "", 0, 0, 50, 20, 16, false, 0xFF000000, rt::TextAlign::Left, "1",
                              false, "overlay"}});
    rt::Stage stage(lib);
    auto c = lib.createClip("Screens");
    stage.setDocument(c);
    EXPECT_LT(c->childIndex(c->childByName("clock")), c->childIndex(c->childByName("overlay")));
    EXPECT_THROW(game::addTextParts(lib, {{"Screens", "t", "", 0, 0, 1, 1, 16, false, 0, rt::TextAlign::Left, "x",
                                           false, "missing"}}),
                 std::runtime_error);
}

TEST(TextParts, UnknownSymbolsAndFramesAreRefused) {
    struct Row {
        const char* symbol;
        const char* span;
    };
    const Row rows[] = {{"Nope", ""}, {"Screens", "four"}, {"Screens", "9"}, {"Screens", "one-"}};
    for (const Row& r : rows) {
        rt::SymbolLibrary lib = screens();
        EXPECT_THROW(game::addTextParts(lib, {{r.symbol, "t", r.span, 0, 0, 10, 10, 16, false, 0xFF000000,
                                               rt::TextAlign::Left, "x"}}),
                     std::runtime_error)
            << r.symbol << " " << r.span;
    }
}

}  // namespace
