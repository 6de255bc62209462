/*
 * Assembles the common pieces of the game's screens out of objects, rectangles, images and texts.
 * Screen makes the canvas at the root, and the other builders hang elements below a given parent.
 * Element and Stretched do the layout, fixed in size or following the parent; Box, Label,
 * MakeButton and Bar add the visible components on top of them. The references returned point to
 * components that live on the created objects, so callers can go on adjusting them.
 */
#include "scenes/UiKit.h"

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"

namespace Scenes::Ui {

using Engine::Vector2;

Engine::GameObject& Screen(Engine::World& world, const std::string& name, int sortOrder) {
    Engine::GameObject& root = world.CreateObject(name);
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetSortOrder(sortOrder);
    // Made for a phone held upright, the whole layout stays on any screen: a taller one shows
    // more height, a wider one (a landscape window) more width on both sides.
    canvas.SetMatch(Engine::ScreenMatch::Contain);
    return root;
}

Engine::GameObject& Element(Engine::World& world, Engine::Transform& parent, const std::string& name, const Vector2& anchor,
                            const Vector2& position, const Vector2& size) {
    Engine::GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<Engine::UiRect>().Place(anchor, position, size);
    return object;
}

// The anchors span the whole parent, so the size delta is what is added to the parent's size. It
// is negative and doubled because the inset is taken off at both ends: an inset of 8 in a parent
// of 200 × 100 leaves 184 × 84, centred.
Engine::GameObject& Stretched(Engine::World& world, Engine::Transform& parent, const std::string& name, float inset) {
    Engine::GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<Engine::UiRect>()
        .SetAnchors(Vector2(0.0f), Vector2(1.0f))
        .SetSizeDelta(Vector2(-2.0f * inset))
        .SetAnchoredPosition(Vector2(0.0f));
    return object;
}

Engine::Image& Box(Engine::World& world, Engine::Transform& parent, const std::string& name, const Vector2& anchor,
                   const Vector2& position, const Vector2& size, const Engine::Color& color) {
    auto& image = Element(world, parent, name, anchor, position, size).AddComponent<Engine::Image>();
    image.SetColor(color);
    return image;
}

Engine::Text& Label(Engine::World& world, Engine::Transform& parent, const std::string& name, const std::string& text,
                    const Vector2& anchor, const Vector2& position, const Vector2& size, int fontSize,
                    const Engine::Color& color, Engine::TextAnchor alignment) {
    auto& label = Element(world, parent, name, anchor, position, size).AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    return label;
}

ButtonParts MakeButton(Engine::World& world, Engine::Transform& parent, const std::string& name, const std::string& text,
                       const Vector2& anchor, const Vector2& position, const Vector2& size, const Engine::Color& color,
                       int fontSize) {
    Engine::GameObject& object = Element(world, parent, name, anchor, position, size);
    auto& image = object.AddComponent<Engine::Image>();
    image.SetColor(color);
    auto& button = object.AddComponent<Engine::Button>();
    // The label hangs below the button's object, so it moves and resizes with the button, 8 units
    // in from each edge.
    auto& label = Stretched(world, object.GetTransform(), name + " Label", 8.0f).AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(Colors::kPaper);
    return {object, button, image, label};
}

Engine::Image& Bar(Engine::World& world, Engine::Transform& parent, const std::string& name, const Vector2& anchor,
                   const Vector2& position, const Vector2& size, const Engine::Color& fill) {
    Engine::Image& track = Box(world, parent, name, anchor, position, size, Colors::kShade);
    // Neither the track nor the filler takes the pointer, so a bar laid over a button does not
    // block it.
    track.SetCatchesPointer(false);
    // The inset of 6 leaves an edge of the dark track visible even around a full bar.
    auto& filler = Stretched(world, track.GetTransform(), name + " Fill", 6.0f).AddComponent<Engine::Image>();
    filler.SetColor(fill);
    filler.SetFillMethod(Engine::FillMethod::Horizontal);
    filler.SetCatchesPointer(false);
    return filler;
}

// Each call makes a new sprite, so two calls with the same name give two separate objects.
std::shared_ptr<Engine::Sprite> FlatSprite(const std::string& name) {
    return std::make_shared<Engine::Sprite>(Engine::Sprite{name, nullptr});
}

}  // namespace Scenes::Ui
