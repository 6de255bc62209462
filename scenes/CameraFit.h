#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace Scenes {

// Keeps the battlefield's width in view on screens narrower than a phone held upright: the
// camera's vertical field of view is `fieldOfView` on screens at least as wide as
// `referenceAspect` (width over height), and widens on narrower ones so that the horizontal
// view stays what it is at the reference. On wider screens, a landscape window among them, the
// field keeps its height and shows in the middle.
class CameraFit : public Engine::Component {
    ENGINE_COMPONENT("Scenes.CameraFit", CameraFit, Engine::Component)

public:
    float fieldOfView = 50.0f;  // vertical, in degrees, at the reference aspect
    float referenceAspect = 1080.0f / 1920.0f;

    // The vertical field of view for a screen of that aspect.
    float FieldOfViewFor(float aspect) const;

protected:
    void Start() override { Fit(); }
    void Update() override { Fit(); }

private:
    static void Describe(Engine::TypeBuilder<CameraFit>& type);
    void Fit();
};

}  // namespace Scenes
