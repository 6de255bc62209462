/*
 * Runs delayed calls and coroutine sequences on the world's clock. Both wait in queues taken by
 * due time, one on game time and one on unscaled time, while sequences without a positive wait go
 * to a next-frame list. RunDue drives it all: next-frame sequences first, then the game queue,
 * then the unscaled one. Queue items and owners' lists share the same state objects, so cancelling
 * through an owner only marks or finishes the state, and the stale queue item is dropped when its
 * turn comes. While game code runs, the clock's current time is moved to the moment that code was
 * due.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Sequence.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {

// Sums of float delays and frame times drift apart by far less than this.
constexpr double kDueTolerance = 1e-5;

// An owner whose object is on its way out runs nothing more: what it asked for before Destroy
// was cancelled then, and nothing asked for since may reach it before it goes.
bool OwnerAlive(const Ref<Component>& owner) {
    // A null owner also counts as not alive, so for ownerless calls hasOwner has to be tested
    // first.
    const Component* component = owner.Get();
    return component && !component->GetGameObject().IsBeingDestroyed();
}

}  // namespace

namespace detail {

SequenceState::~SequenceState() {
    if (handle) {
        handle.destroy();
    }
}

}  // namespace detail

Scheduler::~Scheduler() = default;

std::shared_ptr<detail::ScheduledCall> Scheduler::Add(Component* owner, std::string name,
                                                      double delay, double period,
                                                      std::function<void()> action) {
    const Time& time = _world.GetTime();
    auto call = std::make_shared<detail::ScheduledCall>();
    call->owner = Ref<Component>(owner);
    // Recorded apart from the reference, which alone could not tell a call made without an owner
    // from one whose owner has gone.
    call->hasOwner = owner != nullptr;
    call->name = std::move(name);
    call->due = time.Now() + std::max(delay, 0.0);
    call->period = period;
    // A call without delay is already due, so the frame number holds it back: asked for in frame
    // 10, it runs in frame 11 at the earliest, even if the queue is being run right now.
    call->earliestFrame = delay <= 0.0 ? time.FrameCount() + 1 : 0;
    call->action = std::move(action);
    if (owner) {
        // Calls that ran once are marked cancelled by RunCall and leave the owner's list here, at
        // its next Add.
        std::erase_if(owner->_calls, [](const auto& kept) { return kept->cancelled; });
        owner->_calls.push_back(call);
    }
    Push(_gameQueue, Item{call->due, 0, call, nullptr});
    return call;
}

void Scheduler::Push(Queue& queue, Item item) {
    item.order = ++_order;
    queue.push(std::move(item));
}

void Scheduler::Invoke(Component& owner, std::string name, double delay,
                       std::function<void()> action) {
    Add(&owner, std::move(name), delay, 0.0, std::move(action));
}

void Scheduler::InvokeRepeating(Component& owner, std::string name, double first, double period,
                                std::function<void()> action) {
    // Written as a negation so that NaN is refused too. RunCall would treat a period of 0 as a
    // single call.
    if (!(period > 0.0)) {
        throw EngineError("InvokeRepeating('" + name + "') needs a period above 0, not " +
                          std::to_string(period));
    }
    Add(&owner, std::move(name), first, period, std::move(action));
}

void Scheduler::CancelInvoke(Component& owner, std::string_view name) {
    std::erase_if(owner._calls, [name](const auto& call) {
        if (call->name != name) {
            return false;
        }
        call->cancelled = true;
        return true;
    });
}

void Scheduler::CancelAllInvokes(Component& owner) {
    for (const auto& call : owner._calls) {
        call->cancelled = true;
    }
    owner._calls.clear();
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    // A single call no longer counts once its action has begun, because RunCall marks it
    // beforehand.
    return std::any_of(owner._calls.begin(), owner._calls.end(),
                       [name](const auto& call) { return !call->cancelled && call->name == name; });
}

void Scheduler::RunLater(double delay, std::function<void()> action) {
    Add(nullptr, "", delay, 0.0, std::move(action));
}

void Scheduler::StartSequence(Component& owner, Sequence sequence) {
    auto state = std::make_shared<detail::SequenceState>();
    // The state owns the coroutine from here on, so the early return below destroys it through the
    // state's destructor.
    state->handle = sequence.Release();
    state->owner = Ref<Component>(owner);
    if (!state->handle || !OwnerAlive(state->owner)) {
        return;
    }
    std::erase_if(owner._sequences, [](const auto& kept) { return !kept->handle; });
    owner._sequences.push_back(state);
    // The sequence runs up to its first wait before StartSequence returns.
    Resume(state, _world.GetTime().Now());
}

void Scheduler::StopSequences(Component& owner) {
    for (const auto& state : owner._sequences) {
        state->cancelled = true;
        // A sequence that stops its own owner is still on the stack: it ends when it suspends.
        if (!state->running) {
            Finish(*state);
        }
    }
    owner._sequences.clear();
}

bool Scheduler::IsRunningSequences(const Component& owner) const {
    return std::any_of(owner._sequences.begin(), owner._sequences.end(), [](const auto& state) {
        return state->handle && !state->cancelled && !state->handle.done();
    });
}

void Scheduler::RunDue() {
    Time& time = _world.GetTime();
    // Only those that began waiting in an earlier frame: a wait reached in this frame's hooks
    // ends in the next frame.
    std::vector<Waiting> ready;
    std::erase_if(_nextFrame, [&ready, &time](Waiting& waiting) {
        if (waiting.queuedInFrame >= time.FrameCount()) {
            return false;
        }
        ready.push_back(std::move(waiting));
        return true;
    });
    // Resuming may add to _nextFrame, so the ready ones are run from a list of their own.
    for (const Waiting& waiting : ready) {
        Resume(waiting.sequence, time.FrameTime());
    }
    RunQueue(_gameQueue, time.FrameTime(), true);
    RunQueue(_unscaledQueue, time.UnscaledTime(), false);
    SetNow(time.FrameTime(), true);
}

void Scheduler::RunQueue(Queue& queue, double now, bool gameTime) {
    const std::int64_t frame = _world.GetTime().FrameCount();
    std::vector<Item> notYet;
    // The top is read afresh each time because running an item may queue more. A call due at 1.0
    // with period 0.25 runs at 1.0, 1.25 and 1.5 when the frame time is 1.6, and 1.75 stays
    // queued.
    while (!queue.empty() && queue.top().due <= now + kDueTolerance) {
        Item item = queue.top();
        queue.pop();
        if (item.call) {
            detail::ScheduledCall& call = *item.call;
            if (call.cancelled || (call.hasOwner && !OwnerAlive(call.owner))) {
                continue;
            }
            if (call.earliestFrame > frame) {
                // Put back only after the loop: pushed at once, it would come up as due again
                // without end.
                notYet.push_back(std::move(item));
                continue;
            }
            RunCall(item.call, item.due, queue);
        } else if (item.sequence) {
            // A game-time wait resumes at its exact due time. An unscaled due time means nothing
            // on the game clock, so the frame time stands in.
            Resume(item.sequence, gameTime ? item.due : _world.GetTime().FrameTime());
        }
    }
    for (Item& item : notYet) {
        queue.push(std::move(item));
    }
}

void Scheduler::RunCall(const std::shared_ptr<detail::ScheduledCall>& call, double due,
                        Queue& queue) {
    const bool repeats = call->period > 0.0;
    if (!repeats) {
        call->cancelled = true;
    }
    SetNow(due, true);
    const Component* owner = call->owner.Get();
    // As World::Guard, with the call's name put together only for a report.
    try {
        call->action();
    } catch (const std::exception& error) {
        _world.ReportError(owner, "delayed call '" + call->name + "'", error.what());
    } catch (...) {
        _world.ReportError(owner, "delayed call '" + call->name + "'", "unknown error");
    }
    SetNow(_world.GetTime().FrameTime(), true);
    // Tested after the action, which may have cancelled the call or destroyed its owner. An action
    // that threw is still repeated.
    if (repeats && !call->cancelled && (!call->hasOwner || OwnerAlive(call->owner))) {
        // Counted from the due time, not the frame time, so lateness does not add up.
        call->due = due + call->period;
        Push(queue, Item{call->due, 0, call, nullptr});
    }
}

void Scheduler::Resume(const std::shared_ptr<detail::SequenceState>& state, double logicalNow) {
    if (!state->handle || state->cancelled) {
        return;
    }
    Component* owner = state->owner.Get();
    if (!OwnerAlive(state->owner)) {
        Finish(*state);
        return;
    }
    // Resume can be nested, as when a running sequence starts another, so the outer code gets its
    // own time back.
    const double previousNow = _world.GetTime().Now();
    SetNow(logicalNow, true);
    // Tells StopSequences not to destroy a coroutine that is still executing.
    state->running = true;
    state->handle.resume();
    state->running = false;
    SetNow(previousNow, true);

    auto& promise = state->handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& error) {
            _world.ReportError(owner, "timed sequence", error.what());
        } catch (...) {
            _world.ReportError(owner, "timed sequence", "unknown error");
        }
        // Only after the report, since the error is held in the promise, which goes with the
        // coroutine.
        Finish(*state);
        return;
    }
    if (state->handle.done() || state->cancelled) {
        Finish(*state);
        return;
    }

    const WaitRequest request = promise.request;
    switch (request.kind) {
        case WaitRequest::Kind::GameSeconds:
            if (request.seconds > 0.0) {
                // A 0.5 second wait reached at logical time 2.0 is due at 2.5. If the frame that
                // resumes it is at 2.52, a second such wait is still due at 3.0.
                Push(_gameQueue, Item{logicalNow + request.seconds, 0, nullptr, state});
                return;
            }
            // A wait of zero or less falls through to the next-frame list, so a loop of such waits
            // advances once a frame.
            break;
        case WaitRequest::Kind::UnscaledSeconds:
            if (request.seconds > 0.0) {
                Push(_unscaledQueue,
                     Item{_world.GetTime().UnscaledTime() + request.seconds, 0, nullptr, state});
                return;
            }
            break;
        case WaitRequest::Kind::NextFrame:
        case WaitRequest::Kind::Nothing:
            break;
    }
    _nextFrame.push_back({state, _world.GetTime().FrameCount()});
}

void Scheduler::Finish(detail::SequenceState& state) {
    if (state.handle) {
        state.handle.destroy();
        // The empty handle prevents a second destroy, makes Resume ignore leftover queue items and
        // lets StartSequence prune the state.
        state.handle = {};
    }
}

void Scheduler::SetNow(double now, bool gameTime) {
    if (gameTime) {
        _world.GetTime()._now = now;
    }
}

void Scheduler::Clear() {
    // This drops only the queues' share: a state still in its owner's list lives on, but nothing
    // here will resume it.
    _gameQueue = Queue();
    _unscaledQueue = Queue();
    _nextFrame.clear();
}

}  // namespace Engine
