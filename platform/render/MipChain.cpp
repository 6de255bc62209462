/*
 * Builds a mipmap chain on the processor by area averaging. MipChain copies the bytes into floats
 * and calls Halve until both sides are one pixel; Halve asks Footprints for the weights of each
 * axis and applies them in two passes, across and then down. Two float buffers are swapped between
 * rounds, so each level is computed from unrounded values and only the stored copy is cut to
 * bytes.
 */
#include "platform/render/MipChain.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Vitrok::Platform {

namespace {

constexpr int kChannels = 4;

struct Tap {
    int source = 0;
    float weight = 0.0f;
};

// For each of the `to` pixels of a halved line, the pixels of the `from` line it covers and how
// much of each, as shares of its footprint.
std::vector<std::vector<Tap>> Footprints(int from, int to) {
    // Source pixels per new pixel, which need not be whole. Halving 5 to 2 gives 2.5: pixel 0
    // spans 0 to 2.5 and takes sources 0, 1 and 2 with weights 0.4, 0.4 and 0.2.
    const double scale = double(from) / double(to);
    std::vector<std::vector<Tap>> footprints(static_cast<std::size_t>(to));
    for (int at = 0; at < to; ++at) {
        const double begin = at * scale;
        const double end = (at + 1) * scale;
        for (int source = int(std::floor(begin)); source < std::min(from, int(std::ceil(end)));
             ++source) {
            const double covered = std::min(end, source + 1.0) - std::max(begin, double(source));
            if (covered > 0.0) {
                footprints[static_cast<std::size_t>(at)].push_back(
                    {source, float(covered / scale)});
            }
        }
    }
    return footprints;
}

MipLevel Halve(const std::vector<float>& image, int width, int height, std::vector<float>& halved) {
    MipLevel level;
    // A side already down to one pixel stays at one and gets a single weight of 1, so a long thin
    // image keeps shrinking along its other side.
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    const auto across = Footprints(width, level.width);
    const auto down = Footprints(height, level.height);
    // Across first, into rows of the new width; then down, into the new rows.
    std::vector<float> narrowed(static_cast<std::size_t>(level.width) * height * kChannels, 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            float* const out =
                &narrowed[(static_cast<std::size_t>(y) * level.width + x) * kChannels];
            for (const Tap& tap : across[static_cast<std::size_t>(x)]) {
                const float* const in =
                    &image[(static_cast<std::size_t>(y) * width + tap.source) * kChannels];
                for (int channel = 0; channel < kChannels; ++channel) {
                    out[channel] += tap.weight * in[channel];
                }
            }
        }
    }
    // The taps are summed into this buffer, so it must start at zero; after a swap it still holds
    // an older level.
    halved.assign(static_cast<std::size_t>(level.width) * level.height * kChannels, 0.0f);
    for (int y = 0; y < level.height; ++y) {
        for (const Tap& tap : down[static_cast<std::size_t>(y)]) {
            for (int x = 0; x < level.width * kChannels; ++x) {
                halved[static_cast<std::size_t>(y) * level.width * kChannels + x] +=
                    tap.weight *
                    narrowed[static_cast<std::size_t>(tap.source) * level.width * kChannels + x];
            }
        }
    }
    level.rgba.resize(halved.size());
    std::transform(halved.begin(), halved.end(), level.rgba.begin(), [](float value) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    });
    return level;
}

}  // namespace

std::vector<MipLevel> MipChain(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::vector<MipLevel> chain;
    // Both sides are checked before the product, since a negative one would turn huge as an
    // unsigned size. Surplus bytes are ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * height * kChannels) {
        return chain;
    }
    // Each level is made from the one above it before that is rounded to whole steps.
    std::vector<float> image(
        rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(width) * height * kChannels);
    std::vector<float> halved;
    while (width > 1 || height > 1) {
        chain.push_back(Halve(image, width, height, halved));
        width = chain.back().width;
        height = chain.back().height;
        image.swap(halved);
    }
    return chain;
}

}  // namespace Vitrok::Platform
