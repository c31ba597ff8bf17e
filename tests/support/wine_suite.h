// A test suite that asks Wine: one prefix for all of its tests, made before
// the first (the time it took is printed) and removed after the last. A test
// fails at once when the prefix could not be made.
//   class WindowsLoader : public WineSuite {};
//   TEST_F(WindowsLoader, ...) { loadImageInWine(*wine, ...); }
#pragma once

#include "support/wine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

class WineSuite : public testing::Test {
protected:
    static void SetUpTestSuite() {
        wine = std::make_unique<Wine>();
        std::printf("[ measured ] Wine prefix made in %.1f s\n", wine->setupSeconds());
    }
    static void TearDownTestSuite() { wine.reset(); }
    void SetUp() override { ASSERT_TRUE(wine->ready()) << wine->problem(); }

    inline static std::unique_ptr<Wine> wine;
};
