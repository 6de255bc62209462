#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

namespace Engine {

class Component;
class GameObject;
class Object;
class Transform;
class World;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };

float Evaluate(Ease ease, float t);

// Which clock drives a tween.
enum class TweenClock {
    Game,      // game time, advanced in step 5 of the frame; stops while the time scale is 0
    Unscaled,  // real time, advanced in step 5; runs on while the game is paused
    // Game time counted in physics steps, advanced in each step before the simulation: the
    // first step after the tween begins is its first, wherever in a step's span of game time
    // it began, so that it runs the same whatever the frame timing.
    Physics,
};

namespace detail {

struct TweenState {
    Ref<Object> target;
    Ref<GameObject> targetObject;
    Ref<Component> owner;  // for error messages; may be empty
    TweenClock clock = TweenClock::Game;
    Ease ease = Ease::Linear;
    double start = 0.0;  // on the tween's clock
    double startGame = 0.0;
    double startUnscaled = 0.0;
    float duration = 0.0f;
    int steps = 0;                     // physics steps run, on the physics clock
    std::function<void(float)> apply;  // eased progress in [0, 1]
    std::function<void()> onComplete;
    std::function<void(bool)> onEnd;   // after completion (true) or a kill (false): the tween's own cleanup
    bool ended = false;
};

}  // namespace detail

// A running tween. Options may be set right after it is made, before the next frame step.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenState> state) : _state(std::move(state)) {}

    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& SetEase(Ease ease);
    // Runs on real time, also while the time scale is 0.
    TweenHandle& SetUnscaled(bool unscaled = true);
    // The tween's own cleanup, before the completion callback; told whether it completed.
    TweenHandle& OnEnd(std::function<void(bool)> cleanup);
    // Names the component whose callback this is, for error messages.
    TweenHandle& SetOwner(Component& owner);
    bool IsActive() const { return _state && !_state->ended; }

private:
    std::shared_ptr<detail::TweenState> _state;
};

// Tweens with linear easing unless told otherwise. Each belongs to a target object; killing the
// target's tweens, or destroying its scene object, ends them.
class Tweens {
public:
    explicit Tweens(World& world) : _world(world) {}

    // The transform's uniform local scale from its present x scale to `scale`.
    TweenHandle ScaleTo(Transform& target, float scale, float duration);
    // The local rotation from its present Euler angles to `degrees`, travelling the whole way
    // (beyond a full turn, or the long way round) rather than the shortest path.
    TweenHandle LocalRotateTo(Transform& target, const Vector3& degrees, float duration);
    // Any float of `target` (a fill amount, say) from `get()` to `end`.
    TweenHandle FloatTo(Object& target, GameObject& targetObject, std::function<float()> get,
                        std::function<void(float)> set, float end, float duration);
    // A tween of any kind; `apply` receives the eased progress.
    TweenHandle Custom(Object& target, GameObject& targetObject, TweenClock clock, float duration,
                       std::function<void(float)> apply);

    // Ends every tween of `target`: jumping to the end and calling completion when `complete`,
    // else leaving the target where it is.
    void Kill(const Object& target, bool complete);
    // Ends, without completing, every tween whose target belongs to `root`'s subtree.
    void KillUnder(const GameObject& root);
    std::size_t Count() const;

    // Step 5 of the frame: game-time and unscaled tweens.
    void RunFrame();
    // Inside each physics step.
    void RunPhysicsStep();
    void Clear();

private:
    static bool Under(const detail::TweenState& tween, const GameObject& root);
    void Advance(TweenClock clock, double now);
    float Progress(detail::TweenState& tween, double now) const;
    void Complete(detail::TweenState& tween);
    void End(detail::TweenState& tween, bool completed);
    void Prune();

    World& _world;
    std::vector<std::shared_ptr<detail::TweenState>> _tweens;
    int _sweeping = 0;
};

}  // namespace Engine
