#pragma once

#include <memory>

#include "core/INeedReference.h"
#include "core/Owner.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

// One cell of the glass wall: painted by the side whose chunk entered it last, shattered when its
// line clears, mended a fixed time later as unpainted glass with a fresh bonus roll.
class GlassPanel : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("GlassPanel", GlassPanel, Engine::Component)

public:
    // Shown while the panel is whole; where a unit appears when the panel shatters.
    Engine::Ref<Engine::Transform> _dummy;

    bool IsBroken() const { return _isBroken; }
    bool IsDoubled() const { return _isDoubled; }
    bool IsTripled() const { return _isTripled; }
    E_Owner Owner() const { return _owner; }

    void UpdateReferences(bool sceneObject) override;

    // Paints the panel for `owner`; false, with nothing changed, when it is already theirs.
    // Whether the panel is broken is the caller's business.
    bool SetOwner(E_Owner owner);
    bool IsOwner(E_Owner owner) const { return _owner == owner; }
    Engine::Vector3 GetManikinPos() const;
    void SetBroke();
    void Restore();
    // The aim's selection; it changes nothing on the panel.
    void SetSelected(bool selected);

protected:
    void Start() override;

private:
    static void Describe(Engine::TypeBuilder<GlassPanel>& type);

    void ResetColor();
    void TrySetBonus();
    static void Show(Engine::GameObject* object, bool shown);
    Engine::GameObject* Dummy() const { return _dummy ? &_dummy->GetGameObject() : nullptr; }

    float _restoreDelay = 3.0f;
    float _doubleChanse = 0.05f;
    float _tripleChanse = 0.05f;
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Ref<Engine::GameObject> _doubledText;
    Engine::Ref<Engine::GameObject> _tripleText;
    Engine::Ref<Engine::ParticleSystem> _particles;
    std::shared_ptr<Engine::Material> _coloredGlass;

    // Runtime state.
    bool _isBroken = false;
    bool _isDoubled = false;
    bool _isTripled = false;
    E_Owner _owner = E_Owner::neutral;
    std::shared_ptr<Engine::Material> _defaultMaterial;
};
