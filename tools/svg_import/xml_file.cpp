/*
 * Parses XML and maps byte offsets in the kept text to 1-based line numbers. The constructor
 * indexes the line starts before parsing, because a parse failure already needs them to report its
 * line.
 */
#include "xml_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "import_error.h"

namespace svg {

XmlFile::XmlFile(std::string path, std::string text) : path_(std::move(path)), text_(std::move(text)) {
    lineStarts_.push_back(0);
    for (size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n') lineStarts_.push_back(i + 1);
    pugi::xml_parse_result r =
        doc_.load_buffer(text_.data(), text_.size(), pugi::parse_default | pugi::parse_comments, pugi::encoding_utf8);
    if (!r)
        throw ImportError(path_, lineAt(size_t(std::max<ptrdiff_t>(0, r.offset))),
                          std::string("malformed XML: ") + r.description());
}

int XmlFile::lineAt(size_t offset) const {
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return int(it - lineStarts_.begin());
}

int XmlFile::lineOf(const pugi::xml_node& node) const {
    ptrdiff_t off = node.offset_debug();
    return off < 0 ? 0 : lineAt(size_t(off));
}

int XmlFile::lineOfAttribute(const pugi::xml_node& node, const char* name) const {
    ptrdiff_t off = node.offset_debug();
    if (off < 0) return 0;
    const size_t len = std::strlen(name);
    char quote = 0;
    for (size_t i = size_t(off); i < text_.size(); ++i) {
        char c = text_[i];
        // Quoted values are skipped whole, so a > or a name= inside one neither ends the scan nor
        // matches.
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c == '>') break;
        // Whitespace before the name keeps width from matching in stroke-width; the = check keeps
        // fill from matching fill-opacity.
        if (i > 0 && std::isspace(static_cast<unsigned char>(text_[i - 1])) && text_.compare(i, len, name) == 0) {
            size_t j = i + len;
            while (j < text_.size() && std::isspace(static_cast<unsigned char>(text_[j]))) ++j;
            if (j < text_.size() && text_[j] == '=') return lineAt(i);
        }
    }
    return lineOf(node);
}

}  // namespace svg
