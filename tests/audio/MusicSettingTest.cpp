/*
 * Checks that the music follows a settings switch, that the switch survives a restart through a
 * save folder, and that the music button is laid out like the vibration button. A Menu builds a
 * world and a scene, then looks up the music button that comes with the sound listeners. The tests
 * tap that button or write the setting, step frames, and read the recorded audio requests and the
 * icon's sprite. Two menus opened one after the other on the same scratch folder stand for two
 * runs of the game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"
#include "sound/MusicButton.h"
#include "sound/SoundListeners.h"
#include "tests/support/MetaScene.h"

namespace {

using Engine::AudioRequestKind;

// The menu with its vibration button, the sound added as the game scene adds it, and the save
// system keeping the settings in a real folder.
struct Menu {
    Menu(const std::filesystem::path& folder, bool musicAtStart, bool saveSystem = true)
        : scene(world,
                [&](Testing::MetaScene& built) {
                    built.settings->Music = musicAtStart;
                    vibration = &built.AddVibrateButton(vibrationIcon);
                    Engine::World& w = built.world;
                    // Set while the scene is being built, before its first frame, so settings are
                    // loaded from and kept in this test's own folder.
                    w.GetApplication().SetPersistentDataPath(folder);
                    // Comes after the vibration button, because the music button takes its place
                    // and look from it; a menu without one gets no music button.
                    Vitrok::AddSoundListeners(w);
                },
                {.saveSystem = saveSystem}) {
        // A missing music button leaves these pointers null, so a test can report it with an
        // ASSERT instead of crashing here.
        music = world.FindObjectOfType<Vitrok::MusicButton>(true).Get();
        musicButton = music ? music->GetComponent<Engine::Button>().Get() : nullptr;
        musicIcon = music ? music->GetComponent<Engine::Image>().Get() : nullptr;
    }

    std::size_t Starts() const { return Count(AudioRequestKind::MusicStart); }
    std::size_t Stops() const { return Count(AudioRequestKind::MusicStop); }
    // Counts over the whole request list, which no test here clears, so the result is a total
    // since the menu was made. Each match adds one through the bool comparison. The const_cast
    // only serves to reach the list for reading.
    std::size_t Count(AudioRequestKind kind) const {
        std::size_t count = 0;
        for (const auto& request : const_cast<Engine::World&>(world).GetAudio().Requests()) {
            count += request.kind == kind;
        }
        return count;
    }
    bool IconSaysOn() const { return musicIcon->GetSprite()->name == "music on"; }

    Engine::World world;
    // Both vibration pointers must stay declared before scene: its build callback writes them, and
    // initialisers running later would set them back to null.
    Engine::Button* vibration = nullptr;
    Engine::Image* vibrationIcon = nullptr;
    Testing::MetaScene scene;
    Vitrok::MusicButton* music = nullptr;
    Engine::Button* musicButton = nullptr;
    Engine::Image* musicIcon = nullptr;
};

TEST(MusicSetting, FollowsTheButtonAcrossASaveAndARestart) {
    const Testing::ScratchFolder folder;
    {
        Menu menu(folder.Path(), true);
        ASSERT_NE(menu.musicButton, nullptr) << "a music button beside the vibration button";
        // Loading takes more than one frame: the last block of this test sees no start after its
        // first frame.
        menu.scene.Frames(3);
        EXPECT_TRUE(menu.world.GetAudio().MusicPlaying());
        EXPECT_EQ(menu.Starts(), 1u);
        EXPECT_TRUE(menu.IconSaysOn());
        menu.scene.ui.Tap(*menu.musicButton);
        menu.scene.Frames(1);
        EXPECT_FALSE(menu.scene.settings->Music);
        EXPECT_FALSE(menu.world.GetAudio().MusicPlaying());
        EXPECT_FALSE(menu.IconSaysOn());
        // The next Menu on this folder expects the switch as it stands at this point.
        menu.world.Quit();
    }
    {
        // The scene starts with the music on; the stored "off" wins, and not a note is asked for.
        Menu menu(folder.Path(), true);
        menu.scene.Frames(5);
        EXPECT_FALSE(menu.scene.settings->Music);
        EXPECT_FALSE(menu.world.GetAudio().MusicPlaying());
        EXPECT_EQ(menu.Starts(), 0u);
        EXPECT_FALSE(menu.IconSaysOn()) << "the icon shows the loaded switch";
        menu.scene.ui.Tap(*menu.musicButton);
        menu.scene.Frames(1);
        EXPECT_TRUE(menu.world.GetAudio().MusicPlaying());
        EXPECT_EQ(menu.world.GetAudio().Music()->name, "music");
        menu.world.Quit();
    }
    {
        // Now the scene starts with the music off while the folder holds the "on" tapped in the
        // second run, so only the loaded value can start it.
        Menu menu(folder.Path(), false);
        menu.scene.Frames(1);
        EXPECT_EQ(menu.Starts(), 0u) << "nothing before the load";
        menu.scene.Frames(3);
        EXPECT_TRUE(menu.scene.settings->Music);
        EXPECT_EQ(menu.Starts(), 1u);
        EXPECT_EQ(menu.Stops(), 0u);
        EXPECT_TRUE(menu.IconSaysOn());
    }
}

TEST(MusicSetting, WithoutASaveSystemTheSwitchIsFollowedAtOnceAndEveryFrame) {
    const Testing::ScratchFolder folder;
    Menu menu(folder.Path(), true, false);
    menu.scene.Frames(1);
    EXPECT_TRUE(menu.world.GetAudio().MusicPlaying());
    menu.scene.settings->Music = false;
    menu.scene.Frames(1);
    EXPECT_FALSE(menu.world.GetAudio().MusicPlaying());
    menu.scene.settings->Music = true;
    // The first start, then one after the "off", makes 2. The second frame also shows that an
    // unchanged switch asks for nothing more.
    menu.scene.Frames(2);
    EXPECT_EQ(menu.Starts(), 2u);
    EXPECT_EQ(menu.Stops(), 1u);
    // Leaving the scene ends the music with it.
    menu.world.LoadScene([](Engine::World&) {});
    // No frame is stepped in between, so the music has to end during the scene change itself.
    EXPECT_FALSE(menu.world.GetAudio().MusicPlaying());
}

TEST(MusicSetting, PressingTwiceBringsBackTheSwitchAndTheIcon) {
    const Testing::ScratchFolder folder;
    Menu menu(folder.Path(), false, false);
    menu.scene.Frames(1);
    EXPECT_FALSE(menu.IconSaysOn());
    menu.scene.ui.Tap(*menu.musicButton);
    menu.scene.ui.Tap(*menu.musicButton);
    menu.scene.Frames(1);
    EXPECT_FALSE(menu.scene.settings->Music);
    EXPECT_FALSE(menu.IconSaysOn());
    EXPECT_EQ(menu.scene.settings->Vibration, false) << "the vibration switch is its own";
}

TEST(MusicButtonPlace, SitsBesideTheVibrationButtonInItsSizeAndColour) {
    const Testing::ScratchFolder folder;
    Menu menu(folder.Path(), false, false);
    const auto& beside = *menu.vibration->GetComponent<Engine::UiRect>();
    const auto& rect = *menu.musicButton->GetComponent<Engine::UiRect>();
    EXPECT_EQ(rect.GetTransform().Parent(), beside.GetTransform().Parent());
    EXPECT_EQ(rect.SizeDelta(), beside.SizeDelta());
    EXPECT_EQ(rect.AnchorMin(), beside.AnchorMin());
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, beside.AnchoredPosition().x);
    // The difference is positive when the music button is lower. For a button 100 high, the two
    // positions would lie 130 apart, leaving a gap of 30.
    EXPECT_FLOAT_EQ(beside.AnchoredPosition().y - rect.AnchoredPosition().y,
                    beside.SizeDelta().y + 30.0f)
        << "the next place down";
    EXPECT_EQ(menu.musicIcon->GetColor(), menu.vibrationIcon->GetColor());
    // Both icons are drawn: notes, and notes struck through.
    menu.scene.Frames(1);
    const auto& texture = *menu.musicIcon->GetSprite()->GetTexture();
    EXPECT_EQ(texture.width, 64);
    EXPECT_GT(texture.Pixel(27, 30).a, 0.9f) << "a note's stem";
    EXPECT_LT(texture.Pixel(2, 60).a, 0.1f) << "clear round the notes";
}

TEST(MusicButtonPlace, AMenuWithoutAVibrationButtonGetsNone) {
    Engine::World world;
    Testing::MetaScene scene(
        world, [](Testing::MetaScene& built) { Vitrok::AddSoundListeners(built.world); });
    EXPECT_FALSE(world.FindObjectOfType<Vitrok::MusicButton>(true));
}

TEST(MusicButton, NeedsItsTwoIcons) {
    Engine::World world;
    Testing::MetaScene scene(world, [](Testing::MetaScene& built) {
        Engine::Button& button = built.ui.Pressable("Music", *built.canvas);
        button.GetGameObject().AddComponent<Vitrok::MusicButton>();
    });
    scene.Frames(1);
    // The button was put together by hand with no sprites assigned. At least one message is asked
    // for, so repeating it is allowed.
    EXPECT_GE(world.GetLog().Count(Engine::LogLevel::Error, "MusicButton needs two sprites"), 1u);
}

}  // namespace
