/*
 * Steps a World by hand and checks what runs on its clock: coroutines, named delayed calls, tweens
 * and fixed steps. Coroutines write names stamped with game time into a Timeline component,
 * callbacks mostly bump local counters, and the tests compare both after stepping. The fixture
 * supplies one world with one object that carries the Timeline, and the clock stands still until a
 * test calls Step or Advance. Several tests deactivate or destroy that object, from outside or
 * from within a callback, to pin down which pending work ends with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Sequence.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"

namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::World;

// Records named moments with the game time at which they happened.
class Timeline : public Engine::Component {
    ENGINE_COMPONENT("Testing.Timeline", Timeline, Engine::Component)

public:
    std::vector<std::pair<std::string, double>> marks;

    void Mark(std::string what) { marks.emplace_back(std::move(what), GetWorld().GetTime().Now()); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& mark : marks) {
            names.push_back(mark.first);
        }
        return names;
    }

    Engine::Sequence WaitThenFrame() {
        Mark("begin");
        co_await Engine::Wait(0.5);
        Mark("waited");
        co_await Engine::NextFrame();
        Mark("next frame");
    }

    // The mark comes before the wait, so the first one is made by the start itself: Steps(4, 0.1)
    // marks at 0, 0.1, 0.2 and 0.3 s, then waits once more without marking.
    Engine::Sequence Steps(int count, double every) {
        for (int i = 0; i < count; ++i) {
            Mark("step " + std::to_string(i));
            co_await Engine::Wait(every);
        }
    }

    Engine::Sequence HideSelfThenContinue() {
        Mark("hiding");
        // The coroutine is itself running when its object goes inactive. Control comes back here
        // and reaches the wait below, from which it must not be resumed.
        GetGameObject().SetActive(false);
        co_await Engine::Wait(0.1);
        Mark("never");
    }

    Engine::Sequence OneFrame() {
        Mark("before");
        co_await Engine::NextFrame();
        Mark("after");
    }

    // Marks on another timeline, so that what it did can be read after this one is gone.
    Engine::Sequence MarkOn(Timeline& where) {
        where.Mark("sequence");
        co_await Engine::NextFrame();
        where.Mark("sequence after a frame");
    }

    Engine::Sequence FailAfterAFrame() {
        // Waiting first moves the exception into a later world step. Without the wait it would be
        // thrown in the first stretch, which StartCoroutine runs at once.
        co_await Engine::NextFrame();
        throw Engine::EngineError("configuration missing");
    }
};

// Starts a one-frame sequence from its first frame hook.
class FrameStarter : public Engine::Component {
    ENGINE_COMPONENT("Testing.FrameStarter", FrameStarter, Engine::Component)

public:
    // Must be set before the first step, since Update dereferences it without a check.
    Timeline* timeline = nullptr;

protected:
    void Update() override {
        // Update runs again in later frames; without the flag each of them would start another
        // coroutine and add another "before" to the record.
        if (!started) {
            started = true;
            timeline->StartCoroutine(timeline->OneFrame());
        }
    }

private:
    bool started = false;
};

class StepCounter : public Engine::Component {
    ENGINE_COMPONENT("Testing.StepCounter", StepCounter, Engine::Component)

public:
    // Points at a counter owned by the test, which must be set before a fixed step runs and must
    // outlive the stepping.
    int* steps = nullptr;

protected:
    void FixedUpdate() override { ++*steps; }
};

struct TimingTest : ::testing::Test {
    // Declared first because the two references below are initialised from it in declaration
    // order. They refer to objects of the world, so they are not to be used once a test has
    // destroyed the object.
    World world;
    GameObject& object = world.CreateObject("Clock");
    Timeline& timeline = object.AddComponent<Timeline>();

    void Advance(double seconds, float dt = 0.02f) {
        // Adding 0.5 rounds to the nearest frame count. The float 1/60 is slightly more than a
        // sixtieth, so 1.0 / dt is about 59.999997, and truncation alone would give 59 frames
        // instead of 60.
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) {
            world.Step(dt);
        }
    }
};

TEST_F(TimingTest, SequenceRunsItsFirstStretchAtOnceThenWaitsGameTimeAndOneFrame) {
    // Moves the clock off zero, so that a wait measured from its own start (due at 0.52) can be
    // told from one measured from time zero (due at 0.5).
    world.Step(0.02f);
    timeline.StartCoroutine(timeline.WaitThenFrame());
    EXPECT_EQ(timeline.Names(), (std::vector<std::string>{"begin"}));
    // 24 frames bring the clock to 0.50, short of the due time 0.52; the single frame after that
    // reaches it.
    Advance(0.48);
    EXPECT_EQ(timeline.marks.size(), 1u);
    Advance(0.02);
    ASSERT_EQ(timeline.marks.size(), 2u);
    EXPECT_NEAR(timeline.marks[1].second, 0.52, 1e-6) << "waits are measured from where the wait began";
    world.Step(0.02f);
    EXPECT_EQ(timeline.Names().back(), "next frame");
}

TEST_F(TimingTest, AWaitForTheNextFrameReachedInAFrameHookEndsInTheNextFrame) {
    object.AddComponent<FrameStarter>().timeline = &timeline;
    // The coroutine starts inside this step's Update. If the same step went on to resume
    // next-frame waits, "after" would already be recorded here.
    world.Step(0.02f);
    EXPECT_EQ(timeline.Names(), (std::vector<std::string>{"before"}));
    world.Step(0.02f);
    EXPECT_EQ(timeline.Names(), (std::vector<std::string>{"before", "after"}));
}

TEST_F(TimingTest, ChainedWaitsDoNotDriftWithTheFrameRate) {
    timeline.StartCoroutine(timeline.Steps(4, 0.1));
    Advance(1.0, 1.0f / 60.0f);
    ASSERT_EQ(timeline.marks.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The tolerance is far below one frame of about 0.0167 s, so a wait that ended a frame
        // late, or passed its delay on to the next wait, would fail.
        EXPECT_NEAR(timeline.marks[i].second, 0.1 * i, 1e-6);
    }
}

TEST_F(TimingTest, SequenceStopsWithItsOwnersDeactivationAndDestruction) {
    timeline.StartCoroutine(timeline.Steps(10, 0.1));
    Advance(0.2);
    // Marks at 0, 0.1 and 0.2 s exist by now. Switching the object off and straight on again must
    // not revive the coroutine, so the count stays at 3 for the whole next second.
    object.SetActive(false);
    object.SetActive(true);
    Advance(1.0);
    EXPECT_EQ(timeline.marks.size(), 3u);

    timeline.StartCoroutine(timeline.Steps(10, 0.1));
    // The Ref turns false once its component is gone, which lets the test ask about the timeline
    // without touching the plain reference after the destruction.
    const Ref<Timeline> alive(timeline);
    world.Destroy(object);
    Advance(1.0);
    EXPECT_FALSE(alive);
}

TEST_F(TimingTest, SequenceThatDeactivatesItsOwnObjectEndsCleanly) {
    timeline.StartCoroutine(timeline.HideSelfThenContinue());
    Advance(0.5);
    EXPECT_EQ(timeline.Names(), (std::vector<std::string>{"hiding"}));
}

TEST_F(TimingTest, ErrorInASequenceIsLoggedWithItsOwner) {
    world.GetLog().SetSink({});
    timeline.StartCoroutine(timeline.FailAfterAFrame());
    // The coroutine throws during this step, and the step has to return normally with the error in
    // the log.
    world.Step(0.02f);
    const auto errors = world.GetLog().Messages(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The owner is described by the type name registered in ENGINE_COMPONENT and by the object
    // name the fixture chose.
    EXPECT_NE(errors[0].find("timed sequence of Testing.Timeline on 'Clock'"), std::string::npos);
    EXPECT_NE(errors[0].find("configuration missing"), std::string::npos);
}

TEST_F(TimingTest, DelayedCallsByNameCanBeCancelledAndRepeatingOnesRepeat) {
    int once = 0;
    int repeated = 0;
    timeline.Invoke("Once", 0.1f, [&] { ++once; });
    // Shares its name with the call above, so a cancellation that reached only one of them would
    // leave the counter at 1.
    timeline.Invoke("Once", 0.2f, [&] { ++once; });
    timeline.InvokeRepeating("Tick", 0.5f, 0.25f, [&] { ++repeated; });
    EXPECT_TRUE(timeline.IsInvoking("Once"));
    timeline.CancelInvoke("Once");
    EXPECT_FALSE(timeline.IsInvoking("Once"));
    Advance(1.0);
    EXPECT_EQ(once, 0) << "cancelling a name cancels every call under it";
    EXPECT_EQ(repeated, 3) << "at 0.5, 0.75 and 1.0 s";
    timeline.CancelInvoke("Tick");
    Advance(1.0);
    EXPECT_EQ(repeated, 3);
}

TEST_F(TimingTest, RepeatingCallCatchesUpWithinALongFrame) {
    std::vector<double> at;
    timeline.InvokeRepeating("Tick", 0.1f, 0.1f, [&] { at.push_back(world.GetTime().Now()); });
    // A single step passes the due times 0.1, 0.2 and 0.3, so all three calls have to run within
    // it, not one per frame.
    world.Step(0.3f);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[2], 0.3, 1e-6);
}

TEST_F(TimingTest, NothingOnGameTimeMovesWhileTheScaleIsZeroButAnUnscaledTweenDoes) {
    int calls = 0;
    timeline.Invoke("Later", 0.1f, [&] { ++calls; });
    timeline.StartCoroutine(timeline.Steps(3, 0.1));
    Engine::Transform& scaled = world.CreateObject("Scaled").GetTransform();
    Engine::Transform& unscaled = world.CreateObject("Unscaled").GetTransform();
    world.GetTweens().ScaleTo(scaled, 2.0f, 0.5f);
    world.GetTweens().ScaleTo(unscaled, 2.0f, 0.5f).SetUnscaled();
    int fixedSteps = 0;
    world.CreateObject("Physics").AddComponent<StepCounter>().steps = &fixedSteps;

    world.GetTime().SetTimeScale(0.0f);
    Advance(1.0);
    EXPECT_EQ(calls, 0);
    // This one mark is the coroutine's first stretch, made inside StartCoroutine before the scale
    // went to zero.
    EXPECT_EQ(timeline.marks.size(), 1u);
    EXPECT_EQ(fixedSteps, 0);
    // Compared exactly, because the scaled tween must not have made even a tiny bit of progress
    // from 1.
    EXPECT_EQ(scaled.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(unscaled.LocalScale().x, 2.0f);

    world.GetTime().SetTimeScale(1.0f);
    Advance(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timeline.marks.size(), 3u);
    // 25 frames of 0.02 s give 25 fixed steps: the second spent at scale zero leaves no backlog to
    // catch up on.
    EXPECT_EQ(fixedSteps, 25);
    EXPECT_FLOAT_EQ(scaled.LocalScale().x, 2.0f);
}

TEST_F(TimingTest, TweensCompleteOnceAndCanBeKilledWithOrWithoutCompletion) {
    Engine::Transform& target = object.GetTransform();
    int completed = 0;
    world.GetTweens().ScaleTo(target, 3.0f, 1.0f).OnComplete([&] { ++completed; });
    Advance(0.5);
    // Half of the way from 1 to 3.
    EXPECT_NEAR(target.LocalScale().x, 2.0f, 1e-4);
    world.GetTweens().Kill(target, false);
    Advance(1.0);
    EXPECT_NEAR(target.LocalScale().x, 2.0f, 1e-4) << "a kill without completion leaves it where it is";
    EXPECT_EQ(completed, 0);

    world.GetTweens().ScaleTo(target, 5.0f, 1.0f).OnComplete([&] { ++completed; });
    // No step has passed since the tween was made, so the jump to 5 and the completion callback
    // both happen inside Kill. The steps below check that the callback does not run a second time.
    world.GetTweens().Kill(target, true);
    EXPECT_FLOAT_EQ(target.LocalScale().x, 5.0f);
    EXPECT_EQ(completed, 1);
    Advance(2.0);
    EXPECT_EQ(completed, 1);
}

TEST_F(TimingTest, RotationTweenTravelsBeyondAFullTurn) {
    Engine::Transform& wheel = object.GetTransform();
    std::vector<float> angles;
    world.GetTweens().LocalRotateTo(wheel, Engine::Vector3(0, 0, -323.5f), 1.0f);
    for (int i = 0; i < 4; ++i) {
        Advance(0.25, 0.05f);
        angles.push_back(wheel.LocalEulerAngles().z);
    }
    // A quarter of the way is -80.875 degrees: 279.125 read back in [0, 360).
    EXPECT_NEAR(angles[0], 279.125f, 1e-3);
    // Half way is -161.75 degrees, read back as 198.25, and the end is -323.5, read back as 36.5.
    // Turning the short way to the same orientation would pass 18.25 at the half instead.
    EXPECT_NEAR(angles[1], 198.25f, 1e-3);
    EXPECT_NEAR(angles[3], 36.5f, 1e-3);
}

TEST_F(TimingTest, DestroyingAnObjectEndsItsTweensAndCallsAtOnce) {
    int calls = 0;
    // A zero delay does not call at once; the call is left for the next step, which comes after
    // the destruction.
    timeline.Invoke("Strike", 0.0f, [&] { ++calls; });
    world.GetTweens().ScaleTo(object.GetTransform(), 2.0f, 1.0f);
    world.Destroy(object);
    // Checked before any step, so the tweens must be gone by the time Destroy returns.
    EXPECT_EQ(world.GetTweens().Count(), 0u);
    world.Step(0.02f);
    EXPECT_EQ(calls, 0) << "a destroyed unit strikes no tower later in the same frame";
}

// What the engine calls when it ends an object's tweens may start tweens of its own.
TEST_F(TimingTest, EndCallbacksThatStartTweensWhileADestructionEndsThemRunSafely) {
    GameObject& other = world.CreateObject("Other");
    Engine::Tweens& tweens = world.GetTweens();
    int started = 0;
    for (int i = 0; i < 4; ++i) {
        tweens.ScaleTo(object.GetTransform(), 2.0f, 1.0f).OnEnd([&](bool) {
            // Enough of them to move the list of tweens elsewhere in memory.
            for (int k = 0; k < 64; ++k) {
                // Aimed at the other object, so the destruction in progress has no reason to end
                // these tweens too.
                tweens.ScaleTo(other.GetTransform(), 3.0f, 0.5f);
                ++started;
            }
        });
    }
    world.Destroy(object);
    EXPECT_EQ(started, 4 * 64) << "every ended tween's callback ran once";
    Advance(0.6);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalScale().x, 3.0f) << "what they started runs on";
}

TEST_F(TimingTest, AnEndCallbackThatFailsIsLoggedAndItsObjectIsDestroyedAllTheSame) {
    world.GetLog().SetSink({});
    const Ref<GameObject> doomed(object);
    world.GetTweens().ScaleTo(object.GetTransform(), 2.0f, 1.0f).SetOwner(timeline).OnEnd([](bool) {
        throw Engine::EngineError("cleanup failed");
    });
    // The end callback runs inside Destroy. An exception that escaped it would leave the removal
    // of the object half done.
    EXPECT_NO_THROW(world.Destroy(object));
    world.Step(0.02f);
    EXPECT_FALSE(doomed);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, "cleanup failed"), 1u);
}

// Once Destroy is called nothing more reaches the object, although it goes only at the end of
// the frame step: no tween, delayed call or sequence asked for after that.
TEST_F(TimingTest, NothingAskedOfAnObjectOnItsWayOutRuns) {
    Timeline& other = world.CreateObject("Other").AddComponent<Timeline>();
    int completed = 0;
    world.Step(0.02f);
    // Due at 0.03, inside the long step from 0.02 to 0.12. The late call it asks for is due about
    // 0.04, still in that step and before the object is actually removed.
    other.Invoke("Destroy", 0.01f, [&] {
        world.Destroy(object);
        world.GetTweens().ScaleTo(object.GetTransform(), 2.0f, 0.0f).OnComplete([&] {
            ++completed;
        });
        // Due before the end of this long frame.
        timeline.Invoke("Late", 0.01f, [&] { other.Mark("late call"); });
        // A coroutine normally runs its first stretch at once, so even that has to be refused
        // here. It would mark on the other timeline, which outlives this one.
        timeline.StartCoroutine(timeline.MarkOn(other));
    });
    world.Step(0.1f);
    world.Step(0.02f);
    EXPECT_EQ(completed, 0);
    // The streamed message is evaluated only on failure, when the list has a first element;
    // calling front() on an empty list would be undefined.
    EXPECT_TRUE(other.marks.empty()) << other.Names().front();
}

}  // namespace
