#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/time/Tweens.h"
#include "engine/ui/DrawList.h"

namespace Engine {

// A picture on the interface: a sprite (or a flat shape without one) in a colour over its
// element's rectangle, filled to a fill amount. Drawn, and able to catch the pointer, only
// while its object is active in the hierarchy.
class Image : public Component {
    ENGINE_COMPONENT("Image", Image, Component)

public:
    const std::shared_ptr<::Engine::Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<::Engine::Sprite> sprite) { _sprite = std::move(sprite); }

    const ::Engine::Color& GetColor() const { return _color; }
    void SetColor(const ::Engine::Color& color) { _color = color; }

    // Kept in [0, 1]; a value that is not a number (a ratio of two zeros, say) counts as 0.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }

    // Whether the image takes pointer downs that land on it (and so hides what is below).
    bool CatchesPointer() const { return _catchesPointer; }
    void SetCatchesPointer(bool catches) { _catchesPointer = catches; }

    // A tween of the fill amount to `end` over `duration` seconds of game time; ask the handle
    // for real time. It ends with the image's object.
    TweenHandle FillTo(float end, float duration);

private:
    static void Describe(TypeBuilder<Image>& type);

    std::shared_ptr<::Engine::Sprite> _sprite;
    ::Engine::Color _color = ::Engine::Color::White();
    float _fillAmount = 1.0f;
    FillMethod _fillMethod = FillMethod::Horizontal;
    bool _catchesPointer = true;
};

}  // namespace Engine
