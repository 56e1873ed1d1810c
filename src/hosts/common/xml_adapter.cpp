#include "xml_adapter.h"

#include <pugixml.hpp>

namespace hosts {

namespace {

bool convert(const pugi::xml_node& node, rt::XmlElement& out, int depth) {
    if (depth > kMaxXmlDepth) return false;
    out.name = node.name();
    for (const pugi::xml_attribute& a : node.attributes()) out.attributes[a.name()] = a.value();
    for (const pugi::xml_node& child : node.children()) {
        switch (child.type()) {
            case pugi::node_element:
                out.children.emplace_back();
                if (!convert(child, out.children.back(), depth + 1)) return false;
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                out.text += child.value();
                break;
            default:
                break;  // comments, processing instructions
        }
    }
    return true;
}

}  // namespace

std::optional<rt::XmlElement> parseXml(const std::string& text) {
    pugi::xml_document doc;
    // No DOCTYPE handling beyond skipping it: entities are never expanded
    // past the five predefined ones and character references.
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (!root) return std::nullopt;
    rt::XmlElement element;
    if (!convert(root, element, 1)) return std::nullopt;
    return element;
}

}  // namespace hosts
