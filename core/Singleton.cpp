#include "core/Singleton.h"

namespace detail {

void ReportMissingInstance(Engine::World& world) {
    world.GetLog().Error("NULL");
}

}  // namespace detail
