/*
 * Every material here goes through one helper that fills the same three colour slots; the public
 * functions differ in the shading they ask for and in the tints they pass. Toon alone passes a
 * darker tint for the shaded side, the others give white for both. Each call makes a new material,
 * so parts that are to share one must be handed the same pointer.
 */
#include "scenes/Palette.h"

#include "engine/math/Color.h"

namespace Scenes {

namespace {

std::shared_ptr<Engine::Material> Colored(const std::string& name, Engine::Shading shading, const Engine::Color& base,
                                          const Engine::Color& lit, const Engine::Color& shaded) {
    auto material = std::make_shared<Engine::Material>(name, shading);
    material->SetColor("_BaseColor", base);
    material->SetColor("_HColor", lit);
    material->SetColor("_SColor", shaded);
    return material;
}

}  // namespace

// The lit and shaded sides tint the base colour: the shade is a cool grey.
constexpr Engine::Color kShadeTint{0.62f, 0.66f, 0.80f, 1.0f};

std::shared_ptr<Engine::Material> Toon(const std::string& name, const Engine::Color& color) {
    return Colored(name, Engine::Shading::Toon, color, Engine::Color::White(), kShadeTint);
}

std::shared_ptr<Engine::Material> Glass(const std::string& name, const Engine::Color& color) {
    return Colored(name, Engine::Shading::Transparent, color, Engine::Color::White(), Engine::Color::White());
}

std::shared_ptr<Engine::Material> Unlit(const std::string& name, const Engine::Color& color) {
    return Colored(name, Engine::Shading::Unlit, color, Engine::Color::White(), Engine::Color::White());
}

}  // namespace Scenes
