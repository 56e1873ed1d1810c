// Writes the table's cases as files for the browser tests (tests/web), so
// the page is handed the very bytes the native tests use:
//   DIR/index.tsv      one line per case: number, kind, name
//   DIR/N.input        the case's input
//   DIR/N.expect       its expected outcome
// Usage: hostile_inputs DIR [CASES.json]
#include <cstdio>
#include <exception>
#include <fstream>

#include "hostile_cases.h"

namespace {

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s DIR [CASES.json]\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    try {
        auto cases = hostile::loadCases(argc == 3 ? argv[2] : hostile::defaultCasesPath());
        std::string index;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const hostile::Case& c = cases[i];
            std::string n = std::to_string(i);
            if (!writeFile(dir + "/" + n + ".input", c.input) || !writeFile(dir + "/" + n + ".expect", c.expect)) {
                std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
                return 1;
            }
            index += n + "\t" + c.kindName + "\t" + c.name + "\n";
        }
        if (!writeFile(dir + "/index.tsv", index)) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
