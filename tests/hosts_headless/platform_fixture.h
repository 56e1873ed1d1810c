// A headless platform whose trace lines are collected for the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/headless_platform.h"

namespace headless_test {

class PlatformTest : public ::testing::Test {
protected:
    explicit PlatformTest(hosts::Settings settings = hosts::Settings())
        : platform([this](const std::string& line) { lines.push_back(line); }, std::move(settings)) {}

    // The lines traced since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }

    std::vector<std::string> lines;
    hosts::HeadlessPlatform platform;
};

using Lines = std::vector<std::string>;

}  // namespace headless_test
