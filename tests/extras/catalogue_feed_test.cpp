// Reading the feed: the category a digit names, entries in document order
// across repeated category elements, missing children, and ids as numbers.
#include "game/extras/catalogue_feed.h"

#include <gtest/gtest.h>

namespace {

// Builds one node of the parsed tree by hand, so these tests need no XML parser. The arguments are
// taken by value and moved into the node.
rt::XmlElement element(std::string name, std::string text = {}, std::vector<rt::XmlElement> children = {}) {
    rt::XmlElement e;
    e.name = std::move(name);
    e.text = std::move(text);
    e.children = std::move(children);
    return e;
}

rt::XmlElement entry(const std::string& title, const std::string& id) {
    return element("data", "", {element("game_name", title), element("icon", "http://h/i.png"),
                                element("goole_play_link", "http://h/s"), element("id", id)});
}

TEST(CatalogueFeed, EntriesOfEveryElementOfTheCategoryInDocumentOrder) {
    // The root's own name plays no part in the lookup. Escape_Game stands twice with another
    // category between, and its second element holds a child that is not "data", which must yield
    // no entry: A and B, then C, make three.
    rt::XmlElement root = element("anything", "", {element("Escape_Game", "", {entry("A", "1"), entry("B", "2")}),
                                                   element("Kissing_Game", "", {entry("K", "9")}),
                                                   element("Escape_Game", "", {entry("C", "3"), element("other")})});
    std::vector<game::CatalogueEntry> e = game::readCategory(root, "1");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].title, "A");
    EXPECT_EQ(e[2].title, "C");
    EXPECT_EQ(e[2].id, 3);
    EXPECT_EQ(game::readCategory(root, "3").size(), 1u);
    EXPECT_TRUE(game::readCategory(root, "2").empty());
    // Only the single digits 1 to 4 name a category. The neighbours on both sides, an empty text,
    // a doubled digit and a letter must each give an empty list.
    for (const char* bad : {"0", "5", "", "11", "x"}) EXPECT_TRUE(game::readCategory(root, bad).empty()) << bad;
}

TEST(CatalogueFeed, AMissingChildReadsAsTheEmptyText) {
    rt::XmlElement root = element("r", "", {element("Hidden_Objects", "", {element("data", "", {element("game_name", "T")})})});
    std::vector<game::CatalogueEntry> e = game::readCategory(root, "4");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].icon, "");
    EXPECT_EQ(e[0].store, "");
    EXPECT_EQ(e[0].id, 0);
}

struct NumberCase {
    const char* text;
    double value;
    const char* decimal;
};

TEST(CatalogueFeed, IdsReadAsNumbersAndNothingElse) {
    // The whole text must be a number once surrounding blanks are gone: "12abc" gives 0, not 12,
    // and "1e999", too large for a double, gives 0 as well. "1.0000001" keeps its value, but its
    // decimal text is rounded to "1".
    const NumberCase cases[] = {
        {"42", 42, "42"},           {" 42\n", 42, "42"},      {"+7", 7, "7"},          {"-3", -3, "-3"},
        {"12.5", 12.5, "12.5"},     {".5", 0.5, "0.5"},        {"1e3", 1000, "1000"},   {"007", 7, "7"},
        {"", 0, "0"},               {"abc", 0, "0"},           {"12abc", 0, "0"},       {"0x1F", 0, "0"},
        {"1 2", 0, "0"},            {"--1", 0, "0"},           {"1e", 0, "0"},          {"1e999", 0, "0"},
        {"Infinity", 0, "0"},       {"NaN", 0, "0"},           {"-0", 0, "0"},          {"7&page=x", 0, "0"},
        {"12345678901234", 12345678901234.0, "12345678901234"}, {"0.25e1", 2.5, "2.5"}, {"1.0000001", 1.0000001, "1"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(game::feedNumber(c.text), c.value) << '"' << c.text << '"';
        // This check tells "-0" from "0", which the comparison above cannot do because the two
        // doubles compare equal.
        EXPECT_EQ(game::decimalText(game::feedNumber(c.text)), c.decimal) << '"' << c.text << '"';
    }
}

}  // namespace
