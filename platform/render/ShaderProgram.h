#pragma once

#include <string_view>

#include "platform/render/GlObjects.h"

namespace Vitrok::Platform {

// Compiles and links a vertex and a fragment shader, written once without a version line: they
// are compiled as GLSL 3.30 core on the desktop and as GLSL ES 3.00 (high precision) in the
// browser. Throws std::runtime_error with the compiler's log when either fails.
GlProgram BuildProgram(std::string_view name, std::string_view vertexSource,
                       std::string_view fragmentSource);

}  // namespace Vitrok::Platform
