#pragma once

#include "engine/audio/Sound.h"

namespace Vitrok {

// Every sound of the game, made in code (each the first time it is played): nothing is read from
// a file.
struct GameSounds {
    Engine::SoundRef throwBlock;    // "throw": a block leaves a launcher
    Engine::SoundRef paint;         // "paint": a chunk paints a panel
    Engine::SoundRef glass;         // "glass": one panel of a clearing line shatters
    Engine::SoundRef unitDrop;      // "drop": a unit drops out of a shattered panel
    Engine::SoundRef unitHit;       // "unit hit": a strike on a unit
    Engine::SoundRef towerHit;      // "tower hit": a strike on a tower
    Engine::SoundRef kingStrike;    // "king strike"
    Engine::SoundRef blockShatter;  // "shatter": a block breaks on the ground
    Engine::SoundRef victory;       // "victory"
    Engine::SoundRef defeat;        // "defeat"
    Engine::SoundRef button;        // "button"
    Engine::SoundRef coin;          // "coin": coins credited to the balance
    Engine::SoundRef spin;          // "spin": the colour roulette starts turning
    Engine::SoundRef spinStop;      // "stop": the roulette comes to rest
    Engine::SoundRef music;         // "music": the loop that plays while the music is on
};

// Names them all at `sampleRate`; each is synthesised when first asked for, the same every time
// and whatever the order.
GameSounds MakeGameSounds(int sampleRate = 44100);

}  // namespace Vitrok
