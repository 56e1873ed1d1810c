/*
 * Unpacks the bytes by recursive descent: Reader moves a cursor and checks each read against what
 * is left, and readElement takes one element and then its children. The first failed read fails
 * the whole document.
 */
#include "xml_wire.h"

#include <string>

namespace web {

namespace {

class Reader {
public:
    Reader(const std::uint8_t* d, std::size_t n) : data_(d), size_(n) {}

    bool u32(std::uint32_t& v) {
        // The cursor never passes the end, so this subtraction cannot wrap.
        if (size_ - pos_ < 4) return false;
        v = std::uint32_t(data_[pos_]) | std::uint32_t(data_[pos_ + 1]) << 8 | std::uint32_t(data_[pos_ + 2]) << 16 |
            std::uint32_t(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return true;
    }
    bool str(std::string& s) {
        std::uint32_t n = 0;
        if (!u32(n) || size_ - pos_ < n) return false;
        s.assign(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return true;
    }
    // A count can never exceed what the remaining bytes could hold.
    bool count(std::uint32_t& n, std::size_t minBytesEach) {
        // Dividing avoids an overflowing product: 20 bytes left at 8 each allow two.
        return u32(n) && std::size_t(n) <= (size_ - pos_) / minBytesEach;
    }
    bool atEnd() const { return pos_ == size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

bool readElement(Reader& r, rt::XmlElement& e, int depth) {
    if (depth > kMaxXmlDepth) return false;
    std::uint32_t n = 0;
    // An attribute takes at least 8 bytes, the lengths of two empty strings.
    if (!r.str(e.name) || !r.count(n, 8)) return false;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string k, v;
        if (!r.str(k) || !r.str(v)) return false;
        e.attributes[k] = std::move(v);
    }
    // A child takes at least 16, four empty u32 fields; this bounds the resize below.
    if (!r.str(e.text) || !r.count(n, 16)) return false;
    e.children.resize(n);
    for (auto& c : e.children)
        if (!readElement(r, c, depth + 1)) return false;
    return true;
}

}  // namespace

std::optional<rt::XmlElement> decodeXmlWire(const std::uint8_t* data, std::size_t size) {
    if (!data) return std::nullopt;
    Reader r(data, size);
    rt::XmlElement root;
    if (!readElement(r, root, 1) || !r.atEnd()) return std::nullopt;
    return root;
}

}  // namespace web
