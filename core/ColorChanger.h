#pragma once

#include <vector>

#include "core/Owner.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace Vitrok {

// Paints a model's renderers in its side's colour, and again whenever that colour changes.
class ColorChanger : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.ColorChanger", ColorChanger, Engine::Component)

public:
    // Takes a new side and colours the model for it.
    void SetOwner(E_Owner owner);
    void SetAlpha(float alpha);
    // Colours every renderer; an alpha of -1 stands for the alpha of the side's colour.
    void UpdateColor(float alpha);
    void PlayerColorChange();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static void Describe(Engine::TypeBuilder<ColorChanger>& type);

    E_Owner _owner = E_Owner::neutral;
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
};

}  // namespace Vitrok
