#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace Engine {

// An animation controller: named trigger and boolean parameters. Game code only sets them; the
// renderer reads them to pose a model, tests read them to see what was asked.
class Animator : public Component {
    ENGINE_COMPONENT("Animator", Animator, Component)

public:
    void SetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // How many times a trigger was set, and the game time of the latest (-1 when never).
    int TriggerCount(std::string_view name) const;
    double LastTriggerTime(std::string_view name) const;
    // The trigger set most recently, or the empty text.
    const std::string& LatestTrigger() const { return _latestTrigger; }

private:
    struct TriggerRecord {
        int count = 0;
        double lastTime = -1.0;
    };

    std::map<std::string, bool, std::less<>> _bools;
    std::map<std::string, TriggerRecord, std::less<>> _triggers;
    std::string _latestTrigger;
};

}  // namespace Engine
