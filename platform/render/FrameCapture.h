#pragma once

#include <filesystem>
#include <string>

#include "engine/render/Texture.h"

namespace Vitrok::Platform {

// The pixels of the bound framebuffer's colour image, `width` × `height`, top row first, opaque.
Engine::Texture CaptureFrame(int width, int height);

// Writes an image as a PNG file; false, with `error` set to one line, when it cannot.
bool WritePng(const Engine::Texture& image, const std::filesystem::path& path, std::string& error);

}  // namespace Vitrok::Platform
