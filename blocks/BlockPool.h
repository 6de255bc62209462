#pragma once

#include <vector>

#include "blocks/Block.h"
#include "engine/scene/Component.h"

namespace Vitrok {

// The block shapes a launcher draws from.
class BlockPool : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.BlockPool", BlockPool, Engine::Component)

public:
    // A template drawn uniformly; an engine error when the pool holds none.
    Engine::Ref<Block> GetRandomBlock() const;

private:
    static void Describe(Engine::TypeBuilder<BlockPool>& type);

    std::vector<Engine::Ref<Block>> _blockTemplates;
};

}  // namespace Vitrok
