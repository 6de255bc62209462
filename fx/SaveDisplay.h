#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Gui.h"

// The frame time and frame rate in a corner of the screen, smoothed over recent frames of real
// time.
class SaveDisplay : public Engine::Component {
    ENGINE_COMPONENT("SaveDisplay", SaveDisplay, Engine::Component)

public:
    // "16.7 ms (60 fps)" for a smoothed frame time of 1/60 s.
    static std::string FormatFrameTime(float seconds);

protected:
    void Update() override;
    void OnGUI(Engine::Gui& gui) override;

private:
    static void Describe(Engine::TypeBuilder<SaveDisplay>& type);

    Engine::Vector2 _offset{0.0f};
    Engine::Color _color{1.0f, 0.0f, 0.0f, 1.0f};
    float deltaTime = 0.0f;  // runtime
};
