/*
 * Turns one pointer's drag into a two-axis value and moves the handle to match. PointerDown claims
 * a pointer, and drags and lifts count only if they carry its id; the virtual Handle... steps then
 * do the work. HandleDrag measures the offset from the background's centre, Shape refines it, and
 * the result is both stored and used to place the handle. Release undoes this after a lift or when
 * the component is disabled.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Error.h"
#include "engine/math/Math.h"
#include "engine/platform/Log.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// The direction's share decides whether the axis counts, and the value gives only the sign, so
// short offsets snap like long ones. The threshold is sin 22.5°, about 0.38: at 10° the shares are
// 0.98 and 0.17, giving (1, 0), while at 45° both are 0.71, giving (1, 1).
float SnapAxis(float value, float directionShare) {
    static const float threshold =
        std::sin(Joystick::kSnapHalfAngleDegrees * std::numbers::pi_v<float> / 180.0f);
    if (std::abs(directionShare) <= threshold) {
        return 0.0f;
    }
    return value > 0.0f ? 1.0f : -1.0f;
}

}  // namespace

void Joystick::Describe(TypeBuilder<Joystick>& type) {
    type.Field("background", &Joystick::_background).Public();
    type.Field("handle", &Joystick::_handle).Public();
    type.Field("handleRange", &Joystick::_handleRange).Public();
    type.Field("deadZone", &Joystick::_deadZone).Public();
    type.Field("axes", &Joystick::_axes).Public();
    type.Field("snapHorizontal", &Joystick::_snapHorizontal).Public();
    type.Field("snapVertical", &Joystick::_snapVertical).Public();
}

void Joystick::SetHandleRange(float range) {
    _handleRange = std::isnan(range) ? 0.0f : std::max(range, 0.0f);
}

void Joystick::SetDeadZone(float deadZone) {
    _deadZone = std::isnan(deadZone) ? 0.0f : std::clamp(deadZone, 0.0f, 1.0f);
}

std::optional<Vector2> Joystick::ScreenPointToArea(const Vector2& screenPoint) const {
    const Ref<UiRect> area = GetComponent<UiRect>();
    if (!area) {
        return std::nullopt;
    }
    return area->ScreenPointToLocal(screenPoint);
}

UiRect& Joystick::Background() const {
    if (!_background) {
        throw EngineError("Joystick on '" + Name() +
                          "' has no background: set 'background' to the element it moves");
    }
    return *_background;
}

UiRect& Joystick::Handle() const {
    if (!_handle) {
        throw EngineError("Joystick on '" + Name() +
                          "' has no handle: set 'handle' to a child element of the background");
    }
    return *_handle;
}

void Joystick::Start() {
    // A missing touch area is only logged and start-up goes on, whereas a missing background or
    // handle throws.
    if (!GetComponent<UiRect>()) {
        GetWorld().GetLog().Error("Joystick on '" + Name() +
                                  "' has no UiRect: its own element is the touch area");
    }
    // Called only for its check, so a missing background shows at start-up and not at the first
    // touch.
    Background();
    UiRect& handle = Handle();
    // With anchors and pivot centred, position zero is the background's centre, which HandleDrag
    // and Release rely on.
    handle.SetAnchors(Vector2(0.5f), Vector2(0.5f))
        .SetPivot(Vector2(0.5f))
        .SetAnchoredPosition(Vector2(0.0f));
}

void Joystick::OnDisable() {
    // Forgetting the pointer makes later drags and the lift of the same press go unheard.
    _pointer.reset();
    Release();
}

void Joystick::PointerDown(const PointerEvent& event) {
    if (_pointer) {
        return;
    }
    _pointer = event.pointerId;
    HandlePointerDown(event);
}

void Joystick::PointerDrag(const PointerEvent& event) {
    // An empty optional equals no id, so drags without a claimed press stop here too.
    if (_pointer != event.pointerId) {
        return;
    }
    HandleDrag(event);
}

void Joystick::PointerUp(const PointerEvent& event) {
    if (_pointer != event.pointerId) {
        return;
    }
    // Cleared before the step runs, so IsHeld is already false inside a derived HandlePointerUp.
    _pointer.reset();
    HandlePointerUp(event);
}

void Joystick::HandlePointerDown(const PointerEvent& event) {
    HandleDrag(event);
}

void Joystick::HandleDrag(const PointerEvent& event) {
    const UiRect& background = Background();
    UiRect& handle = Handle();
    const auto local = background.ScreenPointToLocal(event.position);
    const Vector2 radius = background.Size() * 0.5f;
    // This must come before the division by the radius; the negated test also refuses a NaN size.
    if (!local || !(radius.x > 0.0f && radius.y > 0.0f)) {
        throw EngineError("Joystick on '" + Name() +
                          "' cannot read the pointer: its background has no size on a canvas");
    }
    // On a background 200 units wide, a pointer 50 right of the centre gives 0.5, and a handle
    // range of 1 draws the handle 50 units out.
    _input = Shape((*local - background.CenterFromPivot()) / radius);
    handle.SetAnchoredPosition(_input * radius * _handleRange);
}

void Joystick::HandlePointerUp(const PointerEvent& /*event*/) {
    Release();
}

Vector2 Joystick::Shape(Vector2 ratio) const {
    if (_axes == JoystickAxes::HorizontalOnly) {
        ratio.y = 0.0f;
    } else if (_axes == JoystickAxes::VerticalOnly) {
        ratio.x = 0.0f;
    }
    const float length = glm::length(ratio);
    // An offset exactly at the dead zone still reads zero, and one beyond it is not rescaled: 0.3
    // with a dead zone of 0.2 stays 0.3. A zero length never reaches the division.
    if (!(length > _deadZone) || length == 0.0f) {
        return Vector2(0.0f);
    }
    const Vector2 unit = ratio / length;
    // An offset of (1.5, 2) has length 2.5 and becomes (0.6, 0.8).
    if (length > 1.0f) {
        ratio = unit;
    }
    if (_snapHorizontal) {
        ratio.x = SnapAxis(ratio.x, unit.x);
    }
    if (_snapVertical) {
        ratio.y = SnapAxis(ratio.y, unit.y);
    }
    return ratio;
}

void Joystick::Release() {
    _input = Vector2(0.0f);
    // Tested directly, because Handle() would throw when no handle is set.
    if (_handle) {
        _handle->SetAnchoredPosition(Vector2(0.0f));
    }
}

}  // namespace Engine
