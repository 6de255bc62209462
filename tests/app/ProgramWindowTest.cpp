/*
 * Drives the program through its window and checks what comes out the other end. Most of the tests
 * run Program in this process: a registered scene holds a component whose Update pushes SDL
 * events, Run takes them from the queue, and the results land in records that the test owns and
 * reads after Run returns. The records must therefore outlive the run, and the scene builder has
 * to hand them over before the first Update. The screenshot tests start the program through
 * RunVitrok instead and judge it by exit status, error text and the PNG on disk.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <sstream>

#include "AppTestSupport.h"
#include "app/Program.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "scenes/GameScene.h"

namespace {

using Vitrok::App::Options;
using Vitrok::App::Program;

// Plays a person at the window: clicks the middle of the screen on the third frame, takes the
// focus away on the fifth, closes the window on the seventh. Writes down what reached it.
class Visitor : public Engine::Component {
    ENGINE_COMPONENT("Testing.Visitor", Visitor, Engine::Component)

public:
    // Held by the test and not by the component, so it can still be read when the run is over.
    // framesAtQuit stays -1 if the quit call never comes, which no real frame count can equal.
    struct Record {
        int frames = 0;
        int clicks = 0;
        std::vector<bool> focus;
        int quits = 0;
        int framesAtQuit = -1;
    };
    // Must be set while the scene is built: every handler here writes through it without a null
    // check.
    Record* record = nullptr;

    void Clicked() { ++record->clicks; }

protected:
    void Update() override {
        // Counted before it is compared, so the first Update is frame 1.
        ++record->frames;
        const auto size = GetWorld().GetUi().ScreenSize();
        if (record->frames == 3) {
            // Mouse coordinates are the window's own units; at this window's size, pixels.
            for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                // Press and release are queued in the same frame, in this order; the button needs
                // both for one click.
                SDL_Event event{};
                event.type = type;
                event.button.button = SDL_BUTTON_LEFT;
                event.button.x = static_cast<int>(size.x / 2);
                event.button.y = static_cast<int>(size.y / 2);
                SDL_PushEvent(&event);
            }
        } else if (record->frames == 5) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&event);
        } else if (record->frames == 7) {
            SDL_Event event{};
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
        }
    }
    void OnApplicationFocus(bool focused) override { record->focus.push_back(focused); }
    void OnApplicationQuit() override {
        ++record->quits;
        // Update alone raises frames, so this shows whether another frame ran between pushing
        // SDL_QUIT and the quit call.
        record->framesAtQuit = record->frames;
    }
};

TEST(WindowedProgram, PointersFocusAndClosingReachTheWorld) {
    const Testing::TempFolder folder;
    Visitor::Record record;
    Options options;
    // Only an upper limit, so that the run still ends if the quit event is lost. The visitor
    // should end it at frame 7.
    options.frames = 100;
    options.size = {200, 300};
    options.scene = "visit";
    options.dataDir = folder.Path();
    Program program(options);
    program.RegisterScene("visit", [&record](Engine::World& world) {
        Engine::GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        Engine::GameObject& button = world.CreateObject("Button", &canvas.GetTransform());
        // Filling the canvas puts the button under the middle of the screen, (100, 150) at this
        // size, where the visitor clicks.
        button.AddComponent<Engine::UiRect>().Fill();
        button.AddComponent<Engine::Image>();
        // Created before the button is bound, because Bind needs the visitor that it will call.
        Visitor& visitor = world.CreateObject("Visitor").AddComponent<Visitor>();
        visitor.record = &record;
        button.AddComponent<Engine::Button>().Bind<&Visitor::Clicked>(visitor);
    });
    std::ostringstream errors;
    ASSERT_EQ(program.Run(errors), 0) << errors.str();
    EXPECT_EQ(record.clicks, 1) << "one click, taken once although SDL may see mouse and touch";
    // front() on an empty vector is undefined, so the test has to stop here if no focus change
    // arrived. Only the first change is checked.
    ASSERT_FALSE(record.focus.empty());
    EXPECT_FALSE(record.focus.front());
    EXPECT_EQ(record.quits, 1);
    EXPECT_EQ(record.framesAtQuit, 7) << "closing the window ends the run at once";
}

// Presses keys at the window, one a frame from the second frame on, and writes down after
// each whether the window is fullscreen.
class KeyPresser : public Engine::Component {
    ENGINE_COMPONENT("Testing.KeyPresser", KeyPresser, Engine::Component)

public:
    std::vector<std::pair<SDL_Keycode, Uint16>> keys;  // key and modifiers
    // May stay null; then the keys are pressed and nothing is written down.
    std::vector<bool>* fullscreen = nullptr;

protected:
    void Update() override {
        if (fullscreen) {
            // Read before this frame's key is pushed, so entry i shows the state after the first i
            // keys. The desktop flag contains the plain fullscreen bit, so a nonzero result covers
            // both kinds of fullscreen.
            fullscreen->push_back((SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) &
                                   SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
        }
        if (_next < keys.size()) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.keysym.sym = keys[_next].first;
            event.key.keysym.mod = keys[_next].second;
            SDL_PushEvent(&event);
            ++_next;
        } else {
            // Reached one Update after the last key, when the effect of that key has just been
            // recorded.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

private:
    std::size_t _next = 0;
};

TEST(WindowedProgram, F11AndAltEnterSwitchFullscreenWhichTheOptionStartsIn) {
    const Testing::TempFolder folder;
    std::vector<bool> fullscreen;
    Options options;
    options.frames = 100;
    options.size = {200, 300};
    options.scene = "keys";
    options.dataDir = folder.Path();
    options.fullscreen = true;
    Program program(options);
    program.RegisterScene("keys", [&fullscreen](Engine::World& world) {
        auto& presser = world.CreateObject("Keys").AddComponent<KeyPresser>();
        // Enter alone and a plain letter change nothing.
        presser.keys = {{SDLK_F11, KMOD_NONE},
                        {SDLK_RETURN, KMOD_NONE},
                        {SDLK_RETURN, KMOD_LALT},
                        {SDLK_a, KMOD_NONE},
                        {SDLK_KP_ENTER, KMOD_RALT}};
        presser.fullscreen = &fullscreen;
    });
    std::ostringstream errors;
    ASSERT_EQ(program.Run(errors), 0) << errors.str();
    // Five keys give six entries: the starting state, then one after each key. F11 leaves
    // fullscreen, Enter alone changes nothing, left Alt+Enter goes back in, the letter changes
    // nothing, and right Alt with the keypad's Enter leaves again.
    const std::vector<bool> expected{true, false, false, true, true, false};
    EXPECT_EQ(fullscreen, expected);
}

TEST(WindowedProgram, EscapeOnTheStartScreenQuitsTheGameAtOnceAndSaves) {
    const Testing::TempFolder folder;
    Options options;
    options.frames = 600;
    options.size = {270, 480};
    options.scene = "escape";
    options.dataDir = folder.Path();
    Program program(options);
    program.RegisterScene("escape", [](Engine::World& world) {
        Scenes::BuildGameScene(world, {});
        // A frame of waiting first, for the record to load.
        world.CreateObject("Keys").AddComponent<KeyPresser>().keys = {{SDLK_a, KMOD_NONE},
                                                                      {SDLK_ESCAPE, KMOD_NONE}};
    });
    std::ostringstream errors;
    ASSERT_EQ(program.Run(errors), 0) << errors.str();
    // The limit is 600 frames, so a count this low means the run was ended from within and did not
    // run out.
    EXPECT_LT(program.Frames(), 10) << "no question asked";
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "ldata.data"));
}

TEST(WindowedProgram, TheScreenshotIsThePngOfTheLastFrame) {
    const Testing::TempFolder folder;
    const auto shot = folder.Path() / "shot.png";
    // The program gets its own data folder below the temporary one, apart from the screenshot.
    const Testing::ProgramRun run =
        Testing::RunVitrok({"--frames", "3", "--size", "270x480", "--screenshot", shot.string(),
                            "--data-dir", (folder.Path() / "d").string()},
                           folder.Path(), Testing::WindowedEnvironment());
    ASSERT_EQ(run.status, 0) << run.errors;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, so the pixels are packed
    // RGB with no row padding; channels receives the file's own count.
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "a PNG was written";
    EXPECT_EQ(width, 270);
    EXPECT_EQ(height, 480);
    // The game scene: much of the frame is the field's grass, much of the rest the water round it.
    int green = 0;
    int blue = 0;
    for (int i = 0; i < width * height; ++i) {
        const int r = pixels[i * 3];
        const int g = pixels[i * 3 + 1];
        const int b = pixels[i * 3 + 2];
        // The two counts are independent: (60, 120, 90) is green only, while (0, 100, 50) passes
        // both tests.
        green += g > r + 40 && g > b + 20 ? 1 : 0;
        blue += b > r + 40 ? 1 : 0;
    }
    stbi_image_free(pixels);
    // Of 129600 pixels, more than 25920 must be green and more than 12960 blue. The bounds are
    // loose so that small changes to the scene do not break the test.
    EXPECT_GT(green, width * height / 5) << "grass";
    EXPECT_GT(blue, width * height / 10) << "water";
}

TEST(WindowedProgram, AScreenshotThatCannotBeWrittenIsReported) {
    const Testing::TempFolder folder;
    // The test never creates the folder "no", so the file has no parent folder to go into.
    const Testing::ProgramRun run = Testing::RunVitrok(
        {"--frames", "1", "--size", "100x100", "--screenshot",
         (folder.Path() / "no" / "x.png").string(), "--data-dir", (folder.Path() / "d").string()},
        folder.Path(), Testing::WindowedEnvironment());
    EXPECT_EQ(run.status, 1);
    // Exactly one line: the failure must be reported once, with no other errors beside it.
    ASSERT_EQ(run.ErrorLines().size(), 1u) << run.errors;
    EXPECT_NE(run.errors.find("cannot write the screenshot"), std::string::npos);
}

}  // namespace
