/*
 * Ties each of a text's serial fields to a name in the type builder and marks it public there.
 */
#include "engine/ui/Text.h"

#include "engine/reflection/TypeBuilder.h"

namespace Engine {

void Text::Describe(TypeBuilder<Text>& type) {
    type.Field("text", &Text::_text).Public();
    type.Field("fontSize", &Text::_fontSize).Public();
    type.Field("color", &Text::_color).Public();
    type.Field("alignment", &Text::_alignment).Public();
    type.Field("catchesPointer", &Text::_catchesPointer).Public();
}

}  // namespace Engine
