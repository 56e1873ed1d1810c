// Cairo stops drawing for good after invalid UTF-8, so text is checked first.
#pragma once

#include <string>

namespace hosts {

// `text` with every byte that is not part of a well-formed UTF-8 sequence
// replaced by '?'.
std::string validUtf8(const std::string& text);

}  // namespace hosts
