/*
 * Draws both icons from distances: each pixel centre is measured against a few tilted discs and
 * thick line segments, and the result becomes a coverage from 0 to 1. Draw merges the coverage of
 * the notes with that of the strike into one colour and alpha per pixel. The two icons differ only
 * in name and in whether the strike is drawn.
 */
#include "sound/MusicIcons.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"

namespace Vitrok {

namespace {

constexpr int kSize = 64;
constexpr Engine::Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color kStrike{0.92f, 0.28f, 0.26f, 1.0f};

struct Point {
    float x;
    float y;
};

float DistanceToSegment(Point p, Point a, Point b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // The nearest point is clamped to the segment's ends, which gives the strokes round caps. The
    // ends must differ, or this divides by zero.
    const float along =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + along * dx), p.y - (a.y + along * dy));
}

// How much of the pixel centred at `p` the notes cover, with a soft one-pixel edge.
float NotesCover(Point p) {
    float distance = 1e9f;
    for (const Point head : {Point{21.0f, 47.0f}, Point{45.0f, 43.0f}}) {
        // Note heads lie tilted, wider than tall.
        const float x = (p.x - head.x) / 1.25f;
        const float y = p.y - head.y;
        // Taking off the radius makes the value negative inside the shape, and the minimum over
        // the shapes joins them into one outline.
        distance = std::min(distance, std::hypot(x, y) - 7.0f);
    }
    distance = std::min(distance, DistanceToSegment(p, {27.0f, 46.0f}, {27.0f, 15.0f}) - 2.0f);
    distance = std::min(distance, DistanceToSegment(p, {51.0f, 42.0f}, {51.0f, 11.0f}) - 2.0f);
    distance = std::min(distance, DistanceToSegment(p, {27.0f, 15.0f}, {51.0f, 11.0f}) - 3.5f);
    // Half a pixel inside the outline gives 1, on it 0.5, half a pixel outside 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float StrikeCover(Point p) {
    return std::clamp(0.5f - (DistanceToSegment(p, {8.0f, 8.0f}, {56.0f, 56.0f}) - 3.0f), 0.0f,
                      1.0f);
}

std::shared_ptr<Engine::Texture> Draw(const char* name, bool struck) {
    auto texture = std::make_shared<Engine::Texture>();
    texture->name = name;
    texture->width = kSize;
    texture->height = kSize;
    texture->repeat = false;
    texture->rgba.assign(static_cast<std::size_t>(kSize * kSize * 4), 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Point centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float strike = struck ? StrikeCover(centre) : 0.0f;
            // The notes give way to the strike: where the strike covers 0.25, full notes count
            // 0.75, and that larger value becomes the alpha.
            const float notes = NotesCover(centre) * (1.0f - strike);
            Engine::Color color = kInk;
            if (strike > 0.0f) {
                color = kStrike;
            }
            color.a = std::max(notes, strike);
            texture->SetPixel(x, y, color);
        }
    }
    return texture;
}

}  // namespace

std::shared_ptr<Engine::Sprite> MusicOnIcon() {
    return Engine::Sprite::Drawn("music on", [] { return Draw("music on", false); });
}

std::shared_ptr<Engine::Sprite> MusicOffIcon() {
    return Engine::Sprite::Drawn("music off", [] { return Draw("music off", true); });
}

}  // namespace Vitrok
