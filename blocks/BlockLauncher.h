#pragma once

#include "blocks/Block.h"
#include "blocks/BlockPool.h"
#include "core/INeedReference.h"
#include "core/Owner.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Vitrok {

// A side's launcher: a block waits at the spawn point, the block after it shows at the preview
// point and, when a cross is given, a phantom of the waiting block marks the aim there. A launch
// throws the waiting block at a point; the next one comes up a fixed time later.
class BlockLauncher : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.BlockLauncher", BlockLauncher, Engine::Component)

public:
    // A block is waiting and may be launched.
    bool IsReady = false;
    E_Owner Owner = E_Owner::neutral;

    void UpdateReferences(bool sceneObject) override;

    // Launches the waiting block from the spawn point at `position`; ignored, and not kept for
    // later, while the launcher is reloading. A waiting block that is gone is replaced first.
    void PushBlockToPos(const Engine::Vector3& position);

    // The waiting block (after a launch, the launched one until the next is made).
    const Engine::Ref<Block>& CurrentBlock() const { return _currentBlock; }
    // The template the next waiting block is copied from, and its copy at the preview point.
    const Engine::Ref<Block>& NextBlock() const { return _nextBlock; }
    const Engine::Ref<Block>& PreviewBlock() const { return _previewBlock; }
    // The phantom under the cross; empty without a cross.
    const Engine::Ref<Block>& PhantomBlock() const { return _phantomBlock; }

protected:
    void Start() override;
    void Update() override;

private:
    static void Describe(Engine::TypeBuilder<BlockLauncher>& type);

    void SpawnBlock();
    // Makes a new waiting block when the one that waits is gone or broken: whatever took it, the
    // side must not be left without a block to throw.
    void ReplaceLostBlock();
    void SetNextBlock();
    void ReplacePhantom();
    Engine::Transform& SpawnPosition() const;
    Engine::Transform& PreviewPosition() const;
    BlockPool& Pool() const;

    float _spawnDelay = 1.0f;
    Engine::Ref<Engine::GameObject> _crossObject;
    Engine::Ref<Engine::Transform> _spawnPosition;
    Engine::Ref<Engine::Transform> _previewPosition;
    Engine::Ref<BlockPool> _pool;

    // Runtime state.
    Engine::Ref<Block> _currentBlock;
    Engine::Ref<Block> _nextBlock;
    Engine::Ref<Block> _previewBlock;
    Engine::Ref<Block> _phantomBlock;
};

}  // namespace Vitrok
