#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <array>
#include <sstream>

#include "app/Program.h"
#include "blocks/FloatingJoystick.h"
#include "blocks/Trajectory.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "scenes/GameScene.h"
#include "tests/app/MouseEvents.h"
#include "tests/support/TempFolder.h"
#include "wall/GlassPanel.h"

namespace {

using Testing::PushMouse;
using Vitrok::App::Options;
using Vitrok::App::Program;

Engine::Vector2 Centre(const Engine::ScreenRect& rect) {
    return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

// Plays the first throw the way a person does, with nothing but mouse events at the window:
// presses PLAY, puts a finger down on the joystick area, pulls until the arc's cross lands on a
// panel, lets go, and waits for the block to paint it. Then closes the window.
class FirstThrow : public Engine::Component {
    ENGINE_COMPONENT("Testing.FirstThrow", FirstThrow, Engine::Component)

public:
    struct Record {
        bool pressedPlay = false;
        bool aimed = false;
        bool released = false;
        Engine::Ref<GlassPanel> painted;
        std::optional<Engine::Vector2> paintedOnScreen;
    };
    Record* record = nullptr;

protected:
    void Update() override {
        ++_frames;
        if (_frames < 3) {
            return;
        }
        if (!record->pressedPlay) {
            PressPlay();
        } else if (!record->aimed) {
            Aim();
        } else if (!record->released) {
            PushMouse(SDL_MOUSEBUTTONUP, _finger);
            record->released = true;
        } else if (!record->painted) {
            FindPaintedPanel();
        } else if (++_framesAfterPaint == 10) {
            // A few frames let the panel's new colour settle into the picture before it is taken.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

private:
    void PressPlay() {
        for (const auto& button : GetWorld().FindObjectsOfType<Engine::Button>()) {
            if (button->GetGameObject().Name() == "Play") {
                const Engine::Vector2 at =
                    Centre(button->GetComponent<Engine::UiRect>()->ScreenRectangle());
                PushMouse(SDL_MOUSEBUTTONDOWN, at);
                PushMouse(SDL_MOUSEBUTTONUP, at);
                record->pressedPlay = true;
            }
        }
    }

    // One pointer move a frame, further up and across each time, until the player's arc
    // selects a panel.
    void Aim() {
        const auto joystick = GetWorld().FindObjectOfType<FloatingJoystick>();
        const Engine::ScreenRect area = joystick->GetComponent<Engine::UiRect>()->ScreenRectangle();
        if (_step == 0) {
            _press = Centre(area);
            _finger = _press;
            PushMouse(SDL_MOUSEBUTTONDOWN, _finger);
        } else if (SelectingTrajectory()) {
            record->aimed = true;
            return;
        } else {
            const float pull = 4.0f * float(_step);
            // Up the screen: the stick leans forward and the arc rises towards the wall.
            _finger = _press + Engine::Vector2(_step % 2 == 0 ? 0.0f : pull / 3.0f, -pull);
            PushMouse(SDL_MOUSEMOTION, _finger);
        }
        ++_step;
    }

    bool SelectingTrajectory() const {
        for (const auto& trajectory : GetWorld().FindObjectsOfType<Vitrok::Trajectory>()) {
            if (trajectory->IsEnabled() && trajectory->SelectedPanel()) {
                return true;
            }
        }
        return false;
    }

    void FindPaintedPanel() {
        const auto camera = GetWorld().FindObjectOfType<Engine::Camera>();
        const Engine::Vector2 screen = GetWorld().GetUi().ScreenSize();
        for (const auto& panel : GetWorld().FindObjectsOfType<GlassPanel>()) {
            if (panel->IsOwner(E_Owner::player)) {
                record->painted = panel;
                record->paintedOnScreen = camera->WorldToScreenPoint(
                    panel->GetTransform().Position(), screen.x, screen.y);
                return;
            }
        }
    }

    int _frames = 0;
    int _step = 0;
    int _framesAfterPaint = 0;
    Engine::Vector2 _press;
    Engine::Vector2 _finger;
};

TEST(GamePlay, AThrowByMousePaintsAPanelInThePlayersColour) {
    const Testing::TempFolder folder;
    FirstThrow::Record record;
    Options options;
    options.frames = 1200;  // a safety net: the throw takes a few seconds at most
    options.size = {360, 640};
    options.scene = "first throw";
    options.dataDir = folder.Path() / "data";
    options.screenshot = folder.Path() / "shot.png";
    options.seed = 3;
    Program program(options);
    program.RegisterScene(options.scene, [&record](Engine::World& world) {
        Scenes::BuildGameScene(world, Scenes::GameOptions{});
        world.CreateObject("First Throw").AddComponent<FirstThrow>().record = &record;
    });
    std::ostringstream errors;
    ASSERT_EQ(program.Run(errors), 0) << errors.str();
    ASSERT_TRUE(record.pressedPlay) << "the start screen has a PLAY button";
    ASSERT_TRUE(record.aimed) << "pulling the joystick put the arc's cross on a panel";
    ASSERT_TRUE(record.painted) << "the thrown block painted a panel within " << program.Frames()
                                << " frames";
    ASSERT_TRUE(record.paintedOnScreen);

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(options.screenshot->c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    const int x = static_cast<int>(record.paintedOnScreen->x);
    const int y = static_cast<int>(record.paintedOnScreen->y);
    ASSERT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << x << ", " << y;
    const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
    const std::array<int, 3> colour{p[0], p[1], p[2]};
    stbi_image_free(pixels);
    EXPECT_GT(colour[2], colour[0] + 40) << "the painted panel shows blue, not red: " << colour[0]
                                         << " " << colour[1] << " " << colour[2];
}

}  // namespace
