/*
 * Stores parameters by name, creating each on its first set. Reading a name that was never set
 * gives false, 0 or -1 and adds no entry.
 */
#include "engine/animation/Animator.h"

#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

void Animator::SetTrigger(std::string_view name) {
    // The transparent comparison accepts a string_view directly, so a string key is built only for
    // a new name.
    auto found = _triggers.find(name);
    if (found == _triggers.end()) {
        found = _triggers.emplace(std::string(name), TriggerRecord{}).first;
    }
    // Triggers accumulate: setting one three times leaves a count of 3 and the third time.
    ++found->second.count;
    found->second.lastTime = GetWorld().GetTime().Now();
    _latestTrigger = std::string(name);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto found = _bools.find(name); found != _bools.end()) {
        found->second = value;
    } else {
        _bools.emplace(std::string(name), value);
    }
}

bool Animator::GetBool(std::string_view name) const {
    const auto found = _bools.find(name);
    return found != _bools.end() && found->second;
}

int Animator::TriggerCount(std::string_view name) const {
    const auto found = _triggers.find(name);
    return found != _triggers.end() ? found->second.count : 0;
}

double Animator::LastTriggerTime(std::string_view name) const {
    const auto found = _triggers.find(name);
    return found != _triggers.end() ? found->second.lastTime : -1.0;
}

}  // namespace Engine
