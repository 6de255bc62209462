/*
 * Flattens the interface into one list of images and texts, ready to draw in order. BuildDrawList
 * gives WalkElements a callback that turns the Image and Text components of each visited object
 * into items, so the walk's order becomes the list's order. Each item copies what it shows, except
 * the sprite, which it shares.
 */
#include "engine/ui/DrawList.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace Engine {

namespace {

DrawnImage Drawn(const Image& image, const UiVisit& visit) {
    DrawnImage drawn;
    drawn.rect = visit.placement.ScreenRectangle();
    drawn.color = image.GetColor();
    drawn.sprite = image.GetSprite();
    drawn.fillAmount = image.FillAmount();
    drawn.fillMethod = image.GetFillMethod();
    // The button may sit on an ancestor, so a picture or label inside a button follows its press
    // too.
    drawn.pressed = visit.button && visit.button->IsPressed();
    drawn.object = Ref<GameObject>(const_cast<GameObject*>(&visit.object));
    return drawn;
}

DrawnText Drawn(const Text& text, const UiVisit& visit) {
    DrawnText drawn;
    drawn.rect = visit.placement.ScreenRectangle();
    drawn.text = text.GetText();
    // 40 units at a view scale of 0.5 and a frame scale of -1 give 20 pixels: a mirrored element
    // keeps a positive size.
    drawn.fontSize = static_cast<float>(text.FontSize()) * visit.placement.view.scale *
                     std::abs(visit.placement.frame.scale.y);
    drawn.color = text.GetColor();
    drawn.alignment = text.Alignment();
    drawn.pressed = visit.button && visit.button->IsPressed();
    drawn.object = Ref<GameObject>(const_cast<GameObject*>(&visit.object));
    return drawn;
}

}  // namespace

ScreenRect DrawnImage::FilledRect() const {
    ScreenRect filled = rect;
    if (fillMethod == FillMethod::Horizontal) {
        filled.width = rect.width * fillAmount;
    } else if (fillMethod == FillMethod::Vertical) {
        filled.height = rect.height * fillAmount;
        // Screen y points down, so a fill from the bottom moves the top edge: y 100, height 80 and
        // amount 0.25 give height 20 at y 160.
        filled.y = rect.y + rect.height - filled.height;
    }
    return filled;
}

std::vector<UiDrawItem> BuildDrawList(const World& world) {
    std::vector<UiDrawItem> items;
    WalkElements(world, [&items](const UiVisit& visit) {
        for (const auto& component : visit.object.Components()) {
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                items.emplace_back(Drawn(*image, visit));
            } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
                items.emplace_back(Drawn(*text, visit));
            }
        }
    });
    return items;
}

}  // namespace Engine
