#pragma once
// The race world as a GoogleTest fixture: class MyTest : public RaceTest {}.

#include <gtest/gtest.h>

#include "RaceWorld.h"

namespace ironlap::testing {

class RaceTest : public ::testing::Test, public RaceWorld {
protected:
    explicit RaceTest(const RaceWorldSettings& settings = {}) : RaceWorld(settings) {}
};

}  // namespace ironlap::testing
