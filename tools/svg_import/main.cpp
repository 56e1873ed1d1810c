// svg_import: turns SVG files into generated C++ symbol tables.
//   svg_import --out FILE.cpp [--function ns::name] [--reference FILE.svg]... FILE.svg...
// Exits 1 with "file:line: what" on stderr for the first problem found.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cpp_writer.h"
#include "import_error.h"
#include "importer.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: svg_import --out FILE.cpp [--function ns::name] [--reference FILE.svg]... FILE.svg...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, function = "art::defineSymbols";
    std::vector<std::string> files, references;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" || a == "--function" || a == "--reference") {
            if (i + 1 >= argc) return usage();
            std::string v = argv[++i];
            if (a == "--out")
                out = v;
            else if (a == "--function")
                function = v;
            else
                references.push_back(v);
        } else if (a.rfind("--", 0) == 0) {
            return usage();
        } else {
            files.push_back(a);
        }
    }
    if (out.empty() || files.empty()) return usage();
    try {
        svg::ImportResult r = svg::importFiles(files, references);
        std::string code = svg::writeCpp(r, function, std::to_string(files.size()) + " SVG files");
        // Write only when the text changed, so an unchanged import rebuilds nothing.
        std::ifstream old(out, std::ios::binary);
        std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (previous != code) {
            std::ofstream o(out, std::ios::binary | std::ios::trunc);
            o << code;
            if (!o) {
                std::fprintf(stderr, "%s: cannot write\n", out.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
