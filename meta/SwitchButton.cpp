/*
 * Flips one boolean of the shared settings and shows it as one of two icons. Switch hands out a
 * reference to the flag, so a press writes straight into the settings.
 */
#include "meta/SwitchButton.h"

#include <string>
#include <string_view>

#include "engine/Error.h"
#include "engine/reflection/TypeBuilder.h"
#include "meta/Settings.h"

namespace Vitrok {

void SwitchButton::Describe(Engine::TypeBuilder<SwitchButton>& type) {
    type.Field("_sprites", &SwitchButton::_sprites);
    type.Field("_icon", &SwitchButton::_icon);
}

void SwitchButton::UpdateReferences(bool /*sceneObject*/) {
    _icon = GetComponentInChildren<Engine::Image>();
}

void SwitchButton::Start() {
    UpdateIcon();
}

void SwitchButton::OnEnable() {
    UpdateIcon();
}

void SwitchButton::UpdateIcon() {
    if (_sprites.size() < 2) {
        const std::string_view type = Description().FullName();
        // Keeps the part after the last dot. Without a dot, rfind returns npos, npos + 1 wraps to
        // 0 and the whole name is used.
        throw Engine::EngineError(std::string(type.substr(type.rfind('.') + 1)) +
                                  " needs two sprites: the icon for off at 0 and for on at 1");
    }
    _icon->SetSprite(Switch(*Settings::Instance()) ? _sprites[1] : _sprites[0]);
}

void SwitchButton::OnPress() {
    bool& on = Switch(*Settings::Instance());
    on = !on;
    UpdateIcon();
}

}  // namespace Vitrok
