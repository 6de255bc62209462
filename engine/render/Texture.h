#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

// A picture for the interface: a texture, or a flat shape when it has none.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
};

}  // namespace Engine
