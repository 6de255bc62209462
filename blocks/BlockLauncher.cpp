/*
 * Keeps a chain of blocks moving from template to preview to spawn point to launch. SpawnBlock
 * copies _nextBlock as the waiting block, then draws a new template and shows it as the preview.
 * IsReady is the shared gate: SpawnBlock sets it, a launch clears it, and the delayed SpawnBlock
 * call sets it again. Update uses the same gate to replace a waiting block that was lost.
 */
#include "blocks/BlockLauncher.h"

#include <string>

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Vitrok {

void BlockLauncher::Describe(Engine::TypeBuilder<BlockLauncher>& type) {
    type.Field("_spawnDelay", &BlockLauncher::_spawnDelay);
    type.Field("_crossObject", &BlockLauncher::_crossObject);
    type.Field("_spawnPosition", &BlockLauncher::_spawnPosition);
    type.Field("_previewPosition", &BlockLauncher::_previewPosition);
    type.Field("_pool", &BlockLauncher::_pool);
    type.Field("Owner", &BlockLauncher::Owner).Public();
}

void BlockLauncher::UpdateReferences(bool /*sceneObject*/) {
    _pool = GetComponentInChildren<BlockPool>();
}

void BlockLauncher::Start() {
    // SpawnBlock copies _nextBlock, so the first template must be drawn beforehand. If A is drawn
    // here, A becomes the waiting block and SpawnBlock draws B for the preview; the next spawn
    // brings up B.
    _nextBlock = Pool().GetRandomBlock();
    SpawnBlock();
}

void BlockLauncher::Update() {
    ReplaceLostBlock();
}

void BlockLauncher::PushBlockToPos(const Engine::Vector3& position) {
    if (!IsReady) {
        return;
    }
    ReplaceLostBlock();
    // The side is handed over again at launch, so the block flies for the Owner set at this
    // moment.
    _currentBlock->Init(Owner);
    _currentBlock->PushToPos(SpawnPosition().Position(), position);
    Invoke("SpawnBlock", _spawnDelay, &BlockLauncher::SpawnBlock);
    // From here _currentBlock is the block in flight. With IsReady false, Update does not treat
    // its breaking as a lost waiting block and spawn another before _spawnDelay is over.
    IsReady = false;
}

void BlockLauncher::SpawnBlock() {
    Engine::Transform& spawn = SpawnPosition();
    _currentBlock =
        GetWorld().Instantiate(*_nextBlock, spawn.Position(), Engine::IdentityRotation(), &spawn);
    // Must follow the copy above, because it overwrites _nextBlock with the template for the spawn
    // after this one.
    SetNextBlock();
    IsReady = true;
    if (_crossObject) {
        // The phantom is copied from _currentBlock, so this works only once the new waiting block
        // exists.
        ReplacePhantom();
    }
}

void BlockLauncher::ReplaceLostBlock() {
    // Covers both an empty reference and a block that still exists but is no longer whole; only
    // the second leaves an object to destroy.
    if (IsReady && !(_currentBlock && _currentBlock->IsWhole())) {
        if (_currentBlock) {
            GetWorld().Destroy(_currentBlock->GetGameObject());
        }
        SpawnBlock();
    }
}

void BlockLauncher::SetNextBlock() {
    if (_previewBlock) {
        GetWorld().Destroy(_previewBlock->GetGameObject());
    }
    _nextBlock = Pool().GetRandomBlock();
    Engine::Transform& preview = PreviewPosition();
    _previewBlock =
        GetWorld().Instantiate(*_nextBlock, preview.Position(), preview.Rotation(), &preview);
    _previewBlock->Init(Owner);
}

void BlockLauncher::ReplacePhantom() {
    if (_phantomBlock) {
        GetWorld().Destroy(_phantomBlock->GetGameObject());
    }
    Engine::Transform& cross = _crossObject->GetTransform();
    _phantomBlock = GetWorld().Instantiate(*_currentBlock, cross.Position(),
                                           Engine::IdentityRotation(), &cross);
    _phantomBlock->InitPhantom(Owner);
}

Engine::Transform& BlockLauncher::SpawnPosition() const {
    if (!_spawnPosition) {
        throw Engine::EngineError("BlockLauncher on '" + Name() +
                                  "' has no spawn position: set '_spawnPosition' in the scene");
    }
    return *_spawnPosition;
}

Engine::Transform& BlockLauncher::PreviewPosition() const {
    if (!_previewPosition) {
        throw Engine::EngineError("BlockLauncher on '" + Name() +
                                  "' has no preview position: set '_previewPosition' in the scene");
    }
    return *_previewPosition;
}

BlockPool& BlockLauncher::Pool() const {
    if (!_pool) {
        throw Engine::EngineError("BlockLauncher on '" + Name() +
                                  "' has no block pool: put a BlockPool on its object or a child");
    }
    return *_pool;
}

}  // namespace Vitrok
