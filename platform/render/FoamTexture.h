#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Texture.h"

namespace Vitrok::Platform {

// A square foam texture that tiles seamlessly: white, with the foam in the alpha channel (lace
// along the edges of irregular cells, as foam gathers on moving water), clear elsewhere. The
// same size and seed always make the same texture. `size` is clamped to 16..1024 pixels.
std::shared_ptr<Engine::Texture> MakeFoamTexture(int size = 256, std::uint32_t seed = 1);

}  // namespace Vitrok::Platform
