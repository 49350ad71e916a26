// What the drivers share to show the picture: where it goes on an output, and which GL
// renderers draw in software.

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

TEST(Presentation, SoftwareRasterizersAreKnownByTheirNames) {
    for (const char* name :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 Software Rasterizer",
          "Gallium 0.4 on SWRAST", "Google SwiftShader"}) {
        EXPECT_TRUE(IsSoftwareRasterizer(name)) << name;
    }
    for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
                             "NVIDIA GeForce GTX 1060/PCIe/SSE2", "AMD Radeon RX 580", ""}) {
        EXPECT_FALSE(IsSoftwareRasterizer(name)) << name;
    }
}

} // namespace
