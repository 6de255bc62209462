/*
 * Keeps a running average of the unscaled frame time and draws it as text. Update moves the
 * average once per frame and OnGUI only reads it, so extra draws do not disturb the smoothing.
 */
#include "fx/SaveDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {
constexpr float kSmoothing = 0.1f;
}

void SaveDisplay::Describe(Engine::TypeBuilder<SaveDisplay>& type) {
    type.Field("_offset", &SaveDisplay::_offset);
    type.Field("_color", &SaveDisplay::_color);
}

void SaveDisplay::Update() {
    // Closes a tenth of the gap each time: from 0, a steady 0.020 s gives 0.002, then 0.0038.
    deltaTime += (GetWorld().GetTime().UnscaledDeltaTime() - deltaTime) * kSmoothing;
}

std::string SaveDisplay::FormatFrameTime(float seconds) {
    char text[64];
    const double milliseconds = static_cast<double>(seconds) * 1000.0;
    const double rate = 1.0 / static_cast<double>(seconds);
    // Before the first update the average is 0 and the rate infinite, for which llround has no
    // defined result.
    if (std::isfinite(rate)) {
        std::snprintf(text, sizeof text, "%.1f ms (%lld fps)", milliseconds, std::llround(rate));
    } else {
        std::snprintf(text, sizeof text, "%.1f ms (\u221e fps)", milliseconds);
    }
    return text;
}

void SaveDisplay::OnGUI(Engine::Gui& gui) {
    const int width = gui.ScreenWidth();
    const int height = gui.ScreenHeight();
    // Two percent of the screen height in whole pixels: 1080 gives 21.
    const int size = height * 2 / 100;
    Engine::GuiStyle style;
    style.alignment = Engine::TextAnchor::UpperLeft;
    style.fontSize = size;
    style.textColor = _color;
    gui.DrawLabel({_offset.x, _offset.y, static_cast<float>(width), static_cast<float>(size)},
                  FormatFrameTime(deltaTime), style);
}
