#pragma once

#include "engine/scene/Component.h"

namespace Stowhold {

// The sample's play controls: pick an enemy, push it, drop another cube.
class PushMe : public Engine::Component {
    ENGINE_COMPONENT("Stowhold.PushMe", PushMe, Engine::Component)

public:
    // Strength of a push.
    float amount = 10.0f;
    // Strength of the spin added to a push.
    float torqueAmount = 100.0f;

    // The next push goes to the next enemy.
    void Inc();
    // Pushes the active enemy at curIndex modulo their number, if it has a rigid body: a velocity
    // change of amount × (up + (r1, 0, r2)) and a torque of torqueAmount × (r3, r4, r5) for this
    // physics step, r1 to r5 drawn in [-1, 1] in that order.
    void Force();
    // Makes the active spawner of the scene, if there is one, drop a cube.
    void AddCube();

    int CurIndex() const { return curIndex; }

protected:
    void Start() override;

private:
    static void Describe(Engine::TypeBuilder<PushMe>& type);

    int curIndex = 0;
};

}  // namespace Stowhold
