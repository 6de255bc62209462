/*
 * Builds the object that lets a scene be heard, and a music button where one belongs.
 * AddSoundListeners makes an inactive holder, puts the bank on it, then adds the listeners group
 * by group, each wired to that one bank and to what it watches in the world. Switching the holder
 * on comes last, because hooks such as WallSounds::OnEnable already read those references.
 */
#include "sound/SoundListeners.h"

#include "blocks/BlockLauncher.h"
#include "engine/math/Math.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "meta/PlayerStats.h"
#include "meta/SaveSystem.h"
#include "meta/Settings.h"
#include "sound/BattleSounds.h"
#include "sound/ButtonSounds.h"
#include "sound/CoinSounds.h"
#include "sound/LevelSounds.h"
#include "sound/MusicIcons.h"
#include "sound/MusicPlayer.h"
#include "sound/RouletteSounds.h"
#include "sound/SoundBank.h"
#include "sound/ThrowSounds.h"
#include "sound/WallSounds.h"
#include "units/King.h"
#include "wall/ColorRoulette.h"
#include "wall/GlassPlacer.h"

namespace Vitrok {

namespace {

constexpr float kButtonGap = 30.0f;

template <class T>
T& Listener(Engine::GameObject& holder, SoundBank& bank) {
    T& listener = holder.AddComponent<T>();
    // The field is found by name, so T has to describe a "_bank" field, as ThrowSounds and
    // WallSounds do; a rename there must be made here too.
    Engine::SetRef(listener, "_bank", bank);
    return listener;
}

void ListenToTheBattle(Engine::World& world, Engine::GameObject& holder, SoundBank& bank) {
    const Engine::Ref<GlassPlacer> wall = world.FindObjectOfType<GlassPlacer>(true);
    // WallSounds uses _wall in Update without a check, so it is added only when there is a wall;
    // BattleSounds is added either way.
    if (wall) {
        Engine::SetRef(Listener<WallSounds>(holder, bank), "_wall", *wall);
    }
    // The launchers found now are the ones listened to; one created later stays unheard until
    // SetLaunchers is given a new list.
    Listener<ThrowSounds>(holder, bank).SetLaunchers(world.FindObjectsOfType<BlockLauncher>(true));
    BattleSounds& battle = Listener<BattleSounds>(holder, bank);
    if (wall) {
        Engine::SetRef(battle, "_wall", *wall);
    }
    battle.SetKings(world.FindObjectsOfType<King>(true));
    Listener<LevelSounds>(holder, bank);
}

void ListenToTheScreens(Engine::World& world, Engine::GameObject& holder, SoundBank& bank) {
    CoinSounds& coins = Listener<CoinSounds>(holder, bank);
    if (const Engine::Ref<PlayerStats> stats = world.FindObjectOfType<PlayerStats>(true)) {
        Engine::SetRef(coins, "_stats", *stats);
    }
    Listener<RouletteSounds>(holder, bank)
        .SetRoulettes(world.FindObjectsOfType<ColorRoulette>(true));
    Listener<ButtonSounds>(holder, bank).ListenToButtons();
}

void PlayTheMusic(Engine::World& world, Engine::GameObject& holder, SoundBank& bank) {
    const Engine::Ref<Settings> settings = world.FindObjectOfType<Settings>(true);
    // Without settings there is no MusicPlayer, but the other listeners are already on the holder.
    if (!settings) {
        return;
    }
    MusicPlayer& music = Listener<MusicPlayer>(holder, bank);
    Engine::SetRef(music, "_settings", *settings);
    music.SetWaitForLoad(static_cast<bool>(world.FindObjectOfType<SaveSystem>(true)));
}

}  // namespace

Engine::GameObject& AddSoundListeners(Engine::World& world) {
    // The button goes first, so that the button listener hears it as well.
    if (!world.FindObjectOfType<MusicButton>(true)) {
        // Without a vibration button there is no place to copy, and no music button is added.
        if (const Engine::Ref<VibrateButton> vibration =
                world.FindObjectOfType<VibrateButton>(true)) {
            AddMusicButton(world, *vibration);
        }
    }
    Engine::GameObject& holder = world.CreateObject("Sound");
    // Wired before any of its hooks run, as in a loaded scene, also when added to a running one.
    holder.SetActive(false);
    SoundBank& bank = holder.AddComponent<SoundBank>();
    ListenToTheBattle(world, holder, bank);
    ListenToTheScreens(world, holder, bank);
    PlayTheMusic(world, holder, bank);
    // If this ran before the wiring, WallSounds::OnEnable would find no wall, count 0 units as
    // heard, and later play a drop for each unit already out.
    holder.SetActive(true);
    return holder;
}

MusicButton& AddMusicButton(Engine::World& world, VibrateButton& vibration) {
    Engine::GameObject& next = vibration.GetGameObject();
    // Under the same parent, the anchors and position copied below are measured from the same
    // rectangle.
    Engine::GameObject& object = world.CreateObject("Music", next.GetTransform().Parent());
    auto& rect = object.AddComponent<Engine::UiRect>();
    if (const Engine::Ref<Engine::UiRect> beside = next.GetComponent<Engine::UiRect>()) {
        // The menu's round buttons stand in a column at the screen's edge: the next place down.
        const float height = beside->SizeDelta().y;
        // With a height of 100 and a y of -200, the new y is -200 - (100 + 30) = -330: size and
        // pivot are shared, so the gap is 30.
        rect.SetAnchors(beside->AnchorMin(), beside->AnchorMax())
            .SetPivot(beside->Pivot())
            .SetSizeDelta(beside->SizeDelta())
            .SetAnchoredPosition(beside->AnchoredPosition() -
                                 Engine::Vector2(0.0f, height + kButtonGap));
    }
    auto& image = object.AddComponent<Engine::Image>();
    if (const Engine::Ref<Engine::Image> look = next.GetComponentInChildren<Engine::Image>(true)) {
        image.SetColor(look->GetColor());
    }
    auto& button = object.AddComponent<Engine::Button>();
    auto& music = object.AddComponent<MusicButton>();
    Engine::SetField(music, "_sprites",
                     std::vector<std::shared_ptr<Engine::Sprite>>{MusicOffIcon(), MusicOnIcon()});
    music.UpdateReferences(true);
    button.Bind<&MusicButton::OnPress>(music);
    return music;
}

}  // namespace Vitrok
