#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Color.h"

namespace Engine {

namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color Texture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color::Clear();
    }
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    rgba[at] = ToByte(color.r);
    rgba[at + 1] = ToByte(color.g);
    rgba[at + 2] = ToByte(color.b);
    rgba[at + 3] = ToByte(color.a);
}

}  // namespace Engine

namespace Engine {

std::shared_ptr<Sprite> Sprite::Drawn(std::string name, Painter paint) {
    auto sprite = std::make_shared<Sprite>(std::move(name), nullptr);
    sprite->_paint = std::move(paint);
    return sprite;
}

const std::shared_ptr<Texture>& Sprite::GetTexture() const {
    if (_paint) {
        // Let go of the painter first: what it captured is not needed again, and a painter that
        // throws is not tried on every frame.
        const Painter paint = std::exchange(_paint, nullptr);
        _texture = paint();
    }
    return _texture;
}

}  // namespace Engine
