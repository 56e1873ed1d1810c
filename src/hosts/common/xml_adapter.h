// Parses an XML document with pugixml into the runtime's small XML model.
#pragma once

#include <optional>
#include <string>

#include "runtime/xml.h"

namespace hosts {

// Elements nested deeper than this are refused: the text comes from the
// network, and the conversion must not run out of stack.
inline constexpr int kMaxXmlDepth = 128;

// The document's root element, or nothing when the text is not well-formed
// XML, has no root element or nests too deeply.
std::optional<rt::XmlElement> parseXml(const std::string& text);

}  // namespace hosts
