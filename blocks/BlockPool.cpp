/*
 * Draws a random entry from the template list and hands out the template itself, leaving the
 * copying to the caller.
 */
#include "blocks/BlockPool.h"

#include "engine/platform/Random.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"

namespace Vitrok {

void BlockPool::Describe(Engine::TypeBuilder<BlockPool>& type) {
    type.Field("_blockTemplates", &BlockPool::_blockTemplates);
}

Engine::Ref<Block> BlockPool::GetRandomBlock() const {
    const int count = static_cast<int>(_blockTemplates.size());
    // The upper bound is exclusive: three templates give index 0, 1 or 2.
    const int index = GetWorld().GetRandom().Range(0, count);
    return Engine::At(_blockTemplates, index, "block templates of the pool on '" + Name() + "'");
}

}  // namespace Vitrok
