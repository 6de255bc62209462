#include "platform/render/FoamTexture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/Math.h"
#include "platform/render/ParticleBurst.h"

namespace Vitrok::Platform {

namespace {

using Engine::Vector2;

constexpr int kCells = 6;  // cells across the tile; wrapping them is what makes the tile seamless

// What the tile's cells hold, drawn once for the whole texture: the reach of each one's feature
// point into it beyond its corner's 0.15, and each one's corner value of the patch noise.
struct Cells {
    std::array<Vector2, kCells * kCells> reach;
    std::array<float, kCells * kCells> noise;

    explicit Cells(std::uint32_t seed) {
        for (std::uint32_t id = 0; id < kCells * kCells; ++id) {
            reach[id] = {0.7f * Scatter(seed, id, 11), 0.7f * Scatter(seed, id, 12)};
            noise[id] = Scatter(seed, id, 21);
        }
    }
};

std::size_t CellIndex(int cellX, int cellY) {
    const int x = (cellX % kCells + kCells) % kCells;
    const int y = (cellY % kCells + kCells) % kCells;
    return static_cast<std::size_t>(y * kCells + x);
}

// One feature point per cell, in cell units.
Vector2 FeaturePoint(int cellX, int cellY, const Cells& cells) {
    const Vector2& reach = cells.reach[CellIndex(cellX, cellY)];
    return {float(cellX) + 0.15f + reach.x, float(cellY) + 0.15f + reach.y};
}

// How far the point is from the edge between its two nearest cells, in cell units.
float EdgeDistance(const Vector2& point, const Cells& cells) {
    const int cellX = int(std::floor(point.x));
    const int cellY = int(std::floor(point.y));
    float nearest = 1e9f;
    float second = 1e9f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const float distance =
                glm::distance(point, FeaturePoint(cellX + dx, cellY + dy, cells));
            if (distance < nearest) {
                second = nearest;
                nearest = distance;
            } else if (distance < second) {
                second = distance;
            }
        }
    }
    return second - nearest;
}

// Smooth noise with the same period as the cells, to break the lace into pieces.
float PeriodicNoise(const Vector2& point, const Cells& cells) {
    const int x0 = int(std::floor(point.x));
    const int y0 = int(std::floor(point.y));
    const float fx = point.x - float(x0);
    const float fy = point.y - float(y0);
    const auto corner = [&cells](int x, int y) { return cells.noise[CellIndex(x, y)]; };
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * sx;
    const float bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

float Foam(const Vector2& point, const Cells& cells) {
    const float edge = EdgeDistance(point, cells);
    const float lace = 1.0f - std::clamp((edge - 0.04f) / 0.10f, 0.0f, 1.0f);
    const float patches = std::clamp((PeriodicNoise(point, cells) - 0.25f) * 2.5f, 0.0f, 1.0f);
    return std::clamp(lace * patches, 0.0f, 1.0f) * 0.9f;
}

}  // namespace

std::shared_ptr<Engine::Texture> MakeFoamTexture(int size, std::uint32_t seed) {
    size = std::clamp(size, 16, 1024);
    auto texture = std::make_shared<Engine::Texture>();
    texture->name = "Foam";
    texture->width = size;
    texture->height = size;
    texture->repeat = true;
    texture->rgba.assign(static_cast<std::size_t>(size) * size * 4, 255);
    const Cells cells(seed);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vector2 point((float(x) + 0.5f) * kCells / float(size),
                                (float(y) + 0.5f) * kCells / float(size));
            const float foam = Foam(point, cells);
            texture->rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(foam * 255.0f));
        }
    }
    return texture;
}

}  // namespace Vitrok::Platform
