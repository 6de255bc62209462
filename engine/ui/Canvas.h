#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

// How a canvas meets a screen whose shape differs from its reference resolution's.
enum class ScreenMatch {
    // A blend of fitting the reference width to the screen's and fitting the height, weighed by
    // the height weight.
    WidthOrHeight = 0,
    // The whole reference rectangle stays on the screen, in portrait and landscape alike: the
    // side that is shorter against the reference sets the scale, and the other shows more.
    Contain = 1,
};

// The root of a screen-space interface. Its elements are laid out in canvas units on a
// rectangle that covers the whole screen; the canvas scales that rectangle so that a layout
// made for the reference resolution fits the screen the platform reports.
class Canvas : public Component {
    ENGINE_COMPONENT("Canvas", Canvas, Component)

public:
    // The screen size, in canvas units, that the layout was made for. Sizes that are not
    // positive in both directions are refused with an error in the log.
    const Vector2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& resolution);

    // How the scale follows the screen when matching width or height: 0 fits the reference width
    // to the screen's width, 1 the height to its height; values between blend the two
    // (geometrically). Kept in [0, 1].
    float HeightWeight() const { return _heightWeight; }
    void SetHeightWeight(float weight);

    ScreenMatch Match() const { return _match; }
    void SetMatch(ScreenMatch match) { _match = match; }

    // Canvases with a higher sort order are drawn over, and take the pointer before, lower ones.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    // Screen pixels per canvas unit for the present screen size.
    float ScaleFactor() const;
    // The screen's size in canvas units.
    Vector2 Size() const;

private:
    static void Describe(TypeBuilder<Canvas>& type);

    Vector2 _referenceResolution{1080.0f, 1920.0f};
    float _heightWeight = 0.5f;
    ScreenMatch _match = ScreenMatch::WidthOrHeight;
    int _sortOrder = 0;
};

}  // namespace Engine
