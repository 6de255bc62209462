/*
 * Sets the camera's depth flag once, at start, and never clears it.
 */
#include "fx/DepthTexture.h"

#include "engine/scene/GameObject.h"

void DepthTexture::Start() {
    cam = GetComponent<Engine::Camera>();
    cam->renderDepthTexture = true;
}
