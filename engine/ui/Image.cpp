/*
 * Registers an image's fields, limits its fill amount and animates it. FillTo's tween writes
 * through SetFillAmount, so animated values obey the same limits.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"

namespace Engine {

void Image::Describe(TypeBuilder<Image>& type) {
    type.Field("sprite", &Image::_sprite).Public();
    type.Field("color", &Image::_color).Public();
    type.Field("fillAmount", &Image::_fillAmount).Public();
    type.Field("fillMethod", &Image::_fillMethod).Public();
    type.Field("catchesPointer", &Image::_catchesPointer).Public();
}

void Image::SetFillAmount(float amount) {
    // NaN is caught first, because clamp's comparisons would let it through.
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

TweenHandle Image::FillTo(float end, float duration) {
    // The callbacks share this reference and test it, so without an image they read 0 or write
    // nothing.
    const Ref<Image> self(this);
    return GetWorld()
        .GetTweens()
        .FloatTo(
            *this, GetGameObject(), [self] { return self ? self->FillAmount() : 0.0f; },
            [self](float amount) {
                if (self) {
                    self->SetFillAmount(amount);
                }
            },
            end, duration)
        .SetOwner(*this);
}

}  // namespace Engine
