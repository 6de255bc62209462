#pragma once

#include <cstdint>
#include <vector>

namespace Vitrok::Platform {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // 8 bits a channel, rows in the order of the image above
};

// The smaller images of an RGBA image's mipmap chain, from half its size down to one pixel: each
// level is half the one above it, rounded down and never under one pixel, and each of its pixels
// is the mean of the pixels above that it covers, weighted by the area covered (so an odd row of
// three halves to one pixel that holds all three). Made on the processor, since a software
// OpenGL driver builds a blit program for every image size it is asked to reduce, which costs
// tens of milliseconds each on the first frame. None for a one-pixel image or an empty one.
std::vector<MipLevel> MipChain(const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace Vitrok::Platform
