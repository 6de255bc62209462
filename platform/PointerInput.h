#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace Engine {
class UiSystem;
}

namespace Vitrok::Platform {

enum class PointerPhase { Down, Drag, Up };

// One pointer event for the interface, in pixels of the screen's image from its top-left
// corner. The mouse is pointer -1; fingers are 0, 1, ... in the order they touched.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointer = -1;
    float x = 0.0f;
    float y = 0.0f;
};

// Turns what the mouse and the fingers do, as a shell reads them from its window or page, into
// pointer events. The mouse is only followed while its left button is held; each finger keeps
// one number from touching to lifting. Positions are already in pixels of the image.
class PointerInput {
public:
    static constexpr int kMouse = -1;
    static constexpr int kMaxFingers = 10;

    // The left button went down (or up) at a point.
    std::optional<PointerEvent> MouseButton(bool down, float x, float y);
    std::optional<PointerEvent> MouseMove(float x, float y);
    // A finger, named by the shell's own identifier, touched, moved or lifted.
    std::optional<PointerEvent> Finger(std::int64_t finger, PointerPhase phase, float x, float y);

private:
    int FingerSlot(std::int64_t finger, bool claim);

    bool _mouseHeld = false;
    std::array<std::optional<std::int64_t>, kMaxFingers> _fingers{};
};

// Queues a pointer event for the interface's next frame step.
void Deliver(const PointerEvent& pointer, Engine::UiSystem& ui);

}  // namespace Vitrok::Platform
