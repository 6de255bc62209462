#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace Engine {

// How a material is drawn.
enum class Shading {
    Toon,         // lit with the "_HColor" lit side and the "_SColor" shaded side
    Transparent,  // see-through, blended by alpha (glass)
    Unlit,        // flat colour
    Water,        // flat colour with a scrolling main texture
};

// A material: named colour properties and a main texture with an offset. Renderers share
// materials until they ask for their own copy.
class Material {
public:
    explicit Material(std::string name, Shading shading = Shading::Toon)
        : _name(std::move(name)), _shading(shading) {}

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const std::string& Name() const { return _name; }
    Shading GetShading() const { return _shading; }
    void SetShading(Shading shading) { _shading = shading; }

    void SetColor(std::string_view property, const Color& color);
    // The property's colour; opaque white when the material has no such property.
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    const std::map<std::string, Color, std::less<>>& Colors() const { return _colors; }

    const std::shared_ptr<Texture>& MainTexture() const { return _mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { _mainTexture = std::move(texture); }
    const Vector2& MainTextureOffset() const { return _mainTextureOffset; }
    void SetMainTextureOffset(const Vector2& offset) { _mainTextureOffset = offset; }
    const Vector2& MainTextureScale() const { return _mainTextureScale; }
    void SetMainTextureScale(const Vector2& scale) { _mainTextureScale = scale; }

private:
    std::string _name;
    Shading _shading;
    std::map<std::string, Color, std::less<>> _colors;
    std::shared_ptr<Texture> _mainTexture;
    Vector2 _mainTextureOffset{0.0f};
    Vector2 _mainTextureScale{1.0f};
};

}  // namespace Engine
