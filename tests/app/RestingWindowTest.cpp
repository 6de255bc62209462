/*
 * Measures how the program's loop behaves while its window is out of sight and how fast it runs
 * otherwise. RunWithRest plays a scene whose Sleeper samples wall time, step length and processor
 * time in each Update, pushes the hiding event on one frame and leaves a timer to push the showing
 * event. The tests then compare neighbouring samples, so the gap between two entries is the time
 * between two frames.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/resource.h>

#include <sstream>
#include <vector>

#include "AppTestSupport.h"
#include "app/Program.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {

using Vitrok::App::Options;
using Vitrok::App::Program;

// User plus system time of the whole process, all threads included. Only differences between two
// calls are of use.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// SDL calls this on its timer thread, and SDL_PushEvent may be used from there. `what` carries the
// event code itself and is no address, so there is nothing to keep alive or free. Returning 0
// stops the timer after one shot.
Uint32 PushEvent(Uint32 /*interval*/, void* what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(reinterpret_cast<std::uintptr_t>(what));
    SDL_PushEvent(&event);
    return 0;
}

// Minimises the window on a given frame, as a person would, and has it restored from outside
// some time later; writes down when each frame ran and what the processor spent meanwhile.
class Sleeper : public Engine::Component {
    ENGINE_COMPONENT("Testing.Sleeper", Sleeper, Engine::Component)

public:
    // The three lists grow together, one entry per Update, so index i belongs to frame i + 1.
    struct Record {
        std::vector<double> wallTimes;
        std::vector<float> steps;
        std::vector<double> cpuTimes;
    };
    Record* record = nullptr;
    Uint8 hideWith = SDL_WINDOWEVENT_MINIMIZED;
    Uint8 showWith = SDL_WINDOWEVENT_RESTORED;
    int hideAt = 3;
    int quitAt = 40;
    Uint32 restMilliseconds = 400;

protected:
    void Update() override {
        // Sampled before any event is pushed, so the hiding frame's entry marks the start of the
        // rest.
        record->wallTimes.push_back(double(SDL_GetPerformanceCounter()) /
                                    double(SDL_GetPerformanceFrequency()));
        record->steps.push_back(GetWorld().GetTime().UnscaledDeltaTime());
        record->cpuTimes.push_back(CpuSeconds());
        const int frame = static_cast<int>(record->wallTimes.size());
        if (frame == hideAt) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = hideWith;
            SDL_PushEvent(&event);
            // The showing event has to come from a timer: no Update runs during the rest, so the
            // component could not send it itself.
            SDL_AddTimer(restMilliseconds, PushEvent,
                         reinterpret_cast<void*>(static_cast<std::uintptr_t>(showWith)));
        } else if (frame == quitAt) {
            SDL_Event event{};
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
        }
    }
};

// Holds copies of the counters, because the Program is gone once RunWithRest returns.
struct RestRun {
    int status = -1;
    Sleeper::Record record;
    std::int64_t frames = 0;
    std::int64_t drawn = 0;
};

RestRun RunWithRest(Uint8 hide, Uint8 show) {
    const Testing::TempFolder folder;
    RestRun run;
    // SDL_AddTimer needs this subsystem. SDL counts the users of each one, so the matching quit
    // below only gives back this call's share.
    SDL_InitSubSystem(SDL_INIT_TIMER);
    Options options;
    options.frames = 200;
    options.size = {120, 200};
    options.scene = "rest";
    options.dataDir = folder.Path();
    Program program(options);
    program.RegisterScene("rest", [&run, hide, show](Engine::World& world) {
        auto& sleeper = world.CreateObject("Sleeper").AddComponent<Sleeper>();
        sleeper.record = &run.record;
        sleeper.hideWith = hide;
        sleeper.showWith = show;
    });
    program.GetWorld().GetLog().SetSink({});
    std::ostringstream errors;
    run.status = program.Run(errors);
    run.frames = program.Frames();
    run.drawn = program.DrawnFrames();
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    return run;
}

TEST(RestingWindow, AMinimisedOrHiddenWindowWaitsUnseenAndTakesNoGiantStepAfter) {
    struct Case {
        Uint8 hide;
        Uint8 show;
        const char* name;
    };
    for (const Case& c : {Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, "minimised"},
                          Case{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, "hidden"}}) {
        const RestRun run = RunWithRest(c.hide, c.show);
        ASSERT_EQ(run.status, 0) << c.name;
        const auto& record = run.record;
        // Has to stop the test on failure, as entries 2 and 3 are read below. Forty of the 200
        // allowed frames also shows that the quit event ended the run.
        ASSERT_EQ(record.wallTimes.size(), 40u) << c.name;
        EXPECT_EQ(run.frames, 40) << c.name;
        EXPECT_EQ(run.drawn, 40) << "every frame stepped was drawn, none while resting";
        // Entry 2 is frame 3, which hides the window; entry 3 is the first frame after it is shown
        // again.
        const double rest = record.wallTimes[3] - record.wallTimes[2];
        // The timer waits 400 ms; the bound leaves 50 ms of slack.
        EXPECT_GE(rest, 0.35) << c.name << ": no frame while the window was not seen";
        // Waiting, not spinning: the processor was idle for most of the rest.
        EXPECT_LT(record.cpuTimes[3] - record.cpuTimes[2], 0.5 * rest) << c.name;
        // A step that counted the rest would be about 0.4 seconds.
        EXPECT_LT(record.steps[3], 0.1f) << c.name << ": the rest is not one long frame";
    }
}

TEST(RestingWindow, FramesComeNoFasterThanTheDisplayShowsThem) {
    // The events are still sent but carry no change to the window, so the frames run on without a
    // rest.
    const RestRun run = RunWithRest(SDL_WINDOWEVENT_NONE, SDL_WINDOWEVENT_NONE);
    ASSERT_EQ(run.status, 0);
    const auto& times = run.record.wallTimes;
    ASSERT_EQ(times.size(), 40u);
    // The offscreen display says no rate, which counts as 60 frames a second.
    const double seconds = times[39] - times[9];
    EXPECT_GE(seconds, 30.0 / 60.0 * 0.95);
}

}  // namespace
