#pragma once

#include <optional>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"

namespace Engine {

// Which axes a joystick reports.
enum class JoystickAxes { Both, HorizontalOnly, VerticalOnly };

// A touch joystick. Its own element is the touch area (give it an image that catches the
// pointer); two elements set in the scene draw it: a background, and a handle that is a child
// of the background and sits at its centre.
//
// While a pointer that went down on the area drags, the pointer's offset from the background's
// centre, divided by the background's half-size, gives a horizontal and a vertical value:
// restricted to the chosen axes, zero inside the dead zone, kept within the unit circle, then
// snapped if asked. The handle is drawn at the value times the background's half-size times
// the handle range. Lifting the pointer sets both values to 0 and centres the handle.
//
// One pointer at a time drives it: other pointers that touch the area meanwhile are ignored.
// A derived control extends the start-up (Start) and the three Handle... steps; the pointer
// filtering above stays with this class.
class Joystick : public Component,
                 public PointerDownReceiver,
                 public PointerDragReceiver,
                 public PointerUpReceiver {
    ENGINE_COMPONENT("Joystick", Joystick, Component)

public:
    // Snapping counts a direction within this angle of an axis as lying on that axis alone, so
    // that snapping both axes gives eight directions.
    static constexpr float kSnapHalfAngleDegrees = 22.5f;

    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    Vector2 Direction() const { return _input; }
    // A pointer is driving the joystick.
    bool IsHeld() const { return _pointer.has_value(); }

    // At least 0.
    float HandleRange() const { return _handleRange; }
    void SetHandleRange(float range);
    // The length of offset, as a fraction of the half-size, below which both values are 0;
    // kept in [0, 1].
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float deadZone);
    JoystickAxes Axes() const { return _axes; }
    void SetAxes(JoystickAxes axes) { _axes = axes; }
    // A snapped axis reports -1, 0 or 1.
    bool SnapHorizontal() const { return _snapHorizontal; }
    bool SnapVertical() const { return _snapVertical; }
    void SetSnapHorizontal(bool snap) { _snapHorizontal = snap; }
    void SetSnapVertical(bool snap) { _snapVertical = snap; }

    const Ref<UiRect>& BackgroundRect() const { return _background; }
    const Ref<UiRect>& HandleRect() const { return _handle; }
    void SetBackground(UiRect& background) { _background = background; }
    void SetHandle(UiRect& handle) { _handle = handle; }

    // A screen point as a position in the touch area, relative to its pivot in canvas units;
    // nothing when the area is not on a canvas.
    std::optional<Vector2> ScreenPointToArea(const Vector2& screenPoint) const;

    void PointerDown(const PointerEvent& event) final;
    void PointerDrag(const PointerEvent& event) final;
    void PointerUp(const PointerEvent& event) final;

protected:
    // Checks the scene data and centres the handle.
    void Start() override;
    // Hiding the control ends a press without the pointer-up step: both values 0, handle
    // centred. A derived control that keeps state of its own resets it in its own hook.
    void OnDisable() override;

    // The pointer that now drives the joystick went down: computes the values at once.
    virtual void HandlePointerDown(const PointerEvent& event);
    // The driving pointer moved (and on the down): computes the values and places the handle.
    virtual void HandleDrag(const PointerEvent& event);
    // The driving pointer lifted: both values 0, handle centred.
    virtual void HandlePointerUp(const PointerEvent& event);

    // The scene's elements; an engine error naming the missing one when it is not set.
    UiRect& Background() const;
    UiRect& Handle() const;

private:
    static void Describe(TypeBuilder<Joystick>& type);

    // The raw offset ratio shaped by the axes, the dead zone, the unit circle and snapping.
    Vector2 Shape(Vector2 ratio) const;
    void Release();

    Ref<UiRect> _background;
    Ref<UiRect> _handle;
    float _handleRange = 1.0f;
    float _deadZone = 0.0f;
    JoystickAxes _axes = JoystickAxes::Both;
    bool _snapHorizontal = false;
    bool _snapVertical = false;

    Vector2 _input{0.0f};         // runtime
    std::optional<int> _pointer;  // runtime: the driving pointer
};

}  // namespace Engine
