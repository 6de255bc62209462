#pragma once

#include "platform/render/GlObjects.h"

namespace Vitrok::Platform {

// Smooth edges for a framebuffer that has no samples of its own: a frame is drawn into a
// multisampled image of the frame's size and resolved into the framebuffer at its end. The
// desktop's window asks for a plain framebuffer: where the driver is Mesa's software rasteriser
// a multisampled window is drawn no smoother, and there it costs a tenth of a second of
// compiling before the window can even be shown. Where the driver offers no multisampling, or
// the image cannot be made, frames go straight to the framebuffer. Needs a current OpenGL 3.3
// core context.
class MultisampleTarget {
public:
    // `samples` a pixel at most; none draws straight to the framebuffer.
    explicit MultisampleTarget(int samples);

    // Binds the image to draw a frame of this size into, made afresh when the size changed;
    // false, with framebuffer 0 bound, where there is none.
    bool Begin(int width, int height);
    // After a frame that Begin bound the image for: resolves it into framebuffer 0, which is
    // left bound.
    void Resolve();

    // Samples a pixel of the frames drawn; 0 when they go straight to the framebuffer.
    int Samples() const { return _framebuffer ? _samples : 0; }

private:
    bool Make(int width, int height);

    int _samples;
    bool _failed = false;
    int _width = 0;
    int _height = 0;
    GlFramebuffer _framebuffer;
    GlRenderbuffer _colour;
    GlRenderbuffer _depth;
};

}  // namespace Vitrok::Platform
