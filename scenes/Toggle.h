#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Scenes {

// Shows or hides a list of objects: what interface buttons bind to open and close screens.
class Toggle : public Engine::Component {
    ENGINE_COMPONENT("Scenes.Toggle", Toggle, Engine::Component)

public:
    std::vector<Engine::Ref<Engine::GameObject>> targets;

    void Show();
    void Hide();

private:
    static void Describe(Engine::TypeBuilder<Toggle>& type);
    void SetShown(bool shown);
};

// An element of a wheel on a screen: it shows where its transform's turn about the wheel's
// centre carries it, since the interface draws elements by their rectangles alone.
class WheelSpoke : public Engine::Component {
    ENGINE_COMPONENT("Scenes.WheelSpoke", WheelSpoke, Engine::Component)

protected:
    void Start() override { Follow(); }
    void Update() override { Follow(); }

private:
    void Follow();
};

}  // namespace Scenes
