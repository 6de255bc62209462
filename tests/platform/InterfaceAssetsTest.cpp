/*
 * Checks the store that gets font atlases and sprite images ready on another thread and hands them
 * out. Prepare takes the list of what is needed, Wait returns once that work is done and passes on
 * what a painter threw, Atlas gives an atlas that is kept, and TakeImage gives up each prepared
 * image once. Painters that count their calls and note their thread let the tests see where and
 * how often the work was done.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlObjects.h"
#include "platform/render/InterfaceAssets.h"

namespace {

using Vitrok::Platform::FontAtlas;
using Vitrok::Platform::FontKey;
using Vitrok::Platform::FontWeight;
using Vitrok::Platform::InterfaceAssets;
using Vitrok::Platform::InterfaceNeeds;
using Vitrok::Platform::PreparedImage;

// A small picture whose pixels differ, so that a flipped or shifted copy shows.
std::shared_ptr<Engine::Texture> Picture(int width, int height) {
    auto texture = std::make_shared<Engine::Texture>();
    texture->width = width;
    texture->height = height;
    texture->repeat = false;
    texture->rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t at = 0; at < texture->rgba.size(); ++at) {
        // The bytes run 7, 36, 65, 94 for the first pixel and 123 onwards for the next. As 29 is
        // odd, no value comes twice within 256 bytes, which covers the small pictures used here.
        texture->rgba[at] = static_cast<std::uint8_t>((at * 29 + 7) % 256);
    }
    return texture;
}

// A sprite drawn by a painter that counts its calls and notes the thread it ran on.
struct CountedSprite {
    // Shared with the painter, which may outlive this struct or run after it is copied. The count
    // is atomic because the painter runs on another thread.
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    // Not atomic, so it is to be read only after Wait has returned.
    std::shared_ptr<std::thread::id> paintedOn = std::make_shared<std::thread::id>();
    std::shared_ptr<Engine::Sprite> sprite;

    CountedSprite(int width, int height) {
        // The capture copies the shared pointers instead of holding on to this, so the painter
        // stays valid wherever the struct goes.
        sprite =
            Engine::Sprite::Drawn("counted", [calls = calls, paintedOn = paintedOn, width, height] {
                ++*calls;
                *paintedOn = std::this_thread::get_id();
                return Picture(width, height);
            });
    }
};

void ExpectSameImage(const PreparedImage& seen, const PreparedImage& expected) {
    EXPECT_EQ(seen.width, expected.width);
    EXPECT_EQ(seen.height, expected.height);
    EXPECT_EQ(seen.repeat, expected.repeat);
    EXPECT_EQ(seen.rgba, expected.rgba);
    // A failed assertion leaves only this function, not the test that called it; here it keeps the
    // loop from reading past the shorter list.
    ASSERT_EQ(seen.smaller.size(), expected.smaller.size());
    for (std::size_t level = 0; level < seen.smaller.size(); ++level) {
        EXPECT_EQ(seen.smaller[level].rgba, expected.smaller[level].rgba) << "level " << level;
    }
}

// Where prepared is false, the key is in no list and the atlas is first made by the call to Atlas.
struct AtlasCase {
    FontKey key;
    bool prepared;
};

// Also gives the cases their names, such as Bold26Prepared, so it must write letters and digits
// only.
void PrintTo(const AtlasCase& c, std::ostream* os) {
    *os << (c.key.weight == FontWeight::Bold ? "Bold" : "Regular") << c.key.size
        << (c.prepared ? "Prepared" : "AskedFor");
}

class AtlasOfAssets : public ::testing::TestWithParam<AtlasCase> {};

// However the atlas came to be, ahead on the side or when first asked for, it is the atlas the
// font bakes at that size: the same pixels, and text laid out alike.
TEST_P(AtlasOfAssets, IsTheAtlasTheFontBakesAtThatSize) {
    const AtlasCase& c = GetParam();
    InterfaceAssets assets;
    ASSERT_FALSE(assets.FontFile(c.key.weight).empty()) << "install fonts-dejavu-core";
    if (c.prepared) {
        // The key is listed twice, so a repeat must do no harm. Nothing waits here: Atlas has to
        // give the finished atlas even if the work is still under way.
        assets.Prepare(InterfaceNeeds{{c.key, c.key}, {}});
    }
    const FontAtlas* atlas = assets.Atlas(c.key);
    ASSERT_NE(atlas, nullptr);
    const std::unique_ptr<FontAtlas> baked =
        FontAtlas::Bake(assets.FontFile(c.key.weight), c.key.size);
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(atlas->Width(), baked->Width());
    EXPECT_EQ(atlas->Height(), baked->Height());
    EXPECT_TRUE(atlas->Pixels() == baked->Pixels());
    // The dot in the middle lies outside ASCII, so the widths also cover a character of more than
    // one byte in UTF-8.
    EXPECT_FLOAT_EQ(atlas->LineWidth("LEVEL 12 · TAP"), baked->LineWidth("LEVEL 12 · TAP"));
    // Compares addresses: a second bake would give equal pixels in another object.
    EXPECT_EQ(assets.Atlas(c.key), atlas) << "baked once, and kept";
}

INSTANTIATE_TEST_SUITE_P(Fonts, AtlasOfAssets,
                         ::testing::Values(AtlasCase{{FontWeight::Bold, 26}, true},
                                           AtlasCase{{FontWeight::Bold, 66}, true},
                                           AtlasCase{{FontWeight::Regular, 20}, true},
                                           AtlasCase{{FontWeight::Bold, 30}, false}),
                         [](const ::testing::TestParamInfo<AtlasCase>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

TEST(InterfaceAssets, SizesOutsideWhatTextIsDrawnAtShareTheNearestAtlas) {
    InterfaceAssets assets;
    assets.Prepare(InterfaceNeeds{{{FontWeight::Bold, 1000}}, {}});
    // Sizes are held between 4 and 256 before the lookup, so 1000 and 256 lead to the very same
    // object.
    EXPECT_EQ(assets.Atlas({FontWeight::Bold, 1000}), assets.Atlas({FontWeight::Bold, 256}));
    EXPECT_EQ(assets.Atlas({FontWeight::Regular, 0}), assets.Atlas({FontWeight::Regular, 4}));
    // Two null atlases would pass the equality above, so this makes sure there is one.
    EXPECT_NE(assets.Atlas({FontWeight::Regular, 4}), nullptr);
}

TEST(InterfaceAssets, APreparedSpriteIsDrawnOnTheSideOnceAndItsImageTakenOnce) {
    InterfaceAssets assets;
    const CountedSprite counted(6, 5);
    // Listed twice, as a sprite shown by two images is.
    assets.Prepare(InterfaceNeeds{{}, {counted.sprite, counted.sprite, nullptr}});
    // The sprite, the count and the thread's id are written on the side, so they are read only
    // after this.
    assets.Wait();
    ASSERT_TRUE(counted.sprite->IsDrawn());
    // One call for two listings, and the null sprite in the list is passed over.
    EXPECT_EQ(*counted.calls, 1);
    EXPECT_NE(*counted.paintedOn, std::this_thread::get_id()) << "drawn on a thread of its own";

    const std::shared_ptr<Engine::Texture>& texture = counted.sprite->GetTexture();
    const std::optional<PreparedImage> image = assets.TakeImage(texture);
    ASSERT_TRUE(image.has_value());
    // The expected image is made here from the same texture, so the one from the side must match
    // it in every level.
    ExpectSameImage(*image, Vitrok::Platform::PrepareUpload(*texture));
    EXPECT_FALSE(assets.TakeImage(texture).has_value()) << "taken once";

    // A sprite drawn already is not drawn again, nor its image made twice.
    assets.Prepare(InterfaceNeeds{{}, {counted.sprite}});
    EXPECT_EQ(*counted.calls, 1);
    EXPECT_FALSE(assets.TakeImage(texture).has_value());
}

TEST(InterfaceAssets, ImagesNoFrameTookAreLetGoAndAGoneTextureMatchesNothing) {
    InterfaceAssets assets;
    CountedSprite kept(4, 4);
    CountedSprite gone(4, 4);
    assets.Prepare(InterfaceNeeds{{}, {kept.sprite, gone.sprite}});
    assets.Wait();
    // A weak pointer watches the texture without keeping it alive.
    const std::weak_ptr<Engine::Texture> goneTexture = gone.sprite->GetTexture();
    gone.sprite.reset();
    // The sprite held the last reference: a prepared image does not keep its texture alive.
    ASSERT_TRUE(goneTexture.expired());
    // A new texture may take the address of the one gone: it is never taken for it.
    const auto fresh = Picture(4, 4);
    EXPECT_FALSE(assets.TakeImage(fresh).has_value());

    // The image of the kept sprite was ready but never taken, and its texture still lives, so only
    // this call can have removed it.
    assets.DropImages();
    EXPECT_FALSE(assets.TakeImage(kept.sprite->GetTexture()).has_value());
    EXPECT_FALSE(assets.TakeImage(nullptr).has_value());
}

TEST(InterfaceAssets, WhatAPainterThrowsOnTheSideIsThrownWhereTheAssetsAreWaitedFor) {
    InterfaceAssets assets;
    // The return type has to be written out: a lambda that only throws would otherwise return void
    // and could not serve as a painter.
    const auto failing = Engine::Sprite::Drawn("failing", []() -> std::shared_ptr<Engine::Texture> {
        throw std::runtime_error("no ink");
    });
    const CountedSprite after(3, 3);
    assets.Prepare(InterfaceNeeds{{}, {failing}});
    // The exception is kept from the painter's thread until this call and cleared as it is thrown,
    // so the next Wait returns quietly.
    EXPECT_THROW(assets.Wait(), std::runtime_error);
    // Thrown once: the assets go on serving.
    EXPECT_NO_THROW(assets.Wait());
    // New work of both kinds, an atlas and a sprite, must still be done after the failure.
    assets.Prepare(InterfaceNeeds{{{FontWeight::Bold, 24}}, {after.sprite}});
    EXPECT_NE(assets.Atlas({FontWeight::Bold, 24}), nullptr);
    EXPECT_TRUE(after.sprite->IsDrawn());
}

}  // namespace
