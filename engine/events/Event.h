#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace Engine {

namespace detail {

// The identity of a member function: its bytes and its class. Member function pointers of any
// class without virtual bases have the same size under the Itanium ABI.
struct MethodKey {
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    const std::type_info* type = nullptr;

    template <class C, class F>
    static MethodKey Of(F C::*method) {
        static_assert(sizeof(method) <= sizeof(bytes), "unexpected member function pointer size");
        MethodKey key;
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        key.type = &typeid(C);
        return key;
    }

    bool operator==(const MethodKey& other) const {
        return bytes == other.bytes && type && other.type && *type == *other.type;
    }
};

struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void RemoveToken(std::uint64_t token) = 0;
};

}  // namespace detail

// Keeps a listener added with Event::Listen subscribed for as long as it lives.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> event, std::uint64_t token)
        : _event(std::move(event)), _token(token) {}
    Subscription(Subscription&& other) noexcept
        : _event(std::move(other._event)), _token(std::exchange(other._token, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Cancel();
            _event = std::move(other._event);
            _token = std::exchange(other._token, 0);
        }
        return *this;
    }
    ~Subscription() { Cancel(); }

    void Cancel() {
        if (auto event = _event.lock(); event && _token != 0) {
            event->RemoveToken(_token);
        }
        _token = 0;
    }

private:
    std::weak_ptr<detail::EventStateBase> _event;
    std::uint64_t _token = 0;
};

// An ordered list of listeners. A listener is identified by its owner and its method: the same
// pair unsubscribes it, and the same pair subscribed twice is listed twice. Raising calls a
// snapshot of the list, so listeners may subscribe or unsubscribe during the call. Listeners
// whose owner has been destroyed, or is being destroyed, are skipped; the destroyed are dropped. An
// exception thrown by a listener ends the raising and reaches the caller of Raise.
template <class... Args>
class Event {
public:
    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class Owner, class C>
        requires std::is_base_of_v<C, Owner> && std::is_base_of_v<Object, Owner>
    void Subscribe(Owner& owner, void (C::*method)(Args...)) {
        Prune();
        C* target = &owner;
        auto listener = std::make_shared<Listener>();
        listener->owner = Ref<Object>(static_cast<Object*>(&owner));
        listener->key = detail::MethodKey::Of(method);
        listener->call = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        _state->listeners.push_back(std::move(listener));
    }

    // Removes the first listener with this owner and method; nothing when there is none.
    template <class Owner, class C>
        requires std::is_base_of_v<C, Owner> && std::is_base_of_v<Object, Owner>
    void Unsubscribe(Owner& owner, void (C::*method)(Args...)) {
        const detail::MethodKey key = detail::MethodKey::Of(method);
        const Object& object = owner;
        auto& listeners = _state->listeners;
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if ((*it)->owner.Is(object) && (*it)->key == key) {
                listeners.erase(it);
                return;
            }
        }
    }

    // A listener without an owner object, subscribed while the returned token lives.
    [[nodiscard]] Subscription Listen(std::function<void(Args...)> callback) {
        auto listener = std::make_shared<Listener>();
        listener->token = ++_state->lastToken;
        listener->call = std::move(callback);
        _state->listeners.push_back(listener);
        return Subscription(_state, listener->token);
    }

    void Raise(Args... args) {
        if (_state->listeners.empty()) {
            return;
        }
        const auto snapshot = _state->listeners;
        for (const auto& listener : snapshot) {
            // An owner on its way out hears nothing more, although it unsubscribes only as it
            // goes at the end of the frame step.
            if (listener->IsOwned() &&
                (!listener->owner || IsBeingDestroyed(*listener->owner.Get()))) {
                continue;
            }
            listener->call(args...);
        }
    }

    bool HasListeners() const { return ListenerCount() > 0; }

    // Listeners whose owner is alive.
    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const auto& listener : _state->listeners) {
            count += listener->IsOwned() && !listener->owner ? 0 : 1;
        }
        return count;
    }

private:
    struct Listener {
        Ref<Object> owner;
        detail::MethodKey key;
        std::uint64_t token = 0;
        std::function<void(Args...)> call;

        bool IsOwned() const { return token == 0; }
    };

    struct State final : detail::EventStateBase {
        std::vector<std::shared_ptr<Listener>> listeners;
        std::uint64_t lastToken = 0;

        void RemoveToken(std::uint64_t token) override {
            std::erase_if(listeners, [token](const auto& listener) { return listener->token == token; });
        }
    };

    void Prune() {
        std::erase_if(_state->listeners,
                      [](const auto& listener) { return listener->IsOwned() && !listener->owner; });
    }

    std::shared_ptr<State> _state;
};

}  // namespace Engine
