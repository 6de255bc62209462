#pragma once

#include "engine/scene/Component.h"

namespace Scenes {

// When a level ends, the blocks still in the air go with it, as its units go with the wall's
// reset. Time stands still from the level's end until the next begins: a block left in flight
// hung over the start screen, then flew on and painted the next level's fresh wall.
class FlightsEndWithTheLevel : public Engine::Component {
    ENGINE_COMPONENT("Scenes.FlightsEndWithTheLevel", FlightsEndWithTheLevel, Engine::Component)

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<FlightsEndWithTheLevel>& type);
    void LevelEnded(bool victory);
};

}  // namespace Scenes
