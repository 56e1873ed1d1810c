// The table of hostile inputs (tests/data/hostile/cases.json) against the
// native host's Platform (pugixml, stb_image, libcurl), as the game calls it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "hostile/hostile_cases.h"
#include "hosts/native/native_platform.h"

namespace {

TEST(HostileInput, EveryCaseOfTheTableOnTheNativeHost) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto cases = hostile::loadCases(hostile::defaultCasesPath());
    ASSERT_FALSE(cases.empty());
    hosts::SdlAudio audio;
    std::vector<std::string> opened;
    bool rawControlLogged = false;
    hosts::NativePlatformOptions options;
    options.openBrowser = false;  // accepted addresses are logged, not opened
    options.log = [&](const std::string& line) {
        if (line.rfind("url: open ", 0) == 0) opened.push_back(line);
        for (char ch : line) rawControlLogged |= static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F;
    };
    hosts::NativePlatform platform(hosts::Settings(), audio, options);
    for (const hostile::Case& c : cases) {
        SCOPED_TRACE(c.kindName + ": " + c.name);
        opened.clear();
        std::string outcome = hostile::runCase(platform, c, [&] { platform.pump(10); });
        EXPECT_TRUE(outcome == c.expect) << "got " << outcome.substr(0, 300) << "\nwanted " << c.expect.substr(0, 300);
        if (c.kind == hosts::ProbeKind::Url) {
            // Nothing reaches the system's opener but what the table lets through.
            EXPECT_EQ(opened.size(), c.expect == "open" ? 1u : 0u);
            EXPECT_FALSE(rawControlLogged) << "an address's control characters went into the log as they are";
            rawControlLogged = false;
        }
    }
}

}  // namespace
