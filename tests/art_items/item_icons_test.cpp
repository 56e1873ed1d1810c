// The inventory icons as the bar and the drop rules use them: one clip per
// item with its state frames, each frame inside its 100-unit slot, pictures
// that tell the items of one family apart, and the liquids in the colours
// of the beaker's pour clips.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "icon_render.h"
#include "item_table.h"

namespace itemtest {
namespace {

TEST(ItemIcons, EachItemIsAClipWithItsStateFrames) {
    for (const ItemRow& row : itemTable()) {
        SCOPED_TRACE(row.item);
        const rt::SymbolDef* def = artLibrary().find(symbolOf(row.item));
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->kind, rt::SymbolKind::Clip);
        EXPECT_EQ(def->frameCount, row.frames);
        std::shared_ptr<rt::Clip> clip = artLibrary().createClip(symbolOf(row.item));
        EXPECT_EQ(clip->totalFrames(), row.frames);
    }
}

// A misspelt item name would leave its icon missing and add a stray symbol.
TEST(ItemIcons, EveryItemSymbolIsOneOfTheThirtyItems) {
    std::set<std::string> items;
    for (const ItemRow& row : itemTable()) items.insert(symbolOf(row.item));
    EXPECT_EQ(items.size(), 30u);
    for (const std::string& name : artLibrary().names()) {
        if (name.rfind("item.", 0) != 0) continue;
        std::string rest = name.substr(5);
        if (rest.find_first_of(".:") != std::string::npos) continue;  // a part of an item's drawing
        EXPECT_TRUE(items.count(name)) << name << " is not an inventory item";
    }
}

// Centred on (0, 0), inside the slot, and big enough to read at phone size.
TEST(ItemIcons, EveryFrameSitsInsideItsSlotAndFillsMostOfIt) {
    for (const ItemRow& row : itemTable()) {
        std::shared_ptr<rt::Clip> clip = artLibrary().createClip(symbolOf(row.item));
        for (int f = 1; f <= row.frames; ++f) {
            SCOPED_TRACE(std::string(row.item) + " frame " + std::to_string(f));
            clip->gotoAndStop(f);
            rt::Rect b = clip->bounds(clip.get());
            EXPECT_GE(b.x, -kSlot / 2);
            EXPECT_GE(b.y, -kSlot / 2);
            EXPECT_LE(b.x + b.width, kSlot / 2);
            EXPECT_LE(b.y + b.height, kSlot / 2);
            EXPECT_GE(std::max(b.width, b.height), 64.0);
            EXPECT_LE(std::fabs(b.x + b.width / 2), 10.0);
            EXPECT_LE(std::fabs(b.y + b.height / 2), 10.0);
        }
    }
}

// A state frame that looks like the one before it would be a part placed on
// the wrong frames.
TEST(ItemIcons, EachStateFrameChangesThePicture) {
    for (const ItemRow& row : itemTable()) {
        for (int f = 2; f <= row.frames; ++f) {
            SCOPED_TRACE(std::string(row.item) + " frame " + std::to_string(f));
            EXPECT_GE(differingPixels(*renderIcon(row.item, f - 1), *renderIcon(row.item, f)), 300);
        }
    }
}

TEST(ItemIcons, ItemsThatCanBeConfusedLookDifferent) {
    const std::vector<std::vector<const char*>> families = {
        {"Mask1", "Mask2", "Mask3", "Mask4", "Mask5"},
        {"Liquid1", "Liquid2", "Liquid3"},
        {"Wood1", "Wood2", "Wood3", "Wood4"},
        {"Shape1", "Shape2", "Shape3", "Shape4"},
        {"Eye1", "Eye2", "Eye3"},
        {"Hairpin", "Hairpin1"},
        {"Box1", "Box2"},
    };
    for (const auto& family : families)
        for (size_t i = 0; i < family.size(); ++i)
            for (size_t j = i + 1; j < family.size(); ++j) {
                SCOPED_TRACE(std::string(family[i]) + " / " + family[j]);
                EXPECT_GE(differingPixels(*renderIcon(family[i], 1), *renderIcon(family[j], 1)), 300);
            }
}

enum class Hue { Blue, Green, Red };

int countOf(const HueCounts& h, Hue hue) { return hue == Hue::Blue ? h.blue : hue == Hue::Green ? h.green : h.red; }

// The beaker's pour clips are blue, green and red, for Liquid1, 2 and 3.
TEST(ItemIcons, LiquidsAreBlueGreenAndRedInPourOrder) {
    const std::pair<const char*, Hue> rows[] = {{"Liquid1", Hue::Blue}, {"Liquid2", Hue::Green}, {"Liquid3", Hue::Red}};
    for (const auto& [item, hue] : rows) {
        SCOPED_TRACE(item);
        HueCounts h = countHues(*renderIcon(item, 1));
        int own = countOf(h, hue);
        EXPECT_GE(own, 600);
        for (Hue other : {Hue::Blue, Hue::Green, Hue::Red})
            if (other != hue) {
                EXPECT_LT(countOf(h, other) * 4, own);
            }
    }
}

// Frames 1-4 of the Beaker icon: empty, then each liquid in pour order.
TEST(ItemIcons, BeakerShowsTheLiquidsPouredSoFar) {
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE("Beaker frame " + std::to_string(frame));
        HueCounts h = countHues(*renderIcon("Beaker", frame));
        int poured = frame - 1;
        const Hue order[] = {Hue::Blue, Hue::Green, Hue::Red};
        for (int k = 0; k < 3; ++k) {
            if (k < poured) {
                EXPECT_GE(countOf(h, order[k]), 300) << "liquid " << k + 1 << " missing";
            } else {
                EXPECT_LT(countOf(h, order[k]), 40) << "liquid " << k + 1 << " shown too early";
            }
        }
    }
}

// The four wood pieces are the quarters of one round medallion: laid with
// their corners together they cover its disc and nothing around it.
TEST(ItemIcons, WoodPiecesAreTheQuartersOfOneMedallion) {
    const int size = 220;
    const double c = size / 2.0;
    hosts::CairoCanvas canvas(size, size);
    canvas.clear(0);
    for (const WoodQuarter& q : woodQuarters()) {
        std::shared_ptr<rt::Clip> clip = artLibrary().createClip(symbolOf(q.item));
        drawAt(canvas, *clip, c + q.dx, c + q.dy, 1);
    }
    int inside = 0, covered = 0, spilled = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            unsigned a = rt::alphaOf(canvas.pixel(x, y));
            if (d < kMedallionRadius - 4) {
                ++inside;
                if (a > 200) ++covered;
            } else if (d > kMedallionRadius + 4 && a > 128) {
                ++spilled;
            }
        }
    EXPECT_GE(covered, inside * 99 / 100);
    EXPECT_EQ(spilled, 0);
}

}  // namespace
}  // namespace itemtest
