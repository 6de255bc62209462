#include "sound/ThrowSounds.h"

#include "engine/reflection/TypeBuilder.h"

namespace Vitrok {

void ThrowSounds::Describe(Engine::TypeBuilder<ThrowSounds>& type) {
    type.Field("_launchers", &ThrowSounds::_launchers);
    type.Field("_bank", &ThrowSounds::_bank);
    type.Field("_volume", &ThrowSounds::_volume);
}

void ThrowSounds::SetLaunchers(std::vector<Engine::Ref<BlockLauncher>> launchers) {
    _launchers = std::move(launchers);
    _wasReady.clear();
}

void ThrowSounds::OnEnable() {
    _wasReady.clear();
    _flights.clear();
}

void ThrowSounds::Update() {
    ListenForThrows();
    ListenForShatters();
}

void ThrowSounds::ListenForThrows() {
    _wasReady.resize(_launchers.size(), false);
    for (std::size_t i = 0; i < _launchers.size(); ++i) {
        const BlockLauncher* launcher = _launchers[i].Get();
        const bool ready = launcher && launcher->IsReady;
        // A launch takes the waiting block; it stays the current one until the next is made.
        if (_wasReady[i] && !ready && launcher) {
            _bank->Play(_bank->Sounds().throwBlock, _volume * SideVolume(launcher->Owner));
            if (const Engine::Ref<Block>& block = launcher->CurrentBlock()) {
                _flights.push_back(
                    {block, block->GetComponentInChildren<Engine::Collider>(), launcher->Owner});
            }
        }
        _wasReady[i] = ready;
    }
}

void ThrowSounds::ListenForShatters() {
    // A block breaks apart by turning off its own collider; one gone whole, into the glass or
    // out of its time, makes no crash.
    std::erase_if(_flights, [this](const Flight& flight) {
        if (!flight.block || !flight.collider) {
            return true;
        }
        if (flight.collider->Enabled()) {
            return false;
        }
        _bank->Play(_bank->Sounds().blockShatter, _volume * SideVolume(flight.side));
        return true;
    });
}

}  // namespace Vitrok
