#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Testing {

// Real interface objects for tests: canvases, labels, images and buttons placed with rectangles
// on a screen of the canvas's reference size, so that a canvas unit is a screen pixel. Elements
// are stacked down the screen so that no two overlap and a tap reaches the one it aims at.
class InterfaceKit {
public:
    explicit InterfaceKit(Engine::World& world) : _world(world) {}

    Engine::Canvas& MakeCanvas(const std::string& name, Engine::Transform* parent = nullptr);
    // An element with a rectangle of its own under `parent`, in the next free slot.
    Engine::GameObject& Element(const std::string& name, Engine::GameObject& parent);
    Engine::Text& Label(const std::string& name, Engine::GameObject& parent);
    Engine::Image& Picture(const std::string& name, Engine::GameObject& parent);
    // An element with an image that catches the pointer and a button.
    Engine::Button& Pressable(const std::string& name, Engine::GameObject& parent);

    // A pointer down and up on the button's centre, delivered by one frame step of `dt`.
    void Tap(const Engine::Button& button, float dt = 1.0f / 60.0f) const;

    static std::shared_ptr<Engine::Sprite> MakeSprite(const std::string& name);

private:
    Engine::World& _world;
    int _slot = 0;
};

}  // namespace Testing
