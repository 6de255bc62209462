/*
 * Registers the point's one colour field with the reflection builder as public.
 */
#include "wall/ColorPoint.h"

#include "engine/reflection/TypeBuilder.h"

namespace Vitrok {

void ColorPoint::Describe(Engine::TypeBuilder<ColorPoint>& type) {
    type.Field("ManikinColor", &ColorPoint::ManikinColor).Public();
}

}  // namespace Vitrok
