/*
 * Plays the game's mixed samples through the page's Web Audio context, or only counts their
 * playing time while the context is missing, not running or paused. The state sits in
 * Module.vitrokAudio, which the constructor fills before the other calls read it; the C++ methods
 * only forward to the JavaScript functions. Queue places each stretch after the one before, and
 * Queued tells how many samples are left, on the context's clock while it plays and on
 * performance.now otherwise.
 */
#include "web/WebAudioDevice.h"

#include <emscripten.h>

namespace Vitrok::Web {

namespace {

// The page's shell makes Module.vitrokAudio.context on the first tap (the browsers' rule).
// clang-format off
EM_JS(void, OpenPageAudio, (int rate), {
    Module.vitrokAudio = Module.vitrokAudio || {};
    const audio = Module.vitrokAudio;
    audio.rate = rate;
    audio.end = 0;
    audio.idleEnd = 0;
    audio.sources = [];
    audio.paused = false;
    audio.playing = function() {
        return audio.context && audio.context.state === 'running' && !audio.paused;
    };
});
// clang-format on

// clang-format off
EM_JS(void, ClosePageAudio, (), {
    const audio = Module.vitrokAudio;
    audio.sources.forEach(function(source) { source.stop(); });
    audio.sources = [];
    audio.rate = 0;
});
// clang-format on

// clang-format off
EM_JS(double, QueuedPageAudio, (), {
    const audio = Module.vitrokAudio;
    if (audio.playing()) {
        // The end is a time on the context's clock: with the end at 5.1 s, the clock at 5.0 s and
        // a rate of 48000, 4800 samples are left.
        return Math.max(0, audio.end - audio.context.currentTime) * audio.rate;
    }
    return Math.max(0, audio.idleEnd - performance.now() / 1000) * audio.rate;
});
// clang-format on

// clang-format off
EM_JS(void, QueuePageAudio, (const float* samples, int count), {
    const audio = Module.vitrokAudio;
    const seconds = count / audio.rate;
    if (!audio.playing()) {
        // The samples are dropped but their length is counted, from now if the last stretch has
        // run out: an end of 10.0 s, looked at at 10.2 s, moves to 10.3 s for 0.1 s of samples.
        audio.idleEnd = Math.max(audio.idleEnd, performance.now() / 1000) + seconds;
        return;
    }
    const context = audio.context;
    const buffer = context.createBuffer(1, count, audio.rate);
    buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    const start = Math.max(audio.end, context.currentTime + 0.005);
    source.start(start);
    audio.end = start + seconds;
    audio.sources.push(source);
    source.onended = function() {
        const at = audio.sources.indexOf(source);
        // A source stopped by a pause ends after the list was emptied and is no longer found
        // there.
        if (at >= 0) {
            audio.sources.splice(at, 1);
        }
    };
});
// clang-format on

// clang-format off
EM_JS(void, PausePageAudio, (bool paused), {
    const audio = Module.vitrokAudio;
    audio.paused = paused;
    if (paused) {
        audio.sources.forEach(function(source) { source.stop(); });
        audio.sources = [];
        // The next stretch after the pause then starts from the context's current time, not after
        // the stopped ones.
        audio.end = 0;
        if (audio.context) {
            audio.context.suspend();
        }
    } else if (audio.context) {
        audio.context.resume();
    }
});
// clang-format on

}  // namespace

WebAudioDevice::WebAudioDevice(int sampleRate) {
    OpenPageAudio(sampleRate);
}

WebAudioDevice::~WebAudioDevice() {
    ClosePageAudio();
}

std::size_t WebAudioDevice::Queued() const {
    return static_cast<std::size_t>(QueuedPageAudio());
}

void WebAudioDevice::Queue(std::span<const float> samples) {
    QueuePageAudio(samples.data(), static_cast<int>(samples.size()));
}

void WebAudioDevice::SetPaused(bool paused) {
    PausePageAudio(paused);
}

}  // namespace Vitrok::Web
