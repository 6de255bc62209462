/*
 * Marks an object's life block dead, so its remaining handles test false.
 */
#include "engine/scene/Object.h"

namespace Engine {

Object::Object() = default;

Object::~Object() {
    if (_life) {
        _life->object = nullptr;
        detail::Release(_life);
    }
}

}  // namespace Engine
