/*
 * Bakes font atlases and prepares sprite pictures, on a worker thread where there is one. Prepare
 * works out what is still missing and hands it to Make, whose results Atlas and TakeImage give
 * out. The worker and the caller share the atlases, the images and the failure without a lock:
 * what keeps them apart is that each public method touching these calls Wait first. A new method
 * that uses them must do the same. FontFile need not wait, as the font bytes do not change after
 * construction.
 */
#include "platform/render/InterfaceAssets.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

namespace Vitrok::Platform {

namespace {

// Sizes beyond these limits share the atlas at the limit: 300 is drawn from the one baked at 256.
constexpr int kSmallestText = 4;
constexpr int kLargestText = 256;

std::vector<unsigned char> ReadFontFile(const char* path) {
    // In one read of the file's size: character by character it takes milliseconds at start.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    // The file is opened at its end, so the position is its size. A file that did not open counts
    // as empty.
    const std::streamoff size = file ? std::streamoff(file.tellg()) : std::streamoff(0);
    std::vector<unsigned char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    // A read that stops short gives no bytes at all rather than part of a font.
    if (bytes.empty() || !file.seekg(0) ||
        !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return {};
    }
    return bytes;
}

}  // namespace

InterfaceAssets::InterfaceAssets()
    : _regular(ReadFontFile(VITROK_FONT_REGULAR)), _bold(ReadFontFile(VITROK_FONT_BOLD)) {}

InterfaceAssets::~InterfaceAssets() {
#ifndef __EMSCRIPTEN__
    // The worker uses this object's members, and destroying a joinable std::thread ends the
    // program. Wait is not called here because it may throw.
    if (_worker.joinable()) {
        _worker.join();
    }
#endif
}

const std::vector<unsigned char>& InterfaceAssets::FontFile(FontWeight weight) const {
    return weight == FontWeight::Bold ? _bold : _regular;
}

// Keys are clamped before they meet the map; otherwise one atlas could be baked under several
// sizes.
FontKey InterfaceAssets::Kept(FontKey key) {
    key.size = std::clamp(key.size, kSmallestText, kLargestText);
    return key;
}

std::unique_ptr<FontAtlas> InterfaceAssets::Bake(FontKey key) const {
    // Bold text falls back on the regular face when only that one could be read.
    const std::vector<unsigned char>& file =
        key.weight == FontWeight::Bold && !_bold.empty() ? _bold : _regular;
    // The atlas refers to these font bytes, so the font vectors are declared before the atlases
    // and destroyed after them.
    return FontAtlas::Bake(file, key.size);
}

void InterfaceAssets::Prepare(InterfaceNeeds needs) {
    // The last worker must be done before the map is read, and before `_worker` is assigned again.
    Wait();
    // A set drops repeats, including those that clamping creates: sizes 2 and 3 both become 4 and
    // are baked once.
    std::set<FontKey> fonts;
    for (const FontKey& key : needs.fonts) {
        if (!_atlases.contains(Kept(key))) {
            fonts.insert(Kept(key));
        }
    }
    std::erase_if(needs.sprites, [](const std::shared_ptr<Engine::Sprite>& sprite) {
        return !sprite || sprite->IsDrawn();
    });
    // Sorting by pointer puts repeats side by side, which std::unique needs to find them.
    std::sort(needs.sprites.begin(), needs.sprites.end());
    needs.sprites.erase(std::unique(needs.sprites.begin(), needs.sprites.end()),
                        needs.sprites.end());
    if (fonts.empty() && needs.sprites.empty()) {
        return;
    }
    for (const FontKey& key : fonts) {
        _atlases.emplace(key, nullptr);
    }
    std::vector<FontKey> toBake(fonts.begin(), fonts.end());
#ifndef __EMSCRIPTEN__
    try {
        // The thread gets its own copies, as `needs` is gone once Prepare returns; they also keep
        // the sprites alive.
        _worker = std::thread([this, toBake, sprites = needs.sprites] { Make(toBake, sprites); });
        return;
    } catch (const std::system_error&) {
        // No thread to be had: made here and now, as without one.
    }
#endif
    Make(toBake, needs.sprites);
}

void InterfaceAssets::Make(const std::vector<FontKey>& fonts,
                           const std::vector<std::shared_ptr<Engine::Sprite>>& sprites) {
    // An exception leaving a thread's function would end the program, so it is kept for Wait to
    // throw on the caller's thread.
    try {
        for (const FontKey& key : fonts) {
            _atlases[key] = Bake(key);
        }
        for (const std::shared_ptr<Engine::Sprite>& sprite : sprites) {
            if (const std::shared_ptr<Engine::Texture>& texture = sprite->GetTexture()) {
                _images.push_back({texture, PrepareUpload(*texture)});
            }
        }
    } catch (...) {
        _failure = std::current_exception();
    }
}

void InterfaceAssets::Wait() {
#ifndef __EMSCRIPTEN__
    if (_worker.joinable()) {
        _worker.join();
    }
#endif
    if (_failure) {
        // The failure is cleared as it is thrown, so it is reported once.
        std::rethrow_exception(std::exchange(_failure, nullptr));
    }
}

const FontAtlas* InterfaceAssets::Atlas(FontKey key) {
    Wait();
    key = Kept(key);
    auto found = _atlases.find(key);
    if (found == _atlases.end()) {
        // A key kept without an atlas is one that cannot be baked: it is not tried again.
        found = _atlases.emplace(key, Bake(key)).first;
    }
    return found->second.get();
}

std::optional<PreparedImage> InterfaceAssets::TakeImage(
    const std::shared_ptr<Engine::Texture>& texture) {
    Wait();
    // Images hold their textures weakly, so pixels whose texture has gone are dropped here.
    std::erase_if(_images, [](const Image& image) { return image.source.expired(); });
    const auto found = std::find_if(_images.begin(), _images.end(), [&](const Image& image) {
        return image.source.lock() == texture;
    });
    if (!texture || found == _images.end()) {
        return std::nullopt;
    }
    // The pixels are moved out and the entry erased, so a second call for the same texture finds
    // nothing.
    std::optional<PreparedImage> taken = std::move(found->prepared);
    _images.erase(found);
    return taken;
}

void InterfaceAssets::DropImages() {
    Wait();
    _images.clear();
}

}  // namespace Vitrok::Platform
