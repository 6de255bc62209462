/*
 * Sets up the throwers for the tests and plays the finger on the joystick. The constructor builds
 * one template for the player and one for the bot from the battlefield's blocks, and AddPlayer and
 * AddBot copy them into the world and keep pointers to the parts tests look at. Pointer calls are
 * queued and take effect with the next Frame. The block queries search the world anew at each
 * call, so their results are snapshots.
 */
#include "tests/blocks/ThrowingField.h"

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "scenes/Throwing.h"

namespace Testing {

namespace {

// Order and repeats are kept: {1, 1} gives a player who has the same shape twice. A negative or
// too large index makes at() throw std::out_of_range, which fails the test at setup.
std::vector<Engine::Ref<Vitrok::Block>> Pick(const std::vector<Engine::Ref<Vitrok::Block>>& blocks,
                                             const std::vector<int>& shapes) {
    if (shapes.empty()) {
        return blocks;
    }
    std::vector<Engine::Ref<Vitrok::Block>> picked;
    for (const int shape : shapes) {
        picked.push_back(blocks.at(static_cast<std::size_t>(shape)));
    }
    return picked;
}

}  // namespace

ThrowingField::ThrowingField(Engine::World& world, const BattlefieldOptions& options,
                             const std::vector<int>& playerShapes)
    : world(world), field(world, options) {
    // The battlefield is a member initialised before this body runs, so its blocks already exist
    // when the templates are made from them.
    playerTemplate = &Scenes::BuildPlayerThrowerTemplate(world, Pick(field.blocks, playerShapes));
    botTemplate = &Scenes::BuildBotThrowerTemplate(world, field.blocks);
    world.GetUi().SetScreenSize(1080, 1920);
}

void ThrowingField::AddPlayer() {
    player = &world.Instantiate(*playerTemplate);
    aiming = player->GetComponent<Vitrok::Aiming>().Get();
    trajectory = player->GetComponent<Vitrok::Trajectory>().Get();
    launcher = player->GetComponentInChildren<Vitrok::BlockLauncher>().Get();
    joystick = player->GetComponentInChildren<FloatingJoystick>().Get();
    // The cross stays null if the copy has no child of that name, so a test that dereferences it
    // relies on the child being there.
    if (Engine::Transform* found = player->GetTransform().Find("Aim Cross")) {
        cross = &found->GetGameObject();
    }
}

// The period goes into the template before copying, because the copy starts its period with the
// value it was given. The wall belongs to this battlefield, so it is set on the copy.
void ThrowingField::AddBot(float period) {
    Engine::SetField(*botTemplate->GetComponent<Vitrok::EnemyAI>(), "_blockPushCD", period);
    botObject = &world.Instantiate(*botTemplate);
    bot = botObject->GetComponent<Vitrok::EnemyAI>().Get();
    Engine::SetRef(*bot, "_glassHolder", field.wall);
    botLauncher = botObject->GetComponentInChildren<Vitrok::BlockLauncher>().Get();
}

void ThrowingField::Press(Engine::Vector2 at) {
    // Remembered because DragTo measures its offset from here: a drag without a new Press still
    // refers to the last press point.
    _pressedAt = at;
    world.GetUi().QueuePointerDown(1, at);
}

void ThrowingField::DragTo(float h, float v, int pointer) {
    // Screen y points down, the stick's vertical value up.
    const Engine::Vector2 offset(h * Scenes::kJoystickRadius, -v * Scenes::kJoystickRadius);
    world.GetUi().QueuePointerMove(pointer, _pressedAt + offset);
}

void ThrowingField::Release(int pointer) {
    world.GetUi().QueuePointerUp(pointer, _pressedAt);
}

// Both events are queued before the single Frame, so the press and the drag are handled in the
// same step.
void ThrowingField::Aim(float h, float v) {
    Press();
    DragTo(h, v);
    Frame();
}

std::vector<Engine::Ref<Vitrok::Block>> ThrowingField::LaunchedBlocks() const {
    std::vector<Engine::Ref<Vitrok::Block>> launched;
    for (const Engine::Ref<Vitrok::Block>& block : LiveBlocks()) {
        const auto body = block->GetComponent<Engine::Rigidbody>();
        // Waiting, preview and phantom blocks are kinematic; the launch makes a body dynamic,
        // which is what tells a thrown block apart.
        if (body && !body->IsKinematic()) {
            launched.push_back(block);
        }
    }
    return launched;
}

std::vector<Engine::Ref<Vitrok::Block>> ThrowingField::LiveBlocks() const {
    std::vector<Engine::Ref<Vitrok::Block>> alive;
    for (const Engine::Ref<Vitrok::Block>& block : world.FindObjectsOfType<Vitrok::Block>(true)) {
        if (!block->GetGameObject().IsBeingDestroyed()) {
            alive.push_back(block);
        }
    }
    return alive;
}

std::vector<Engine::Vector3> ShapeOf(const Vitrok::Block& block) {
    std::vector<Engine::Vector3> shape;
    for (const Engine::Ref<Vitrok::BlockChunk>& chunk : block.Chunks()) {
        // A lost chunk gets (-99, -99, -99) and is not skipped, so the later chunks keep their
        // index and a damaged block does not compare equal to a whole one.
        shape.push_back(chunk ? chunk->GetTransform().LocalPosition() : Engine::Vector3(-99.0f));
    }
    return shape;
}

}  // namespace Testing
