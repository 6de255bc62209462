/*
 * Turns SDL mouse and finger events into positions in image pixels and hands them to one shared
 * PointerInput, whose answer goes back to the caller unchanged. Events of other types give nothing
 * and leave that input untouched.
 */
#include "app/SdlPointers.h"

namespace Vitrok::App {

using Platform::PointerPhase;

std::optional<Platform::PointerEvent> SdlPointers::Translate(const SDL_Event& event,
                                                             WindowSize window, WindowSize image) {
    // Mouse positions come in window units, so on a high-density display with a window 800 wide
    // and an image 1600 wide, x = 100 becomes 200. A zero size falls back to 1 instead of dividing
    // by zero.
    const float scaleX = window.width > 0 ? float(image.width) / float(window.width) : 1.0f;
    const float scaleY = window.height > 0 ? float(image.height) / float(window.height) : 1.0f;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return std::nullopt;
            }
            return _input.MouseButton(event.type == SDL_MOUSEBUTTONDOWN, event.button.x * scaleX,
                                      event.button.y * scaleY);
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            return _input.MouseMove(event.motion.x * scaleX, event.motion.y * scaleY);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Drag;
            // SDL gives finger positions as fractions of the window, so they take the image size
            // directly: 0.5 of 1600 is 800.
            return _input.Finger(event.tfinger.fingerId, phase, event.tfinger.x * image.width,
                                 event.tfinger.y * image.height);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace Vitrok::App
