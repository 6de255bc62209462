/*
 * Registers the king reference through which his states reach owner and animator.
 */
#include "units/KingBrainAI.h"

#include "engine/reflection/TypeBuilder.h"

namespace Vitrok {

void KingBrainAI::Describe(Engine::TypeBuilder<KingBrainAI>& type) {
    type.Field("_king", &KingBrainAI::_king).Public();
}

}  // namespace Vitrok
