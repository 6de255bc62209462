/*
 * Checks that a baked font atlas matches, byte for byte, what stb_truetype packs when each
 * power-of-two side is tried in turn. The reference below drives the library directly, and the
 * test bakes the same font at the same size and compares side and pixels. The settings given to
 * the packer must agree with those used by the bake, or the pixels differ.
 */
#include <gtest/gtest.h>

#include <stb_truetype.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/InterfaceAssets.h"

namespace {

using Vitrok::Platform::FontAtlas;
using Vitrok::Platform::FontWeight;

// The atlas as the packer makes it trying every side from the smallest: the pixels of the first
// square that holds every glyph.
struct Reference {
    // Stays 0 when no side up to 4096 holds the glyphs, which the test checks before comparing.
    int side = 0;
    std::vector<std::uint8_t> pixels;
};

Reference PackedTryingEverySide(const std::vector<unsigned char>& font, int pixelSize) {
    // One entry for each code point from 32 to 255, the range packed below.
    std::vector<stbtt_packedchar> glyphs(224);
    for (int side = 256; side <= 4096; side *= 2) {
        Reference reference{side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side)};
        stbtt_pack_context pack;
        // A stride of 0 means rows without gaps, and the 1 leaves a pixel of padding between
        // glyphs.
        if (!stbtt_PackBegin(&pack, reference.pixels.data(), side, side, 0, 1, nullptr)) {
            return {};
        }
        // Must come before the range is packed. Text under 36 pixels is sampled twice as finely
        // across, which widens its glyphs in the atlas; the cases 35 and 36 stand on either side
        // of that limit.
        stbtt_PackSetOversampling(&pack, pixelSize < 36 ? 2 : 1, 1);
        // Gives 0 if even one glyph found no room, and then the next side is tried.
        const int packed = stbtt_PackFontRange(
            &pack, font.data(), 0, STBTT_POINT_SIZE(float(pixelSize)), 32, 224, glyphs.data());
        stbtt_PackEnd(&pack);
        if (packed) {
            return reference;
        }
    }
    return {};
}

struct BakeCase {
    FontWeight weight;
    int size;
};

class AtlasBake : public ::testing::TestWithParam<BakeCase> {};

// Sides too small for the glyphs' area are not tried; the atlas is the one trying every side
// gives, to the pixel.
TEST_P(AtlasBake, IsTheAtlasOfTheSmallestSideThatHoldsEveryGlyph) {
    const Vitrok::Platform::InterfaceAssets fonts;
    const std::vector<unsigned char>& font = fonts.FontFile(GetParam().weight);
    ASSERT_FALSE(font.empty()) << "install fonts-dejavu-core";
    const std::unique_ptr<FontAtlas> atlas = FontAtlas::Bake(font, GetParam().size);
    ASSERT_NE(atlas, nullptr);
    const Reference reference = PackedTryingEverySide(font, GetParam().size);
    ASSERT_GT(reference.side, 0);
    EXPECT_EQ(atlas->Width(), reference.side);
    EXPECT_EQ(atlas->Height(), reference.side);
    EXPECT_TRUE(atlas->Pixels() == reference.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, AtlasBake,
    ::testing::Values(BakeCase{FontWeight::Regular, 4}, BakeCase{FontWeight::Regular, 12},
                      BakeCase{FontWeight::Bold, 20}, BakeCase{FontWeight::Bold, 35},
                      BakeCase{FontWeight::Bold, 36}, BakeCase{FontWeight::Bold, 66},
                      BakeCase{FontWeight::Regular, 150}),
    [](const ::testing::TestParamInfo<BakeCase>& info) {
        // Names such as Bold35 hold only letters and digits, as gtest requires.
        return std::string(info.param.weight == FontWeight::Bold ? "Bold" : "Regular") +
               std::to_string(info.param.size);
    });

}  // namespace
