#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Texture.h"
#include "platform/render/GlObjects.h"

namespace Vitrok::Platform {

// The OpenGL copies of the engine's textures, uploaded on first use. A texture that has gone
// frees its copy at the next look-up; a texture changed after its upload keeps its first image.
class TextureCache {
public:
    // Uploads `prepared`, when given, in place of making the image anew.
    GLuint Find(const std::shared_ptr<Engine::Texture>& texture,
                std::optional<PreparedImage> prepared = std::nullopt);

private:
    struct Entry {
        std::weak_ptr<Engine::Texture> source;
        const Engine::Texture* address = nullptr;
        GlTexture name;
    };
    std::vector<Entry> _entries;
};

}  // namespace Vitrok::Platform
