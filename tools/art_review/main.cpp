// art_review_sheet OUTDIR: writes OUTDIR/contact_sheet.png (every reviewed
// symbol at each labelled frame) and OUTDIR/frames_<symbol>.png (every frame
// of each animated symbol), and lists what it wrote.
#include <cstdio>
#include <filesystem>
#include <string>

#include "art/symbols/symbols.h"
#include "contact_sheet.h"

// The exit status tells a caller how far it got: 2 for a wrong argument count, 1 at the first
// sheet that can't be written, 0 otherwise. A failure stops the run at once, so sheets written
// before it stay in the directory.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: art_review_sheet OUTDIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    rt::SymbolLibrary library;
    // The library must be filled before reviewedSymbols() walks it. The lookups below use names
    // taken from this same library, which is why the result of find() is dereferenced directly.
    art::defineSymbols(library);

    std::vector<review::SheetEntry> sheet;
    std::vector<review::SheetEntry> animated;
    for (const std::string& name : review::reviewedSymbols(library)) {
        const rt::SymbolDef* def = library.find(name);
        sheet.push_back({name, review::labelledFrames(*def)});
        if (def->frameCount > 1) {
            review::SheetEntry all{name, {}};
            // Frame numbers start at 1, so a frameCount of 3 gives 1, 2, 3.
            for (int f = 1; f <= def->frameCount; ++f) all.frames.push_back(f);
            animated.push_back(all);
        }
    }
    std::string error;
    std::string path = (dir / "contact_sheet.png").string();
    if (!review::writeContactSheet(library, sheet, path, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu symbols\n", path.c_str(), sheet.size());
    for (const review::SheetEntry& e : animated) {
        std::string strip = (dir / ("frames_" + e.symbol + ".png")).string();
        // A list of one entry gives the clip an image of its own, with its frames in a single row.
        if (!review::writeContactSheet(library, {e}, strip, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %zu frames\n", strip.c_str(), e.frames.size());
    }
    return 0;
}
