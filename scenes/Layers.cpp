/*
 * Decides which physics layers touch, by switching off every pairing of the battlefield's layers
 * and then switching on the listed ones.
 */
#include "scenes/Layers.h"

#include <initializer_list>
#include <utility>

namespace Scenes {

void ConfigureLayers(Engine::PhysicsWorld& physics) {
    const Layer all[] = {kGround, kGlass, kBlock, kChunk, kUnit, kSensor, kTower};
    // Pairs not listed below stay off whatever was set before; a new layer must join `all` for
    // that to hold.
    for (Layer a : all) {
        for (Layer b : all) {
            physics.SetLayersCollide(a, b, false);
        }
    }
    const std::initializer_list<std::pair<Layer, Layer>> touching = {
        {kGlass, kChunk},
        {kBlock, kGround}, {kBlock, kUnit}, {kBlock, kTower},
        {kChunk, kGround}, {kChunk, kUnit}, {kChunk, kTower},
        {kUnit, kGround}, {kUnit, kUnit}, {kUnit, kTower}, {kUnit, kSensor},
        {kSensor, kTower},
    };
    for (const auto& [a, b] : touching) {
        physics.SetLayersCollide(a, b, true);
    }
}

}  // namespace Scenes
