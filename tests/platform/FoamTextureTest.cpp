/*
 * Checks the generated foam texture by reading its bytes: the colour must be white all over, with
 * the foam itself held in alpha. Two helpers measure how much alpha differs between a pair of
 * columns or rows, and the tiling test uses them to compare the step across the wrapped edge with
 * the steps inside the image.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/FoamTexture.h"

namespace {

int Alpha(const Engine::Texture& texture, int x, int y) {
    // Four bytes to a pixel, alpha last: in a texture 128 wide, pixel (2, 1) has its alpha at (128
    // + 2) * 4 + 3 = 523.
    return texture.rgba[(static_cast<std::size_t>(y) * texture.width + x) * 4 + 3];
}

// The mean difference of alpha between two columns.
double ColumnDifference(const Engine::Texture& texture, int a, int b) {
    double total = 0.0;
    for (int y = 0; y < texture.height; ++y) {
        total += std::abs(Alpha(texture, a, y) - Alpha(texture, b, y));
    }
    return total / texture.height;
}

double RowDifference(const Engine::Texture& texture, int a, int b) {
    double total = 0.0;
    for (int x = 0; x < texture.width; ++x) {
        total += std::abs(Alpha(texture, x, a) - Alpha(texture, x, b));
    }
    return total / texture.width;
}

TEST(FoamTexture, IsWhiteFoamOverClearWater) {
    const auto foam = Vitrok::Platform::MakeFoamTexture(128, 1);
    ASSERT_EQ(foam->width, 128);
    ASSERT_EQ(foam->height, 128);
    ASSERT_EQ(foam->rgba.size(), 128u * 128u * 4u);
    EXPECT_TRUE(foam->repeat);
    int clear = 0;
    int foamy = 0;
    for (std::size_t at = 0; at < foam->rgba.size(); at += 4) {
        EXPECT_EQ(foam->rgba[at], 255);
        EXPECT_EQ(foam->rgba[at + 1], 255);
        EXPECT_EQ(foam->rgba[at + 2], 255);
        // Each comparison adds 0 or 1. Faint pixels, with alpha from 1 to 128, count as neither.
        clear += foam->rgba[at + 3] == 0;
        foamy += foam->rgba[at + 3] > 128;
    }
    // Of 16384 pixels, more than 5461 must be fully clear and more than 327 clearly foamy.
    EXPECT_GT(clear, 128 * 128 / 3) << "mostly open water";
    EXPECT_GT(foamy, 128 * 128 / 50) << "with foam on it";
}

TEST(FoamTexture, TilesWithoutASeam) {
    const auto foam = Vitrok::Platform::MakeFoamTexture(128, 5);
    const int last = foam->width - 1;
    // Across the seam the image changes no more than between neighbours inside it.
    double inside = 0.0;
    // Keeps the largest step between neighbours, not the mean, so the seam may be as steep as the
    // steepest place inside, plus 5%.
    for (int x = 0; x < last; ++x) {
        inside = std::max(inside, ColumnDifference(*foam, x, x + 1));
    }
    EXPECT_LE(ColumnDifference(*foam, last, 0), inside * 1.05);
    double insideRows = 0.0;
    // The bound taken from the width serves for rows too, because the texture is square.
    for (int y = 0; y < last; ++y) {
        insideRows = std::max(insideRows, RowDifference(*foam, y, y + 1));
    }
    EXPECT_LE(RowDifference(*foam, last, 0), insideRows * 1.05);
    // And the far columns are not simply alike: the texture is no flat colour.
    EXPECT_GT(ColumnDifference(*foam, 0, foam->width / 2), 5.0);
}

TEST(FoamTexture, TheSameSeedMakesTheSameTextureAndSizesAreKeptInBounds) {
    EXPECT_EQ(Vitrok::Platform::MakeFoamTexture(64, 9)->rgba,
              Vitrok::Platform::MakeFoamTexture(64, 9)->rgba);
    EXPECT_NE(Vitrok::Platform::MakeFoamTexture(64, 9)->rgba,
              Vitrok::Platform::MakeFoamTexture(64, 10)->rgba);
    // Sizes are held between 16 and 1024, and a negative one ends at the lower bound like any
    // other that is too small.
    EXPECT_EQ(Vitrok::Platform::MakeFoamTexture(2, 1)->width, 16);
    EXPECT_EQ(Vitrok::Platform::MakeFoamTexture(-5, 1)->width, 16);
    EXPECT_EQ(Vitrok::Platform::MakeFoamTexture(5000, 1)->width, 1024);
}

}  // namespace
