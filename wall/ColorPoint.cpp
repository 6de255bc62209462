#include "wall/ColorPoint.h"

namespace Vitrok {

void ColorPoint::Describe(Engine::TypeBuilder<ColorPoint>& type) {
    type.Field("ManikinColor", &ColorPoint::ManikinColor).Public();
}

}  // namespace Vitrok
