#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "meta/SkinType.h"

namespace Scenes::Icons {

// Pictures for the interface, drawn in code when they are first shown. Shapes are white unless a
// colour is given, so that an image's colour tints them.

// A rounded rectangle for a panel or a button of `width` × `height` canvas units.
std::shared_ptr<Engine::Sprite> Rounded(float width, float height, float radius);
// The same picture with each colour channel scaled by the tint's (its alpha kept).
std::shared_ptr<Engine::Sprite> Tinted(std::shared_ptr<Engine::Sprite> picture,
                                       const Engine::Color& tint);
std::shared_ptr<Engine::Sprite> Circle();
// A round ring, open in the middle.
std::shared_ptr<Engine::Sprite> Ring();
// The touch stick's base: a light ring round a faint disc, and its knob: a light disc. Each has
// a thin dark edge, so that it reads over the sand and the grass alike. They are drawn large
// enough to stay sharp where the stick is largest (600 pixels across on a 4K screen); a
// small screen shows them through the texture's mipmaps, just as smooth.
std::shared_ptr<Engine::Sprite> StickBase();
std::shared_ptr<Engine::Sprite> StickKnob();

std::shared_ptr<Engine::Sprite> Coin();
std::shared_ptr<Engine::Sprite> Crown();
std::shared_ptr<Engine::Sprite> Income();
std::shared_ptr<Engine::Sprite> Vibration(bool on);
std::shared_ptr<Engine::Sprite> Lock();
std::shared_ptr<Engine::Sprite> Shirt();
std::shared_ptr<Engine::Sprite> Wheel();
std::shared_ptr<Engine::Sprite> Arrow();
// A hand pointing up, its fingertip at (0.42, 0.06) of the picture from the top left.
std::shared_ptr<Engine::Sprite> Hand();
// A portrait of a skin: its face and headgear.
std::shared_ptr<Engine::Sprite> Skin(Vitrok::SkinType skin);

}  // namespace Scenes::Icons
