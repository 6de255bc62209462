/*
 * Streams samples to a WAV file as 16-bit mono PCM. The constructor writes a header with zero
 * sizes, Write appends and counts samples, and Close returns to the start to write the header
 * again with the real sizes. The first problem is kept, and from then on Write does nothing.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace Engine {

namespace {

// 12 bytes for RIFF and WAVE, 24 for the format chunk and 8 for the data chunk's head; WriteHeader
// must produce exactly this many.
constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint16_t kBytesPerSample = 2;
// The sizes in the header are 32-bit counts of bytes.
constexpr std::uint64_t kMostSamples =
    (std::numeric_limits<std::uint32_t>::max() - kHeaderBytes) / kBytesPerSample;

// Low byte first on every machine, as WAV requires: 0x1234 is stored as 34 12.
void Put16(std::vector<char>& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::vector<char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xff));
    }
}

// Takes four-character literals and leaves out their closing zero.
void PutText(std::vector<char>& out, const char (&text)[5]) {
    out.insert(out.end(), text, text + 4);
}

std::int16_t ToPcm(float sample) {
    // A sample that is not a number would be undefined to convert; it is silence.
    const float kept = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
    // The scale is symmetric: 1 gives 32767 and -1 gives -32767, both within 16 bits.
    return static_cast<std::int16_t>(std::lround(kept * 32767.0f));
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path, int sampleRate)
    : _path(path), _sampleRate(sampleRate) {
    if (sampleRate <= 0) {
        Fail("a WAV file needs a positive sample rate");
        return;
    }
    _file.open(path, std::ios::binary | std::ios::trunc);
    if (!_file) {
        Fail("cannot write the audio recording " + path.string());
        return;
    }
    WriteHeader();
}

WavWriter::~WavWriter() {
    // Fills in the sizes even when the owner never called Close.
    Close();
}

void WavWriter::Write(std::span<const float> samples) {
    if (!_file.is_open() || !_problem.empty()) {
        return;
    }
    // Cannot wrap below zero, because every write is cut to the room left.
    const std::uint64_t room = kMostSamples - _samples;
    if (samples.size() > room) {
        samples = samples.first(static_cast<std::size_t>(room));
        // Fail only records the problem, so the part that fits is still written below.
        Fail("the audio recording " + _path.string() + " reached the 4 GiB limit of WAV files");
    }
    std::vector<char> bytes;
    bytes.reserve(samples.size() * kBytesPerSample);
    for (const float sample : samples) {
        Put16(bytes, static_cast<std::uint16_t>(ToPcm(sample)));
    }
    _file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!_file) {
        Fail("cannot write the audio recording " + _path.string());
        return;
    }
    _samples += samples.size();
}

void WavWriter::Close() {
    if (!_file.is_open()) {
        return;
    }
    const std::streampos end = _file.tellp();
    _file.seekp(0);
    WriteHeader();
    // Back to the end: the file stays open, so Write may follow Close and another Close updates
    // the sizes.
    _file.seekp(end);
    _file.flush();
    if (!_file && _problem.empty()) {
        Fail("cannot write the audio recording " + _path.string());
    }
}

void WavWriter::WriteHeader() {
    const auto dataBytes = static_cast<std::uint32_t>(_samples * kBytesPerSample);
    std::vector<char> header;
    PutText(header, "RIFF");
    // The RIFF size excludes its own tag and size field: 100 samples give 36 + 200 = 236.
    Put32(header, kHeaderBytes - 8 + dataBytes);
    PutText(header, "WAVE");
    PutText(header, "fmt ");
    Put32(header, 16);
    Put16(header, 1);  // PCM
    Put16(header, 1);  // one channel
    Put32(header, static_cast<std::uint32_t>(_sampleRate));
    // Bytes per second, 88200 at 44100 Hz.
    Put32(header, static_cast<std::uint32_t>(_sampleRate) * kBytesPerSample);
    Put16(header, kBytesPerSample);
    Put16(header, 16);
    PutText(header, "data");
    Put32(header, dataBytes);
    _file.write(header.data(), static_cast<std::streamsize>(header.size()));
}

void WavWriter::Fail(std::string problem) {
    if (_problem.empty()) {
        _problem = std::move(problem);
    }
}

}  // namespace Engine
