// How long the art takes to import at build time, and how little it costs the
// game at run time: loading the generated tables and creating every symbol.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/symbols/symbols.h"
#include "cpp_writer.h"
#include "importer.h"
#include "runtime/clip.h"
#include "runtime/display_object.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the clock again on each call, so a caller must keep its start point and call this right
// after the work it measures.
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Median of `runs` timings of fn(), in ms.
template <class Fn>
double median(int runs, Fn fn) {
    // Needs at least one run, since an empty list has no middle element to return.
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        fn();
        t.push_back(msSince(start));
    }
    std::sort(t.begin(), t.end());
    // For an even count this is the upper of the two middle values: 20 runs give index 10, the
    // eleventh smallest. A few slow outliers do not move it as they would move a mean.
    return t[t.size() / 2];
}

}  // namespace

int main() {
    std::vector<std::string> files;
    std::uintmax_t bytes = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ART_ASSETS_DIR))
        if (e.is_regular_file() && e.path().extension() == ".svg") {
            files.push_back(e.path().string());
            bytes += e.file_size();
        }
    // Directory iteration comes in no set order, so sorting gives the importer the same input
    // order wherever the bench runs.
    std::sort(files.begin(), files.end());

    size_t symbols = 0, codeBytes = 0;
    const double importMs = median(20, [&] {
        svg::ImportResult r = svg::importFiles(files);
        // Both counts are written through captured references and keep the values of the last run
        // for the report below.
        symbols = r.symbols.size();
        codeBytes = svg::writeCpp(r, "art::defineSymbols", "bench").size();
    });
    std::printf("art: %zu SVG files, %.1f KB -> %zu symbols, %.1f KB of generated C++\n", files.size(),
                double(bytes) / 1024, symbols, double(codeBytes) / 1024);
    std::printf("import in-process (parse, build, write C++): %.2f ms (median of 20)\n", importMs);

    std::string out = (std::filesystem::temp_directory_path() / "bench_art_symbols.cpp").string();
    std::string cmd = std::string(SVG_IMPORT_EXE) + " --out " + out;
    for (const auto& f : files) cmd += " " + f;
    const double processMs = median(5, [&] {
        // Clears the output of the run before, so each timed process has to write the file anew.
        std::remove(out.c_str());
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "the importer failed\n");
    });
    std::remove(out.c_str());
    std::printf("import as the build runs it (svg_import process): %.2f ms (median of 5)\n", processMs);

    // The library is local to the lambda, so building it and tearing it down both fall inside the
    // measured time.
    const double loadMs = median(50, [] {
        rt::SymbolLibrary lib;
        art::defineSymbols(lib);
    });
    // A second library that outlives the timing, since the creation loop below needs its symbols
    // and names.
    rt::SymbolLibrary lib;
    art::defineSymbols(lib);
    std::vector<std::string> names = lib.names();
    size_t clips = 0;
    const double createMs = median(50, [&] {
        // Reset on each run, otherwise the count would add up over all 50 passes.
        clips = 0;
        for (const std::string& n : names) {
            // The names come from this same library, so the lookup finds a definition for each
            // one. Clips go through createClip, the other kinds through create.
            if (lib.find(n)->kind == rt::SymbolKind::Clip) {
                lib.createClip(n);
                ++clips;
            } else {
                lib.create(n);
            }
        }
    });
    std::printf("load the generated library (art::defineSymbols): %.3f ms\n", loadMs);
    // Milliseconds times 1000 over the symbol count: 2 ms for 400 symbols prints 5.0 us. The floor
    // of 1 avoids dividing by zero when the library is empty.
    std::printf("create every symbol once (%zu, %zu of them clips): %.3f ms, %.1f us per symbol\n", names.size(), clips,
                createMs, 1000 * createMs / double(std::max<size_t>(1, names.size())));
    std::printf("ratio: parsing the SVGs at start-up would cost %.0fx loading the generated tables\n",
                importMs / std::max(loadMs, 1e-6));
    return 0;
}
