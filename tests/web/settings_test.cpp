/*
 * Checks that web::Settings starts with usable defaults and that set() accepts a value only if it
 * suits its key. Each test makes its own Settings, so a change in one cannot reach another. Values
 * go in as text and are read back with get() or, for numeric keys, number().
 */
#include "hosts/web/settings.h"

#include <gtest/gtest.h>

namespace {

TEST(WebSettings, DefaultsPointAtTheLocalCatalogueServer) {
    web::Settings s;
    EXPECT_EQ(s.get("urlPath"), "http://127.0.0.1:8765/amfphp/gateway.php");
    EXPECT_EQ(s.get("catalogueHost"), "http://127.0.0.1:8765");
    EXPECT_EQ(s.get("moreAppsUrl"), "http://127.0.0.1:8765/ourapp_mobile.html");
    EXPECT_EQ(s.number("frameRate", 0), 30);
    // The second argument is what a key without a value yields.
    EXPECT_EQ(s.get("noSuchKey", "fallback"), "fallback");
}

struct SetCase {
    const char* key;
    const char* value;
    bool taken;
};

class WebSettingsSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(WebSettingsSet, TakesOnlyValuesThatFitTheirKey) {
    const SetCase& c = GetParam();
    web::Settings s;
    // Read before set() so that a refusal can be shown to leave the old value in place. The marker
    // text tells an absent key from one with a value, and an unknown key must still be absent
    // afterwards.
    std::string before = s.get(c.key, "<none>");
    EXPECT_EQ(s.set(c.key, c.value), c.taken);
    EXPECT_EQ(s.get(c.key, "<none>"), c.taken ? std::string(c.value) : before);
}

// The numeric refusals cover trailing text, zero, negatives and the words "nan" and "inf", which
// common number parsers accept.
INSTANTIATE_TEST_SUITE_P(Keys, WebSettingsSet,
                         ::testing::Values(SetCase{"urlPath", "https://example.test/amfphp/gateway.php", true},
                                           SetCase{"urlPath", "ftp://example.test/", false},
                                           SetCase{"urlPath", "javascript:alert(1)", false},
                                           SetCase{"moreAppsUrl", "http://a b/", false},
                                           SetCase{"walkthroughVideoId", "abc123", true},
                                           SetCase{"walkthroughVideoId", "", false},
                                           SetCase{"frameRate", "24", true},
                                           SetCase{"frameRate", "0", false},
                                           SetCase{"frameRate", "24fps", false},
                                           SetCase{"frameRate", "nan", false},
                                           SetCase{"frameRate", "inf", false},
                                           SetCase{"httpMaxBytes", "4096", true},
                                           SetCase{"httpMaxBytes", "-5", false},
                                           SetCase{"probeTimeoutMs", "", false},
                                           SetCase{"unknownKey", "1", false}));

TEST(WebSettings, NumbersReadBackAsNumbers) {
    web::Settings s;
    ASSERT_TRUE(s.set("httpTimeoutMs", "2500.5"));
    EXPECT_DOUBLE_EQ(s.number("httpTimeoutMs", 0), 2500.5);
    // A key holding text that is not a number gives the fallback rather than 0.
    EXPECT_EQ(s.number("urlPath", -1), -1);
}

}  // namespace
