#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "meta/PlayerStats.h"
#include "scenes/CareerCheck.h"
#include "scenes/GameScene.h"
#include "wall/GlassPlacer.h"

namespace Scenes {

// Tells the program of every level that ends and quits, normally, after the asked number.
class LevelReporter : public Engine::Component {
    ENGINE_COMPONENT("Scenes.LevelReporter", LevelReporter, Engine::Component)

public:
    Engine::Ref<Vitrok::GlassPlacer> wall;
    Engine::Ref<Vitrok::PlayerStats> stats;
    Engine::Ref<CareerCheck> career;  // in a career only

    void Configure(int levels, std::function<void(const LevelReport&)> sink);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<LevelReporter>& type);
    void LevelEnded(bool victory);

    int _levels = 0;
    std::function<void(const LevelReport&)> _sink;
    int _ended = 0;
    double _levelStart = 0.0;
};

}  // namespace Scenes
