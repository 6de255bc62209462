/*
 * Draws the interface pictures in code, pixel by pixel, from formulas for their shapes. A picture
 * function returns a sprite that carries a paint callback; when the callback runs, it makes a
 * `Painter`, lays shapes on its blank texture and hands that texture over through `Finish`. The
 * shape helpers return closures that give signed distances, so `Fill` can turn any of them into
 * smooth coverage. Later shapes cover earlier ones, so the order of the fills is part of each
 * picture. Callbacks run after their function has returned, so what they capture must be held by
 * value or live in static storage.
 */
#include "scenes/Icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "scenes/Models.h"

namespace Scenes::Icons {

using Engine::Color;

namespace {

// A picture drawn from signed distances: each shape gives, for a point, how far outside it the
// point lies (negative inside); coverage is taken at half a pixel, which smooths the edges.
class Painter {
public:
    // The texture starts with every byte 0, fully transparent, at four bytes a pixel. The cast
    // comes first so that the whole product is worked out in `std::size_t`, not in `int`.
    Painter(int width, int height) : _width(width), _height(height) {
        _texture = std::make_shared<Engine::Texture>();
        _texture->width = width;
        _texture->height = height;
        _texture->repeat = false;
        _texture->rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    }

    using Distance = std::function<float(float x, float y)>;

    // Paints a shape over what is there; coordinates run from (0, 0) at the top left to (1, 1).
    void Fill(const Distance& shape, const Color& color) {
        // One pixel in units of the longer side. A shape must therefore give its distances in that
        // unit, or the edge of a picture that is not square would blur too much or too little;
        // `Rounded` scales its coordinates for this.
        const float pixel = 1.0f / static_cast<float>(std::max(_width, _height));
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                // Samples lie at pixel centres: across 96 pixels, the first is at 0.5 / 96 =
                // 0.0052 and the last at 0.9948, so the picture is sampled evenly about its
                // middle.
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(_width);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(_height);
                // A point right on the edge has distance 0 and gets half coverage; half a pixel
                // inside gives 1 and half a pixel outside gives 0. The colour's alpha then scales
                // the result.
                const float coverage = std::clamp(0.5f - shape(u, v) / pixel, 0.0f, 1.0f) * color.a;
                if (coverage > 0.0f) {
                    _texture->SetPixel(x, y, Over(_texture->Pixel(x, y), color, coverage));
                }
            }
        }
    }

    // A round band about the middle of a square picture, from `inner` to `outer` of its width
    // from the middle; an inner radius of 0 makes a disc.
    struct Band {
        float inner;
        float outer;
        Color color;
    };

    // Paints round bands over what is there, in their order. A pixel's distance from the middle
    // is found once for all of them: a large round picture is drawn in a few milliseconds.
    void FillRound(std::initializer_list<Band> bands) {
        // The width serves for both axes here, so the picture must be square.
        const float pixel = 1.0f / static_cast<float>(_width);
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) * pixel - 0.5f;
                const float dy = (static_cast<float>(y) + 0.5f) * pixel - 0.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // The blend of all bands gathers in `shown` and is written once at the end, so a
                // pixel under several bands is read and stored only once.
                Color shown = _texture->Pixel(x, y);
                bool painted = false;
                for (const Band& band : bands) {
                    // A disc leaves out the inner term: `inner - r` would be 0 for a pixel centred
                    // exactly on the middle and would leave it half covered.
                    const float outside = band.inner > 0.0f
                                              ? std::max(band.inner - r, r - band.outer)
                                              : r - band.outer;
                    const float coverage =
                        std::clamp(0.5f - outside / pixel, 0.0f, 1.0f) * band.color.a;
                    if (coverage > 0.0f) {
                        shown = Over(shown, band.color, coverage);
                        painted = true;
                    }
                }
                if (painted) {
                    _texture->SetPixel(x, y, shown);
                }
            }
        }
    }

    // Call this last: the painter and the caller then share one texture, so a later fill would
    // still change the picture handed out.
    std::shared_ptr<Engine::Texture> Finish(const std::string& name) {
        _texture->name = name;
        return _texture;
    }

    float Aspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }

private:
    // `color` laid over `under` with the given coverage.
    static Color Over(const Color& under, const Color& color, float coverage) {
        // The colours are kept unmultiplied, so the sum is divided by the new alpha. Over an empty
        // pixel, coverage 0.5 gives the pure top colour at alpha 0.5, with no dark fringe from the
        // black beneath; over an opaque pixel, it gives alpha 0.5 + 1 * 0.5 = 1.
        const float alpha = coverage + under.a * (1.0f - coverage);
        const auto mix = [&](float top, float bottom) {
            // When both layers are fully transparent the division would be 0 / 0, so the colour
            // falls back to black.
            return alpha > 0.0f ? (top * coverage + bottom * under.a * (1.0f - coverage)) / alpha
                                : 0.0f;
        };
        return {mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b), alpha};
    }

    int _width;
    int _height;
    std::shared_ptr<Engine::Texture> _texture;
};

Painter::Distance CircleAt(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// The outer `abs` folds the distance about the circle of radius `r`, so the band reaches half the
// thickness to each side: 0.43 with thickness 0.09 covers 0.385 to 0.475.
Painter::Distance RingAt(float cx, float cy, float r, float thickness) {
    return [=](float x, float y) {
        return std::abs(std::hypot(x - cx, y - cy) - r) - thickness * 0.5f;
    };
}

// `hw` and `hh` are half sizes that include the rounding. The box is first shrunk by `radius` and
// the distance then reduced by it: half width 0.28 with radius 0.06 gives a core of 0.22 and
// corners that reach back out to 0.28. The `hypot` term measures points outside the core, the
// `min` term those inside. The radius should not exceed the smaller half size.
Painter::Distance BoxAt(float cx, float cy, float hw, float hh, float radius = 0.0f) {
    return [=](float x, float y) {
        const float qx = std::abs(x - cx) - hw + radius;
        const float qy = std::abs(y - cy) - hh + radius;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
               std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Painter::Distance Segment(float ax, float ay, float bx, float by, float thickness) {
    return [=](float x, float y) {
        const float dx = bx - ax;
        const float dy = by - ay;
        // The share of the way from a to b at which the line comes nearest the point. Clamping it
        // measures points past an end from that end, which makes round caps reaching half the
        // thickness further. The ends must differ, or this divides by 0.
        const float t =
            std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - ax - t * dx, y - ay - t * dy) - thickness * 0.5f;
    };
}

// Each edge gives the signed distance to its whole line, and the largest of the three is negative
// only where the point is inside all of them. The signs depend on the winding: the corners must
// run clockwise as seen on the screen, as in `Arrow`, from top left to top right to the bottom.
Painter::Distance Triangle(float ax, float ay, float bx, float by, float cx, float cy) {
    return [=](float x, float y) {
        const auto edge = [](float px, float py, float qx, float qy, float x0, float y0) {
            const float ex = qx - px;
            const float ey = qy - py;
            const float length = std::hypot(ex, ey);
            return ((x0 - px) * ey - (y0 - py) * ex) / length;
        };
        return std::max(
            {edge(ax, ay, bx, by, x, y), edge(bx, by, cx, cy, x, y), edge(cx, cy, ax, ay, x, y)});
    };
}

// Each call makes a sprite of its own, drawn when it is first shown: a scene that shows one
// picture many times keeps it, and a picture never shown is never drawn.
std::shared_ptr<Engine::Sprite> Drawn(const std::string& name, Engine::Sprite::Painter paint) {
    return Engine::Sprite::Drawn(name, std::move(paint));
}

constexpr int kIcon = 96;
const Color kWhite = Color::White();
// Pixels across the stick's base and its knob, which is two fifths of its width.
constexpr int kStick = 640;
// 640 * 2 / 5 = 256, so change it along with `kStick` to keep the knob as sharp as the base.
constexpr int kKnob = 256;
constexpr Color kStickEdge{0.10f, 0.12f, 0.22f, 0.45f};

}  // namespace

std::shared_ptr<Engine::Sprite> Rounded(float width, float height, float radius) {
    // One texture pixel stands for four canvas units, within 8 to 512. A panel of 400 × 100 with
    // radius 20 gets 100 × 25 pixels and r = 20 / 4 / 100 = 0.05, a share of the longer side.
    const int w = std::clamp(static_cast<int>(width / 4.0f), 8, 512);
    const int h = std::clamp(static_cast<int>(height / 4.0f), 8, 512);
    const float r = std::clamp(radius / 4.0f / static_cast<float>(std::max(w, h)), 0.0f, 0.5f);
    const std::string key =
        "rounded " + std::to_string(w) + "x" + std::to_string(h) + " " + std::to_string(r);
    return Drawn(key, [=] {
        Painter painter(w, h);
        // The longer side becomes 1 and the shorter its share of it: 100 × 25 pixels give 1 and
        // 0.25.
        const float sx = static_cast<float>(w) / static_cast<float>(std::max(w, h));
        const float sy = static_cast<float>(h) / static_cast<float>(std::max(w, h));
        // The small inset draws the box in from the picture's border, so that more of the smoothed
        // edge falls inside the texture.
        const Painter::Distance box =
            BoxAt(0.5f * sx, 0.5f * sy, 0.5f * sx - 0.004f, 0.5f * sy - 0.004f, r);
        // `Fill` runs both coordinates to 1 whatever the proportions, so they are scaled back
        // here; otherwise the corners of a long panel would be stretched into ellipses.
        painter.Fill([&](float x, float y) { return box(x * sx, y * sy); }, kWhite);
        return painter.Finish(key);
    });
}

std::shared_ptr<Engine::Sprite> Tinted(std::shared_ptr<Engine::Sprite> picture, const Color& tint) {
    // The name must be built before `picture` is moved into the callback below. The callback then
    // keeps the source sprite alive and asks for its texture only when the tinted one is drawn.
    const std::string name = picture->name + " tinted";
    return Drawn(name, [picture = std::move(picture), tint, name] {
        const std::shared_ptr<Engine::Texture>& original = picture->GetTexture();
        // A source without a texture gives a tinted sprite without one.
        if (!original) {
            return original;
        }
        // Works on a copy, since the source sprite goes on showing its own texture untinted.
        auto texture = std::make_shared<Engine::Texture>(*original);
        texture->name = name;
        const float scale[] = {tint.r, tint.g, tint.b};
        for (std::size_t at = 0; at < texture->rgba.size(); at += 4) {
            for (std::size_t c = 0; c < 3; ++c) {
                // The fraction is dropped: 255 * 0.5 = 127.5 is stored as 127. The tint's channels
                // must lie within 0 to 1, or the product may not fit in a byte.
                texture->rgba[at + c] = static_cast<std::uint8_t>(texture->rgba[at + c] * scale[c]);
            }
        }
        return texture;
    });
}

std::shared_ptr<Engine::Sprite> Circle() {
    return Drawn("circle", [] {
        Painter painter(kIcon, kIcon);
        painter.Fill(CircleAt(0.5f, 0.5f, 0.48f), kWhite);
        return painter.Finish("circle");
    });
}

std::shared_ptr<Engine::Sprite> Ring() {
    return Drawn("ring", [] {
        Painter painter(kIcon, kIcon);
        painter.Fill(RingAt(0.5f, 0.5f, 0.43f, 0.09f), kWhite);
        return painter.Finish("ring");
    });
}

std::shared_ptr<Engine::Sprite> StickBase() {
    return Drawn("stick base", [] {
        Painter painter(kStick, kStick);
        // Neighbouring bands overlap a little, about a pixel at 640 across, so that no gap shows
        // between their smoothed edges. The white ring comes after the outer dark edge to cover
        // the overlap, and the inner edge is laid last over the white.
        painter.FillRound({{0.0f, 0.47f, Color{1, 1, 1, 0.2f}},
                           {0.468f, 0.488f, kStickEdge},
                           {0.42f, 0.47f, kWhite},
                           {0.413f, 0.421f, kStickEdge}});
        return painter.Finish("stick base");
    });
}

std::shared_ptr<Engine::Sprite> StickKnob() {
    return Drawn("stick knob", [] {
        Painter painter(kKnob, kKnob);
        // The white disc covers the dark one except for its outer 0.03, about 8 of the 256 pixels,
        // which stays as the edge.
        painter.FillRound({{0.0f, 0.49f, kStickEdge}, {0.0f, 0.46f, kWhite}});
        return painter.Finish("stick knob");
    });
}

std::shared_ptr<Engine::Sprite> Coin() {
    return Drawn("coin", [] {
        Painter painter(kIcon, kIcon);
        painter.Fill(CircleAt(0.5f, 0.5f, 0.46f), Color{0.86f, 0.58f, 0.10f, 1});
        // The face sits 0.04 higher than the dark disc, so the rim is 0.02 wide at the top and
        // 0.10 at the bottom, which gives the coin its thickness.
        painter.Fill(CircleAt(0.5f, 0.46f, 0.40f), Color{1.0f, 0.82f, 0.22f, 1});
        painter.Fill(RingAt(0.5f, 0.46f, 0.28f, 0.05f), Color{0.92f, 0.66f, 0.12f, 1});
        painter.Fill(BoxAt(0.5f, 0.46f, 0.05f, 0.16f, 0.03f), Color{0.92f, 0.66f, 0.12f, 1});
        return painter.Finish("coin");
    });
}

std::shared_ptr<Engine::Sprite> Crown() {
    return Drawn("crown", [] {
        Painter painter(kIcon, kIcon);
        const Color gold{1.0f, 0.82f, 0.22f, 1};
        painter.Fill(BoxAt(0.5f, 0.72f, 0.36f, 0.09f, 0.02f), gold);
        // The points end at 0.66, a little below the band's top edge at 0.63, so the two join
        // without a seam.
        painter.Fill(Triangle(0.14f, 0.66f, 0.22f, 0.22f, 0.40f, 0.66f), gold);
        painter.Fill(Triangle(0.34f, 0.66f, 0.50f, 0.14f, 0.66f, 0.66f), gold);
        painter.Fill(Triangle(0.60f, 0.66f, 0.78f, 0.22f, 0.86f, 0.66f), gold);
        for (float x : {0.22f, 0.50f, 0.78f}) {
            // The exact comparison holds because `x` comes from the same literal. It lifts the
            // middle jewel to the tip of the taller point.
            painter.Fill(CircleAt(x, x == 0.5f ? 0.14f : 0.22f, 0.06f),
                         Color{0.95f, 0.30f, 0.30f, 1});
        }
        return painter.Finish("crown");
    });
}

std::shared_ptr<Engine::Sprite> Income() {
    return Drawn("income", [] {
        Painter painter(kIcon, kIcon);
        const Color dark{0.86f, 0.58f, 0.10f, 1};
        const Color light{1.0f, 0.82f, 0.22f, 1};
        for (int i = 0; i < 4; ++i) {
            // Builds the stack upwards, at 0.78, 0.63, 0.48 and 0.33. The pieces are 0.14 high and
            // 0.15 apart, so a gap of about one pixel parts them. The light face shares the dark
            // one's top edge and leaves 0.04 dark below.
            const float y = 0.78f - 0.15f * static_cast<float>(i);
            painter.Fill(BoxAt(0.42f, y, 0.28f, 0.07f, 0.06f), dark);
            painter.Fill(BoxAt(0.42f, y - 0.02f, 0.26f, 0.05f, 0.05f), light);
        }
        painter.Fill(Segment(0.78f, 0.62f, 0.78f, 0.24f, 0.08f), Color{0.35f, 0.85f, 0.40f, 1});
        painter.Fill(Triangle(0.66f, 0.30f, 0.78f, 0.14f, 0.90f, 0.30f),
                     Color{0.35f, 0.85f, 0.40f, 1});
        return painter.Finish("income");
    });
}

std::shared_ptr<Engine::Sprite> Vibration(bool on) {
    const std::string key = on ? "vibration on" : "vibration off";
    return Drawn(key, [=] {
        Painter painter(kIcon, kIcon);
        painter.Fill(BoxAt(0.5f, 0.5f, 0.17f, 0.30f, 0.05f), kWhite);
        painter.Fill(BoxAt(0.5f, 0.48f, 0.12f, 0.22f, 0.02f), Color{0.2f, 0.25f, 0.4f, 1});
        if (on) {
            // Mirrors the strokes about the middle: a long pair at 0.23 and 0.77, then a shorter
            // one at 0.13 and 0.87.
            for (float side : {-1.0f, 1.0f}) {
                painter.Fill(Segment(0.5f + side * 0.27f, 0.36f, 0.5f + side * 0.27f, 0.64f, 0.05f),
                             kWhite);
                painter.Fill(Segment(0.5f + side * 0.37f, 0.40f, 0.5f + side * 0.37f, 0.60f, 0.05f),
                             kWhite);
            }
        } else {
            // Drawn last so that the stroke crosses over the body.
            painter.Fill(Segment(0.20f, 0.20f, 0.80f, 0.80f, 0.07f), Color{0.95f, 0.30f, 0.30f, 1});
        }
        return painter.Finish(key);
    });
}

std::shared_ptr<Engine::Sprite> Lock() {
    return Drawn("lock", [] {
        Painter painter(kIcon, kIcon);
        // The ring reaches down to about 0.6 while the body starts at 0.44, so the lower part of
        // the ring merges into the body and an arch remains above it.
        painter.Fill(RingAt(0.5f, 0.40f, 0.17f, 0.07f), kWhite);
        painter.Fill(BoxAt(0.5f, 0.64f, 0.26f, 0.20f, 0.05f), kWhite);
        painter.Fill(CircleAt(0.5f, 0.62f, 0.05f), Color{0.2f, 0.25f, 0.4f, 1});
        return painter.Finish("lock");
    });
}

std::shared_ptr<Engine::Sprite> Shirt() {
    return Drawn("shirt", [] {
        Painter painter(kIcon, kIcon);
        painter.Fill(BoxAt(0.5f, 0.58f, 0.22f, 0.28f, 0.04f), kWhite);
        painter.Fill(Segment(0.30f, 0.36f, 0.14f, 0.50f, 0.14f), kWhite);
        painter.Fill(Segment(0.70f, 0.36f, 0.86f, 0.50f, 0.14f), kWhite);
        // The disc is centred on the body's top edge, 0.58 - 0.28 = 0.30, to mark the neck.
        painter.Fill(CircleAt(0.5f, 0.30f, 0.07f), Color{0.2f, 0.25f, 0.4f, 1});
        return painter.Finish("shirt");
    });
}

std::shared_ptr<Engine::Sprite> Wheel() {
    return Drawn("wheel", [] {
        Painter painter(kIcon, kIcon);
        const Color colors[] = {{0.95f, 0.3f, 0.3f, 1},
                                {0.2f, 0.55f, 1, 1},
                                {0.35f, 0.8f, 0.4f, 1},
                                {1, 0.8f, 0.2f, 1}};
        for (int i = 0; i < 4; ++i) {
            const float start = static_cast<float>(i) * 1.5708f;
            painter.Fill(
                [=](float x, float y) {
                    // Shifts the angle to run from 0 to a full turn, starting at the left and
                    // going clockwise on the screen, so the first colour fills the upper left
                    // quarter.
                    const float angle = std::atan2(y - 0.5f, x - 0.5f) + 3.14159f;
                    // A full turn is added before `fmod` because the difference may be negative,
                    // and `fmod` keeps the sign. For the last quarter, angle 5 gives 5 - 4.71 +
                    // 6.28 = 6.57, which wraps to 0.29 and lies inside.
                    const bool inside = std::fmod(angle - start + 6.28318f, 6.28318f) < 1.5708f;
                    const float d = std::hypot(x - 0.5f, y - 0.5f) - 0.44f;
                    // Outside its quarter a point counts as at least 0.01 away, nearly a whole
                    // pixel at 96 across, so it gets no coverage and the colours do not mix.
                    return inside ? d : std::max(d, 0.01f);
                },
                colors[i]);
        }
        painter.Fill(RingAt(0.5f, 0.5f, 0.45f, 0.04f), kWhite);
        painter.Fill(CircleAt(0.5f, 0.5f, 0.08f), kWhite);
        return painter.Finish("wheel");
    });
}

std::shared_ptr<Engine::Sprite> Arrow() {
    return Drawn("arrow", [] {
        Painter painter(kIcon, kIcon);
        painter.Fill(Triangle(0.2f, 0.15f, 0.8f, 0.15f, 0.5f, 0.85f), kWhite);
        return painter.Finish("arrow");
    });
}

std::shared_ptr<Engine::Sprite> Hand() {
    return Drawn("hand", [] {
        Painter painter(kIcon, kIcon);
        // The same shapes twice: grown and dark for an outline that shows on any ground, then
        // white.
        const auto shapes = [&](float grow, const Color& color) {
            // `grow` is added to a stroke's full thickness but halved for the palm's half sizes,
            // so both widen by the same 0.035 on each side, about 3 pixels.
            painter.Fill(Segment(0.42f, 0.14f, 0.42f, 0.56f, 0.15f + grow), color);  // index finger
            painter.Fill(Segment(0.57f, 0.46f, 0.57f, 0.60f, 0.14f + grow), color);
            painter.Fill(Segment(0.70f, 0.50f, 0.70f, 0.62f, 0.13f + grow), color);
            painter.Fill(Segment(0.24f, 0.58f, 0.33f, 0.70f, 0.13f + grow), color);  // thumb
            painter.Fill(BoxAt(0.54f, 0.73f, 0.21f + grow * 0.5f, 0.17f + grow * 0.5f, 0.10f),
                         color);
        };
        // All dark shapes must come before the white ones; outlining finger by finger would draw
        // dark lines across the parts already white.
        shapes(0.07f, Color{0.12f, 0.14f, 0.22f, 1});
        shapes(0.0f, kWhite);
        return painter.Finish("hand");
    });
}

std::shared_ptr<Engine::Sprite> Skin(Vitrok::SkinType skin) {
    // The callback keeps only a reference to the style, which stays valid because `StyleOf`
    // returns an entry of a static table.
    const SkinStyle& style = StyleOf(skin);
    return Drawn("skin " + style.name, [&style] {
        Painter painter(kIcon, kIcon);
        painter.Fill(BoxAt(0.5f, 0.86f, 0.30f, 0.14f, 0.04f), style.limbs);
        painter.Fill(BoxAt(0.5f, 0.55f, 0.26f, 0.24f, 0.03f), style.face);
        painter.Fill(BoxAt(0.40f, 0.55f, 0.035f, 0.045f), Color{0.1f, 0.1f, 0.12f, 1});
        painter.Fill(BoxAt(0.60f, 0.55f, 0.035f, 0.045f), Color{0.1f, 0.1f, 0.12f, 1});
        using Headgear = SkinStyle::Headgear;
        // The headgear comes after the face, so it covers the top of the head where they overlap.
        switch (style.headgear) {
            case Headgear::None:
                break;
            case Headgear::Helmet:
            case Headgear::Cap:
            case Headgear::Bandana:
                painter.Fill(BoxAt(0.5f, 0.30f, 0.28f, 0.08f, 0.03f), style.trim);
                break;
            case Headgear::Crown:
                // The crown takes the style's trim colour here, while the model's crown in
                // `AddHeadgear` has a fixed gold.
                painter.Fill(BoxAt(0.5f, 0.28f, 0.24f, 0.06f), style.trim);
                for (float x : {0.32f, 0.5f, 0.68f}) {
                    painter.Fill(Triangle(x - 0.07f, 0.24f, x, 0.08f, x + 0.07f, 0.24f),
                                 style.trim);
                }
                break;
            case Headgear::Horns:
                painter.Fill(BoxAt(0.5f, 0.30f, 0.27f, 0.07f, 0.02f),
                             Color{0.72f, 0.70f, 0.68f, 1});
                painter.Fill(Triangle(0.16f, 0.28f, 0.10f, 0.06f, 0.26f, 0.26f), style.trim);
                painter.Fill(Triangle(0.84f, 0.28f, 0.90f, 0.06f, 0.74f, 0.26f), style.trim);
                break;
            case Headgear::Hood:
                // The ring runs from 0.26 to 0.34 about the face, leaving the eyes clear.
                painter.Fill(RingAt(0.5f, 0.52f, 0.30f, 0.08f), style.trim);
                break;
            case Headgear::Wizard:
                painter.Fill(BoxAt(0.5f, 0.30f, 0.34f, 0.04f), style.trim);
                painter.Fill(Triangle(0.32f, 0.30f, 0.5f, 0.02f, 0.68f, 0.30f), style.trim);
                break;
            case Headgear::Mohawk:
                painter.Fill(BoxAt(0.5f, 0.22f, 0.05f, 0.12f, 0.02f), style.trim);
                break;
        }
        return painter.Finish("skin " + style.name);
    });
}

}  // namespace Scenes::Icons
