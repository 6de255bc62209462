#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Vitrok {

// One chunk of the level panel, lit or unlit.
class LevelChunk : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.LevelChunk", LevelChunk, Engine::Component)

public:
    // The image takes the highlight colour.
    void Highlight();
    // The image takes the base colour.
    void Downlight();

private:
    static void Describe(Engine::TypeBuilder<LevelChunk>& type);

    Engine::Color _highlightColor = Engine::Color::White();
    Engine::Color _baseColor = Engine::Color::White();
    Engine::Ref<Engine::Image> _image;
};

}  // namespace Vitrok
