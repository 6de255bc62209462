/*
 * Draws a frame in a fixed order: interface needs are sent off to be prepared, the scene is drawn,
 * and the interface is painted over it. Draw builds the draw list once, and both NeedsOf and
 * PaintInterface work from it. Both also take text styles from StyleOf, so the fonts prepared are
 * the ones painted; a style worked out in only one of them would leave its atlas to be baked in
 * mid-frame.
 */
#include "platform/render/FrameRenderer.h"

#include <algorithm>

#include <cmath>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/math/Color.h"
#include "engine/scene/World.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Gui.h"

namespace Vitrok::Platform {

namespace {

// How much a held button darkens.
constexpr float kPressedShade = 0.75f;

// Alpha is kept, so a held button gets darker but no more transparent: a red of 0.8 becomes 0.6.
Engine::Color Shown(const Engine::Color& color, bool pressed) {
    if (!pressed) {
        return color;
    }
    return {color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade, color.a};
}

ImageFill FillOf(const Engine::DrawnImage& image) {
    ImageFill fill;
    fill.amount = image.fillAmount;
    // A full image returns before a cut is chosen, so the fill method matters only below 1.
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

TextStyle StyleOf(const Engine::DrawnText& text) {
    TextStyle style;
    // Atlases are baked at whole pixel sizes, so 17.6 asks for 18.
    style.size = static_cast<int>(std::lround(text.fontSize));
    style.color = Shown(text.color, text.pressed);
    style.weight = FontWeight::Bold;
    // A faint dark edge keeps light letters readable over a bright scene.
    style.outline = Engine::Color{0.0f, 0.0f, 0.0f, 0.35f * text.color.a};
    // The edge grows with the text but stays at least a pixel wide: size 36 gets 2 pixels, size 12
    // gets 1.
    style.outlineWidth = std::max(1.0f, text.fontSize / 18.0f);
    AlignAs(text.alignment, style);
    return style;
}

}  // namespace

// Empty texts ask for no font and images without a sprite for no picture. Repeats are left in,
// since InterfaceAssets::Prepare keeps one of each.
InterfaceNeeds NeedsOf(const std::vector<Engine::UiDrawItem>& items, const Engine::Gui* gui) {
    InterfaceNeeds needs;
    for (const Engine::UiDrawItem& item : items) {
        if (const auto* image = std::get_if<Engine::DrawnImage>(&item)) {
            if (image->sprite) {
                needs.sprites.push_back(image->sprite);
            }
        } else if (const auto* text = std::get_if<Engine::DrawnText>(&item);
                   text && !text->text.empty()) {
            const TextStyle style = StyleOf(*text);
            needs.fonts.push_back({style.weight, style.size});
        }
    }
    if (!gui) {
        return needs;
    }
    for (const Engine::Gui::Label& label : gui->Labels()) {
        if (!label.text.empty()) {
            const TextStyle style = LabelStyle(label);
            needs.fonts.push_back({style.weight, style.size});
        }
    }
    return needs;
}

int FrameSamples() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    const auto* const renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, from which a string_view must not be built. An unknown driver
    // is treated like a graphics card and gets 4 samples.
    const std::string_view name = renderer ? renderer : "";
    const bool software = name.find("llvmpipe") != std::string_view::npos ||
                          name.find("softpipe") != std::string_view::npos;
    return software ? 0 : 4;
#endif
}

void FrameRenderer::PaintInterface(const std::vector<Engine::UiDrawItem>& items) {
    for (const Engine::UiDrawItem& item : items) {
        if (const auto* image = std::get_if<Engine::DrawnImage>(&item)) {
            const std::shared_ptr<Engine::Texture> none;
            _painter.DrawImage(image->rect, Shown(image->color, image->pressed),
                               image->sprite ? image->sprite->GetTexture() : none, FillOf(*image));
        } else if (const auto* text = std::get_if<Engine::DrawnText>(&item)) {
            _painter.DrawText(text->rect, text->text, StyleOf(*text));
        }
    }
}

void FrameRenderer::Draw(const Engine::World& world, const Engine::Gui* gui, int width,
                         int height) {
    // A window with no height would otherwise divide by zero in the aspect ratio below.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const std::vector<Engine::UiDrawItem> items = Engine::BuildDrawList(world);
    // What the interface needs is made on the side while the driver takes in the scene.
    InterfaceNeeds needs = NeedsOf(items, gui);
    // Taking the list empties the member, so a picture is foreseen for one frame only. The local
    // copy keeps the sprites alive until Upload at the end.
    const std::vector<std::shared_ptr<Engine::Sprite>> foreseen = std::exchange(_foreseen, {});
    needs.sprites.insert(needs.sprites.end(), foreseen.begin(), foreseen.end());
    _painter.Prepare(std::move(needs));
    // Scene and interface are both drawn between Begin and Resolve, so both go through the same
    // target.
    _target.Begin(width, height);
    _gatherer.Gather(world, float(width) / float(height), _view);
    _scene.Draw(_view, width, height);
    // The scene is handed to the driver before the interface is put together: a software
    // driver draws it on its own threads meanwhile, where it would otherwise start at the swap.
    glFlush();
    _painter.Begin(width, height);
    PaintInterface(items);
    if (gui) {
        _painter.DrawLabels(*gui);
    }
    // Foreseen pictures come after everything this frame shows, so their upload does not hold up
    // its drawing.
    _painter.Upload(foreseen);
    _painter.End();
    _target.Resolve();
}

}  // namespace Vitrok::Platform
