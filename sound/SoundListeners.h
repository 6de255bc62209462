#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "meta/VibrateButton.h"
#include "sound/MusicButton.h"

namespace Vitrok {

// Gives a built scene its sound: an object "Sound" with the sound bank and a listener for each
// part of the game the scene has (the wall, the launchers, the fight, the level's end, the
// coins, the buttons, the colour roulette, the music), and a music button beside the vibration
// button when there is one and no music button yet. Call it as the last step of building the
// scene, once every object it listens to exists; the game's own components stay as they are.
Engine::GameObject& AddSoundListeners(Engine::World& world);

// A music button beside `vibration`: on its parent, in its size and colour, just below it, as
// the next button of the column it stands in.
MusicButton& AddMusicButton(Engine::World& world, VibrateButton& vibration);

}  // namespace Vitrok
