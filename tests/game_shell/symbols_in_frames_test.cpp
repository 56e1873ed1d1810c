// The symbols no screen has needed yet are built a few per display frame
// while the title shows, and the per-frame job ends itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/classes.h"

namespace {

// Many small shapes, counted as they are built.
class ManyShapes : public rt::SymbolSource {
public:
    explicit ManyShapes(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) names_.push_back("shape" + std::to_string(1000 + i));
    }
    std::size_t size() const override { return names_.size(); }
    const char* nameAt(std::size_t i) const override { return names_[i].c_str(); }
    std::size_t indexOf(const std::string& name) const override {
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (name == names_[i]) return i;
        return size();
    }
    rt::SymbolKind kindAt(std::size_t) const override { return rt::SymbolKind::Shape; }
    rt::SymbolDef build(std::size_t i) const override {
        ++built;
        rt::SymbolDef def;
        def.name = names_[i];
        def.kind = rt::SymbolKind::Shape;
        def.shape = std::make_shared<rt::ShapeData>();
        return def;
    }
    mutable std::size_t built = 0;

private:
    std::vector<std::string> names_;
};

TEST(SymbolsInFrames, AFewAreBuiltEachFrameUntilNoneIsLeft) {
    auto source = std::make_shared<ManyShapes>(game::kSymbolsPerFrame * 3 + 5);
    rt::SymbolLibrary lib;
    lib.addSource(source);
    rt::Stage stage(lib);
    game::buildSymbolsInFrames(stage);
    EXPECT_EQ(source->built, 0u) << "nothing before the first frame";
    stage.advanceFrames(1);
    EXPECT_EQ(source->built, game::kSymbolsPerFrame);
    EXPECT_FALSE(lib.has("shape9999"));            // unknown names build nothing
    lib.find(source->nameAt(source->size() - 1));  // a screen needs one early
    stage.advanceFrames(1);
    EXPECT_EQ(source->built, 2 * game::kSymbolsPerFrame + 1);
    EXPECT_TRUE(stage.root().hasEventListener(rt::EventType::EnterFrame));
    // Six frames in one step, as a host runs them when it lost time: only the first builds.
    stage.advanceTime(200);
    EXPECT_EQ(source->built, 3 * game::kSymbolsPerFrame + 1);
    stage.advanceFrames(1);
    EXPECT_EQ(source->built, source->size());
    EXPECT_FALSE(stage.root().hasEventListener(rt::EventType::EnterFrame)) << "the job ends itself";
    stage.advanceFrames(3);
    EXPECT_EQ(lib.buildPending(0), 0u);
}

}  // namespace
