/*
 * Builds an OpenGL program from two sources: BuildProgram compiles each through Compile, links
 * them, and turns a failure at either step into an exception carrying the driver's log.
 */
#include "platform/render/ShaderProgram.h"

#include <stdexcept>
#include <string>

namespace Vitrok::Platform {

namespace {

#ifdef __EMSCRIPTEN__
// The version must be the first thing in a shader. GLSL ES has no default float precision in
// fragment shaders, so it is set here.
constexpr std::string_view kVersion =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr std::string_view kVersion = "#version 330 core\n";
#endif

// The length counts the closing zero and is 0 when there is no log; the string then still gets one
// character.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    return log;
}

// Passes the version line and the source as two pieces with explicit lengths, so neither has to
// end in a zero.
GlShader Compile(std::string_view name, GLenum kind, std::string_view source) {
    GlShader shader(glCreateShader(kind));
    const GLchar* const texts[] = {kVersion.data(), source.data()};
    const GLint lengths[] = {static_cast<GLint>(kVersion.size()),
                             static_cast<GLint>(source.size())};
    glShaderSource(shader.Get(), 2, texts, lengths);
    glCompileShader(shader.Get());
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        throw std::runtime_error("shader '" + std::string(name) +
                                 "' does not compile: " + ShaderLog(shader.Get()));
    }
    return shader;
}

}  // namespace

GlProgram BuildProgram(std::string_view name, std::string_view vertexSource,
                       std::string_view fragmentSource) {
    const GlShader vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GlShader fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    GlProgram program(glCreateProgram());
    glAttachShader(program.Get(), vertex.Get());
    glAttachShader(program.Get(), fragment.Get());
    glLinkProgram(program.Get());
    GLint linked = GL_FALSE;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        throw std::runtime_error("shader '" + std::string(name) +
                                 "' does not link: " + ProgramLog(program.Get()));
    }
    // The linked program no longer needs the shaders; while attached, they would outlive their
    // deletion.
    glDetachShader(program.Get(), vertex.Get());
    glDetachShader(program.Get(), fragment.Get());
    return program;
}

}  // namespace Vitrok::Platform
