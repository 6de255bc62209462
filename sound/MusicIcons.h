#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace Vitrok {

// The music button's two icons, drawn in code: a pair of beamed notes, and the same notes
// struck through for music off. White on clear, so that the button's colour shows round them.
std::shared_ptr<Engine::Sprite> MusicOnIcon();
std::shared_ptr<Engine::Sprite> MusicOffIcon();

}  // namespace Vitrok
