#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "units/Manikin.h"

namespace Vitrok {

// Takes off the list every unit that is gone or going without having died: one the wall's reset
// removes sends neither a death nor a trigger exit, so the list would keep it for ever.
template <class Listener>
void DropGoneTargets(std::vector<Engine::Ref<Manikin>>& targets, Listener& listener,
                     void (Listener::*onKill)(Manikin&)) {
    std::erase_if(targets, [&listener, onKill](const Engine::Ref<Manikin>& target) {
        Manikin* unit = target.Get();
        if (unit && !unit->GetGameObject().IsBeingDestroyed()) {
            return false;
        }
        if (unit) {
            unit->OnKill.Unsubscribe(listener, onKill);
        }
        return true;
    });
}

// A reach's list of enemy units: arrivals are listed (the same unit may stand in it twice) and
// heard of when they die, so that a dead unit leaves the list with its death.
template <class Listener>
void ListTarget(std::vector<Engine::Ref<Manikin>>& targets, Manikin& unit, Listener& listener,
                void (Listener::*onKill)(Manikin&)) {
    DropGoneTargets(targets, listener, onKill);
    targets.emplace_back(unit);
    unit.OnKill.Subscribe(listener, onKill);
}

// Takes the first entry of `unit` off the list and stops hearing of its death once; nothing when
// it is not listed.
template <class Listener>
void UnlistTarget(std::vector<Engine::Ref<Manikin>>& targets, Manikin& unit, Listener& listener,
                  void (Listener::*onKill)(Manikin&)) {
    const auto found = std::find_if(targets.begin(), targets.end(),
                                    [&unit](const Engine::Ref<Manikin>& target) { return target.Get() == &unit; });
    if (found == targets.end()) {
        return;
    }
    targets.erase(found);
    unit.OnKill.Unsubscribe(listener, onKill);
}

}  // namespace Vitrok
