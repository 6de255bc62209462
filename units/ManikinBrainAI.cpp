/*
 * Gives the brain's states access to the body and its movement.
 */
#include "units/ManikinBrainAI.h"

#include "engine/reflection/TypeBuilder.h"
#include "units/Manikin.h"
#include "units/ManikinMovement.h"

namespace Vitrok {

void ManikinBrainAI::Describe(Engine::TypeBuilder<ManikinBrainAI>& type) {
    type.Field("_movement", &ManikinBrainAI::_movement).Public();
    type.Field("_manikin", &ManikinBrainAI::_manikin).Public();
}

Engine::Ref<Engine::Animator> ManikinBrainAI::_animator() const {
    // Looked up on each call, because Manikin::SetOwner replaces the animator with the skin.
    return _manikin->_animator;
}

}  // namespace Vitrok
