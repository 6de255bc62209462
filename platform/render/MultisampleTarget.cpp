/*
 * Draws frames into multisampled renderbuffers and blits them to framebuffer 0. Begin is called
 * before drawing and Resolve after it; Begin rebuilds the storage through Make when the size
 * differs from the last one made. Both consult one failure flag, which sends drawing straight to
 * framebuffer 0 and turns Resolve into a no-op.
 */
#include "platform/render/MultisampleTarget.h"

#include <algorithm>

namespace Vitrok::Platform {

MultisampleTarget::MultisampleTarget(int samples) : _samples(samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for more samples than the driver's maximum is a GL error, so the request is capped;
    // one sample or fewer smooths nothing and counts as failed.
    _samples = std::min(_samples, int(most));
    _failed = _samples <= 1;
}

bool MultisampleTarget::Begin(int width, int height) {
    if (!_failed && (width != _width || height != _height || !_framebuffer)) {
        // Once set, the flag stays set: a failed size is not retried in later frames.
        _failed = !Make(width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _failed ? 0 : _framebuffer.Get());
    return !_failed;
}

bool MultisampleTarget::Make(int width, int height) {
    _framebuffer = MakeFramebuffer();
    _colour = MakeRenderbuffer();
    _depth = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, _colour.Get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth.Get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, width,
                                     height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth.Get());
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Emptying the handle also makes Samples() report 0.
        _framebuffer = {};
        _colour = {};
        _depth = {};
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

void MultisampleTarget::Resolve() {
    if (_failed) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer.Get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace Vitrok::Platform
