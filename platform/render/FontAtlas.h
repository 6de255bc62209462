#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <stb_truetype.h>

namespace Vitrok::Platform {

// A glyph placed on the screen: its rectangle in pixels and its place in the atlas (0..1).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};

// One TrueType face at one size, its glyphs (code points 32 to 255) packed into a one-channel
// image. Other code points are drawn as "?".
class FontAtlas {
public:
    // Nothing when the font data cannot be read or its glyphs do not fit in 4096 × 4096 pixels.
    // `font` must outlive the atlas. `pixelSize` is the em size in pixels.
    static std::unique_ptr<FontAtlas> Bake(const std::vector<unsigned char>& font, int pixelSize);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

    int PixelSize() const { return _pixelSize; }
    float Ascent() const { return _ascent; }
    float LineHeight() const { return _lineHeight; }

    // The width of one line of UTF-8 text, kerning included.
    float LineWidth(std::string_view line) const;
    // Lays one line out from the pen position (x at the left, baseline at y), calling
    // `place(quad)` for each visible glyph.
    template <class Place>
    void LayOut(std::string_view line, float x, float baseline, Place&& place) const;

    // The next code point of UTF-8 text at `at`, which it moves on; malformed bytes read as "?".
    static std::uint32_t NextCodePoint(std::string_view text, std::size_t& at);

private:
    static constexpr std::uint32_t kFirst = 32;
    static constexpr std::uint32_t kCount = 224;

    int GlyphIndex(std::uint32_t codePoint) const;
    float Kerning(std::uint32_t left, std::uint32_t right) const;

    const std::vector<unsigned char>* _font = nullptr;
    stbtt_fontinfo _info{};
    float _scale = 1.0f;
    int _pixelSize = 0;
    int _width = 0;
    int _height = 0;
    float _ascent = 0.0f;
    float _lineHeight = 0.0f;
    std::vector<std::uint8_t> _pixels;
    std::vector<stbtt_packedchar> _glyphs;
};

template <class Place>
void FontAtlas::LayOut(std::string_view line, float x, float baseline, Place&& place) const {
    std::uint32_t previous = 0;
    for (std::size_t at = 0; at < line.size();) {
        const std::uint32_t codePoint = NextCodePoint(line, at);
        x += previous ? Kerning(previous, codePoint) : 0.0f;
        stbtt_aligned_quad quad;
        float y = baseline;
        stbtt_GetPackedQuad(_glyphs.data(), _width, _height, GlyphIndex(codePoint), &x, &y, &quad,
                            0);
        if (quad.x1 > quad.x0) {
            place(
                GlyphQuad{quad.x0, quad.y0, quad.x1, quad.y1, quad.s0, quad.t0, quad.s1, quad.t1});
        }
        previous = codePoint;
    }
}

}  // namespace Vitrok::Platform
