/*
 * Switches the world's time scale between 0 in Start and 1 in BeginPlay. LevelManager sets the
 * same scale to 0 when a level ends.
 */
#include "level/GameStarter.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Vitrok {

void GameStarter::Describe(Engine::TypeBuilder<GameStarter>& type) {
    type.Field("_canvas", &GameStarter::_canvas);
}

void GameStarter::UpdateReferences(bool /*sceneObject*/) {
    _canvas = GetComponentInChildren<Engine::Canvas>();
}

void GameStarter::Start() {
    GetWorld().GetTime().SetTimeScale(0.0f);
}

void GameStarter::BeginPlay() {
    // Hides the canvas's whole object, not just the canvas component.
    _canvas->GetGameObject().SetActive(false);
    GetWorld().GetTime().SetTimeScale(1.0f);
}

}  // namespace Vitrok
