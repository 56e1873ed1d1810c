#include "entry.h"

#include "demo_scene.h"

namespace game {

const rt::SymbolLibrary& library() {
    static const rt::SymbolLibrary lib = [] {
        rt::SymbolLibrary l;
        defineDemoSymbols(l);
        return l;
    }();
    return lib;
}

void start(rt::Stage& stage, rt::Platform& platform) { startDemoScene(stage, platform); }

}  // namespace game
