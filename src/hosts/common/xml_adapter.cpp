#include "xml_adapter.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstring>

#include "runtime/text_field.h"

namespace hosts {

namespace {

bool allowedInXml(std::uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The code point of "#123" or "#x7B", or 0 when it is not one XML allows.
std::uint32_t characterReference(const char* ref, std::size_t n) {
    bool hex = n > 1 && ref[1] == 'x';
    std::size_t first = hex ? 2 : 1;
    if (n <= first || n - first > 8) return 0;
    std::uint32_t cp = 0;
    for (std::size_t i = first; i < n; ++i) {
        char c = ref[i];
        int digit = c >= '0' && c <= '9'                    ? c - '0'
                    : hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                                    : -1;
        if (digit < 0) return 0;
        cp = cp * (hex ? 16 : 10) + std::uint32_t(digit);
        if (cp > 0x10FFFF) return 0;
    }
    return allowedInXml(cp) ? cp : 0;
}

// Appends `raw` with its references replaced, as an XML parser must; false
// for a bare '&' or a reference to an entity never declared (there is no
// DOCTYPE, so only the five predefined ones exist).
bool appendDecoded(const char* raw, std::string& out) {
    static const struct {
        const char* name;
        char value;
    } kPredefined[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const char* p = raw; *p;) {
        const char* amp = std::strchr(p, '&');
        if (!amp) {
            out += p;
            break;
        }
        out.append(p, std::size_t(amp - p));
        const char* semi = std::strchr(amp + 1, ';');
        if (!semi) return false;
        const char* ref = amp + 1;
        auto n = std::size_t(semi - ref);
        bool known = false;
        if (n > 0 && ref[0] == '#') {
            std::uint32_t cp = characterReference(ref, n);
            if (cp == 0) return false;
            rt::appendUtf8(out, char32_t(cp));
            known = true;
        }
        for (const auto& e : kPredefined)
            if (!known && std::strlen(e.name) == n && std::strncmp(ref, e.name, n) == 0) {
                out += e.value;
                known = true;
            }
        if (!known) return false;
        p = semi + 1;
    }
    return true;
}

bool convert(const pugi::xml_node& node, rt::XmlElement& out, int depth) {
    if (depth > kMaxXmlDepth) return false;
    out.name = node.name();
    for (const pugi::xml_attribute& a : node.attributes()) {
        std::string value;
        if (!appendDecoded(a.value(), value)) return false;
        if (!out.attributes.emplace(a.name(), std::move(value)).second) return false;  // given twice
    }
    for (const pugi::xml_node& child : node.children()) {
        switch (child.type()) {
            case pugi::node_element:
                out.children.emplace_back();
                if (!convert(child, out.children.back(), depth + 1)) return false;
                break;
            case pugi::node_pcdata:
                if (!appendDecoded(child.value(), out.text)) return false;
                break;
            case pugi::node_cdata:
                out.text += child.value();  // taken as it stands: no references inside
                break;
            default:
                break;  // comments, processing instructions
        }
    }
    return true;
}

bool startsWithDeclaration(const std::string& text) {
    std::size_t bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    return text.compare(bom, 5, "<?xml") == 0;
}

// The one root element; null when there is none, or more, or text beside
// it, or an XML declaration anywhere but at the very start.
pugi::xml_node singleRoot(const pugi::xml_document& doc, const std::string& text) {
    pugi::xml_node root;
    for (const pugi::xml_node& n : doc.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) return {};
        if (n.type() == pugi::node_declaration && (n != doc.first_child() || !startsWithDeclaration(text))) return {};
        if (n.type() != pugi::node_element) continue;
        if (root) return {};
        root = n;
    }
    return root;
}

}  // namespace

std::optional<rt::XmlElement> parseXml(const std::string& text) {
    if (xmlTextRefusal(text)) return std::nullopt;
    pugi::xml_document doc;
    // References are decoded by appendDecoded, which refuses what pugixml
    // would leave in the text as it stands. As a fragment, text beside the
    // root element is kept (and then refused) instead of dropped unseen.
    unsigned options = (pugi::parse_default | pugi::parse_fragment | pugi::parse_declaration) & ~pugi::parse_escapes;
    if (!doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8)) return std::nullopt;
    pugi::xml_node root = singleRoot(doc, text);
    if (!root) return std::nullopt;
    rt::XmlElement element;
    if (!convert(root, element, 1)) return std::nullopt;
    return element;
}

}  // namespace hosts
