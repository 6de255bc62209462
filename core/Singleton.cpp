/*
 * Logs the failed search outside the template, so the template's header needs no log header.
 */
#include "core/Singleton.h"

#include "engine/platform/Log.h"

namespace detail {

void ReportMissingInstance(Engine::World& world) {
    world.GetLog().Error("NULL");
}

}  // namespace detail
