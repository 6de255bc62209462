/*
 * Pulls mixed sound out of the world's audio frame by frame and gives the same samples to a
 * device, a recording or both. The constructor installs a mixer only when one of the two can take
 * samples; Advance works out how many are due, and Emit mixes and delivers them. Closing detaches
 * the world from the mixer before the recording is finished and the device given up.
 */
#include "platform/AudioOutput.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/platform/Log.h"

namespace Vitrok::Platform {

namespace {

// How far ahead of the device the mix runs: enough for a late frame or two, short enough that
// a sound follows its event without a noticeable delay.
constexpr double kDeviceLead = 0.06;

}  // namespace

AudioOutput::AudioOutput(Engine::World& world, std::unique_ptr<AudioDevice> device,
                         const std::string& deviceProblem,
                         const std::optional<std::filesystem::path>& recording)
    : _world(world), _device(std::move(device)) {
    if (recording) {
        _recording = std::make_unique<Engine::WavWriter>(*recording, kSampleRate);
    }
    if (_device || (_recording && _recording->Ok())) {
        _mixer = std::make_shared<Engine::Mixer>(kSampleRate);
        _world.GetAudio().SetBackend(_mixer);
    } else if (!deviceProblem.empty()) {
        _world.GetAudio().SetBackend(
            std::make_shared<Engine::SilentAudio>(_world.GetLog(), deviceProblem));
    }
}

AudioOutput::~AudioOutput() {
    Close();
}

std::string AudioOutput::RecordingProblem() const {
    return _recording ? _recording->Problem() : std::string();
}

void AudioOutput::Advance(double seconds) {
    // Paused time adds nothing to _owed, so a recording skips it instead of catching up
    // afterwards.
    if (!_mixer || _paused) {
        return;
    }
    if (_device) {
        const std::size_t queued = _device->Queued();
        // The lead is 0.06 * 44100 = 2646 samples. With 2000 still queued, 646 are mixed; with
        // more than 2646 queued, none are, which also keeps the unsigned subtraction from
        // wrapping.
        const auto lead = static_cast<std::size_t>(kDeviceLead * kSampleRate);
        Emit(lead > queued ? lead - queued : 0);
        return;
    }
    _owed += std::max(0.0, seconds) * kSampleRate;
    // A frame of 0.0125 s owes 551.25 samples: 551 are mixed and the quarter carries over, so
    // rounding does not build up.
    const double whole = std::floor(_owed);
    _owed -= whole;
    Emit(static_cast<std::size_t>(whole));
}

void AudioOutput::Emit(std::size_t samples) {
    if (samples == 0) {
        return;
    }
    _buffer.resize(samples);
    _mixer->Mix(_buffer);
    if (_device) {
        _device->Queue(_buffer);
    }
    if (_recording) {
        _recording->Write(_buffer);
    }
}

void AudioOutput::SetPaused(bool paused) {
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    if (_device) {
        _device->SetPaused(paused);
    }
}

void AudioOutput::Close() {
    CloseHandingOver().reset();
}

std::unique_ptr<AudioDevice> AudioOutput::CloseHandingOver() {
    if (_mixer) {
        _world.GetAudio().SetBackend(nullptr);
        // Without a mixer, later calls of Advance return early and write nothing to the closed
        // recording.
        _mixer.reset();
    }
    if (_recording) {
        _recording->Close();
    }
    return std::move(_device);
}

}  // namespace Vitrok::Platform
