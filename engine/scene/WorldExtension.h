#pragma once

namespace Engine {

// What a library above the engine keeps for one world (a store's settings, a registry of its
// objects): the world makes it on first use (World::Extension) and destroys it at its end,
// after its last object.
class WorldExtension {
public:
    virtual ~WorldExtension() = default;
};

}  // namespace Engine
