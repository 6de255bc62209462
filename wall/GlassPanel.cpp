/*
 * Takes one glass panel through painting, breaking and mending. SetOwner puts on the coloured
 * glass; SetBroke hides the panel and schedules Restore, which rolls the bonus, brings back the
 * default material, clears the owner and shows the panel again. Start must save the default
 * material before its own call to Restore uses it. Owner and bonus flags outlast SetBroke, so a
 * clearing can still read them.
 */
#include "wall/GlassPanel.h"

#include "core/OwnerPool.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/platform/Random.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void GlassPanel::Describe(Engine::TypeBuilder<GlassPanel>& type) {
    type.Field("_dummy", &GlassPanel::_dummy).Public();
    type.Field("_restoreDelay", &GlassPanel::_restoreDelay);
    type.Field("_doubleChanse", &GlassPanel::_doubleChanse);
    type.Field("_tripleChanse", &GlassPanel::_tripleChanse);
    type.Field("_renderer", &GlassPanel::_renderer);
    type.Field("_doubledText", &GlassPanel::_doubledText);
    type.Field("_tripleText", &GlassPanel::_tripleText);
    type.Field("_particles", &GlassPanel::_particles);
    type.Field("_coloredGlass", &GlassPanel::_coloredGlass);
}

void GlassPanel::UpdateReferences(bool /*sceneObject*/) {
    _renderer = GetComponentInChildren<Engine::Renderer>(true);
}

void GlassPanel::Start() {
    _defaultMaterial = _renderer->OwnMaterialShared();
    Restore();
}

bool GlassPanel::SetOwner(E_Owner owner) {
    if (owner == _owner) {
        return false;
    }
    const Engine::Color color = OwnerPool::Instance()->GetColor(owner);
    // The coloured glass goes on before OwnMaterial is asked for; in the other order the colours
    // would go to the material being replaced.
    _renderer->SetMaterial(_coloredGlass);
    Engine::Material& glass = _renderer->OwnMaterial();
    glass.SetColor("_BaseColor", color);
    glass.SetColor("_HColor", color);
    glass.SetColor("_SColor", color);
    _owner = owner;
    return true;
}

Engine::Vector3 GlassPanel::GetManikinPos() const {
    return _dummy->Position();
}

void GlassPanel::SetBroke() {
    _renderer->SetEnabled(false);
    Show(Dummy(), false);
    if (_particles) {
        _particles->Play();
    }
    _isBroken = true;
    // GlassPlacer::Reset cancels this call by its name, so the string must match there.
    Invoke("Restore", _restoreDelay, &GlassPanel::Restore);
}

void GlassPanel::Restore() {
    TrySetBonus();
    if (_particles) {
        _particles->Stop();
    }
    _renderer->SetEnabled(true);
    ResetColor();
    // Assigned directly, because SetOwner would put the coloured glass back on.
    _owner = E_Owner::neutral;
    Show(Dummy(), true);
    _isBroken = false;
}

void GlassPanel::SetSelected(bool /*selected*/) {}

void GlassPanel::ResetColor() {
    _renderer->SetMaterial(_defaultMaterial);
}

void GlassPanel::TrySetBonus() {
    Engine::Random& random = GetWorld().GetRandom();
    // The second roll is made only when this one fails, so a panel is never doubled and tripled at
    // once. With both chances at 0.05, a first roll of 0.03 doubles; rolls of 0.40 and 0.02
    // triple.
    if (random.Value() <= _doubleChanse) {
        _isDoubled = true;
        Show(_doubledText.Get(), true);
        _isTripled = false;
        Show(_tripleText.Get(), false);
        return;
    }
    _isDoubled = false;
    Show(_doubledText.Get(), false);
    _isTripled = random.Value() <= _tripleChanse;
    Show(_tripleText.Get(), _isTripled);
}

void GlassPanel::Show(Engine::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}
