#include "engine/ui/UiSystem.h"

namespace Engine {

void UiSystem::Dispatch() {}

}  // namespace Engine
