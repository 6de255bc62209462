#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Gui.h"

namespace Engine {

class Button;
class Canvas;
class GameObject;
class UiRect;
class World;

// How a canvas meets the screen. Canvas units have their origin at the screen's bottom-left
// corner with y pointing up; screen pixels have theirs at the top-left with y pointing down.
struct CanvasView {
    float scale = 1.0f;  // pixels per canvas unit
    float screenHeight = 0.0f;

    Vector2 ScreenToCanvas(const Vector2& screen) const {
        return {screen.x / scale, (screenHeight - screen.y) / scale};
    }
    Vector2 CanvasToScreen(const Vector2& canvas) const {
        return {canvas.x * scale, screenHeight - canvas.y * scale};
    }
};

// An element's own space: its rectangle there, and the map from there to canvas units.
// Without a scale on the way down, an element's space is its parent's.
struct UiFrame {
    Vector2 offset{0.0f};  // canvas point = offset + scale * local point
    Vector2 scale{1.0f};
    Vector2 min{0.0f};  // the rectangle, in local units
    Vector2 size{0.0f};

    Vector2 ToCanvas(const Vector2& local) const { return offset + scale * local; }
    // The local point of a canvas point; nothing when a scale of zero folds the space flat.
    std::optional<Vector2> ToLocal(const Vector2& canvas) const;
};

// Where an element is: its frame and the canvas it belongs to.
struct UiPlacement {
    CanvasView view;
    UiFrame frame;

    ScreenRect ScreenRectangle() const;
    // Half-open in pixels, so that neighbouring elements never both contain a point.
    bool Contains(const Vector2& screenPoint) const;
};

// The placement of the whole screen for a canvas.
UiPlacement CanvasPlacement(const Canvas& canvas);
// The placement of `child` inside `parent`: through its UiRect (and its transform's local scale
// about its pivot) when it has one, else the parent's own.
UiPlacement ChildPlacement(const UiPlacement& parent, const GameObject& child);
// The placement of any object, found up its transform chain; nothing when no canvas is above it.
std::optional<UiPlacement> ResolvePlacement(const GameObject& object);

// Canvases that are not inside another canvas, active in the loaded scene, in drawing order:
// by sort order, and in hierarchy order where sort orders are equal.
std::vector<Ref<Canvas>> RootCanvasesInDrawOrder(const World& world);

// One element met by WalkElements.
struct UiVisit {
    const GameObject& object;
    const UiPlacement& placement;
    const Button* button;  // the nearest button on the object or above it, if any
};

// Visits every active object of every active canvas, back to front: canvases in drawing order,
// each object before its children, earlier siblings before later ones.
void WalkElements(const World& world, const std::function<void(const UiVisit&)>& visit);

}  // namespace Engine
