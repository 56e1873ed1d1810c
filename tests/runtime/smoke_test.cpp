/*
 * Checks that a stage over an empty symbol library runs at 30 frames a second by default.
 */
#include <gtest/gtest.h>
#include "runtime/stage.h"
TEST(Smoke, builds) { rt::SymbolLibrary lib; rt::Stage s(lib); EXPECT_EQ(s.frameRate(), 30); }
