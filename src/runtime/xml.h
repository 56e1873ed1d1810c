// The small XML model hosts hand the game: elements with attributes, child
// elements and text. Hosts parse with what they have (pugixml, DOMParser).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace rt {

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<XmlElement> children;
    std::string text;  // concatenated character data directly inside this element

    const XmlElement* child(const std::string& childName) const {
        for (const auto& c : children)
            if (c.name == childName) return &c;
        return nullptr;
    }
    std::string attribute(const std::string& key, const std::string& fallback = {}) const {
        auto it = attributes.find(key);
        return it == attributes.end() ? fallback : it->second;
    }
};

}  // namespace rt
