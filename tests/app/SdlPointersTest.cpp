/*
 * Feeds hand-made SDL mouse and finger events through SdlPointers and compares the pointer events
 * that come out. Each test uses one SdlPointers for its whole list, because what an event means
 * depends on the presses before it. Positions are scaled from window units, or from fractions of
 * the window for fingers, to image pixels. Events that yield no pointer are dropped from the
 * result, so a list of the expected length also proves that the others were ignored.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/SdlPointers.h"

namespace {

using Vitrok::App::SdlPointers;
using Vitrok::App::WindowSize;
using Vitrok::Platform::PointerInput;
using Vitrok::Platform::PointerPhase;

// The union is zeroed first, so fields that are not set here read as 0. A which of 0 stands for a
// real mouse, as opposed to SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.x = x;
    event.button.y = y;
    event.button.button = button;
    event.button.which = which;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.which = which;
    return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in window units like
// those of the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A window of 100 × 200 units whose image is 200 × 400 pixels, as on a dense screen.
constexpr WindowSize kWindow{100, 200};
// Twice the window each way, so a result in the wrong unit is off by a factor of two and cannot
// pass.
constexpr WindowSize kImage{200, 400};

struct Expected {
    PointerPhase phase;
    int pointer;
    float x;
    float y;
};

std::vector<Expected> Translate(SdlPointers& input, const std::vector<SDL_Event>& events) {
    std::vector<Expected> seen;
    for (const SDL_Event& event : events) {
        if (const auto pointer = input.Translate(event, kWindow, kImage)) {
            seen.push_back({pointer->phase, pointer->pointer, pointer->x, pointer->y});
        }
    }
    return seen;
}

void ExpectEvents(const std::vector<Expected>& seen, const std::vector<Expected>& expected) {
    // A different length ends this helper before the loop could index past the shorter list.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].phase, expected[i].phase) << i;
        EXPECT_EQ(seen[i].pointer, expected[i].pointer) << i;
        EXPECT_FLOAT_EQ(seen[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(seen[i].y, expected[i].y) << i;
    }
}

// The press at (10, 20) comes out at (20, 40). The motions before the press and after the release
// yield nothing, since moving counts only while the button is held.
TEST(SdlPointers, TheLeftMouseButtonIsPointerMinusOneInImagePixels) {
    SdlPointers input;
    const auto seen = Translate(
        input, {MouseMotion(5, 5), MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), MouseMotion(30, 40),
                MouseButton(SDL_MOUSEBUTTONUP, 50, 60), MouseMotion(70, 80)});
    ExpectEvents(seen, {{PointerPhase::Down, -1, 20, 40},
                        {PointerPhase::Drag, -1, 60, 80},
                        {PointerPhase::Up, -1, 100, 120}});
}

// SDL can send mouse events made from touches beside the finger events; taking both would count
// one touch twice.
TEST(SdlPointers, MouseEventsMadeFromTouchesAndOtherButtonsAreLeftOut) {
    SdlPointers input;
    const auto seen = Translate(
        input, {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                MouseMotion(20, 20, SDL_TOUCH_MOUSEID),
                MouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
                MouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_LEFT)});
    EXPECT_TRUE(seen.empty()) << "a release without its press is not a pointer up either";
}

// Finger 77 gets number 0 and finger 12 number 1. Once 77 is lifted, finger 5 takes the freed 0
// while 1 is still in use. Finger 99 never went down, so its motion and release are ignored. A
// press at (0.5, 0.25) lands on pixel (100, 100).
TEST(SdlPointers, FingersTakeTheLowestFreeNumberAndGiveItBackWhenLifted) {
    SdlPointers input;
    const auto seen = Translate(
        input, {Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f),
                Finger(SDL_FINGERMOTION, 77, 0.75f, 0.5f), Finger(SDL_FINGERUP, 77, 0.75f, 0.5f),
                Finger(SDL_FINGERDOWN, 5, 1.0f, 1.0f), Finger(SDL_FINGERMOTION, 99, 0.2f, 0.2f),
                Finger(SDL_FINGERUP, 99, 0.2f, 0.2f)});
    ExpectEvents(seen, {{PointerPhase::Down, 0, 100, 100},
                        {PointerPhase::Down, 1, 20, 40},
                        {PointerPhase::Drag, 0, 150, 200},
                        {PointerPhase::Up, 0, 150, 200},
                        {PointerPhase::Down, 0, 200, 400}});
}

TEST(SdlPointers, MoreFingersThanFollowedAreLeftOut) {
    SdlPointers input;
    std::vector<SDL_Event> events;
    // Runs one past the limit, so the last finger finds no free number.
    for (int finger = 0; finger <= PointerInput::kMaxFingers; ++finger) {
        events.push_back(Finger(SDL_FINGERDOWN, 1000 + finger, 0.5f, 0.5f));
    }
    events.push_back(Finger(SDL_FINGERDOWN, 1000, 0.5f, 0.5f));  // already down
    EXPECT_EQ(Translate(input, events).size(), static_cast<std::size_t>(PointerInput::kMaxFingers));
}

}  // namespace
