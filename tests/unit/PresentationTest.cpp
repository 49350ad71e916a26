// Where the picture goes on an output of any size.

#include "platform/Presentation.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct TPlaceCase {
    std::int32_t OutWidth, OutHeight;
    bool WholeOnly;
    TPlacement Expected;
};

class TPlacePicture : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(TPlacePicture, CentresThePictureByTheLargestWholeFactorOrFillsTheOutput) {
    const TPlaceCase& c = GetParam();
    const TPlacement p = PlacePicture(640, 480, c.OutWidth, c.OutHeight, c.WholeOnly);
    EXPECT_EQ(p.X, c.Expected.X);
    EXPECT_EQ(p.Y, c.Expected.Y);
    EXPECT_EQ(p.Width, c.Expected.Width);
    EXPECT_EQ(p.Height, c.Expected.Height);
    EXPECT_EQ(p.Factor, c.Expected.Factor);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, TPlacePicture,
    ::testing::Values(TPlaceCase{640, 480, true, {0, 0, 640, 480, 1}},
                      // 2.25 would make columns of two widths: 2 with borders instead.
                      TPlaceCase{1920, 1080, true, {320, 60, 1280, 960, 2}},
                      TPlaceCase{1920, 1080, false, {240, 0, 1440, 1080, 2}},
                      TPlaceCase{1280, 1024, true, {0, 32, 1280, 960, 2}},
                      TPlaceCase{1280, 1024, false, {0, 32, 1280, 960, 2}},
                      TPlaceCase{1280, 720, true, {320, 120, 640, 480, 1}},
                      TPlaceCase{3840, 2160, true, {640, 120, 2560, 1920, 4}},
                      // A window smaller than the picture: it hangs over both edges.
                      TPlaceCase{600, 400, true, {-20, -40, 640, 480, 1}},
                      TPlaceCase{0, 480, true, {0, 0, 0, 0, 1}}));

} // namespace
