/*
 * Draws a range of a font's characters into one square, single-channel atlas with stb_truetype and
 * measures lines of text from the resulting glyph table. Bake reads the font's metrics, estimates
 * the space needed and tries growing sides until the range fits, or returns null. LineWidth
 * decodes UTF-8 with NextCodePoint, finds each glyph through GlyphIndex and adds the kerning
 * between neighbours.
 */
#include "platform/render/FontAtlas.h"

namespace Vitrok::Platform {

namespace {

constexpr int kPadding = 1;

// The pixels the glyphs' rectangles cover in the atlas, counted as the packer sizes them (one
// rectangle for the first missing glyph, none for the others): a square atlas with fewer cannot
// hold them, so its side is not tried, which would draw every glyph that fits for nothing.
long long PackedArea(const stbtt_fontinfo& info, float scale, int oversample, std::uint32_t first,
                     std::uint32_t count) {
    long long area = 0;
    bool missingCounted = false;
    for (std::uint32_t codePoint = first; codePoint < first + count; ++codePoint) {
        const int glyph = stbtt_FindGlyphIndex(&info, int(codePoint));
        if (glyph == 0) {
            if (missingCounted) {
                continue;
            }
            missingCounted = true;
        }
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale * float(oversample), scale, 0.0f, 0.0f,
                                        &x0, &y0, &x1, &y1);
        // Oversampling widens a glyph by oversample - 1 columns. A box of 10 by 12 at oversample 2
        // takes (10 + 1 + 1) * (12 + 1) = 156 pixels.
        area += static_cast<long long>(x1 - x0 + kPadding + oversample - 1) * (y1 - y0 + kPadding);
    }
    return area;
}

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::vector<unsigned char>& font, int pixelSize) {
    auto atlas = std::make_unique<FontAtlas>();
    const int offset = font.empty() ? -1 : stbtt_GetFontOffsetForIndex(font.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&atlas->_info, font.data(), offset) || pixelSize <= 0) {
        return nullptr;
    }
    // The atlas does not copy the font: this pointer and _info refer to the caller's bytes, and
    // Kerning reads them later. The vector must outlive the atlas and stay unchanged.
    atlas->_font = &font;
    atlas->_pixelSize = pixelSize;
    // This maps the em square to pixelSize, as STBTT_POINT_SIZE does in the packing below, so
    // metrics, kerning and glyphs share one scale.
    atlas->_scale = stbtt_ScaleForMappingEmToPixels(&atlas->_info, float(pixelSize));
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&atlas->_info, &ascent, &descent, &lineGap);
    atlas->_ascent = float(ascent) * atlas->_scale;
    // Descent is negative below the baseline, so subtracting it adds height: 800, -200 and a gap
    // of 50 give 1050 font units before scaling.
    atlas->_lineHeight = float(ascent - descent + lineGap) * atlas->_scale;

    atlas->_glyphs.resize(kCount);
    // Small text gains from sampling twice across; large text has pixels enough.
    const unsigned oversample = pixelSize < 36 ? 2 : 1;
    const long long area = PackedArea(atlas->_info, atlas->_scale, int(oversample), kFirst, kCount);
    for (int side = 256; side <= 4096; side *= 2) {
        // An area of 100000 skips side 256 (65536 pixels) and starts at 512 (262144). Enough area
        // does not guarantee a fit, since packing leaves gaps.
        if (static_cast<long long>(side) * side < area) {
            continue;
        }
        atlas->_width = side;
        atlas->_height = side;
        atlas->_pixels.assign(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, atlas->_pixels.data(), side, side, 0, kPadding, nullptr)) {
            return nullptr;
        }
        stbtt_PackSetOversampling(&pack, oversample, 1);
        const int packed =
            stbtt_PackFontRange(&pack, font.data(), 0, STBTT_POINT_SIZE(float(pixelSize)),
                                int(kFirst), int(kCount), atlas->_glyphs.data());
        stbtt_PackEnd(&pack);
        // Zero means that some glyph found no room; the next side starts over with cleared pixels.
        if (packed) {
            return atlas;
        }
    }
    return nullptr;
}

float FontAtlas::LineWidth(std::string_view line) const {
    float width = 0.0f;
    // The pen's advance, not the last glyph's ink, so that centred text does not drift.
    std::uint32_t previous = 0;
    // NextCodePoint moves the position itself, so the loop has no step of its own.
    for (std::size_t at = 0; at < line.size();) {
        const std::uint32_t codePoint = NextCodePoint(line, at);
        width += (previous ? Kerning(previous, codePoint) : 0.0f) +
                 _glyphs[static_cast<std::size_t>(GlyphIndex(codePoint))].xadvance;
        previous = codePoint;
    }
    return width;
}

// Needs at < text.size() and moves it on by at least one byte, so a loop over the text ends. A
// malformed or cut-off sequence gives '?' and skips one byte only, so decoding resumes at the very
// next byte.
std::uint32_t FontAtlas::NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return '?';
    }
    // The mask keeps the lead byte's payload bits. For C3 A9 the length is 2 and the mask 0x1F,
    // leaving 3; the next byte adds 0x29, giving (3 << 6) | 0x29 = 0xE9.
    std::uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return '?';
        }
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return codePoint;
}

// Characters outside the baked range share the entry of '?', which must itself lie in that range.
int FontAtlas::GlyphIndex(std::uint32_t codePoint) const {
    return codePoint >= kFirst && codePoint < kFirst + kCount ? int(codePoint - kFirst)
                                                              : int('?' - kFirst);
}

// Kerning comes in font units and is usually negative or zero; _scale turns it into pixels.
float FontAtlas::Kerning(std::uint32_t left, std::uint32_t right) const {
    return float(stbtt_GetCodepointKernAdvance(&_info, int(left), int(right))) * _scale;
}

}  // namespace Vitrok::Platform
