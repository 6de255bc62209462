/*
 * Checks who is called when an event is raised, in what order, and how listening ends: by an
 * explicit unsubscribe, by destruction of the owning object or by the end of a token. Component
 * listeners append their name and the value to the fixture's list, so one comparison covers both
 * order and count. Tests with plain callbacks use an event of their own, while the component tests
 * share one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

using Engine::Event;
using Engine::World;

// Outlives each test's world, so a test has to remove its surviving listeners before it ends. It
// stands outside the fixture so that Heard can reach it.
Event<int> gRaised;

class Listener : public Engine::Component {
    ENGINE_COMPONENT("Testing.Listener", Listener, Engine::Component)

public:
    std::vector<std::string>* calls = nullptr;
    std::string name;
    bool leaveWhenCalled = false;

    void Heard(int value) {
        calls->push_back(name + "=" + std::to_string(value));
        if (leaveWhenCalled) {
            gRaised.Unsubscribe(*this, &Listener::Heard);
        }
    }
};

struct EventTest : ::testing::Test {
    std::vector<std::string> calls;
    World world;

    Listener& Make(std::string name) {
        Listener& listener = world.CreateObject(name).AddComponent<Listener>();
        listener.calls = &calls;
        listener.name = std::move(name);
        return listener;
    }
};

TEST_F(EventTest, RaisingCallsASnapshotSoAListenerMayLeaveDuringTheCall) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    Listener& c = Make("c");
    a.leaveWhenCalled = true;
    gRaised.Subscribe(a, &Listener::Heard);
    gRaised.Subscribe(b, &Listener::Heard);
    gRaised.Subscribe(c, &Listener::Heard);
    gRaised.Raise(1);
    gRaised.Raise(2);
    // a removes itself during the first raise, yet b and c still hear 1; the second raise reaches
    // just those two.
    EXPECT_EQ(calls, (std::vector<std::string>{"a=1", "b=1", "c=1", "b=2", "c=2"}));
    gRaised.Unsubscribe(b, &Listener::Heard);
    gRaised.Unsubscribe(c, &Listener::Heard);
    EXPECT_FALSE(gRaised.HasListeners());
}

TEST_F(EventTest, TheSamePairTwiceIsListedTwiceAndOneUnsubscribeRemovesOne) {
    Listener& a = Make("a");
    gRaised.Subscribe(a, &Listener::Heard);
    gRaised.Subscribe(a, &Listener::Heard);
    gRaised.Raise(7);
    gRaised.Unsubscribe(a, &Listener::Heard);
    gRaised.Raise(8);
    gRaised.Unsubscribe(a, &Listener::Heard);
    gRaised.Raise(9);
    // Two entries hear 7, the one left hears 8, and none is left for 9.
    EXPECT_EQ(calls, (std::vector<std::string>{"a=7", "a=7", "a=8"}));
}

TEST_F(EventTest, ListenersOfDestroyedOwnersAreSkipped) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    gRaised.Subscribe(a, &Listener::Heard);
    gRaised.Subscribe(b, &Listener::Heard);
    world.Destroy(a.GetGameObject());
    // Destroy alone leaves the object in place until the step, so without this line the raise
    // would not meet an owner that is gone.
    world.Step(0.02f);
    gRaised.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"b=3"}));
    EXPECT_EQ(gRaised.ListenerCount(), 1u);
    gRaised.Unsubscribe(b, &Listener::Heard);
}

TEST_F(EventTest, AListenerOnItsWayOutHearsNothingMore) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    gRaised.Subscribe(a, &Listener::Heard);
    gRaised.Subscribe(b, &Listener::Heard);
    // Destroyed at the end of the frame step; its deactivation would unsubscribe it only then.
    world.Destroy(a.GetGameObject());
    gRaised.Raise(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"b=4"}));
    world.Step(0.02f);
    gRaised.Unsubscribe(b, &Listener::Heard);
}

TEST_F(EventTest, AnErrorInAListenerEndsTheRaisingAndReachesTheCaller) {
    Event<> event;
    int later = 0;
    // The token has to be kept in a variable: dropping it would end the listening before the
    // raise.
    auto failing = event.Listen([] { throw Engine::EngineError("listener failed"); });
    auto after = event.Listen([&] { ++later; });
    EXPECT_THROW(event.Raise(), Engine::EngineError);
    EXPECT_EQ(later, 0);
}

TEST_F(EventTest, ListenTokenUnsubscribesWhenItEnds) {
    Event<int> event;
    int heard = 0;
    {
        auto token = event.Listen([&](int value) { heard += value; });
        event.Raise(2);
    }
    event.Raise(5);
    EXPECT_EQ(heard, 2);
}

}  // namespace
