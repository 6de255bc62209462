#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Gui.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlObjects.h"
#include "platform/render/InterfaceAssets.h"
#include "platform/render/TextureCache.h"

namespace Engine {
class Log;
}

namespace Vitrok::Platform {

// How much of an image is shown: all of it, or `amount` (0..1) of it cut horizontally,
// vertically or by a sweep around its centre.
enum class FillCut { Whole, Horizontal, Vertical, Radial };

struct ImageFill {
    FillCut cut = FillCut::Whole;
    float amount = 1.0f;
    // Where the shown part starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: 0 bottom, 1 right, 2 top, 3 left.
    int origin = 0;
    bool clockwise = true;  // radial only
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };
struct TextStyle {
    int size = 16;  // em size in pixels
    Engine::Color color = Engine::Color::White();
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    FontWeight weight = FontWeight::Regular;
    Engine::Color outline = Engine::Color::Clear();  // drawn around the letters when not clear
    float outlineWidth = 0.0f;                       // pixels
};

// Draws the interface in screen pixels from the top-left corner, in the order asked: images as
// quads (a flat colour without a texture) and text in the DejaVu fonts. Consecutive pieces
// that share a texture go out in one draw call. Needs a current OpenGL 3.3 core context.
class UiPainter {
public:
    // A font that cannot be read is logged once and its text left out. The fonts and pictures
    // come from `assets`, which may have been at work before the painter was made; without it
    // the painter has assets of its own.
    explicit UiPainter(Engine::Log& log, std::shared_ptr<InterfaceAssets> assets = nullptr);

    // Starts making ready what a coming frame needs (see InterfaceAssets::Prepare). What was
    // not made ready when it is drawn is made then.
    void Prepare(InterfaceNeeds needs);

    // Starts the interface: what Prepare started is finished first, for the sprites it draws are
    // the caller's again from here on.
    void Begin(int width, int height);
    void DrawImage(const Engine::ScreenRect& rect, const Engine::Color& color,
                   const std::shared_ptr<Engine::Texture>& sprite = nullptr,
                   const ImageFill& fill = {});
    void DrawText(const Engine::ScreenRect& rect, std::string_view text, const TextStyle& style);
    // The labels of an immediate-mode pass, in the order they were drawn.
    void DrawLabels(const Engine::Gui& gui);
    // Uploads the pictures of sprites no frame has shown yet, made ready by Prepare, so that the
    // frame that first shows them does not stop to make them.
    void Upload(const std::vector<std::shared_ptr<Engine::Sprite>>& sprites);
    void End();

    // Draw calls issued since Begin.
    int DrawCalls() const { return _drawCalls; }

private:
    struct Vertex {
        float x, y, u, v;
        Engine::Color color;
    };
    struct Atlas {
        const FontAtlas* font = nullptr;  // kept by the assets
        GlTexture texture;
    };

    void Use(GLuint texture, bool mask);
    void Flush();
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const Engine::Color& color);
    void RadialFill(const Engine::ScreenRect& rect, const Engine::Color& color,
                    const ImageFill& fill);
    void Glyphs(const FontAtlas& font, std::string_view text, const Engine::ScreenRect& rect,
                const TextStyle& style, float dx, float dy, const Engine::Color& color);
    const Atlas* AtlasFor(FontWeight weight, int size);

    Engine::Log& _log;
    std::shared_ptr<InterfaceAssets> _assets;
    std::map<FontKey, Atlas> _atlases;
    TextureCache _sprites;

    GlProgram _program;
    GlVertexArray _vertexArray;
    GlBuffer _vertexBuffer;
    GlTexture _white;
    GLint _screen = -1;
    GLint _mask = -1;

    std::vector<Vertex> _vertices;
    GLuint _texture = 0;
    bool _maskMode = false;
    int _drawCalls = 0;
};

// The text alignment that an interface anchor names.
void AlignAs(Engine::TextAnchor anchor, TextStyle& style);

// How an immediate-mode label is drawn.
TextStyle LabelStyle(const Engine::Gui::Label& label);

}  // namespace Vitrok::Platform
