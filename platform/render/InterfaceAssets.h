#pragma once

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlObjects.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace Vitrok::Platform {

enum class FontWeight { Regular, Bold };

// A font at a size, as the interface draws text in it.
struct FontKey {
    FontWeight weight = FontWeight::Regular;
    int size = 16;  // em size in pixels

    auto operator<=>(const FontKey&) const = default;
};

// What a frame's interface needs made on the processor before it can be drawn.
struct InterfaceNeeds {
    std::vector<FontKey> fonts;
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
};

// The processor's share of drawing the interface: the DejaVu fonts, their atlases baked a weight
// and a size at a time, and sprites' pictures drawn and made ready for upload (rows flipped, the
// smaller levels made). What a frame will need can be made on a thread of its own while the
// program does other work (a window opening, the scene drawn); whatever was not made ready is
// made when it is first asked for, as it would have been. A web page has no threads: there it is
// all made at once. Used from one thread; the sprites handed to Prepare are drawn on the other
// one until the next call here.
class InterfaceAssets {
public:
    // Reads the fonts; a font that cannot be read is empty (see FontFile).
    InterfaceAssets();
    ~InterfaceAssets();
    InterfaceAssets(const InterfaceAssets&) = delete;
    InterfaceAssets& operator=(const InterfaceAssets&) = delete;

    // The font file of a weight; empty when it could not be read.
    const std::vector<unsigned char>& FontFile(FontWeight weight) const;

    // Starts making ready what `needs` lists and is not ready yet: atlases not baked, sprites
    // not drawn.
    void Prepare(InterfaceNeeds needs);
    // Waits for what Prepare started. What a sprite's painter threw is thrown here.
    void Wait();

    // The atlas of a font at a size (kept within what text is drawn at), baked now when it was
    // not ready; none when the font cannot be read. It lasts as long as this object.
    const FontAtlas* Atlas(FontKey key);
    // The picture of a texture made ready for upload, once; none when it was not made ready.
    std::optional<PreparedImage> TakeImage(const std::shared_ptr<Engine::Texture>& texture);
    // Lets go of pictures made ready that no frame took.
    void DropImages();

private:
    struct Image {
        std::weak_ptr<Engine::Texture> source;
        PreparedImage prepared;
    };

    static FontKey Kept(FontKey key);
    std::unique_ptr<FontAtlas> Bake(FontKey key) const;
    void Make(const std::vector<FontKey>& fonts,
              const std::vector<std::shared_ptr<Engine::Sprite>>& sprites);

    std::vector<unsigned char> _regular;
    std::vector<unsigned char> _bold;
    // Each key once, with no atlas when it cannot be baked. Written only by Make.
    std::map<FontKey, std::unique_ptr<FontAtlas>> _atlases;
    std::vector<Image> _images;
    std::exception_ptr _failure;
#ifndef __EMSCRIPTEN__
    std::thread _worker;
#endif
};

}  // namespace Vitrok::Platform
