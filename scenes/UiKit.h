#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Scenes::Ui {

// Building blocks of the game's screens, laid out in canvas units (1080 × 1920 for a phone held
// upright). Anchors are fractions of the parent's rectangle, (0, 0) its lower left corner.

namespace Colors {
inline constexpr Engine::Color kInk{0.12f, 0.14f, 0.22f, 1.0f};
inline constexpr Engine::Color kPaper{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::Color kShade{0.05f, 0.07f, 0.14f, 0.72f};
inline constexpr Engine::Color kPanel{0.16f, 0.22f, 0.38f, 0.94f};
inline constexpr Engine::Color kGreen{0.30f, 0.78f, 0.35f, 1.0f};
inline constexpr Engine::Color kOrange{1.0f, 0.62f, 0.16f, 1.0f};
inline constexpr Engine::Color kGold{1.0f, 0.82f, 0.22f, 1.0f};
inline constexpr Engine::Color kMuted{0.48f, 0.52f, 0.62f, 1.0f};
inline constexpr Engine::Color kRed{0.92f, 0.28f, 0.26f, 1.0f};
inline constexpr Engine::Color kBlue{0.22f, 0.55f, 0.98f, 1.0f};
}  // namespace Colors

// A canvas at the screen's root.
Engine::GameObject& Screen(Engine::World& world, const std::string& name, int sortOrder);

// An element pinned at `anchor` of its parent with a fixed size.
Engine::GameObject& Element(Engine::World& world, Engine::Transform& parent, const std::string& name,
                            const Engine::Vector2& anchor, const Engine::Vector2& position, const Engine::Vector2& size);
// An element that covers its parent, less `inset` on every side.
Engine::GameObject& Stretched(Engine::World& world, Engine::Transform& parent, const std::string& name, float inset = 0.0f);

Engine::Image& Box(Engine::World& world, Engine::Transform& parent, const std::string& name, const Engine::Vector2& anchor,
                   const Engine::Vector2& position, const Engine::Vector2& size, const Engine::Color& color);

Engine::Text& Label(Engine::World& world, Engine::Transform& parent, const std::string& name, const std::string& text,
                    const Engine::Vector2& anchor, const Engine::Vector2& position, const Engine::Vector2& size, int fontSize,
                    const Engine::Color& color = Colors::kPaper,
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);

// A button: a coloured box that takes the pointer, with a label over it.
struct ButtonParts {
    Engine::GameObject& object;
    Engine::Button& button;
    Engine::Image& image;
    Engine::Text& label;
};
ButtonParts MakeButton(Engine::World& world, Engine::Transform& parent, const std::string& name, const std::string& text,
                       const Engine::Vector2& anchor, const Engine::Vector2& position, const Engine::Vector2& size,
                       const Engine::Color& color, int fontSize = 56);

// A horizontal bar: a dark track and a filler image in front of it; returns the filler.
Engine::Image& Bar(Engine::World& world, Engine::Transform& parent, const std::string& name, const Engine::Vector2& anchor,
                   const Engine::Vector2& position, const Engine::Vector2& size, const Engine::Color& fill);

// Flat sprites: a named picture without a texture is drawn in its image's colour.
std::shared_ptr<Engine::Sprite> FlatSprite(const std::string& name);

}  // namespace Scenes::Ui
