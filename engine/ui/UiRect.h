#pragma once

#include <optional>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Gui.h"

namespace Engine {

// An element's rectangle, anchored in its parent element's rectangle (the nearest object up the
// transform chain that has one, or the canvas, which covers the screen). Canvas units, y up.
//
// The anchors are fractions of the parent's rectangle: equal anchors pin a point, different
// ones stretch between two. The pivot (a fraction of this rectangle) sits at the anchor point
// plus the anchored position; the size is the anchors' span plus the size delta. The object's
// local scale (x and y) scales the element and everything under it about the pivot; rotation
// is not applied to interface elements.
class UiRect : public Component {
    ENGINE_COMPONENT("UiRect", UiRect, Component)

public:
    const Vector2& AnchorMin() const { return _anchorMin; }
    const Vector2& AnchorMax() const { return _anchorMax; }
    const Vector2& Pivot() const { return _pivot; }
    const Vector2& AnchoredPosition() const { return _anchoredPosition; }
    const Vector2& SizeDelta() const { return _sizeDelta; }
    UiRect& SetAnchorMin(const Vector2& anchor);
    UiRect& SetAnchorMax(const Vector2& anchor);
    UiRect& SetAnchors(const Vector2& min, const Vector2& max);
    UiRect& SetPivot(const Vector2& pivot);
    UiRect& SetAnchoredPosition(const Vector2& position);
    UiRect& SetSizeDelta(const Vector2& delta);
    // Pins the element at one anchor with a fixed size; the commonest layout in one call.
    UiRect& Place(const Vector2& anchor, const Vector2& position, const Vector2& size);
    // Stretches the element over its parent's whole rectangle.
    UiRect& Fill();

    // Whether a canvas is above the element; without one it has no place on the screen.
    bool IsOnCanvas() const;
    // The rectangle in screen pixels from the top-left corner; empty when not on a canvas.
    ScreenRect ScreenRectangle() const;
    bool Contains(const Vector2& screenPoint) const;

    // The resolved size in the element's own canvas units (its scale not applied); the size
    // delta alone while the element is not on a canvas.
    Vector2 Size() const;
    // The centre of the rectangle relative to the pivot, in the same units.
    Vector2 CenterFromPivot() const;
    // A screen point as a position relative to the pivot, in the element's own canvas units;
    // nothing when the element is not on a canvas or a scale of zero flattens it.
    std::optional<Vector2> ScreenPointToLocal(const Vector2& screenPoint) const;
    // Sets the anchored position so that the rectangle's centre sits at a screen point; false
    // (and nothing moved) when the element has no parent rectangle to move in.
    bool MoveCenterTo(const Vector2& screenPoint);

private:
    static void Describe(TypeBuilder<UiRect>& type);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0.0f, 0.0f};
    Vector2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace Engine
