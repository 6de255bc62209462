#include "sound/WallSounds.h"

#include <algorithm>
#include <cmath>

#include "blocks/BlockChunk.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "units/Manikin.h"

namespace Vitrok {

namespace {

constexpr int kHighestPlace = 9;
constexpr float kBotPaintPitch = 0.84f;
constexpr double kPaintGap = 0.05;
// A clearing's bursts ring into each other, four or five at a time: each is quieter.
constexpr float kGlassShare = 0.6f;
constexpr float kDropShare = 0.7f;

}  // namespace

void WallSounds::Describe(Engine::TypeBuilder<WallSounds>& type) {
    type.Field("_wall", &WallSounds::_wall);
    type.Field("_bank", &WallSounds::_bank);
    type.Field("_volume", &WallSounds::_volume);
}

float WallSounds::GlassPitch(int place) {
    return std::exp2(2.0f * static_cast<float>(std::clamp(place, 0, kHighestPlace)) / 12.0f);
}

void WallSounds::OnEnable() {
    BlockChunk::OnPainPanel.Subscribe(*this, &WallSounds::OnPaint);
    // What happened while it was not listening is not news.
    _broken.clear();
    _unitsHeard = _wall ? _wall->SpawnedUnits().size() : 0;
}

void WallSounds::OnDisable() {
    BlockChunk::OnPainPanel.Unsubscribe(*this, &WallSounds::OnPaint);
}

void WallSounds::Update() {
    ListenForShatters();
    ListenForDrops();
}

void WallSounds::OnPaint(GlassPanel& panel) {
    Quietly(*this, "OnPainPanel", [this, &panel] {
        const E_Owner side = panel.Owner();
        // A block's chunks paint several panels in the same instant: one dab for all of them.
        const double now = GetWorld().GetTime().Now();
        double& last = side == E_Owner::bot ? _lastBotPaint : _lastPlayerPaint;
        if (now - last < kPaintGap) {
            return;
        }
        last = now;
        _bank->Play(_bank->Sounds().paint, _volume * SideVolume(side),
                    side == E_Owner::bot ? kBotPaintPitch : 1.0f);
    });
}

void WallSounds::ListenForShatters() {
    const auto& grid = _wall->Panels;
    // The grid is filled in the wall's first frame; until then there is nothing to hear.
    if (_broken.size() != grid.size()) {
        _broken.assign(grid.size(), {});
    }
    const double now = GetWorld().GetTime().Now();
    for (std::size_t x = 0; x < grid.size(); ++x) {
        const auto& panels = grid[x];
        std::vector<char>& column = _broken[x];
        column.resize(panels.size(), 0);
        for (std::size_t y = 0; y < panels.size(); ++y) {
            const GlassPanel* panel = panels[y].Get();
            const char broken = panel && panel->IsBroken();
            if (broken == column[y]) {
                continue;
            }
            if (broken) {
                const Engine::Vector2Int cell{static_cast<int>(x), static_cast<int>(y)};
                const int place = _places.PlaceOf(cell, now);
                _bank->Play(_bank->Sounds().glass, _volume * kGlassShare, GlassPitch(place));
            }
            column[y] = broken;
        }
    }
}

void WallSounds::ListenForDrops() {
    const auto& units = _wall->SpawnedUnits();
    // The wall's reset empties its list.
    _unitsHeard = std::min(_unitsHeard, units.size());
    for (; _unitsHeard < units.size(); ++_unitsHeard) {
        if (const Manikin* unit = units[_unitsHeard].Get()) {
            _bank->Play(_bank->Sounds().unitDrop, _volume * kDropShare * SideVolume(unit->Owner));
        }
    }
}

}  // namespace Vitrok
