// One SVG file parsed with pugixml, keeping its text so that every element and
// attribute can be traced back to its line.
#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace svg {

class XmlFile {
public:
    // Throws ImportError (with the line) when the XML is malformed.
    XmlFile(std::string path, std::string text);
    XmlFile(const XmlFile&) = delete;
    XmlFile& operator=(const XmlFile&) = delete;

    const std::string& path() const { return path_; }
    pugi::xml_node root() const { return doc_.document_element(); }
    int lineOf(const pugi::xml_node& node) const;
    // The line of `name="..."` inside the element's start tag (the element's
    // line when it cannot be found).
    int lineOfAttribute(const pugi::xml_node& node, const char* name) const;

private:
    int lineAt(size_t offset) const;

    std::string path_;
    std::string text_;
    pugi::xml_document doc_;
    std::vector<size_t> lineStarts_;
};

}  // namespace svg
