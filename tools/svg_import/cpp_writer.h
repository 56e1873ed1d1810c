// Writes imported symbols as generated C++ (the constant tables of
// src/art/symbols/symbol_tables.h and one function that loads them), or as an
// art pack that a host loads at run time.
#pragma once

#include <string>

#include "importer.h"

namespace svg {

// `function` is the qualified name of the generated loader, for example
// "art::defineSymbols"; it takes an rt::SymbolLibrary&.
std::string writeCpp(const ImportResult& result, const std::string& function, const std::string& origin);

// The same tables as an art pack (src/art/symbols/art_pack.h): the bytes of the file.
std::string writePack(const ImportResult& result);

}  // namespace svg
