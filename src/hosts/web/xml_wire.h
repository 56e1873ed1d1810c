// The compact form in which the page hands a parsed XML document to the game:
//   element := string(name) u32(attributes) (string(key) string(value))*
//              string(text) u32(children) element*
//   string  := u32(byte length) UTF-8 bytes
// with every u32 little-endian. The browser parses; this only unpacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "hosts/common/xml_guard.h"
#include "runtime/xml.h"

namespace web {

// The same bound as the native hosts'.
constexpr int kMaxXmlDepth = hosts::kMaxXmlDepth;

// The element, or nothing when the bytes are truncated, have trailing bytes
// or nest deeper than kMaxXmlDepth.
std::optional<rt::XmlElement> decodeXmlWire(const std::uint8_t* data, std::size_t size);

}  // namespace web
