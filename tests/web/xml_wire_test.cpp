/*
 * Encodes rt::XmlElement trees with a small writer and feeds the bytes to web::decodeXmlWire. Good
 * input must come back as the same tree, while cut, overlong, falsely counted or too deeply nested
 * input must give no result at all. The writer mirrors the decoder's format, so the two have to
 * change together.
 */
#include "hosts/web/xml_wire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Writes the form the page sends (see xml_wire.h), for feeding the decoder.
class Wire {
public:
    // Low byte first whatever the host's byte order: 0x0102 becomes 02 01 00 00. Returning *this
    // lets a test spell out a malformed message field by field.
    Wire& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(v >> (8 * i)));
        return *this;
    }
    Wire& str(const std::string& s) {
        u32(std::uint32_t(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The order is name, attribute count and pairs, text, child count, then the children depth
    // first. Both counts precede their items, as the format has no end marks.
    Wire& element(const rt::XmlElement& e) {
        str(e.name).u32(std::uint32_t(e.attributes.size()));
        for (const auto& a : e.attributes) str(a.first).str(a.second);
        str(e.text).u32(std::uint32_t(e.children.size()));
        for (const auto& c : e.children) element(c);
        return *this;
    }
    std::vector<std::uint8_t> bytes;
};

// Includes markup characters, quotes, a newline and a two-byte letter, which must pass through
// unescaped because strings carry their length.
rt::XmlElement feed() {
    rt::XmlElement root;
    root.name = "catalogue";
    for (const char* cat : {"puzzle", "action", "kids", "new"}) {
        rt::XmlElement c;
        c.name = "category";
        c.attributes["name"] = cat;
        rt::XmlElement d;
        d.name = "data";
        d.attributes = {{"id", "7"}, {"title", "Caf\xc3\xa9 <&> \"quoted\""}};
        d.text = "line one\nline two";
        c.children.push_back(d);
        root.children.push_back(c);
    }
    return root;
}

// The length is separate from the vector so that a prefix can be decoded without copying it.
std::optional<rt::XmlElement> decode(const std::vector<std::uint8_t>& b, std::size_t n) {
    return web::decodeXmlWire(b.data(), n);
}

TEST(XmlWire, DecodesNamesAttributesTextAndChildren) {
    Wire w;
    w.element(feed());
    auto e = decode(w.bytes, w.bytes.size());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name, "catalogue");
    ASSERT_EQ(e->children.size(), 4u);
    EXPECT_EQ(e->children[2].attribute("name"), "kids");
    const rt::XmlElement* d = e->children[3].child("data");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->attribute("title"), "Caf\xc3\xa9 <&> \"quoted\"");
    EXPECT_EQ(d->text, "line one\nline two");
}

TEST(XmlWire, EveryTruncationAndTrailingByteIsRefused) {
    Wire w;
    w.element(feed());
    for (std::size_t n = 0; n < w.bytes.size(); ++n) EXPECT_FALSE(decode(w.bytes, n)) << n;
    // One spare byte after a complete tree must be refused too, so the decoder has to use up its
    // input exactly.
    w.bytes.push_back(0);
    EXPECT_FALSE(decode(w.bytes, w.bytes.size()));
    EXPECT_FALSE(web::decodeXmlWire(nullptr, 0));
}

// Each message ends right after a huge count or length: children, then attributes, then text.
// Comparing it with the bytes left is enough to refuse it before reserving memory.
TEST(XmlWire, CountsLargerThanTheBytesAreRefusedWithoutAllocating) {
    Wire children;
    children.str("root").u32(0).str("").u32(0xFFFFFFFFu);
    EXPECT_FALSE(decode(children.bytes, children.bytes.size()));
    Wire attributes;
    attributes.str("root").u32(0x7FFFFFFFu);
    EXPECT_FALSE(decode(attributes.bytes, attributes.bytes.size()));
    Wire text;
    text.str("root").u32(0).u32(0xFFFFFFF0u);
    EXPECT_FALSE(decode(text.bytes, text.bytes.size()));
}

TEST(XmlWire, NestingIsBoundedByTheDepthLimit) {
    // Wraps from the inside out, so depth 1 is a lone element and the loop adds depth - 1 parents.
    auto nested = [](int depth) {
        rt::XmlElement e;
        e.name = "n";
        for (int i = 1; i < depth; ++i) {
            rt::XmlElement outer;
            outer.name = "n";
            outer.children.push_back(std::move(e));
            e = std::move(outer);
        }
        Wire w;
        w.element(e);
        return w.bytes;
    };
    auto atLimit = nested(web::kMaxXmlDepth);
    EXPECT_TRUE(decode(atLimit, atLimit.size()));
    auto over = nested(web::kMaxXmlDepth + 1);
    EXPECT_FALSE(decode(over, over.size()));
}

}  // namespace
