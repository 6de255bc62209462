/*
 * Switches one image between two colours; both start out white, so lit and unlit look the same
 * until the fields are set.
 */
#include "meta/LevelChunk.h"

#include "engine/reflection/TypeBuilder.h"

namespace Vitrok {

void LevelChunk::Describe(Engine::TypeBuilder<LevelChunk>& type) {
    type.Field("_highlightColor", &LevelChunk::_highlightColor);
    type.Field("_baseColor", &LevelChunk::_baseColor);
    type.Field("_image", &LevelChunk::_image);
}

void LevelChunk::Highlight() {
    _image->SetColor(_highlightColor);
}

void LevelChunk::Downlight() {
    _image->SetColor(_baseColor);
}

}  // namespace Vitrok
