// Writes imported symbols as generated C++: the constant tables of
// src/art/symbols/symbol_tables.h and one function that loads them.
#pragma once

#include <string>

#include "importer.h"

namespace svg {

// `function` is the qualified name of the generated loader, for example
// "art::defineSymbols"; it takes an rt::SymbolLibrary&.
std::string writeCpp(const ImportResult& result, const std::string& function, const std::string& origin);

}  // namespace svg
