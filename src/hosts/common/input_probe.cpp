/*
 * Feeds one input to the platform and reduces the outcome to a short string for `done`. probeInput
 * picks the route by kind: XML is answered before it returns, while the image and URL routes move
 * `done` into a callback given to the platform. Outlines are built by recursion into one shared
 * output string, with values and text escaped so that a document cannot break the line or imitate
 * its quotes.
 */
#include "input_probe.h"

#include <memory>

#include "runtime/function.h"

namespace hosts {

namespace {

void appendEscaped(std::string& out, const std::string& s) {
    static const char kHex[] = "0123456789abcdef";
    for (char c : s) {
        auto b = static_cast<unsigned char>(c);
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            // Bytes from 0x80 up also land here, so UTF-8 text passes through unchanged.
            out += c;
        }
    }
}

// An element a with attribute k="v", text t and one child b gives a[k='v'] 't'{b}. Text comes
// before the children, and empty parts leave out their brackets or quotes too.
void appendOutline(std::string& out, const rt::XmlElement& e) {
    out += e.name;
    if (!e.attributes.empty()) {
        out += '[';
        bool first = true;
        for (const auto& [key, value] : e.attributes) {
            if (!first) out += ' ';
            first = false;
            out += key + "='";
            appendEscaped(out, value);
            out += '\'';
        }
        out += ']';
    }
    if (!e.text.empty()) {
        out += " '";
        appendEscaped(out, e.text);
        out += '\'';
    }
    if (!e.children.empty()) {
        out += '{';
        for (std::size_t i = 0; i < e.children.size(); ++i) {
            if (i) out += ' ';
            appendOutline(out, e.children[i]);
        }
        out += '}';
    }
}

void probeUrl(rt::Platform& platform, const std::string& url, rt::Function<void(const std::string&)> done) {
    if (platform.openUrl(url)) return done("open");
    bool viewed = platform.openWebView(url);
    // Only the answer matters, so an accepted view is closed again at once.
    if (viewed) platform.closeWebView();
    // The GET is made even when the web view took the address, so that the report can name both:
    // "refused by openUrl but let through by openWebView httpGet".
    platform.httpGet({url, 2000, 1024}, [viewed, done = std::move(done)](const rt::HttpResult& r) {
        if (viewed || r.ok) return done(std::string("refused by openUrl but let through by") +
                                        (viewed ? " openWebView" : "") + (r.ok ? " httpGet" : ""));
        done("refused");
    });
}

}  // namespace

std::string xmlOutline(const rt::XmlElement& e) {
    std::string out;
    appendOutline(out, e);
    return out;
}

void probeInput(rt::Platform& platform, ProbeKind kind, const std::string& input,
                rt::Function<void(const std::string&)> done) {
    switch (kind) {
        case ProbeKind::Xml: {
            auto doc = platform.parseXml(input);
            done(doc ? xmlOutline(*doc) : "no document");
            break;
        }
        case ProbeKind::Image:
            platform.decodeImage(input, [done = std::move(done)](std::shared_ptr<const rt::Image> image) {
                done(image ? std::to_string(image->width) + "x" + std::to_string(image->height) : "no picture");
            });
            break;
        case ProbeKind::Url:
            probeUrl(platform, input, std::move(done));
            break;
    }
}

}  // namespace hosts
