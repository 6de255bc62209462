#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

namespace Engine {

class Component;
class World;

namespace detail {

// A delayed call, repeating or not, owned by a component (or by the world itself).
struct ScheduledCall {
    Ref<Component> owner;
    bool hasOwner = false;
    std::string name;
    double due = 0.0;
    double period = 0.0;  // 0: runs once
    std::int64_t earliestFrame = 0;
    std::function<void()> action;
    bool cancelled = false;
};

// A running timed sequence.
struct SequenceState {
    Sequence::Handle handle;
    Ref<Component> owner;
    bool running = false;
    bool cancelled = false;

    ~SequenceState();
};

}  // namespace detail

// Delayed calls and timed sequences on game time (waits on unscaled time and for the next frame
// as well). Due work runs in step 5 of the frame, in order of due time; a repeating call that
// fell behind catches up within the frame. A delay or wait of 0 runs in the next frame.
class Scheduler {
public:
    explicit Scheduler(World& world) : _world(world) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Invoke(Component& owner, std::string name, double delay, std::function<void()> action);
    void InvokeRepeating(Component& owner, std::string name, double first, double period,
                         std::function<void()> action);
    void CancelInvoke(Component& owner, std::string_view name);
    void CancelAllInvokes(Component& owner);
    bool IsInvoking(const Component& owner, std::string_view name) const;

    // Runs `action` after `delay` seconds of game time; owned by the world, not by a component.
    void RunLater(double delay, std::function<void()> action);

    void StartSequence(Component& owner, Sequence sequence);
    void StopSequences(Component& owner);
    // Whether a sequence the component started is still under way.
    bool IsRunningSequences(const Component& owner) const;

    // Step 5 of the frame step.
    void RunDue();

    // Ends every sequence and forgets every call, without running anything.
    void Clear();

private:
    struct Item {
        double due;
        std::uint64_t order;
        std::shared_ptr<detail::ScheduledCall> call;
        std::shared_ptr<detail::SequenceState> sequence;

        bool operator>(const Item& other) const {
            return due != other.due ? due > other.due : order > other.order;
        }
    };
    using Queue = std::priority_queue<Item, std::vector<Item>, std::greater<>>;

    std::shared_ptr<detail::ScheduledCall> Add(Component* owner, std::string name, double delay,
                                               double period, std::function<void()> action);
    void Push(Queue& queue, Item item);
    void RunQueue(Queue& queue, double now, bool gameTime);
    void RunCall(const std::shared_ptr<detail::ScheduledCall>& call, double due, Queue& queue);
    void Resume(const std::shared_ptr<detail::SequenceState>& state, double logicalNow);
    void Finish(detail::SequenceState& state);
    void SetNow(double now, bool gameTime);

    World& _world;
    Queue _gameQueue;
    Queue _unscaledQueue;
    struct Waiting {
        std::shared_ptr<detail::SequenceState> sequence;
        std::int64_t queuedInFrame;
    };
    // Sequences waiting for the next frame, with the frame they started waiting in.
    std::vector<Waiting> _nextFrame;
    std::vector<std::shared_ptr<detail::SequenceState>> _sequences;
    std::uint64_t _order = 0;
    bool _clearing = false;
};

}  // namespace Engine
