#include "platform/render/FrameRenderer.h"

#include <algorithm>

#include <cmath>
#include <string_view>
#include <variant>

#include "engine/math/Color.h"
#include "engine/scene/World.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Gui.h"

namespace Vitrok::Platform {

namespace {

// How much a held button darkens.
constexpr float kPressedShade = 0.75f;

Engine::Color Shown(const Engine::Color& color, bool pressed) {
    if (!pressed) {
        return color;
    }
    return {color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade, color.a};
}

ImageFill FillOf(const Engine::DrawnImage& image) {
    ImageFill fill;
    fill.amount = image.fillAmount;
    if (fill.amount >= 1.0f) {
        return fill;
    }
    switch (image.fillMethod) {
        case Engine::FillMethod::Horizontal:
            fill.cut = FillCut::Horizontal;
            break;
        case Engine::FillMethod::Vertical:
            fill.cut = FillCut::Vertical;
            break;
        case Engine::FillMethod::Radial:
            fill.cut = FillCut::Radial;
            fill.origin = 2;  // from the top, clockwise
            fill.clockwise = true;
            break;
    }
    return fill;
}

}  // namespace

int FrameSamples() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    const auto* const renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = renderer ? renderer : "";
    const bool software = name.find("llvmpipe") != std::string_view::npos ||
                          name.find("softpipe") != std::string_view::npos;
    return software ? 0 : 4;
#endif
}

void FrameRenderer::PaintInterface(const Engine::World& world) {
    for (const Engine::UiDrawItem& item : Engine::BuildDrawList(world)) {
        if (const auto* image = std::get_if<Engine::DrawnImage>(&item)) {
            const std::shared_ptr<Engine::Texture> none;
            _painter.DrawImage(image->rect, Shown(image->color, image->pressed),
                               image->sprite ? image->sprite->GetTexture() : none, FillOf(*image));
        } else if (const auto* text = std::get_if<Engine::DrawnText>(&item)) {
            TextStyle style;
            style.size = static_cast<int>(std::lround(text->fontSize));
            style.color = Shown(text->color, text->pressed);
            style.weight = FontWeight::Bold;
            // A faint dark edge keeps light letters readable over a bright scene.
            style.outline = Engine::Color{0.0f, 0.0f, 0.0f, 0.35f * text->color.a};
            style.outlineWidth = std::max(1.0f, text->fontSize / 18.0f);
            AlignAs(text->alignment, style);
            _painter.DrawText(text->rect, text->text, style);
        }
    }
}

void FrameRenderer::Draw(const Engine::World& world, const Engine::Gui* gui, int width,
                         int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    _target.Begin(width, height);
    _gatherer.Gather(world, float(width) / float(height), _view);
    _scene.Draw(_view, width, height);
    _painter.Begin(width, height);
    PaintInterface(world);
    if (gui) {
        _painter.DrawLabels(*gui);
    }
    _painter.End();
    _target.Resolve();
}

}  // namespace Vitrok::Platform
