/*
 * Stores a material's colours by property name, a later colour replacing the earlier one.
 */
#include "engine/render/Material.h"

#include "engine/math/Color.h"

namespace Engine {

void Material::SetColor(std::string_view property, const Color& color) {
    // The map's transparent comparator accepts the string_view directly, so a std::string is built
    // only for a new name.
    if (auto found = _colors.find(property); found != _colors.end()) {
        found->second = color;
    } else {
        _colors.emplace(std::string(property), color);
    }
}

Color Material::GetColor(std::string_view property) const {
    const auto found = _colors.find(property);
    return found != _colors.end() ? found->second : Color::White();
}

bool Material::HasColor(std::string_view property) const {
    return _colors.find(property) != _colors.end();
}

}  // namespace Engine
