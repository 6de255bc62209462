#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace Scenes {

// The colours of the battlefield, in one place.
namespace Colors {
inline constexpr Engine::Color kPlayer{0.20f, 0.55f, 1.00f, 1.0f};
inline constexpr Engine::Color kBot{1.00f, 0.30f, 0.25f, 1.0f};
inline constexpr Engine::Color kNeutral{0.92f, 0.92f, 0.95f, 1.0f};
inline constexpr Engine::Color kGlass{0.80f, 0.93f, 1.00f, 0.28f};
inline constexpr Engine::Color kGold{1.00f, 0.80f, 0.20f, 1.0f};
inline constexpr Engine::Color kStone{0.72f, 0.70f, 0.68f, 1.0f};
inline constexpr Engine::Color kGrass{0.45f, 0.78f, 0.36f, 1.0f};
inline constexpr Engine::Color kWater{0.22f, 0.62f, 0.88f, 1.0f};
inline constexpr Engine::Color kWood{0.62f, 0.42f, 0.25f, 1.0f};
}  // namespace Colors

// A toon material in `color` ("_BaseColor"); the lit side ("_HColor") and the shaded side
// ("_SColor") tint it.
std::shared_ptr<Engine::Material> Toon(const std::string& name, const Engine::Color& color);
// See-through glass in `color`.
std::shared_ptr<Engine::Material> Glass(const std::string& name, const Engine::Color& color);
// A flat, unlit colour.
std::shared_ptr<Engine::Material> Unlit(const std::string& name, const Engine::Color& color);

}  // namespace Scenes
