// The settings file: defaults, overrides, host keys and malformed files.
#include "hosts/common/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

TEST(Settings, DefaultsPointAtTheLocalCatalogueServer) {
    hosts::Settings s;
    // The second argument is what `get` returns for a missing key, so an empty string here would
    // mean that the built-in default is gone.
    EXPECT_EQ(s.get("urlPath", ""), "http://127.0.0.1:8765/amfphp/gateway.php");
    EXPECT_EQ(s.get("catalogueHost", ""), "http://127.0.0.1:8765");
    EXPECT_EQ(s.get("moreAppsUrl", ""), "http://127.0.0.1:8765/ourapp_mobile.html");
    EXPECT_EQ(s.get("companionGameUrl", ""), "http://127.0.0.1:8765/companion.html");
    EXPECT_EQ(s.get("ratingUrl", ""), "http://127.0.0.1:8765/rate.html");
    EXPECT_FALSE(s.get("walkthroughVideoId", "").empty());
    EXPECT_EQ(s.number("probeTimeoutMs", 0), 5000);
    EXPECT_EQ(s.number("frameRate", 0), 30);
    // The limits need only be positive, so their values can be tuned without touching this test.
    EXPECT_GT(s.number("httpTimeoutMs", 0), 0);
    EXPECT_GT(s.number("httpConnectTimeoutMs", 0), 0);
    EXPECT_GT(s.number("httpMaxBytes", 0), 0);
    // Without a fallback, `get` returns an optional, which is empty for a key that neither the
    // defaults nor a file know.
    EXPECT_FALSE(s.get("noSuchKey").has_value());
}

TEST(Settings, FileOverridesDefaultsAndKeepsHostKeys) {
    std::string error;
    // The text mixes the forms a file may take: a comment, a blank line, spaces around the key and
    // value, a carriage return before the line end, no spaces at the equals sign, and a value left
    // empty.
    auto s = hosts::Settings::fromText(
        "# where the catalogue lives\n"
        "\n"
        "catalogueHost = http://example.test:9000  \r\n"
        "   frameRate=24\n"
        "windowScale = 2\n"
        "moreAppsUrl = http://example.test/page#top\n"
        "walkthroughVideoId =\n",
        "room.cfg", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(s.get("catalogueHost", ""), "http://example.test:9000");
    EXPECT_EQ(s.number("frameRate", 0), 24);
    EXPECT_EQ(s.get("windowScale", ""), "2");                             // unknown to the defaults, kept for the host
    EXPECT_EQ(s.get("moreAppsUrl", ""), "http://example.test/page#top");  // '#' inside a value is not a comment
    // A key set to nothing counts as set: the result is the empty string, not the fallback "x".
    EXPECT_EQ(s.get("walkthroughVideoId", "x"), "");
    EXPECT_EQ(s.get("urlPath", ""), "http://127.0.0.1:8765/amfphp/gateway.php");  // untouched default
}

// `name` becomes part of the test's name, so it is kept to letters and underscores. `errorPrefix`
// holds the file name and the line number, counted from 1.
struct MalformedCase {
    const char* name;
    const char* text;
    const char* errorPrefix;
};

class MalformedSettings : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSettings, GiveOneErrorLineAndTheDefaults) {
    std::string error;
    auto s = hosts::Settings::fromText(GetParam().text, "room.cfg", &error);
    EXPECT_EQ(error.rfind(GetParam().errorPrefix, 0), 0u) << error;
    // The error has to fit on one line, whatever the file contained.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // Nothing of the malformed file is taken, not even its good lines.
    EXPECT_EQ(s.get("catalogueHost", ""), "http://127.0.0.1:8765");
    EXPECT_EQ(s.number("frameRate", 0), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, MalformedSettings,
    ::testing::Values(MalformedCase{"no_equals", "catalogueHost = http://x\njust words\n", "room.cfg:2: expected"},
                      MalformedCase{"empty_key", "= value\n", "room.cfg:1: "},
                      MalformedCase{"key_with_space", "frame rate = 3\n", "room.cfg:1: "},
                      MalformedCase{"word_for_number", "catalogueHost = http://x\nframeRate = fast\n",
                                    "room.cfg:2: frameRate must be"},
                      MalformedCase{"negative_number", "probeTimeoutMs = -5\n", "room.cfg:1: probeTimeoutMs must be"},
                      MalformedCase{"number_with_tail", "httpMaxBytes = 10kb\n", "room.cfg:1: httpMaxBytes must be"}),
    [](const auto& info) { return std::string(info.param.name); });

// Having no settings file is a normal start, unlike a path that exists but cannot be read.
TEST(Settings, MissingFileMeansDefaultsWithoutError) {
    std::string error;
    auto s = hosts::Settings::fromFile(::testing::TempDir() + "no-such-settings.cfg", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(s.number("frameRate", 0), 30);
}

TEST(Settings, FileIsReadAndItsErrorsNameIt) {
    std::string path = ::testing::TempDir() + "settings_test.cfg";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is read.
    std::ofstream(path) << "frameRate = 60\n";
    std::string error;
    EXPECT_EQ(hosts::Settings::fromFile(path, &error).number("frameRate", 0), 60);
    EXPECT_EQ(error, "");
    // Opening the file again empties it first, which makes "broken" its second line.
    std::ofstream(path) << "frameRate = 60\nbroken\n";
    auto s = hosts::Settings::fromFile(path, &error);
    // The message starts with the whole path as it was given, not just the file name.
    EXPECT_EQ(error.rfind(path + ":2:", 0), 0u) << error;
    EXPECT_EQ(s.number("frameRate", 0), 30);
    std::remove(path.c_str());
}

TEST(Settings, UnreadablePathIsAnError) {
    std::string error;
    // The directory exists, so this is not the missing-file case: the error is set, and the
    // defaults still apply.
    auto s = hosts::Settings::fromFile(::testing::TempDir(), &error);  // a directory
    EXPECT_NE(error, "");
    EXPECT_EQ(s.number("frameRate", 0), 30);
}

}  // namespace
