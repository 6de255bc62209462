#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/Ref.h"
#include "units/Manikin.h"

namespace Vitrok {

// A reach's list of enemy units: arrivals are listed (the same unit may stand in it twice) and
// heard of when they die, so that a dead unit leaves the list with its death.
template <class Listener>
void ListTarget(std::vector<Engine::Ref<Manikin>>& targets, Manikin& unit, Listener& listener,
                void (Listener::*onKill)(Manikin&)) {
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
