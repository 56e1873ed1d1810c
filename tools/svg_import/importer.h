// The SVG importer: reads a set of SVG files and produces the symbols they
// declare, as the runtime's own SymbolDef values (README.md describes the
// subset and the declarations).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "runtime/symbol.h"

namespace svg {

struct SourceFile {
    std::string path;  // as given; messages name it, <use> resolves relative to it
    std::string text;
};

struct ImportResult {
    std::vector<rt::SymbolDef> symbols;  // sorted by name
};

// Imports `files`. `references` are parsed only so that <use> can point into
// them: their symbols are not part of the result. Throws ImportError with the
// file and line of the first problem.
ImportResult importSources(const std::vector<SourceFile>& files, const std::vector<SourceFile>& references = {});
// The same, reading the files from disk.
ImportResult importFiles(const std::vector<std::string>& paths, const std::vector<std::string>& references = {});

// Art split by symbol between built-in tables and a pack: a late symbol is
// drawn in a built-in file but goes into the pack. The built-in tables' import
// leaves the late symbols out; the pack's takes them from the references too.
enum class Late { LeftOut, TakenIn };
// Whether `symbol` is one of `late` or a part of one ("NAME:1", "NAME.part").
bool isLate(const std::string& symbol, const std::set<std::string>& late);
// importFiles, split as `side` says; a late name that no file declares throws.
ImportResult importSplit(const std::vector<std::string>& paths, const std::vector<std::string>& references,
                         const std::set<std::string>& late, Late side);

}  // namespace svg
