#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace Engine {

// Writes one channel of samples to a WAV file (16-bit PCM) as they come. The header's sizes are
// set right at every Close and at destruction, so a file closed early is still a whole file.
class WavWriter {
public:
    // The file is made (or emptied) at once; Problem() tells why when it cannot be.
    WavWriter(const std::filesystem::path& path, int sampleRate);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Ok() const { return _problem.empty(); }
    const std::string& Problem() const { return _problem; }

    // Samples in [-1, 1]; louder ones are clipped. Past the format's 4 GiB limit nothing more is
    // kept, and Problem() says so.
    void Write(std::span<const float> samples);
    std::uint64_t SamplesWritten() const { return _samples; }
    // Finishes the header; later writes go on after what is there.
    void Close();

private:
    void WriteHeader();
    void Fail(std::string problem);

    std::filesystem::path _path;
    std::ofstream _file;
    int _sampleRate;
    std::uint64_t _samples = 0;
    std::string _problem;
};

}  // namespace Engine
