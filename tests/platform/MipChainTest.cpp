#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/render/MipChain.h"

namespace {

using Vitrok::Platform::MipChain;
using Vitrok::Platform::MipLevel;

std::vector<std::uint8_t> Pixels(std::initializer_list<std::uint8_t> values) {
    return values;
}

// An image whose channels differ from pixel to pixel and from each other.
std::vector<std::uint8_t> Varied(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t at = 0; at < rgba.size(); ++at) {
        rgba[at] = static_cast<std::uint8_t>((at * 37 + (at / 4) * (at / 4) * 11) % 256);
    }
    return rgba;
}

double ChannelMean(const std::vector<std::uint8_t>& rgba, int channel) {
    double total = 0.0;
    for (std::size_t at = static_cast<std::size_t>(channel); at < rgba.size(); at += 4) {
        total += rgba[at];
    }
    return total / double(rgba.size() / 4);
}

struct Sizes {
    int width;
    int height;
    std::vector<std::pair<int, int>> levels;
};

void PrintTo(const Sizes& sizes, std::ostream* out) {
    *out << sizes.width << "x" << sizes.height;
}

class MipChainSizes : public testing::TestWithParam<Sizes> {};

// Each level halves the one above, rounding down and stopping at one pixel on each side, down
// to a single pixel, as OpenGL numbers a texture's levels; each holds its pixels and no more.
TEST_P(MipChainSizes, HalveDownToOnePixel) {
    const Sizes& sizes = GetParam();
    const std::vector<MipLevel> chain =
        MipChain(Varied(sizes.width, sizes.height), sizes.width, sizes.height);
    ASSERT_EQ(chain.size(), sizes.levels.size());
    for (std::size_t at = 0; at < chain.size(); ++at) {
        EXPECT_EQ(chain[at].width, sizes.levels[at].first) << "level " << at + 1;
        EXPECT_EQ(chain[at].height, sizes.levels[at].second) << "level " << at + 1;
        EXPECT_EQ(chain[at].rgba.size(), std::size_t(chain[at].width) * chain[at].height * 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Images, MipChainSizes,
    testing::Values(Sizes{1, 1, {}}, Sizes{2, 2, {{1, 1}}},
                    Sizes{16, 16, {{8, 8}, {4, 4}, {2, 2}, {1, 1}}},
                    Sizes{75, 23, {{37, 11}, {18, 5}, {9, 2}, {4, 1}, {2, 1}, {1, 1}}},
                    Sizes{10, 8, {{5, 4}, {2, 2}, {1, 1}}}, Sizes{1, 5, {{1, 2}, {1, 1}}}),
    [](const testing::TestParamInfo<Sizes>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST(MipChain, AveragesTheFourPixelsOfASquare) {
    const auto chain = MipChain(Pixels({0, 0, 0, 255, 255, 0, 0, 255,  //
                                        0, 255, 0, 0, 255, 255, 255, 0}),
                                2, 2);
    ASSERT_EQ(chain.size(), 1u);
    // 63.75 and 127.5 rounded to the nearest step.
    EXPECT_EQ(chain[0].rgba, Pixels({128, 128, 64, 128}));
}

// An odd count of pixels halves into pixels that each cover one and a half of them: the middle
// pixel's colour is shared, and the outer ones reach only the pixel on their side.
TEST(MipChain, WeighsPixelsByTheAreaTheyCover) {
    const auto three = MipChain(Pixels({0, 0, 0, 0, 90, 90, 90, 90, 240, 240, 240, 240}), 3, 1);
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(three[0].rgba, Pixels({110, 110, 110, 110}));

    const auto lines = MipChain(Pixels({0,  0,  0,  0,  30,  30,  30,  30, 60, 60, 60, 60,  //
                                        90, 90, 90, 90, 150, 150, 150, 150}),
                                1, 5);
    ASSERT_EQ(lines.size(), 2u);
    // The first covers 0, 30 and 60 by 1, 1 and 0.5; the second 60, 90 and 150 by 0.5, 1, 1.
    EXPECT_EQ(lines[0].rgba, Pixels({24, 24, 24, 24, 108, 108, 108, 108}));
    EXPECT_EQ(lines[1].rgba, Pixels({66, 66, 66, 66}));
}

// Every level shows the image's overall colour, whatever its size: a flat image stays flat and
// a varied one keeps each channel's mean to within the rounding of its levels.
TEST(MipChain, KeepsTheImagesColour) {
    const int width = 75;
    const int height = 23;
    std::vector<std::uint8_t> flat(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t at = 0; at < flat.size(); ++at) {
        flat[at] = std::array<std::uint8_t, 4>{12, 200, 77, 255}[at % 4];
    }
    for (const MipLevel& level : MipChain(flat, width, height)) {
        for (std::size_t at = 0; at < level.rgba.size(); ++at) {
            ASSERT_EQ(level.rgba[at], flat[at % 4]) << level.width << "x" << level.height;
        }
    }
    const std::vector<std::uint8_t> varied = Varied(width, height);
    for (const MipLevel& level : MipChain(varied, width, height)) {
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR(ChannelMean(level.rgba, channel), ChannelMean(varied, channel), 0.5)
                << level.width << "x" << level.height << ", channel " << channel;
        }
    }
}

TEST(MipChain, MakesNothingOfAnImageWithoutItsPixels) {
    EXPECT_TRUE(MipChain({}, 0, 0).empty());
    EXPECT_TRUE(MipChain(Pixels({1, 2, 3, 4}), 2, 2).empty());
}

}  // namespace
