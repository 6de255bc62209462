/*
 * Works out where interface elements lie and visits them in drawing order. A canvas starts a
 * placement covering the screen, and each UiRect below it narrows the frame through FrameInside.
 * WalkElements carries placements down from the root canvases, while ResolvePlacement climbs from
 * one object to its nearest canvas and applies the same steps on the way back. Both share
 * CanvasPlacement and ChildPlacement, so they agree on where an element is.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

namespace {

// The search starts at the parent, so a canvas does not count as being above itself.
bool HasCanvasAbove(const GameObject& object) {
    for (const Transform* up = object.GetTransform().Parent(); up; up = up->Parent()) {
        if (up->GetGameObject().GetComponent<Canvas>()) {
            return true;
        }
    }
    return false;
}

// The result stays in the parent's coordinates; only a local scale separates the two spaces. On
// one axis, a parent from 0 to 1000, anchors and pivot at 0.5, a size delta of 200 and a position
// of 30 put the pivot at 530 and the rectangle from 430 to 630.
UiFrame FrameInside(const UiFrame& parent, const UiRect& rect, const Vector2& scale) {
    const Vector2 anchorLow = parent.min + rect.AnchorMin() * parent.size;
    const Vector2 anchorHigh = parent.min + rect.AnchorMax() * parent.size;
    // A size delta that more than cancels the anchors' span leaves nothing, not a turned-over
    // rectangle.
    const Vector2 size = glm::max(anchorHigh - anchorLow + rect.SizeDelta(), Vector2(0.0f));
    const Vector2 pivotPoint =
        anchorLow + (anchorHigh - anchorLow) * rect.Pivot() + rect.AnchoredPosition();
    UiFrame frame;
    frame.min = pivotPoint - rect.Pivot() * size;
    frame.size = size;
    // Local points are scaled about the pivot on their way into the parent's space.
    frame.scale = parent.scale * scale;
    // This offset keeps the pivot fixed: with an unscaled parent, pivot 100 and scale 2 it is
    // -100, so local 100 stays at 100 and 110 lands on 120.
    frame.offset = parent.offset + parent.scale * (pivotPoint - scale * pivotPoint);
    return frame;
}

void WalkObject(const GameObject& object, const UiPlacement& parent, const Button* button,
                const std::function<void(const UiVisit&)>& visit) {
    // Stopping here leaves out the whole subtree.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const Ref<Canvas> canvas = object.GetComponent<Canvas>();
    // A nested canvas ignores its parent's placement and starts again from the whole screen.
    const UiPlacement placement =
        canvas ? CanvasPlacement(*canvas) : ChildPlacement(parent, object);
    if (const Ref<Button> own = object.GetComponent<Button>()) {
        // The object's own button replaces the inherited one for itself and its descendants.
        button = own.Get();
    }
    // The visit refers to this call's placement, so a visitor must copy what it keeps.
    visit(UiVisit{object, placement, button});
    // A visit may show, hide or add objects; walk the children that exist now.
    const auto children = object.GetTransform().Children();
    for (const Transform* child : children) {
        WalkObject(child->GetGameObject(), placement, button, visit);
    }
}

}  // namespace

std::optional<Vector2> UiFrame::ToLocal(const Vector2& canvas) const {
    // One flat axis is enough to refuse, since the division below needs both.
    if (scale.x == 0.0f || scale.y == 0.0f) {
        return std::nullopt;
    }
    return (canvas - offset) / scale;
}

ScreenRect UiPlacement::ScreenRectangle() const {
    const Vector2 a = view.CanvasToScreen(frame.ToCanvas(frame.min));
    const Vector2 b = view.CanvasToScreen(frame.ToCanvas(frame.min + frame.size));
    // The y flip puts the frame's lower corner at the larger screen y, and a negative scale can
    // swap corners again, so they are sorted to get the top-left.
    const Vector2 low = glm::min(a, b);
    const Vector2 high = glm::max(a, b);
    return ScreenRect{low.x, low.y, high.x - low.x, high.y - low.y};
}

bool UiPlacement::Contains(const Vector2& screenPoint) const {
    const ScreenRect rect = ScreenRectangle();
    // Of two elements spanning 0 to 100 and 100 to 200, x = 100 belongs to the second; an empty
    // rectangle contains nothing.
    return screenPoint.x >= rect.x && screenPoint.x < rect.x + rect.width &&
           screenPoint.y >= rect.y && screenPoint.y < rect.y + rect.height;
}

UiPlacement CanvasPlacement(const Canvas& canvas) {
    UiPlacement placement;
    placement.view.scale = canvas.ScaleFactor();
    placement.view.screenHeight = canvas.GetWorld().GetUi().ScreenSize().y;
    placement.frame.size = canvas.Size();
    return placement;
}

UiPlacement ChildPlacement(const UiPlacement& parent, const GameObject& child) {
    const Ref<UiRect> rect = child.GetComponent<UiRect>();
    if (!rect) {
        // Without a UiRect the object's local scale is not applied either.
        return parent;
    }
    const Vector3& scale = child.GetTransform().LocalScale();
    return UiPlacement{parent.view, FrameInside(parent.frame, *rect, Vector2(scale.x, scale.y))};
}

std::optional<UiPlacement> ResolvePlacement(const GameObject& object) {
    // The object's own canvas is tried first, so the nearest one wins. Unlike the walk, this does
    // not ask whether objects are active.
    if (const Ref<Canvas> canvas = object.GetComponent<Canvas>()) {
        return CanvasPlacement(*canvas);
    }
    const Transform* parent = object.GetTransform().Parent();
    if (!parent) {
        return std::nullopt;
    }
    const auto outer = ResolvePlacement(parent->GetGameObject());
    if (!outer) {
        return std::nullopt;
    }
    return ChildPlacement(*outer, object);
}

std::vector<Ref<Canvas>> RootCanvasesInDrawOrder(const World& world) {
    std::vector<Ref<Canvas>> canvases = world.FindObjectsOfType<Canvas>();
    // Nested canvases are reached through their root, so keeping them here would visit them twice.
    std::erase_if(canvases, [](const Ref<Canvas>& canvas) {
        return HasCanvasAbove(canvas->GetGameObject());
    });
    // Stable sorting keeps canvases with equal orders in the sequence the world returned.
    std::stable_sort(
        canvases.begin(), canvases.end(),
        [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->SortOrder() < b->SortOrder(); });
    return canvases;
}

void WalkElements(const World& world, const std::function<void(const UiVisit&)>& visit) {
    for (const Ref<Canvas>& canvas : RootCanvasesInDrawOrder(world)) {
        // The list is made before the first visit, and visitors may change the scene, so each
        // canvas is tested at its turn.
        if (canvas) {
            WalkObject(canvas->GetGameObject(), CanvasPlacement(*canvas), nullptr, visit);
        }
    }
}

}  // namespace Engine
