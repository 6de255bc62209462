/*
 * Stores an element's anchoring values and answers questions about where they put it. The setters
 * only write fields and return the element, so calls can be chained. The geometry queries keep no
 * cached result: they resolve the placement afresh through ResolvePlacement, so a changed field
 * shows in the next query. Without a placement they fall back to an empty or default answer.
 */
#include "engine/ui/UiRect.h"

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace Engine {

void UiRect::Describe(TypeBuilder<UiRect>& type) {
    type.Field("anchorMin", &UiRect::_anchorMin).Public();
    type.Field("anchorMax", &UiRect::_anchorMax).Public();
    type.Field("pivot", &UiRect::_pivot).Public();
    type.Field("anchoredPosition", &UiRect::_anchoredPosition).Public();
    type.Field("sizeDelta", &UiRect::_sizeDelta).Public();
}

UiRect& UiRect::SetAnchorMin(const Vector2& anchor) {
    _anchorMin = anchor;
    return *this;
}

UiRect& UiRect::SetAnchorMax(const Vector2& anchor) {
    _anchorMax = anchor;
    return *this;
}

UiRect& UiRect::SetAnchors(const Vector2& min, const Vector2& max) {
    _anchorMin = min;
    _anchorMax = max;
    return *this;
}

UiRect& UiRect::SetPivot(const Vector2& pivot) {
    _pivot = pivot;
    return *this;
}

UiRect& UiRect::SetAnchoredPosition(const Vector2& position) {
    _anchoredPosition = position;
    return *this;
}

UiRect& UiRect::SetSizeDelta(const Vector2& delta) {
    _sizeDelta = delta;
    return *this;
}

// Equal anchors span nothing, so the size delta becomes the whole size. The pivot is left as it
// was.
UiRect& UiRect::Place(const Vector2& anchor, const Vector2& position, const Vector2& size) {
    _anchorMin = anchor;
    _anchorMax = anchor;
    _anchoredPosition = position;
    _sizeDelta = size;
    return *this;
}

UiRect& UiRect::Fill() {
    _anchorMin = Vector2(0.0f);
    _anchorMax = Vector2(1.0f);
    _anchoredPosition = Vector2(0.0f);
    _sizeDelta = Vector2(0.0f);
    return *this;
}

bool UiRect::IsOnCanvas() const {
    return ResolvePlacement(GetGameObject()).has_value();
}

ScreenRect UiRect::ScreenRectangle() const {
    const auto placement = ResolvePlacement(GetGameObject());
    return placement ? placement->ScreenRectangle() : ScreenRect{};
}

bool UiRect::Contains(const Vector2& screenPoint) const {
    const auto placement = ResolvePlacement(GetGameObject());
    return placement && placement->Contains(screenPoint);
}

Vector2 UiRect::Size() const {
    const auto placement = ResolvePlacement(GetGameObject());
    // Off a canvas there is no anchor span to add, so an element after Fill reports a size of zero
    // here.
    return placement ? placement->frame.size : _sizeDelta;
}

Vector2 UiRect::CenterFromPivot() const {
    // A pivot of (0, 0) and a size of 200 x 100 give (100, 50); a centred pivot gives zero.
    return (Vector2(0.5f) - _pivot) * Size();
}

std::optional<Vector2> UiRect::ScreenPointToLocal(const Vector2& screenPoint) const {
    const auto placement = ResolvePlacement(GetGameObject());
    if (!placement) {
        return std::nullopt;
    }
    const UiFrame& frame = placement->frame;
    const auto local = frame.ToLocal(placement->view.ScreenToCanvas(screenPoint));
    if (!local) {
        return std::nullopt;
    }
    const Vector2 pivotPoint = frame.min + _pivot * frame.size;
    return *local - pivotPoint;
}

bool UiRect::MoveCenterTo(const Vector2& screenPoint) {
    const Transform* parent = GetTransform().Parent();
    // An element with its own Canvas is not placed by a parent's rectangle, so shifting its
    // anchored position would be meaningless.
    if (!parent || GetGameObject().GetComponent<Canvas>()) {
        return false;
    }
    const auto outer = ResolvePlacement(parent->GetGameObject());
    if (!outer) {
        return false;
    }
    const UiPlacement own = ChildPlacement(*outer, GetGameObject());
    const auto target = outer->frame.ToLocal(outer->view.ScreenToCanvas(screenPoint));
    // The centre goes through canvas space into the parent's space, where the target already is.
    // With the centre at (50, 50) and the target at (80, 40), the anchored position changes by
    // (30, -10).
    const auto center =
        outer->frame.ToLocal(own.frame.ToCanvas(own.frame.min + own.frame.size * 0.5f));
    if (!target || !center) {
        return false;
    }
    // The pivot and the centre move together, so the anchored position takes the whole shift.
    _anchoredPosition += *target - *center;
    return true;
}

}  // namespace Engine
