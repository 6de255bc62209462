#include "engine/scene/Object.h"

namespace Engine {

Object::Object() : _life(new detail::LifeBlock{this, 1}) {}

Object::~Object() {
    _life->object = nullptr;
    detail::Release(_life);
}

}  // namespace Engine
