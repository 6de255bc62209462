#pragma once

#include <cstdint>

namespace Engine {

// Game time (real time × time scale) and unscaled time, advanced once per frame step.
class Time {
public:
    // Game time in seconds at the current moment of the frame step: the frame's time in frame
    // hooks, the physics step's time inside physics steps, and the due time of a delayed call or
    // timed sequence while it runs, so that chained delays do not drift with the frame rate.
    double Now() const { return _now; }
    // Game time at the start of this frame.
    double FrameTime() const { return _frameTime; }
    double UnscaledTime() const { return _unscaledTime; }
    // The game time of the frame (the fixed step inside physics steps).
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    // The physics world's step.
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    std::int64_t FrameCount() const { return _frameCount; }

    float TimeScale() const { return _timeScale; }
    // 0 stops game time: no physics steps, no delayed calls, timed waits or game-time tweens.
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

    // The longest game time one frame may advance; a long stall is not caught up beyond it.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

private:
    friend class World;
    friend class Scheduler;

    double _now = 0.0;
    double _frameTime = 0.0;
    double _fixedTime = 0.0;
    double _unscaledTime = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _fixedDeltaTime = 0.02f;
    float _timeScale = 1.0f;
    std::int64_t _frameCount = 0;
};

}  // namespace Engine
