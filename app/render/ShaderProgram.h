#pragma once

#include <string_view>

#include "app/render/GlObjects.h"

namespace Vitrok::App {

// Compiles and links a vertex and a fragment shader; throws std::runtime_error with the
// compiler's log when either fails.
GlProgram BuildProgram(std::string_view name, std::string_view vertexSource,
                       std::string_view fragmentSource);

}  // namespace Vitrok::App
