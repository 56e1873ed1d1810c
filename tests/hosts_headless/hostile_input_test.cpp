// The table of hostile inputs (tests/data/hostile/cases.json) against the
// headless host, through the Platform calls the game makes. The same table
// runs against the native host (tests/native) and in the browser (tests/web).
#include <gtest/gtest.h>

#include "hostile/hostile_cases.h"
#include "hosts/headless/headless_platform.h"

namespace {

TEST(HostileInput, EveryCaseOfTheTableOnTheHeadlessHost) {
    auto cases = hostile::loadCases(hostile::defaultCasesPath());
    ASSERT_FALSE(cases.empty());
    hosts::HeadlessPlatform platform(nullptr, hosts::Settings());
    double now = 0;
    for (const hostile::Case& c : cases) {
        SCOPED_TRACE(c.kindName + ": " + c.name);
        std::string outcome = hostile::runCase(platform, c, [&] { platform.pump(now += 100); });
        // Outlines can be megabytes long: compare whole, show the start.
        EXPECT_TRUE(outcome == c.expect) << "got " << outcome.substr(0, 300) << "\nwanted " << c.expect.substr(0, 300);
    }
}

// The URL rows decide rt::isWebUrl itself, which every host asks.
TEST(HostileInput, TheUrlRowsAreTheRuleOfIsWebUrl) {
    for (const hostile::Case& c : hostile::loadCases(hostile::defaultCasesPath())) {
        if (c.kind != hosts::ProbeKind::Url) continue;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rt::isWebUrl(c.input), c.expect == "open");
    }
}

}  // namespace
