/*
 * Answers "back" by clicking a linked button or quitting, and returns true when it acted.
 */
#include "scenes/BackKeys.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"

namespace Scenes {

void BackPress::Describe(Engine::TypeBuilder<BackPress>& type) {
    type.Field("button", &BackPress::button).Public();
}

bool BackPress::Back() {
    Engine::Button* const closing = button.Get();
    // A missing, inactive, disabled or non-interactable button is not clicked, and false is
    // returned.
    if (!closing || !closing->IsActiveAndEnabled() || !closing->Interactable()) {
        return false;
    }
    closing->Click();
    return true;
}

bool QuitOnBack::Back() {
    GetWorld().Quit();
    return true;
}

}  // namespace Scenes
