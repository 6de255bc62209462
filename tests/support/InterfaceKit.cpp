/*
 * Builds canvases and widgets in a world for tests and presses buttons through the UI system's
 * pointer queue. Label, Picture and Pressable go through Element, which takes the next slot from a
 * counter held by the kit. The counter runs across parents and canvases, so use one kit per world:
 * a second one would start again at the first slot. Tap reads the button's rectangle, queues a
 * press there and steps the world.
 */
#include "tests/support/InterfaceKit.h"

#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace Testing {

namespace {
// The pitch of a column; Element makes a rectangle 10 shorter, which leaves a gap between
// neighbours.
constexpr float kSlotHeight = 60.0f;
constexpr int kSlotsPerColumn = 30;
}  // namespace

Engine::Canvas& InterfaceKit::MakeCanvas(const std::string& name, Engine::Transform* parent) {
    return _world.CreateObject(name, parent).AddComponent<Engine::Canvas>();
}

Engine::GameObject& InterfaceKit::Element(const std::string& name, Engine::GameObject& parent) {
    Engine::GameObject& object = _world.CreateObject(name, &parent.GetTransform());
    // Slots run down the screen from its top-left corner, column by column.
    const int column = _slot / kSlotsPerColumn;
    // Slot 31 gives column 1 and row 1, so its centre is (300, -100).
    const int row = _slot % kSlotsPerColumn;
    ++_slot;
    const Engine::Vector2 centre(100.0f + 200.0f * static_cast<float>(column),
                                 -40.0f - kSlotHeight * static_cast<float>(row));
    object.AddComponent<Engine::UiRect>().Place(Engine::Vector2(0.0f, 1.0f), centre,
                                                Engine::Vector2(180.0f, kSlotHeight - 10.0f));
    return object;
}

Engine::Text& InterfaceKit::Label(const std::string& name, Engine::GameObject& parent) {
    return Element(name, parent).AddComponent<Engine::Text>();
}

Engine::Image& InterfaceKit::Picture(const std::string& name, Engine::GameObject& parent) {
    Engine::Image& image = Element(name, parent).AddComponent<Engine::Image>();
    // Pressable leaves its image as created, since a button needs it to catch the pointer.
    image.SetCatchesPointer(false);
    return image;
}

Engine::Button& InterfaceKit::Pressable(const std::string& name, Engine::GameObject& parent) {
    Engine::GameObject& object = Element(name, parent);
    object.AddComponent<Engine::Image>();
    return object.AddComponent<Engine::Button>();
}

void InterfaceKit::Tap(const Engine::Button& button, float dt) const {
    const Engine::ScreenRect rect = button.GetComponent<Engine::UiRect>()->ScreenRectangle();
    EXPECT_GT(rect.width, 0.0f) << button.Name() << " is not on a canvas";
    const Engine::Vector2 centre(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
    Engine::UiSystem& ui = _world.GetUi();
    // Both events carry the same pointer number and are queued before the step, so one frame
    // receives the whole press.
    ui.QueuePointerDown(7, centre);
    ui.QueuePointerUp(7, centre);
    _world.Step(dt);
}

std::shared_ptr<Engine::Sprite> InterfaceKit::MakeSprite(const std::string& name) {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = name;
    return sprite;
}

}  // namespace Testing
