#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Gui.h"

namespace Engine {

class GameObject;
class World;

// How an image shows a fill amount below 1: horizontal fills from the left edge, vertical from
// the bottom edge, radial clockwise from the top about the centre.
enum class FillMethod { Horizontal, Vertical, Radial };

// An image to draw: a rectangle in screen pixels (top-left origin) in a colour, showing its
// sprite or, without one, a flat shape, filled to `fillAmount` in [0, 1] by `fillMethod`.
struct DrawnImage {
    ScreenRect rect;
    Color color;
    std::shared_ptr<Sprite> sprite;
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool pressed = false;  // the nearest button on the element or above it is held down
    Ref<GameObject> object;

    // The part of `rect` that a horizontal or vertical fill covers; the whole rectangle for a
    // radial fill, which the renderer cuts itself.
    ScreenRect FilledRect() const;
};

// A text to draw in a rectangle in screen pixels; the size is in pixels too.
struct DrawnText {
    ScreenRect rect;
    std::string text;
    float fontSize = 0.0f;
    Color color;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool pressed = false;
    Ref<GameObject> object;
};

using UiDrawItem = std::variant<DrawnImage, DrawnText>;

// What the interface shows now, back to front: every active canvas by sort order, each object
// before its children, earlier siblings and components before later ones. Only images and texts
// whose objects are active in the hierarchy are listed.
std::vector<UiDrawItem> BuildDrawList(const World& world);

}  // namespace Engine
