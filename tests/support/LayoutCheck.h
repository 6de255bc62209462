#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Gui.h"

namespace Testing {

// An element's extent on the screen: its rectangle and those of everything it draws under it.
Engine::ScreenRect Extent(const Engine::GameObject& element);

// The active object of that name under `root`, depth first.
const Engine::GameObject* FindUnder(const Engine::GameObject& root, std::string_view name);

// Named elements of one screen: the path of its root ("Start Screen/Shop") and names under it.
struct Named {
    const char* root;
    std::vector<const char*> names;
};

// Every named element is shown, lies inside the window, and overlaps no other one (but those it
// holds or that hold it); a named button is what a press at its centre reaches.
::testing::AssertionResult LaidOut(Engine::World& world, const std::vector<Named>& screens);

}  // namespace Testing
