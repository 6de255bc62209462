/*
 * Collects textured, coloured triangles in _vertices and draws them in batches that share a
 * texture and a mask mode. Begin sets the state that the drawing calls rely on, and End draws what
 * is still waiting. The drawing methods call Use first, which flushes the waiting batch when the
 * texture or mode changes, so things are painted in the order of the calls. Text takes its glyphs
 * from font atlases, made on first use for a weight and size.
 */
#include "platform/render/UiPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

#include "engine/math/Color.h"
#include "engine/platform/Log.h"
#include "platform/render/ShaderProgram.h"

namespace Vitrok::Platform {

namespace {

using Engine::Color;
using Engine::ScreenRect;

// Turns pixels counted from the top left into clip space, where y points up: on an 800 × 600
// screen (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1).
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// In mask mode the texture has just a red channel, which holds the glyph's coverage: it scales the
// alpha and leaves the colour as given.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMask;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = uMask != 0 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
}
)";

// Radians in one degree: multiplying turns degrees into radians, dividing turns them back.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

}  // namespace

// Without assets from the caller it makes its own, so _assets is never null in the other methods.
UiPainter::UiPainter(Engine::Log& log, std::shared_ptr<InterfaceAssets> assets)
    : _log(log),
      _assets(assets ? std::move(assets) : std::make_shared<InterfaceAssets>()),
      _program(BuildProgram("interface", kVertexShader, kFragmentShader)),
      _vertexArray(MakeVertexArray()),
      _vertexBuffer(MakeBuffer()),
      _white(MakeTexture()) {
    // A missing font is logged and not thrown, so images can still be drawn.
    for (const auto& [weight, path] : {std::pair{FontWeight::Regular, VITROK_FONT_REGULAR},
                                       std::pair{FontWeight::Bold, VITROK_FONT_BOLD}}) {
        if (_assets->FontFile(weight).empty()) {
            _log.Error(std::string("cannot read the font '") + path +
                       "': install fonts-dejavu-core; text is left out");
        }
    }
    _screen = glGetUniformLocation(_program.Get(), "uScreen");
    _mask = glGetUniformLocation(_program.Get(), "uMask");
    glUseProgram(_program.Get());
    glUniform1i(glGetUniformLocation(_program.Get(), "uTexture"), 0);

    // One white pixel lets plain rectangles use the same shader as images: the colour times 1 is
    // the colour.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, _white.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default filter expects mipmaps; without them the texture would be incomplete and would
    // not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The vertex array remembers the buffer and layout, so Flush can refill the buffer without
    // setting the pointers again.
    glBindVertexArray(_vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer.Get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

void UiPainter::Prepare(InterfaceNeeds needs) {
    _assets->Prepare(std::move(needs));
}

void UiPainter::Begin(int width, int height) {
    _assets->Wait();
    _drawCalls = 0;
    _vertices.clear();
    // Starts with the white texture and no mask, so plain rectangles drawn first need no flush.
    _texture = _white.Get();
    _maskMode = false;
    glViewport(0, 0, width, height);
    // Depth plays no part here: what is drawn later lies on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program.Get());
    // At least 1, because the shader divides by the size and a window may have none.
    glUniform2f(_screen, float(std::max(width, 1)), float(std::max(height, 1)));
    glBindVertexArray(_vertexArray.Get());
}

// Uploads the sprites' textures ahead of time, so that DrawImage finds them in the cache. Null
// sprites and sprites without a texture are passed over.
void UiPainter::Upload(const std::vector<std::shared_ptr<Engine::Sprite>>& sprites) {
    for (const std::shared_ptr<Engine::Sprite>& sprite : sprites) {
        if (!sprite) {
            continue;
        }
        if (const std::shared_ptr<Engine::Texture>& texture = sprite->GetTexture()) {
            _sprites.Find(texture, _assets->TakeImage(texture));
        }
    }
}

// Flushes first, while the program, vertex array and blending set by Begin are still in force.
void UiPainter::End() {
    Flush();
    _assets->DropImages();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Must be called before the vertices that need this texture are added: those already waiting
// belong to the old one and are drawn with it.
void UiPainter::Use(GLuint texture, bool mask) {
    if (texture != _texture || mask != _maskMode) {
        Flush();
        _texture = texture;
        _maskMode = mask;
    }
}

// Draws the waiting vertices as one call and empties the list. With nothing waiting it does no
// work and counts no draw call.
void UiPainter::Flush() {
    if (_vertices.empty()) {
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    // Bound anew for each batch, since uploading a texture in between may have changed the
    // binding.
    glBindTexture(GL_TEXTURE_2D, _texture);
    glUniform1i(_mask, _maskMode ? 1 : 0);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    ++_drawCalls;
    _vertices.clear();
}

// Two triangles that share the diagonal from (x0, y0) to (x1, y1). Begin turns culling off, so
// their winding does not matter.
void UiPainter::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     const Color& color) {
    const Vertex a{x0, y0, u0, v0, color};
    const Vertex b{x1, y0, u1, v0, color};
    const Vertex c{x1, y1, u1, v1, color};
    const Vertex d{x0, y1, u0, v1, color};
    _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
}

void UiPainter::DrawImage(const ScreenRect& rect, const Color& color,
                          const std::shared_ptr<Engine::Texture>& sprite, const ImageFill& fill) {
    // A null sprite gives name 0, which the next line replaces with the white texture, leaving a
    // plain coloured rectangle.
    const GLuint texture = sprite ? _sprites.Find(sprite, _assets->TakeImage(sprite)) : 0;
    Use(texture ? texture : _white.Get(), false);
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    const float x0 = rect.x;
    const float y0 = rect.y;
    const float x1 = rect.x + rect.width;
    const float y1 = rect.y + rect.height;
    // Textures keep their top row at v = 1.
    switch (fill.cut) {
        case FillCut::Whole:
            Quad(x0, y0, x1, y1, 0, 1, 1, 0, color);
            break;
        case FillCut::Horizontal:
            // Cuts the image rather than squeezing it, by trimming the rectangle and the texture
            // alike. At a width of 200 and an amount of 0.25, origin 1 draws the rightmost 50
            // pixels with u from 0.75 to 1; any other origin draws the leftmost 50 with u from 0
            // to 0.25.
            if (fill.origin == 1) {
                Quad(x1 - rect.width * amount, y0, x1, y1, 1 - amount, 1, 1, 0, color);
            } else {
                Quad(x0, y0, x0 + rect.width * amount, y1, 0, 1, amount, 0, color);
            }
            break;
        case FillCut::Vertical:
            // Origin 1 fills from the top: an amount of 0.25 shows v from 1 down to 0.75. Any
            // other origin fills from the bottom, with v from 0.25 down to 0.
            if (fill.origin == 1) {
                Quad(x0, y0, x1, y0 + rect.height * amount, 0, 1, 1, 1 - amount, color);
            } else {
                Quad(x0, y1 - rect.height * amount, x1, y1, 0, amount, 1, 0, color);
            }
            break;
        case FillCut::Radial:
            RadialFill(rect, color, fill);
            break;
    }
}

// Adds a fan of triangles around the centre, covering the part of the rectangle swept so far. It
// does not call Use itself, so DrawImage must have chosen the texture.
void UiPainter::RadialFill(const ScreenRect& rect, const Color& color, const ImageFill& fill) {
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0.0f) {
        return;
    }
    // Angles with y up, counter-clockwise; the sweep runs from the origin's direction.
    const float start = std::array{-90.0f, 0.0f, 90.0f, 180.0f}[std::clamp(fill.origin, 0, 3)];
    // Steps are measured along the sweep, and this sign turns them into angles: from origin 2,
    // which is 90 degrees or straight up, 30 degrees along clockwise is 60.
    const float direction = fill.clockwise ? -1.0f : 1.0f;
    const float sweep = 360.0f * amount;
    const float halfWidth = rect.width / 2.0f;
    const float halfHeight = rect.height / 2.0f;
    const float centreX = rect.x + halfWidth;
    const float centreY = rect.y + halfHeight;

    // The sweep's ends and the corners between them: between two neighbours the edge is straight.
    std::array<float, 6> steps{};
    std::size_t count = 0;
    steps[count++] = 0.0f;
    // The angle of the top right corner; the other three mirror it. A 200 × 100 rectangle gives
    // about 26.6, 153.4, 206.6 and 333.4 degrees.
    const float cornerAngle = std::atan2(halfHeight, halfWidth) / kDegrees;
    for (const float corner :
         {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle, 360.0f - cornerAngle}) {
        // How far along the sweep a corner lies. std::fmod keeps the sign of its first argument,
        // so 720 is added to make it positive: for a corner at 45 and a clockwise start at 90, 45
        // + 720 = 765 leaves 45.
        const float along = std::fmod((corner - start) * direction + 720.0f, 360.0f);
        // Corners that fall on either end are left out, as they would add a triangle without area.
        // Six slots are enough for the two ends and four corners.
        if (along > 0.0f && along < sweep) {
            steps[count++] = along;
        }
    }
    steps[count++] = sweep;
    // An insertion sort, as the corners come in order of angle and not of sweep: a full clockwise
    // turn of a square from the top gives 0, 45, 315, 225, 135, 360.
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = i; j > 0 && steps[j - 1] > steps[j]; --j) {
            std::swap(steps[j - 1], steps[j]);
        }
    }

    // Follows a ray from the centre to the border: the nearer of the side and the top or bottom
    // edge ends it. A ray almost parallel to an edge gets a huge reach for that edge, which avoids
    // a division by zero and lets the other one decide.
    const auto edgePoint = [&](float along) {
        const float angle = (start + direction * along) * kDegrees;
        const float dx = std::cos(angle);
        const float dy = std::sin(angle);
        const float reach = std::min(std::abs(dx) > 1e-6f ? halfWidth / std::abs(dx) : 1e9f,
                                     std::abs(dy) > 1e-6f ? halfHeight / std::abs(dy) : 1e9f);
        const float x = centreX + dx * reach;
        // Minus, because the angles have y up and the screen has y down.
        const float y = centreY - dy * reach;
        return Vertex{x, y, (x - rect.x) / rect.width, 1.0f - (y - rect.y) / rect.height, color};
    };
    const Vertex centre{centreX, centreY, 0.5f, 0.5f, color};
    // One triangle between each two neighbouring steps: a quarter of a square from the top has
    // steps 0, 45 and 90, so two triangles.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        _vertices.insert(_vertices.end(), {centre, edgePoint(steps[i]), edgePoint(steps[i + 1])});
    }
}

// Returns null when there is no font for the key.
const UiPainter::Atlas* UiPainter::AtlasFor(FontWeight weight, int size) {
    const FontKey key{weight, size};
    if (const auto found = _atlases.find(key); found != _atlases.end()) {
        // A failed attempt leaves an entry without a font, so the same key is not tried again.
        return found->second.font ? &found->second : nullptr;
    }
    Atlas& atlas = _atlases[key];
    atlas.font = _assets->Atlas(key);
    if (!atlas.font) {
        return nullptr;
    }
    atlas.texture = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, atlas.texture.Get());
    // Rows are one byte per pixel and tightly packed. With the default alignment of 4, a row 5
    // pixels wide would be read as 8 bytes and the glyphs would be skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.font->Width(), atlas.font->Height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, atlas.font->Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Making the atlas changed the binding, so the current batch's texture is put back.
    glBindTexture(GL_TEXTURE_2D, _texture);
    return &atlas;
}

void UiPainter::DrawText(const ScreenRect& rect, std::string_view text, const TextStyle& style) {
    const Atlas* atlas = text.empty() ? nullptr : AtlasFor(style.weight, style.size);
    if (!atlas) {
        return;
    }
    Use(atlas->texture.Get(), true);
    // The outline is the text drawn eight times around its place, with the real text over it. The
    // copies share the atlas, so they need no flush of their own.
    if (style.outline.a > 0.0f && style.outlineWidth > 0.0f) {
        const float w = style.outlineWidth;
        // 0.7 is close to 1/√2, which keeps the diagonal copies about as far out as the straight
        // ones: a width of 2 shifts them by 1.4 each way, 1.98 in all.
        constexpr float kAround[8][2] = {{-1, 0},       {1, 0},         {0, -1},
                                         {0, 1},        {-0.7f, -0.7f}, {0.7f, -0.7f},
                                         {-0.7f, 0.7f}, {0.7f, 0.7f}};
        for (const auto& offset : kAround) {
            Glyphs(*atlas->font, text, rect, style, offset[0] * w, offset[1] * w, style.outline);
        }
    }
    Glyphs(*atlas->font, text, rect, style, 0.0f, 0.0f, style.color);
}

void UiPainter::Glyphs(const FontAtlas& font, std::string_view text, const ScreenRect& rect,
                       const TextStyle& style, float dx, float dy, const Color& color) {
    // A newline at the end counts as one more, empty line.
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    const float blockHeight = lines * font.LineHeight();
    float top = rect.y;
    // A block taller than the rectangle gives a negative offset and sticks out equally above and
    // below.
    if (style.vertical == VerticalAlign::Middle) {
        top = rect.y + (rect.height - blockHeight) / 2.0f;
    } else if (style.vertical == VerticalAlign::Bottom) {
        top = rect.y + rect.height - blockHeight;
    }
    // Rounded to whole pixels for sharp glyphs; dy is added afterwards, so an outline copy keeps
    // its exact distance from the text.
    float baseline = std::round(top + font.Ascent()) + dy;
    // At the last line, end is the text's size and begin becomes one more, which ends the loop.
    // The test allows begin to equal the size, for the empty line after a final newline.
    for (std::size_t begin = 0; begin <= text.size();) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        const std::string_view line = text.substr(begin, end - begin);
        float x = rect.x;
        if (style.horizontal != HorizontalAlign::Left) {
            const float spare = rect.width - font.LineWidth(line);
            x += style.horizontal == HorizontalAlign::Center ? spare / 2.0f : spare;
        }
        // The start is rounded before dx is added, for the same reason as the baseline.
        font.LayOut(line, std::round(x) + dx, baseline, [&](const GlyphQuad& glyph) {
            Quad(glyph.x0, glyph.y0, glyph.x1, glyph.y1, glyph.s0, glyph.t0, glyph.s1, glyph.t1,
                 color);
        });
        baseline += std::round(font.LineHeight());
        begin = end + 1;
    }
}

void UiPainter::DrawLabels(const Engine::Gui& gui) {
    for (const Engine::Gui::Label& label : gui.Labels()) {
        DrawText(label.rect, label.text, LabelStyle(label));
    }
}

// Sets the size, colour and alignment; the other fields keep the defaults of TextStyle.
TextStyle LabelStyle(const Engine::Gui::Label& label) {
    TextStyle style;
    style.size = label.style.fontSize;
    style.color = label.style.textColor;
    AlignAs(label.style.alignment, style);
    return style;
}

// Splits the anchor into its column and its row, one switch for each: LowerRight becomes Right and
// Bottom. A value outside the nine leaves the style as it was.
void AlignAs(Engine::TextAnchor anchor, TextStyle& style) {
    using Engine::TextAnchor;
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            style.horizontal = HorizontalAlign::Left;
            break;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            style.horizontal = HorizontalAlign::Center;
            break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            style.horizontal = HorizontalAlign::Right;
            break;
    }
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            style.vertical = VerticalAlign::Top;
            break;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            style.vertical = VerticalAlign::Middle;
            break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            style.vertical = VerticalAlign::Bottom;
            break;
    }
}

}  // namespace Vitrok::Platform
