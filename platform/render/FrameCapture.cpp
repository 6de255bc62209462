/*
 * Reads a drawn frame back from OpenGL and saves pictures as PNG files. CaptureFrame turns the
 * bottom-up pixels into a top-down RGBA texture, which is the layout WritePng hands to the PNG
 * writer, so its result can be passed straight on.
 */
#include "platform/render/FrameCapture.h"

#include <algorithm>
#include <vector>

#include <stb_image_write.h>
#include "platform/render/Gl.h"

namespace Vitrok::Platform {

Engine::Texture CaptureFrame(int width, int height) {
    Engine::Texture image;
    image.name = "Frame";
    image.width = width;
    image.height = height;
    image.repeat = false;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // With 3 rows, the row read last is copied to row 0 and the row read first to row 2.
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // `bottomUp` has no room for padding between rows; an alignment of 8 would add some at odd
    // widths.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    // The framebuffer's alpha is what blending left there, not what the eye sees.
    for (std::size_t at = 3; at < image.rgba.size(); at += 4) {
        image.rgba[at] = 255;
    }
    return image;
}

bool WritePng(const Engine::Texture& image, const std::filesystem::path& path, std::string& error) {
    // The sizes are tested before the cast, as a negative one would turn into a huge count. A 2 ×
    // 2 image needs 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        error = "no image to write to '" + path.string() + "'";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        error = "cannot write the screenshot '" + path.string() + "'";
        return false;
    }
    return true;
}

}  // namespace Vitrok::Platform
