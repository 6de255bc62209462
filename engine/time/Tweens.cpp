/*
 * Tweens live as shared states in one list, with game and unscaled tweens advanced once per frame
 * and physics tweens once per physics step. Each advance turns the clock into progress from 0 to
 * 1, eases it and hands the result to the tween's apply function. Completing and killing both go
 * through End, which only marks the state as ended; Prune drops marked states once no sweep is
 * running. A handle shares the state, so options set through it reach the running tween.
 */
#include "engine/time/Tweens.h"

#include <algorithm>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

// Every ease gives 0 at 0 and 1 at 1, which lets Kill jump to the end by applying a plain 1
// without easing it.
float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::OutBack: {
            constexpr float kOvershoot = 1.70158f;
            const float u = t - 1.0f;
            // The result runs past 1 before settling: at t = 0.5, u is -0.5 and the value about
            // 1.088, so a float going from 0 to 10 is at about 10.88 midway.
            return 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
        }
    }
    return t;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (_state) {
        _state->onComplete = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (_state) {
        _state->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (_state && _state->clock != TweenClock::Physics) {
        _state->clock = unscaled ? TweenClock::Unscaled : TweenClock::Game;
        // Both start times were taken at creation, so changing the clock neither restarts the
        // tween nor loses time already passed.
        _state->start = unscaled ? _state->startUnscaled : _state->startGame;
    }
    return *this;
}

TweenHandle& TweenHandle::OnEnd(std::function<void(bool)> cleanup) {
    if (_state) {
        _state->onEnd = std::move(cleanup);
    }
    return *this;
}

TweenHandle& TweenHandle::SetOwner(Component& owner) {
    if (_state) {
        _state->owner = Ref<Component>(owner);
    }
    return *this;
}

TweenHandle Tweens::Custom(Object& target, GameObject& targetObject, TweenClock clock, float duration,
                           std::function<void(float)> apply) {
    const Time& time = _world.GetTime();
    auto tween = std::make_shared<detail::TweenState>();
    tween->target = Ref<Object>(target);
    tween->targetObject = Ref<GameObject>(targetObject);
    tween->clock = clock;
    // Inside a delayed call Now() is the call's due time: a tween made in a call due at 1.00
    // counts from 1.00 even when the frame is at 1.01.
    tween->startGame = time.Now();
    tween->startUnscaled = time.UnscaledTime();
    tween->start = clock == TweenClock::Unscaled ? tween->startUnscaled : tween->startGame;
    tween->duration = duration;
    tween->apply = std::move(apply);
    _tweens.push_back(tween);
    return TweenHandle(std::move(tween));
}

TweenHandle Tweens::ScaleTo(Transform& target, float scale, float duration) {
    const Vector3 from = target.LocalScale();
    const Vector3 to(scale);
    Transform* transform = &target;
    // Each axis starts from its own scale: (1, 2, 1) going to 3 passes (2, 2.5, 2) halfway. The
    // raw pointer is used only after Advance or Kill has checked the target.
    return Custom(target, target.GetGameObject(), TweenClock::Game, duration,
                  [transform, from, to](float t) { transform->SetLocalScale(glm::mix(from, to, t)); });
}

TweenHandle Tweens::LocalRotateTo(Transform& target, const Vector3& degrees, float duration) {
    const Vector3 from = target.LocalEulerAngles();
    Transform* transform = &target;
    return Custom(target, target.GetGameObject(), TweenClock::Game, duration,
                  [transform, from, degrees](float t) {
                      transform->SetLocalEulerAngles(glm::mix(from, degrees, t));
                  });
}

TweenHandle Tweens::FloatTo(Object& target, GameObject& targetObject, std::function<float()> get,
                            std::function<void(float)> set, float end, float duration) {
    // Read once, at creation; changes made to the value elsewhere meanwhile are overwritten by the
    // next apply.
    const float from = get();
    return Custom(target, targetObject, TweenClock::Game, duration,
                  [set = std::move(set), from, end](float t) { set(from + (end - from) * t); });
}

void Tweens::Kill(const Object& target, bool complete) {
    // Callbacks may start or kill tweens: walk the ones that exist now, and prune afterwards.
    ++_sweeping;
    const auto snapshot = _tweens;
    for (const auto& tween : snapshot) {
        if (tween->ended || !tween->target.Is(target)) {
            continue;
        }
        if (complete && tween->target) {
            _world.Guard(tween->owner.Get(), "tween", [&] { tween->apply(1.0f); });
            Complete(*tween);
        } else {
            End(*tween, false);
        }
    }
    --_sweeping;
    Prune();
}

void Tweens::KillUnder(const GameObject& root) {
    ++_sweeping;
    const auto snapshot = _tweens;
    for (const auto& tween : snapshot) {
        if (!tween->ended && Under(*tween, root)) {
            End(*tween, false);
        }
    }
    --_sweeping;
    Prune();
}

bool Tweens::Under(const detail::TweenState& tween, const GameObject& root) {
    const GameObject* object = tween.targetObject.Get();
    // A tween whose object is gone counts as under any root, so KillUnder ends it as well.
    return !object || object == &root || object->GetTransform().IsChildOf(root.GetTransform());
}

std::size_t Tweens::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& tween) { return !tween->ended; }));
}

void Tweens::RunFrame() {
    Advance(TweenClock::Game, _world.GetTime().FrameTime());
    Advance(TweenClock::Unscaled, _world.GetTime().UnscaledTime());
}

void Tweens::RunPhysicsStep() {
    Advance(TweenClock::Physics, _world.GetTime().Now());
}

void Tweens::Advance(TweenClock clock, double now) {
    // Callbacks may start or kill tweens: walk the ones that exist now, and prune afterwards.
    ++_sweeping;
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A callback that starts a tween may reallocate the list; this copy keeps the state valid,
        // and the fixed count leaves the newcomer for a later advance.
        const std::shared_ptr<detail::TweenState> tween = _tweens[i];
        if (tween->ended || tween->clock != clock) {
            continue;
        }
        // A tween of an object on its way out, started after its tweens were ended, ends too.
        const GameObject* object = tween->targetObject.Get();
        if (!tween->target || !object || object->IsBeingDestroyed()) {
            End(*tween, false);
            continue;
        }
        const float progress = Progress(*tween, now);
        _world.Guard(tween->owner.Get(), "tween", [&] { tween->apply(Evaluate(tween->ease, progress)); });
        // The apply call may itself have killed the tween, and then no completion must follow.
        if (progress >= 1.0f && !tween->ended) {
            Complete(*tween);
        }
    }
    --_sweeping;
    Prune();
}

float Tweens::Progress(detail::TweenState& tween, double now) const {
    if (tween.duration <= 0.0f) {
        return 1.0f;
    }
    if (tween.clock == TweenClock::Physics) {
        // Each call counts as a step, so this must run once per physics step. With a duration of
        // 0.1 and a step of 0.02 the span is 5, and progress goes 0.2, 0.4, 0.6, 0.8, 1.
        ++tween.steps;
        const double span = tween.duration / _world.GetTime().FixedDeltaTime();  // in steps
        // A duration of a whole number of steps ends on its last step, whatever the rounding
        // of the step's length.
        constexpr double kRounding = 1e-3;
        return tween.steps >= span - kRounding ? 1.0f : static_cast<float>(tween.steps / span);
    }
    return static_cast<float>(std::clamp((now - tween.start) / tween.duration, 0.0, 1.0));
}

void Tweens::Complete(detail::TweenState& tween) {
    End(tween, true);
    if (tween.onComplete) {
        _world.Guard(tween.owner.Get(), "tween completion", tween.onComplete);
    }
}

void Tweens::End(detail::TweenState& tween, bool completed) {
    if (tween.ended) {
        return;
    }
    // Set before the cleanup runs, so that a kill from inside it finds the tween already ended and
    // onEnd is not called twice.
    tween.ended = true;
    if (tween.onEnd) {
        // Guarded like every call into game code: an end that throws inside a destruction
        // would otherwise leave the object marked for it and never destroyed.
        _world.Guard(tween.owner.Get(), "tween end", [&] { tween.onEnd(completed); });
    }
}

void Tweens::Prune() {
    // A Kill made by a callback inside Advance arrives here with the counter still at 1; erasing
    // then would shift entries under the outer loop's index.
    if (_sweeping > 0) {
        return;
    }
    std::erase_if(_tweens, [](const auto& tween) { return tween->ended; });
}

void Tweens::Clear() {
    _tweens.clear();
}

}  // namespace Engine
