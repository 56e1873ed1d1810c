// svg_import: turns SVG files into generated C++ symbol tables, or into an art
// pack (src/art/symbols/art_pack.h) that a host loads at run time.
//   svg_import (--out FILE.cpp [--function ns::name] | --pack FILE) [--reference FILE.svg]... [--late NAME]...
//              FILE.svg...
// A --late symbol (with its parts, "NAME:1", "NAME.part") goes into the pack
// though its file is built in: --out leaves it out, --pack takes it from the
// references.
// Exits 1 with "file:line: what" on stderr for the first problem found.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "cpp_writer.h"
#include "import_error.h"
#include "importer.h"

namespace {

// Writes only when the bytes changed, so an unchanged import rebuilds nothing.
bool writeIfChanged(const std::string& path, const std::string& bytes) {
    std::ifstream old(path, std::ios::binary);
    std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (previous == bytes) return true;
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    o << bytes;
    if (o) return true;
    std::fprintf(stderr, "%s: cannot write\n", path.c_str());
    return false;
}

int usage() {
    std::fprintf(stderr,
                 "usage: svg_import (--out FILE.cpp [--function ns::name] | --pack FILE) [--reference FILE.svg]... "
                 "[--late NAME]... FILE.svg...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, pack, function = "art::defineSymbols";
    std::vector<std::string> files, references;
    std::set<std::string> late;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" || a == "--pack" || a == "--function" || a == "--reference" || a == "--late") {
            if (i + 1 >= argc) return usage();
            std::string v = argv[++i];
            if (a == "--out")
                out = v;
            else if (a == "--pack")
                pack = v;
            else if (a == "--function")
                function = v;
            else if (a == "--late")
                late.insert(v);
            else
                references.push_back(v);
        } else if (a.rfind("--", 0) == 0) {
            return usage();
        } else {
            files.push_back(a);
        }
    }
    if (out.empty() == pack.empty() || files.empty()) return usage();
    try {
        svg::ImportResult r = svg::importSplit(files, references, late, pack.empty() ? svg::Late::LeftOut : svg::Late::TakenIn);
        const std::string bytes = out.empty() ? svg::writePack(r)
                                              : svg::writeCpp(r, function, std::to_string(files.size()) + " SVG files");
        if (!writeIfChanged(out.empty() ? pack : out, bytes)) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
