/*
 * Checks that the vibration button inverts the stored setting on a press and picks its icon's
 * sprite from that setting. The icon is refreshed on activation, on the first frame and on a
 * press, but not by the end-of-load event, so the order of frames, writes and toggles matters in
 * these tests. The last two tests build the button by hand or change its sprites through
 * reflection, to check how it finds its image and what happens when a sprite is lacking.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "meta/SaveSystem.h"
#include "meta/VibrateButton.h"
#include "tests/support/MetaScene.h"

namespace {

using Testing::MetaScene;

struct VibrateButtonTest : ::testing::Test {
    Engine::World world;
    Engine::Button* button = nullptr;
    Engine::Image* icon = nullptr;
    MetaScene scene{world, [this](MetaScene& s) {
                        // Must come before the button is added, so that the icon's first refresh
                        // already finds the switch on.
                        s.settings->Vibration = true;
                        button = &s.AddVibrateButton(icon);
                    }};
};

TEST_F(VibrateButtonTest, EachPressInvertsTheSwitchAndShowsIt) {
    EXPECT_EQ(icon->GetSprite(), scene.onSprite);
    scene.ui.Tap(*button);
    EXPECT_FALSE(scene.settings->Vibration);
    EXPECT_EQ(icon->GetSprite(), scene.offSprite);
    scene.ui.Tap(*button);
    EXPECT_TRUE(scene.settings->Vibration);
    EXPECT_EQ(icon->GetSprite(), scene.onSprite);
}

TEST_F(VibrateButtonTest, ALoadedSwitchShowsOnlyAfterAPressOrAShow) {
    // Uses up the first-frame refresh. Without it, a later frame could update the icon and hide
    // the fact that the load event does not.
    scene.Frames(1);
    scene.settings->Vibration = false;  // as the start-up load writes it
    Vitrok::SaveSystem::OnEndLoad.Raise();
    EXPECT_EQ(icon->GetSprite(), scene.onSprite) << "the icon does not follow the load";
    button->GetGameObject().SetActive(false);
    button->GetGameObject().SetActive(true);
    EXPECT_EQ(icon->GetSprite(), scene.offSprite);
    // The setting now disagrees with the icon, which still shows off. The tap must invert the
    // setting, giving false, and not what the icon displays.
    scene.settings->Vibration = true;
    scene.ui.Tap(*button);
    EXPECT_FALSE(scene.settings->Vibration) << "a press inverts the loaded value";
    EXPECT_EQ(icon->GetSprite(), scene.offSprite);
}

TEST(VibrateButtonWiringTest, TheIconIsTheFirstImageOfTheButtonOrItsActiveChildren) {
    Engine::World world;
    Engine::Image* hidden = nullptr;
    Engine::Image* shown = nullptr;
    Vitrok::VibrateButton* vibrate = nullptr;
    MetaScene scene(world, [&](MetaScene& s) {
        Engine::GameObject& holder = s.ui.Element("Vibration", *s.canvas);
        vibrate = &holder.AddComponent<Vitrok::VibrateButton>();
        // The order counts: the sprite for off comes first and the one for on second.
        Engine::SetField(*vibrate, "_sprites",
                         std::vector<std::shared_ptr<Engine::Sprite>>{s.offSprite, s.onSprite});
        hidden = &s.ui.Picture("Hidden Icon", holder);
        // The inactive picture is the earlier child, so a search that included inactive objects
        // would pick it instead of the later one.
        hidden->GetGameObject().SetActive(false);
        shown = &s.ui.Picture("Icon", holder);
    });
    EXPECT_EQ(Engine::FieldOf<Engine::Ref<Engine::Image>>(*vibrate, "_icon").Get(), shown);
    // The setting is left at its initial value in this test, which is off.
    EXPECT_EQ(shown->GetSprite(), scene.offSprite);
    EXPECT_EQ(hidden->GetSprite(), nullptr);
}

TEST(VibrateButtonWiringTest, AButtonWithoutItsTwoSpritesLogsWhatItNeeds) {
    Engine::World world;
    Engine::Image* icon = nullptr;
    Engine::Button* button = nullptr;
    MetaScene scene(world, [&](MetaScene& s) {
        button = &s.AddVibrateButton(icon);
        // Replaces the pair set by the helper with a single sprite, before the button's first
        // refresh.
        Engine::SetField(*button->GetComponent<Vitrok::VibrateButton>(), "_sprites",
                         std::vector<std::shared_ptr<Engine::Sprite>>{s.offSprite});
    });
    // The count is cumulative, so each failed refresh raises it by one: activation, first frame,
    // then the tap.
    const auto errors = [&] {
        return world.GetLog().Count(Engine::LogLevel::Error, "VibrateButton needs two sprites");
    };
    EXPECT_EQ(errors(), 1u) << "on activation";
    scene.Frames(1);
    EXPECT_EQ(errors(), 2u) << "on the first frame";
    scene.ui.Tap(*button);
    EXPECT_TRUE(scene.settings->Vibration) << "the press switched before the icon failed";
    EXPECT_EQ(icon->GetSprite(), nullptr);
    EXPECT_EQ(errors(), 3u);
}

}  // namespace
