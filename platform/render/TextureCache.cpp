/*
 * Maps an engine texture to its OpenGL name by address, uploading it when no entry matches.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>

namespace Vitrok::Platform {

GLuint TextureCache::Find(const std::shared_ptr<Engine::Texture>& texture,
                          std::optional<PreparedImage> prepared) {
    if (!texture) {
        return 0;
    }
    // Must precede the search: a new texture may get the address of a destroyed one and would be
    // given its image.
    std::erase_if(_entries, [](const Entry& entry) { return entry.source.expired(); });
    for (const Entry& entry : _entries) {
        if (entry.address == texture.get()) {
            return entry.name.Get();
        }
    }
    _entries.push_back(
        {texture, texture.get(), prepared ? UploadTexture(*prepared) : UploadTexture(*texture)});
    return _entries.back().name.Get();
}

}  // namespace Vitrok::Platform
