// The checks every host makes on a feed's text before any XML parser sees it
// (pugixml natively, the browser's DOMParser on the web), so that the hosts
// refuse the same documents and a hostile one costs no parse at all.
#pragma once

#include <cstddef>
#include <string>

namespace hosts {

// Far above any real feed (a few tens of KiB), far below what would strain a phone.
inline constexpr std::size_t kMaxXmlBytes = std::size_t(2) << 20;

// Elements nested deeper than this are refused: the conversion to the
// runtime's model recurses, and a real feed is four levels deep.
inline constexpr int kMaxXmlDepth = 128;

// Why the text must not be parsed, or null when it may be:
// - longer than kMaxXmlBytes;
// - not valid UTF-8 (the feed's encoding; a declaration naming another is not honoured);
// - a character XML never allows (C0 controls but tab, line feed and carriage
//   return; U+FFFE, U+FFFF), which also stops UTF-16 text;
// - a DOCTYPE, in any case: the feed has none, and without one no entity
//   can be declared, so nothing expands ("billion laughs") and no file or
//   address is ever read for an external entity.
const char* xmlTextRefusal(const std::string& text);

}  // namespace hosts
