/*
 * Animates the bonus bar and grants the skin when the animation ends. OnEnable puts the bar at
 * PrevSkinProgress and starts a fill towards the current progress; its completion calls
 * FillCompleted. Both values live in PlayerStats, so the bar keeps no progress itself.
 */
#include "meta/BonusSkin.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"

namespace Vitrok {

Engine::Event<> BonusSkin::OnSkinEarned;

void BonusSkin::Describe(Engine::TypeBuilder<BonusSkin>& type) {
    type.Field("_fillSpeed", &BonusSkin::_fillSpeed);
    type.Field("_filler", &BonusSkin::_filler);
    type.Field("_stats", &BonusSkin::_stats);
    type.Field("_shop", &BonusSkin::_shop);
}

void BonusSkin::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
        _shop = GetWorld().FindObjectOfType<Shop>(true);
    }
}

void BonusSkin::OnEnable() {
    Engine::Image& filler = *_filler;
    const PlayerStats& stats = *_stats;
    filler.SetFillAmount(stats.PrevSkinProgress);
    // The callback tests this reference before use, so a component that is gone by then is
    // skipped.
    const Engine::Ref<BonusSkin> self(this);
    filler.FillTo(stats.SkinBonusProgress(), _fillSpeed)
        .SetUnscaled()
        .SetOwner(*this)
        .OnComplete([self] {
            if (self) {
                self->FillCompleted();
            }
        });
}

void BonusSkin::FillCompleted() {
    PlayerStats& stats = *_stats;
    if (stats.SkinBonusProgress() < 1.0f) {
        return;
    }
    // Cleared before the event, so listeners already see 0. Any excess is dropped: 1.05 becomes 0,
    // not 0.05.
    stats.SetSkinBonusProgress(0.0f);
    _shop->UnlockRandomSkin();
    OnSkinEarned.Raise();
    _filler->SetFillAmount(0.0f);
}

}  // namespace Vitrok
