#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

// A rectangle on the screen in pixels, from its top-left corner.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Where a text sits in its rectangle. The first three keep their numbers from before the others
// were added.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    MiddleCenter,
    UpperRight,
    MiddleLeft,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct GuiStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 12;
    Color textColor = Color::White();
};

// The immediate-mode interface pass: components draw labels in OnGUI; the renderer shows what
// was asked in this pass.
class Gui {
public:
    struct Label {
        ScreenRect rect;
        std::string text;
        GuiStyle style;
    };

    Gui(int screenWidth, int screenHeight) : _width(screenWidth), _height(screenHeight) {}

    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }

    void DrawLabel(const ScreenRect& rect, std::string text, const GuiStyle& style) {
        _labels.push_back({rect, std::move(text), style});
    }
    const std::vector<Label>& Labels() const { return _labels; }

private:
    int _width;
    int _height;
    std::vector<Label> _labels;
};

}  // namespace Engine
