// Releases the font caches of the sheet captions after the last test, so the
// leak checker sees only what the drawing itself leaks.
#include <gtest/gtest.h>

#include "hosts/cairo/font_caches.h"

namespace {

class FontCacheEnvironment : public ::testing::Environment {
public:
    void TearDown() override { hosts::releaseFontCaches(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FontCacheEnvironment);

}  // namespace
