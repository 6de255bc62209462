/*
 * Places a fixed set of dots along a ballistic arc, then casts lines between neighbouring dots to
 * find where the arc lands. Start creates the dots once and hides them; UpdateTraj only moves
 * them. The landing point drives the cross and the selected panel, and at most one panel is held
 * as selected at a time. Disable clears that selection along with the display.
 */
#include "blocks/Trajectory.h"

#include <optional>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Vitrok {

void Trajectory::Describe(Engine::TypeBuilder<Trajectory>& type) {
    type.Field("_dotTemplate", &Trajectory::_dotTemplate);
    type.Field("_dotOffset", &Trajectory::_dotOffset);
    type.Field("_dotAmount", &Trajectory::_dotAmount);
    type.Field("_dotParent", &Trajectory::_dotParent);
    type.Field("_castLayer", &Trajectory::_castLayer);
    type.Field("_crossObject", &Trajectory::_crossObject);
}

void Trajectory::Start() {
    Init();
    // Has to follow Init, which makes sure that _dotParent exists.
    Disable();
}

void Trajectory::Init() {
    if (!_dotTemplate) {
        throw Engine::EngineError("Trajectory on '" + Name() +
                                  "' has no dot template: set '_dotTemplate' in the scene");
    }
    Engine::World& world = GetWorld();
    if (!_dotParent) {
        // A shared parent lets Enable and Disable switch all the dots with one call.
        _dotParent = world.CreateObject("<Dots>");
    }
    _dotParent->GetTransform().SetParent(&GetTransform(), true);
    const Engine::Vector3 origin = GetTransform().Position();
    for (int i = 0; i < _dotAmount; ++i) {
        _dots.emplace_back(world.Instantiate(*_dotTemplate, origin, Engine::IdentityRotation(),
                                             &_dotParent->GetTransform()));
    }
}

void Trajectory::Enable() {
    _isEnabled = true;
    _dotParent->SetActive(true);
}

void Trajectory::Disable() {
    DisableSelectedPanel();
    _isEnabled = false;
    _dotParent->SetActive(false);
    Cross().SetActive(false);
}

void Trajectory::UpdateTraj(const Engine::Vector3& basePos, const Engine::Vector3& force) {
    if (!_isEnabled) {
        return;
    }
    const float g = glm::length(GetWorld().GetPhysics().Gravity());
    // Time starts at one offset, so no dot sits on basePos itself. With the default 0.2 and 30
    // dots, the arc covers 6 seconds.
    float t = _dotOffset;
    for (const Engine::Ref<Engine::GameObject>& dot : _dots) {
        // Gravity's length is applied straight down along y. From a height of 1 with an upward
        // speed of 5 and g of 10, the dot at 0.2 s is at 1 + 1 - 0.2 = 1.8 and the one at 0.4 s at
        // 1 + 2 - 0.8 = 2.2.
        dot->GetTransform().SetPosition(Engine::Vector3(basePos.x + force.x * t,
                                                        basePos.y + force.y * t - 0.5f * g * t * t,
                                                        basePos.z + force.z * t));
        t += _dotOffset;
    }
    RaycastSpline();
}

void Trajectory::RaycastSpline() {
    Engine::PhysicsWorld& physics = GetWorld().GetPhysics();
    std::optional<Engine::RaycastHit> hit;
    // The first hit ends the loop, so the earliest obstacle along the arc wins. Writing i + 1 <
    // size also keeps an empty or single-dot list from casting at all.
    for (std::size_t i = 0; i + 1 < _dots.size() && !hit; ++i) {
        hit = physics.Linecast(_dots[i]->GetTransform().Position(),
                               _dots[i + 1]->GetTransform().Position(), _castLayer);
    }
    Engine::GameObject& cross = Cross();
    if (!hit) {
        if (cross.ActiveSelf()) {
            DisableSelectedPanel();
            cross.SetActive(false);
        }
        return;
    }
    const Engine::Ref<GlassPanel> panel = hit->collider->GetComponent<GlassPanel>();
    cross.GetTransform().SetPosition(panel ? panel->GetTransform().Position() : hit->point);
    // Deselecting comes before selecting because the same panel is often hit on consecutive
    // frames; the other order would leave it unselected.
    DisableSelectedPanel();
    if (panel) {
        _selectedGlassPanel = panel;
        panel->SetSelected(true);
    }
    if (!cross.ActiveSelf()) {
        cross.SetActive(true);
    }
}

void Trajectory::DisableSelectedPanel() {
    if (_selectedGlassPanel) {
        _selectedGlassPanel->SetSelected(false);
    }
    _selectedGlassPanel = nullptr;
}

Engine::Vector3 Trajectory::GetCrossPosition() const {
    if (_selectedGlassPanel) {
        return _selectedGlassPanel->GetTransform().Position();
    }
    // The cross keeps its position while hidden, so this still gives the last landing point after
    // Disable has cleared the selection.
    return Cross().GetTransform().Position();
}

Engine::GameObject& Trajectory::Cross() const {
    if (!_crossObject) {
        throw Engine::EngineError("Trajectory on '" + Name() +
                                  "' has no cross: set '_crossObject' in the scene");
    }
    return *_crossObject;
}

}  // namespace Vitrok
