// Symbols from a source are built on first use, once, and behave like any
// defined symbol; a definition of the library's own wins over a source's.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/symbol.h"

namespace {

// Three symbols in name order: a clip holding a shape, the shape, and a second clip.
class CountingSource : public rt::SymbolSource {
public:
    std::size_t size() const override { return names_.size(); }
    const char* nameAt(std::size_t i) const override { return names_[i]; }
    std::size_t indexOf(const std::string& name) const override {
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (name == names_[i]) return i;
        return size();
    }
    rt::SymbolKind kindAt(std::size_t i) const override {
        return i == 1 ? rt::SymbolKind::Shape : rt::SymbolKind::Clip;
    }
    rt::SymbolDef build(std::size_t i) const override {
        ++builds[names_[i]];
        rt::SymbolDef def;
        def.name = names_[i];
        def.kind = kindAt(i);
        if (def.kind == rt::SymbolKind::Shape) {
            def.shape = std::make_shared<rt::ShapeData>();
        } else if (i == 0) {
            rt::Placement p;
            p.instanceName = "face";
            p.symbol = "box.face";
            def.placements = {p};
        }
        return def;
    }
    mutable std::map<std::string, int> builds;

private:
    std::vector<const char*> names_ = {"box", "box.face", "lid"};
};

struct Fixture {
    std::shared_ptr<CountingSource> source = std::make_shared<CountingSource>();
    rt::SymbolLibrary lib;
    Fixture() { lib.addSource(source); }
};

TEST(SymbolSource, NothingIsBuiltUntilUsedAndEachSymbolOnlyOnce) {
    Fixture f;
    EXPECT_TRUE(f.source->builds.empty());
    EXPECT_EQ(f.lib.kindOf("box.face"), rt::SymbolKind::Shape);
    EXPECT_EQ(f.lib.kindOf("nothing"), std::nullopt);
    EXPECT_EQ(f.lib.names(), (std::vector<std::string>{"box", "box.face", "lid"}));
    EXPECT_EQ(f.lib.namesStartingWith("box"), (std::vector<std::string>{"box", "box.face"}));
    EXPECT_TRUE(f.source->builds.empty()) << "kinds and names come without building";

    // Making a clip builds it and the parts its first frame places.
    auto box = f.lib.createClip("box");
    ASSERT_NE(box->childByName("face"), nullptr);
    EXPECT_EQ(f.source->builds, (std::map<std::string, int>{{"box", 1}, {"box.face", 1}}));
    const rt::SymbolDef* def = f.lib.find("box");
    f.lib.createClip("box");
    EXPECT_EQ(f.lib.find("box"), def) << "a built definition stays where it is";
    EXPECT_EQ(f.source->builds["box"], 1);
    EXPECT_FALSE(f.lib.has("nothing"));
}

TEST(SymbolSource, BuildingThePendingOnesLeavesNothingForLaterLookups) {
    Fixture f;
    f.lib.find("lid");
    EXPECT_EQ(f.lib.buildPending(1), 1u) << "one built now, one left";
    EXPECT_EQ(f.lib.buildPending(10), 0u);
    EXPECT_EQ(f.lib.buildPending(10), 0u);
    EXPECT_EQ(f.source->builds, (std::map<std::string, int>{{"box", 1}, {"box.face", 1}, {"lid", 1}}));
    f.lib.find("box");
    f.lib.find("box.face");
    EXPECT_EQ(f.source->builds["box"], 1);
}

TEST(SymbolSource, ChangesToABuiltDefinitionAndOwnDefinitionsStand) {
    Fixture f;
    // Parts added to a source's symbol stay on it.
    rt::SymbolDef* lid = f.lib.findMutable("lid");
    ASSERT_NE(lid, nullptr);
    lid->frameCount = 4;
    EXPECT_EQ(f.lib.find("lid")->frameCount, 4);
    // A symbol defined by the library's owner wins, before or after a lookup.
    rt::SymbolDef own;
    own.name = "box.face";
    own.kind = rt::SymbolKind::Clip;
    f.lib.define(own);
    EXPECT_EQ(f.lib.find("box.face")->kind, rt::SymbolKind::Clip);
    EXPECT_EQ(f.lib.kindOf("box.face"), rt::SymbolKind::Clip);
    EXPECT_EQ(f.lib.buildPending(10), 0u);
    EXPECT_EQ(f.lib.find("box.face")->kind, rt::SymbolKind::Clip) << "building the rest keeps the own definition";
    EXPECT_EQ(f.source->builds.count("box.face"), 0u);
    EXPECT_EQ(f.lib.names().size(), 3u);
}

}  // namespace
