#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "wall/GlassPanel.h"

namespace Vitrok {

// The aim's display: a row of dots along the ballistic arc of a launch velocity, and a cross
// where line casts along the arc first meet the scene (on a panel's centre when that is a panel).
class Trajectory : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.Trajectory", Trajectory, Engine::Component)

public:
    // The arc is being shown and updated.
    bool IsEnabled() const { return _isEnabled; }

    // Shows the dots; the cross stays hidden until a cast along the arc hits.
    void Enable();
    // Hides the dots and the cross and deselects the panel under the cross.
    void Disable();
    // While enabled: dot k at the place a body launched from `basePos` with velocity `force`
    // reaches after (k + 1) dot offsets, then the cross where the arc first meets the scene.
    void UpdateTraj(const Engine::Vector3& basePos, const Engine::Vector3& force);
    // The selected panel's centre, else the cross's position, wherever it was last put.
    Engine::Vector3 GetCrossPosition() const;

    const std::vector<Engine::Ref<Engine::GameObject>>& Dots() const { return _dots; }
    const Engine::Ref<GlassPanel>& SelectedPanel() const { return _selectedGlassPanel; }

protected:
    void Start() override;

private:
    static void Describe(Engine::TypeBuilder<Trajectory>& type);

    void Init();
    void RaycastSpline();
    void DisableSelectedPanel();
    Engine::GameObject& Cross() const;

    Engine::Ref<Engine::GameObject> _dotTemplate;
    float _dotOffset = 0.2f;
    int _dotAmount = 30;
    Engine::Ref<Engine::GameObject> _dotParent;
    Engine::LayerMask _castLayer = 0;
    Engine::Ref<Engine::GameObject> _crossObject;

    // Runtime state.
    bool _isEnabled = false;
    std::vector<Engine::Ref<Engine::GameObject>> _dots;
    Engine::Ref<GlassPanel> _selectedGlassPanel;
};

}  // namespace Vitrok
