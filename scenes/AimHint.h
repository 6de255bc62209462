#pragma once

#include "blocks/BlockLauncher.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "meta/PlayerStats.h"
#include "scenes/TutorialRecord.h"

namespace Scenes {

// The first level's hint: on the first level of a fresh record, while the battle runs, a hand
// presses the lower part of the screen, drags up and lets go, over and over, until the player's
// launcher throws for the first time. The record then remembers it, and the hand never shows
// again.
class AimHint : public Engine::Component {
    ENGINE_COMPONENT("Scenes.AimHint", AimHint, Engine::Component)

public:
    Engine::Ref<Engine::GameObject> hint;         // shown and hidden as one: the hand and its words
    Engine::Ref<Engine::GameObject> hand;         // moved along the drag
    Engine::Ref<Engine::GameObject> startScreen;  // play has begun once it is hidden
    Engine::Ref<Vitrok::BlockLauncher> launcher;  // the player's
    Engine::Ref<Vitrok::PlayerStats> stats;
    Engine::Ref<TutorialRecord> record;
    int firstLevel = 0;  // the level a fresh record starts at
    // The drag the hand shows, in its parent's canvas units, and how long one showing lasts.
    Engine::Vector2 dragFrom{0.0f, 0.0f};
    Engine::Vector2 dragTo{60.0f, 260.0f};
    float period = 2.0f;

    // Where the hand is and how far it is pressed in (1 up, below 1 pressed), `seconds` into
    // one showing; hidden in the pause between showings.
    struct Pose {
        Engine::Vector2 at;
        float scale = 1.0f;
        bool shown = true;
    };
    Pose PoseAt(float seconds) const;

protected:
    void Update() override;

private:
    static void Describe(Engine::TypeBuilder<AimHint>& type);
    bool InPlay() const;
    void Show(bool shown);

    bool _wasReady = false;  // the launcher had a block waiting last frame
    float _clock = 0.0f;     // seconds into the present showing
};

}  // namespace Scenes
