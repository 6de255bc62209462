#pragma once

#include "engine/scene/Component.h"

namespace Scenes {

// What the player has learned, kept on the player record's object and so stored with it: a
// fresh record has learned nothing. A record stored before this existed reads as fresh here.
class TutorialRecord : public Engine::Component {
    ENGINE_COMPONENT("Scenes.TutorialRecord", TutorialRecord, Engine::Component)

public:
    // The player has thrown a block: the hint that shows how to aim is not shown again.
    bool AimLearned = false;

private:
    static void Describe(Engine::TypeBuilder<TutorialRecord>& type);
};

}  // namespace Scenes
