#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/Gl.h"
#include "platform/render/MipChain.h"

namespace Engine {
struct Texture;
}

namespace Vitrok::Platform {

// An OpenGL object name that deletes its object when it goes; move-only. The context must still
// be current then.
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint name) : _name(name) {}
    GlName(GlName&& other) noexcept : _name(std::exchange(other._name, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        std::swap(_name, other._name);
        return *this;
    }
    ~GlName() {
        if (_name) {
            Delete(_name);
        }
    }

    GLuint Get() const { return _name; }
    explicit operator bool() const { return _name != 0; }

private:
    GLuint _name = 0;
};

void DeleteBuffer(GLuint name);
void DeleteVertexArray(GLuint name);
void DeleteTexture(GLuint name);
void DeleteProgram(GLuint name);
void DeleteShader(GLuint name);
void DeleteFramebuffer(GLuint name);
void DeleteRenderbuffer(GLuint name);

using GlBuffer = GlName<DeleteBuffer>;
using GlVertexArray = GlName<DeleteVertexArray>;
using GlTexture = GlName<DeleteTexture>;
using GlProgram = GlName<DeleteProgram>;
using GlShader = GlName<DeleteShader>;
using GlFramebuffer = GlName<DeleteFramebuffer>;
using GlRenderbuffer = GlName<DeleteRenderbuffer>;

GlBuffer MakeBuffer();
GlVertexArray MakeVertexArray();
GlTexture MakeTexture();
GlFramebuffer MakeFramebuffer();
GlRenderbuffer MakeRenderbuffer();

// An image as OpenGL takes it, made on the processor: rows from the bottom up, its smaller levels
// (see MipChain), and how it wraps.
struct PreparedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<MipLevel> smaller;
    bool repeat = true;
};

// Needs no OpenGL, so any thread may make it.
PreparedImage PrepareUpload(const Engine::Texture& texture);

// Uploads an image with mipmaps, its top row at the top (v = 1), wrapping as the texture asks.
GlTexture UploadTexture(const Engine::Texture& texture);
GlTexture UploadTexture(const PreparedImage& image);

}  // namespace Vitrok::Platform
