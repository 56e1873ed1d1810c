// Hands one piece of untrusted input to a Platform's XML parser, image
// decoder or URL opener and says what came of it in one short line, the same
// words on every host. The native tests and the web page's self-test
// (hosts/web/probe.cpp) both report through this, so the table of hostile
// cases in tests/data/hostile/ is judged alike everywhere.
#pragma once

#include <string>

#include "runtime/function.h"
#include "runtime/platform.h"

namespace hosts {

enum class ProbeKind { Xml, Image, Url };

// The document in one line: name[key='value' ...] 'text'{child child ...},
// attributes in key order; quotes, backslashes and control characters in
// values and text escaped as \' \\ \n \t \r \xHH.
std::string xmlOutline(const rt::XmlElement& e);

// What the platform made of `input`, handed to `done` once known (at once
// for XML, after the platform delivers its outcome otherwise):
// - Xml: "no document", or the document's outline;
// - Image: "no picture", or "WIDTHxHEIGHT";
// - Url: "open" when openUrl took it; "refused" when openUrl and
//   openWebView refused it and httpGet failed without a response; otherwise
//   which of them let it through.
void probeInput(rt::Platform& platform, ProbeKind kind, const std::string& input,
                rt::Function<void(const std::string&)> done);

}  // namespace hosts
