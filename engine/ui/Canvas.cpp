#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Math.h"
#include "engine/platform/Log.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Field("referenceResolution", &Canvas::_referenceResolution).Public();
    type.Field("heightWeight", &Canvas::_heightWeight).Public();
    type.Field("sortOrder", &Canvas::_sortOrder).Public();
    type.Field("match", &Canvas::_match).Public();
}

void Canvas::SetReferenceResolution(const Vector2& resolution) {
    if (!(resolution.x > 0.0f && resolution.y > 0.0f)) {
        GetWorld().GetLog().Error("Canvas on '" + Name() +
                                  "' cannot use the reference resolution " +
                                  std::to_string(resolution.x) + " x " +
                                  std::to_string(resolution.y) + ": both sides must be positive");
        return;
    }
    _referenceResolution = resolution;
}

void Canvas::SetHeightWeight(float weight) {
    _heightWeight = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
}

float Canvas::ScaleFactor() const {
    const Vector2 screen = GetWorld().GetUi().ScreenSize();
    // Scene data written by field name skips the setters: a resolution that is no size leaves
    // the layout in pixels rather than dividing by it.
    if (!(_referenceResolution.x > 0.0f && _referenceResolution.y > 0.0f)) {
        return 1.0f;
    }
    if (_match == ScreenMatch::Contain) {
        return std::min(screen.x / _referenceResolution.x, screen.y / _referenceResolution.y);
    }
    const float weight = std::isnan(_heightWeight) ? 0.0f : std::clamp(_heightWeight, 0.0f, 1.0f);
    // A blend of the logarithms treats halving and doubling alike, which a plain average of the
    // two ratios would not.
    const float byWidth = std::log2(screen.x / _referenceResolution.x);
    const float byHeight = std::log2(screen.y / _referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * weight);
}

Vector2 Canvas::Size() const {
    return GetWorld().GetUi().ScreenSize() / ScaleFactor();
}

}  // namespace Engine
