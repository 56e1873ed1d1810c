// Parses an XML document with pugixml into the runtime's small XML model.
#pragma once

#include <optional>
#include <string>

#include "runtime/xml.h"
#include "xml_guard.h"

namespace hosts {

// The document's root element, or nothing when the text fails the checks of
// xml_guard.h, is not one well-formed document (one root element, each
// attribute once, every reference one of the five predefined entities or a
// character XML allows), or nests deeper than kMaxXmlDepth. pugixml itself
// lets some of these pass; the checks here make it refuse what the browser's
// parser refuses.
std::optional<rt::XmlElement> parseXml(const std::string& text);

}  // namespace hosts
