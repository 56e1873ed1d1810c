/*
 * Checks how XML text becomes a tree of elements with names, attributes, text and children, and
 * which inputs give no tree at all. Failure is an empty optional, so the tests assert on it before
 * they look inside.
 */
#include "hosts/common/xml_adapter.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlAdapter, ReadsElementsAttributesAndText) {
    auto doc = hosts::parseXml(R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a feed -->
<games version="2">
  <Escape_Game>
    <data><game_name>Tom &amp; Jerry's Attic</game_name><id>17</id></data>
    <data><game_name><![CDATA[<Cellar>]]></game_name><icon lang="en">http://h/i.png</icon></data>
  </Escape_Game>
  <Hidden_Objects/>
</games>)");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->name, "games");
    EXPECT_EQ(doc->attribute("version"), "2");
    EXPECT_EQ(doc->attribute("absent", "none"), "none");
    // Only elements count as children: the line breaks and indents between them add none.
    ASSERT_EQ(doc->children.size(), 2u);
    const rt::XmlElement& escape = doc->children[0];
    ASSERT_EQ(escape.children.size(), 2u);
    // Entities are resolved in the text, while the CDATA section further down keeps its angle
    // brackets as plain characters.
    EXPECT_EQ(escape.children[0].child("game_name")->text, "Tom & Jerry's Attic");
    EXPECT_EQ(escape.children[0].child("id")->text, "17");
    EXPECT_EQ(escape.children[1].child("game_name")->text, "<Cellar>");
    EXPECT_EQ(escape.children[1].child("icon")->attribute("lang"), "en");
    // A missing child is a null pointer, unlike a missing attribute, which gives the caller's
    // fallback.
    EXPECT_EQ(escape.children[1].child("id"), nullptr);
    EXPECT_TRUE(doc->children[1].children.empty());
    EXPECT_EQ(doc->children[1].text, "");
}

TEST(XmlAdapter, TextIsTheCharacterDataDirectlyInside) {
    auto doc = hosts::parseXml("<a>one<b>inner</b>two<![CDATA[three]]><!--no-->four</a>");
    ASSERT_TRUE(doc.has_value());
    // The pieces around the child are joined in order, CDATA included; the child's own text and
    // the comment are left out.
    EXPECT_EQ(doc->text, "onetwothreefour");
    EXPECT_EQ(doc->child("b")->text, "inner");
}

TEST(XmlAdapter, RefusesWhatIsNotOneWellFormedDocument) {
    // Covers input with no root element, plain text, and tags that are crossed or never closed,
    // such as a gateway's error page.
    const char* bad[] = {
        "",
        "   \n ",
        "<!-- only a comment -->",
        "not xml at all",
        "<a><b></a>",
        "<a>",
        "<html><body>502 Bad Gateway</body>",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(hosts::parseXml(text).has_value());
    }
}

TEST(XmlAdapter, NestingDepthIsBounded) {
    // Depth counts the elements, root included: nested(2) is "<e><e>leaf</e></e>".
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<e>";
        s += "leaf";
        for (int i = 0; i < depth; ++i) s += "</e>";
        return s;
    };
    auto deepest = hosts::parseXml(nested(hosts::kMaxXmlDepth));
    ASSERT_TRUE(deepest.has_value());
    const rt::XmlElement* e = &*deepest;
    // Starts at 1 because e is already the root; at() throws if a level is missing.
    for (int i = 1; i < hosts::kMaxXmlDepth; ++i) e = &e->children.at(0);
    EXPECT_EQ(e->text, "leaf");
    EXPECT_FALSE(hosts::parseXml(nested(hosts::kMaxXmlDepth + 1)).has_value());
    // Far past the limit, where a parser that recursed without a bound could run out of stack.
    EXPECT_FALSE(hosts::parseXml(nested(200000)).has_value());
}

}  // namespace
