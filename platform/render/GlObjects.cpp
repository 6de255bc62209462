/*
 * Makes, fills and deletes OpenGL objects. The Delete functions give GlName one common shape to
 * call, and the Make functions wrap new names so that they are deleted with their owner. A texture
 * goes through two steps: PrepareUpload does the pixel work on any thread, then UploadTexture
 * passes the result to the context current on its own thread.
 */
#include "platform/render/GlObjects.h"

#include <algorithm>
#include <vector>

#include "engine/render/Texture.h"
#include "platform/render/MipChain.h"

namespace Vitrok::Platform {

// OpenGL deletes most kinds of object by count and array, so one name is passed as an array of
// one.
void DeleteBuffer(GLuint name) {
    glDeleteBuffers(1, &name);
}

void DeleteVertexArray(GLuint name) {
    glDeleteVertexArrays(1, &name);
}

void DeleteTexture(GLuint name) {
    glDeleteTextures(1, &name);
}

void DeleteProgram(GLuint name) {
    glDeleteProgram(name);
}

void DeleteShader(GLuint name) {
    glDeleteShader(name);
}

void DeleteFramebuffer(GLuint name) {
    glDeleteFramebuffers(1, &name);
}

void DeleteRenderbuffer(GLuint name) {
    glDeleteRenderbuffers(1, &name);
}

GlBuffer MakeBuffer() {
    // If OpenGL writes no name, the 0 stays and the wrapper is empty and deletes nothing.
    GLuint name = 0;
    glGenBuffers(1, &name);
    return GlBuffer(name);
}

GlVertexArray MakeVertexArray() {
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    return GlVertexArray(name);
}

GlTexture MakeTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return GlTexture(name);
}

GlFramebuffer MakeFramebuffer() {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    return GlFramebuffer(name);
}

GlRenderbuffer MakeRenderbuffer() {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    return GlRenderbuffer(name);
}

PreparedImage PrepareUpload(const Engine::Texture& texture) {
    PreparedImage image;
    image.width = texture.width;
    image.height = texture.height;
    image.repeat = texture.repeat;
    // OpenGL reads rows from the bottom up; the engine keeps them from the top.
    const std::size_t row = static_cast<std::size_t>(texture.width) * 4;
    // The source must hold width × height × 4 bytes, as the copy does not check. Of 4 rows, row 0
    // goes to row 3. The smaller levels are made from the flipped rows, so they are the same way
    // up.
    image.rgba.resize(texture.rgba.size());
    for (int y = 0; y < texture.height; ++y) {
        std::copy_n(
            texture.rgba.begin() + static_cast<std::ptrdiff_t>(y * row), row,
            image.rgba.begin() + static_cast<std::ptrdiff_t>((texture.height - 1 - y) * row));
    }
    // The smaller levels are made here, not by glGenerateMipmap: see MipChain.
    image.smaller = MipChain(image.rgba, texture.width, texture.height);
    return image;
}

GlTexture UploadTexture(const Engine::Texture& texture) {
    return UploadTexture(PrepareUpload(texture));
}

GlTexture UploadTexture(const PreparedImage& image) {
    GlTexture name = MakeTexture();
    // The texture stays bound on the active unit after the return.
    glBindTexture(GL_TEXTURE_2D, name.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    // Level 0 is the full image, so the first smaller one is uploaded as level 1.
    int level = 0;
    for (const MipLevel& smaller : image.smaller) {
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, smaller.width, smaller.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, smaller.rgba.data());
    }
    const GLint wrap = image.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // This filter reads the smaller levels. No maximum level is set here, so the chain must reach
    // 1 × 1, or OpenGL treats the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

}  // namespace Vitrok::Platform
