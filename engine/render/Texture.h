#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

// An image in memory, RGBA with 8 bits a channel, rows from the top. Textures are made in code;
// the renderer uploads them on first use.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool repeat = true;  // wrap the coordinates, as a scrolling surface needs

    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
};

// A picture for the interface: a texture, or a flat shape when it has none. A sprite may be
// given the way to draw its texture instead of the texture itself: it is drawn the first time it
// is asked for, so that a program that never shows it (a headless one) never pays for it.
// Sprites are drawn and read on one thread at a time: the world's, or one it hands them to and
// waits for before it touches them again (the desktop program draws the first frame's pictures
// so, beside the driver's work).
class Sprite {
public:
    using Painter = std::function<std::shared_ptr<Texture>()>;

    Sprite() = default;
    Sprite(std::string name, std::shared_ptr<Texture> texture)
        : name(std::move(name)), _texture(std::move(texture)) {}
    // A sprite whose texture `paint` draws when it is first asked for.
    static std::shared_ptr<Sprite> Drawn(std::string name, Painter paint);

    std::string name;

    // The texture, drawn now if it was not yet; none for a flat shape.
    const std::shared_ptr<Texture>& GetTexture() const;
    // Whether the texture is there without drawing it.
    bool IsDrawn() const { return !_paint; }

private:
    mutable std::shared_ptr<Texture> _texture;
    mutable Painter _paint;
};

}  // namespace Engine
