#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/Aiming.h"
#include "blocks/Block.h"
#include "blocks/BlockLauncher.h"
#include "blocks/EnemyAI.h"
#include "blocks/FloatingJoystick.h"
#include "blocks/Trajectory.h"
#include "engine/math/Math.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "tests/support/Battlefield.h"

namespace Testing {

// The battlefield with the game's own throwers copied in. The screen has the canvas's
// reference size, so a canvas unit is a pixel.
class ThrowingField {
public:
    static constexpr float kFrame = 0.02f;
    // Where the finger goes down: inside the joystick's touch area, well clear of its edges.
    static constexpr Engine::Vector2 kTouch{540.0f, 1500.0f};

    // The block shapes of the battlefield, by index: the square, two by two.
    static constexpr int kSquare = 1;

    // `playerShapes` picks the player's blocks from the battlefield's shapes; all when empty.
    explicit ThrowingField(Engine::World& world, const BattlefieldOptions& options = {},
                           const std::vector<int>& playerShapes = {});

    // The player's thrower, copied into the scene; its first frame runs with the next step.
    void AddPlayer();
    // The bot's thrower with `period` between throws; it starts its period at once.
    void AddBot(float period = 2.0f);

    void Frame() const { world.Step(kFrame); }
    void Run(double seconds) const { field.Run(seconds, kFrame); }

    // Pointer 1 on the joystick: down at a screen point, then drags to where the stick reads
    // (h, v), then up. Delivered with the next frame.
    void Press(Engine::Vector2 at = kTouch);
    void DragTo(float h, float v, int pointer = 1);
    void Release(int pointer = 1);
    // A press and drag delivered in one frame: the arc is drawn for (h, v) in it.
    void Aim(float h, float v);

    // Blocks in flight or shattered: launched and not yet gone.
    std::vector<Engine::Ref<Vitrok::Block>> LaunchedBlocks() const;
    // Blocks alive in the scene.
    std::vector<Engine::Ref<Vitrok::Block>> LiveBlocks() const;
    std::vector<std::string> Errors() const {
        return world.GetLog().Messages(Engine::LogLevel::Error);
    }

    Engine::World& world;
    Battlefield field;
    Engine::GameObject* playerTemplate = nullptr;
    Engine::GameObject* botTemplate = nullptr;

    Engine::GameObject* player = nullptr;
    Vitrok::Aiming* aiming = nullptr;
    Vitrok::Trajectory* trajectory = nullptr;
    Vitrok::BlockLauncher* launcher = nullptr;
    FloatingJoystick* joystick = nullptr;
    Engine::GameObject* cross = nullptr;

    Engine::GameObject* botObject = nullptr;
    Vitrok::EnemyAI* bot = nullptr;
    Vitrok::BlockLauncher* botLauncher = nullptr;

private:
    Engine::Vector2 _pressedAt = kTouch;
};

// A block's shape: where its chunks sit in it, in chunk order.
std::vector<Engine::Vector3> ShapeOf(const Vitrok::Block& block);

}  // namespace Testing
