#pragma once

namespace Engine {

class World;

// The interface's input: pointer events queued by the platform (or a test) and dispatched to the
// interface elements in step 3 of the frame step.
class UiSystem {
public:
    explicit UiSystem(World& world) : _world(world) {}
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Step 3 of the frame step.
    void Dispatch();

private:
    World& _world;
};

}  // namespace Engine
