/*
 * Plays a looping hand animation until the player's first throw is seen. Update first looks for
 * that throw, as the launcher going from ready to not ready during play, and otherwise decides
 * whether the hint shows. While it shows, a clock feeds PoseAt, whose result places and scales the
 * hand. AimLearned in the record ends it for good.
 */
#include "scenes/AimHint.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRect.h"

namespace Scenes {

namespace {

// Shares of a showing: the hand comes down, drags, lets go, then rests out of sight.
constexpr float kPress = 0.15f;
// With a period of 2 s, the press ends at 0.3 s, the drag at 1.2 s and the lift at 1.5 s; the hand
// is then hidden until 2 s.
constexpr float kDrag = 0.60f;
constexpr float kLift = 0.75f;
constexpr float kPressed = 0.8f;

float Smooth(float t) {
    // Eases in and out, with no speed at either end: 0.25 gives 0.156 and 0.5 gives 0.5.
    const float s = std::clamp(t, 0.0f, 1.0f);
    return s * s * (3.0f - 2.0f * s);
}

}  // namespace

void AimHint::Describe(Engine::TypeBuilder<AimHint>& type) {
    type.Field("hint", &AimHint::hint).Public();
    type.Field("hand", &AimHint::hand).Public();
    type.Field("startScreen", &AimHint::startScreen).Public();
    type.Field("launcher", &AimHint::launcher).Public();
    type.Field("stats", &AimHint::stats).Public();
    type.Field("record", &AimHint::record).Public();
    type.Field("firstLevel", &AimHint::firstLevel).Public();
    type.Field("dragFrom", &AimHint::dragFrom).Public();
    type.Field("dragTo", &AimHint::dragTo).Public();
    type.Field("period", &AimHint::period).Public();
}

AimHint::Pose AimHint::PoseAt(float seconds) const {
    // Wraps the time into a share from 0 up to 1; a period of zero or less holds the hand at the
    // start of the press instead of dividing by it.
    const float t = period > 0.0f ? std::fmod(std::max(seconds, 0.0f), period) / period : 0.0f;
    Pose pose;
    if (t < kPress) {
        pose.at = dragFrom;
        pose.scale = 1.0f - (1.0f - kPressed) * Smooth(t / kPress);
    } else if (t < kDrag) {
        // Halfway through, at t = 0.375, a drag from (0, 0) to (60, 260) is at (30, 130).
        pose.at = dragFrom + (dragTo - dragFrom) * Smooth((t - kPress) / (kDrag - kPress));
        pose.scale = kPressed;
    } else if (t < kLift) {
        pose.at = dragTo;
        pose.scale = kPressed + (1.0f - kPressed) * Smooth((t - kDrag) / (kLift - kDrag));
    } else {
        pose.at = dragTo;
        pose.shown = false;
    }
    return pose;
}

bool AimHint::InPlay() const {
    return !startScreen->ActiveInHierarchy() && GetWorld().GetTime().TimeScale() > 0.0f;
}

void AimHint::Show(bool shown) {
    if (hint->ActiveSelf() != shown) {
        hint->SetActive(shown);
    }
}

void AimHint::Update() {
    if (record->AimLearned) {
        Show(false);
        return;
    }
    const bool ready = launcher->IsReady;
    const bool thrown = _wasReady && !ready;
    // Stored before the play check, so a launcher that stops being ready outside play is not taken
    // for a throw later.
    _wasReady = ready;
    if (thrown && InPlay()) {
        record->AimLearned = true;
        Show(false);
        return;
    }
    const bool showing = InPlay() && stats->CurrentLevel() == firstLevel;
    Show(showing);
    // Restarting the clock makes the next showing begin with the press, not mid-drag.
    if (!showing) {
        _clock = 0.0f;
        return;
    }
    // Unscaled time keeps the hand's pace when the game is slowed.
    _clock += GetWorld().GetTime().UnscaledDeltaTime();
    const Pose pose = PoseAt(_clock);
    hand->SetActive(pose.shown);
    hand->GetComponent<Engine::UiRect>()->SetAnchoredPosition(pose.at);
    hand->GetTransform().SetLocalScale(Engine::Vector3(pose.scale, pose.scale, 1.0f));
}

}  // namespace Scenes
