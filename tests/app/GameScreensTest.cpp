#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "app/Program.h"
#include "blocks/Block.h"
#include "blocks/BlockChunk.h"
#include "blocks/FloatingJoystick.h"
#include "blocks/Trajectory.h"
#include "core/OwnerPool.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "meta/PlayerStats.h"
#include "meta/SkinButton.h"
#include "scenes/CoinFlight.h"
#include "scenes/GameScene.h"
#include "scenes/RefusedPurchase.h"
#include "scenes/RouletteResult.h"
#include "tests/app/MouseEvents.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/TempFolder.h"
#include "units/MainTower.h"
#include "units/Manikin.h"
#include "wall/ColorPoint.h"
#include "wall/GlassPanel.h"

// The game's screens in the real program, each brought up the way a player would and captured.
// With VITROK_SCREENSHOT_DIR set, the pictures are kept there under their screens' names.
namespace {

using Vitrok::App::Options;
using Vitrok::App::Program;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    std::array<int, 3> At(const Engine::Vector2& point) const {
        const int x = std::clamp(static_cast<int>(point.x), 0, width - 1);
        const int y = std::clamp(static_cast<int>(point.y), 0, height - 1);
        const unsigned char* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

std::optional<Picture> LoadPicture(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!pixels) {
        return std::nullopt;
    }
    picture.rgb.assign(pixels,
                       pixels + static_cast<std::size_t>(picture.width) * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
}

void Click(const Engine::Vector2& at) {
    Testing::PushMouse(SDL_MOUSEBUTTONDOWN, at);
    Testing::PushMouse(SDL_MOUSEBUTTONUP, at);
}

Engine::GameObject* NamedButton(const Engine::World& world, std::string_view name) {
    for (const auto& button : world.FindObjectsOfType<Engine::Button>()) {
        if (button->GetGameObject().Name() == name) {
            return &button->GetGameObject();
        }
    }
    return nullptr;
}

// A point on a button's face, left of the label that covers its middle (or across it at
// `across` of its width).
Engine::Vector2 OnFace(const Engine::GameObject& button, float across = 0.12f) {
    const Engine::ScreenRect rect = button.GetComponent<Engine::UiRect>()->ScreenRectangle();
    return {rect.x + rect.width * across, rect.y + rect.height * 0.5f};
}

bool Near(const std::array<int, 3>& pixel, const Engine::Color& color) {
    const float channels[3] = {color.r, color.g, color.b};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(pixel[i] - static_cast<int>(channels[i] * 255.0f)) > 45) {
            return false;
        }
    }
    return true;
}

// One frame's work of a scripted visit: true once done, and the next step begins.
using Step = std::function<bool(Engine::World&)>;

Step WaitFrames(int frames) {
    return [left = frames](Engine::World&) mutable { return --left <= 0; };
}

Step Press(std::string name) {
    return [name](Engine::World& world) {
        Engine::GameObject* button = NamedButton(world, name);
        if (!button || !button->ActiveInHierarchy()) {
            return false;
        }
        const Engine::ScreenRect rect = button->GetComponent<Engine::UiRect>()->ScreenRectangle();
        Click({rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f});
        return true;
    };
}

// A finger down low in the joystick's area, then drawn over `frames` frames to where the stick
// reads `stick` (horizontal, vertical); it lifts there when `lift` is set, and stays down
// otherwise.
Step Drag(Engine::Vector2 stick, int frames, bool lift) {
    return [stick, frames, lift, frame = 0, at = Engine::Vector2(0.0f),
            radius = 0.0f](Engine::World& world) mutable {
        if (frame == 0) {
            const auto joystick = world.FindObjectOfType<FloatingJoystick>();
            const Engine::ScreenRect area =
                joystick->GetComponent<Engine::UiRect>()->ScreenRectangle();
            at = {area.x + area.width / 2.0f, area.y + area.height * 0.85f};
            radius = joystick->BackgroundRect()->ScreenRectangle().width / 2.0f;
            Testing::PushMouse(SDL_MOUSEBUTTONDOWN, at);
        } else {
            // Screen y points down, the stick's vertical value up.
            const float share = static_cast<float>(frame) / static_cast<float>(frames);
            const Engine::Vector2 to = at + Engine::Vector2(stick.x, -stick.y) * radius * share;
            Testing::PushMouse(SDL_MOUSEMOTION, to);
            if (lift && frame == frames) {
                Testing::PushMouse(SDL_MOUSEBUTTONUP, to);
            }
        }
        return frame++ == frames;
    };
}

Step Until(std::function<bool(Engine::World&)> condition) {
    return condition;
}

// The bot's tower falls at once: the level is won.
Step BringDownTheBotsTower() {
    return [](Engine::World& world) {
        for (const auto& tower : world.FindObjectsOfType<Vitrok::MainTower>()) {
            if (tower->Owner == E_Owner::bot) {
                tower->DealDamage(tower->Health());
                return true;
            }
        }
        return false;
    };
}

// Runs the steps one after another, a frame at a time, then closes the window.
class Visit : public Engine::Component {
    ENGINE_COMPONENT("Testing.Visit", Visit, Engine::Component)

public:
    std::vector<Step> steps;

protected:
    void Update() override {
        if (_next < steps.size()) {
            _next += steps[_next](GetWorld()) ? 1 : 0;
        } else if (!_closed) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            _closed = true;
        }
    }

private:
    std::size_t _next = 0;
    bool _closed = false;
};

// The windows the screens are tried in: a phone held upright, a desktop window held wide, and
// the smallest phone screen.
struct WindowCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const WindowCase& sample, std::ostream* out) {
    *out << sample.name;
}

// What the in-game interface shows in every screen it is under.
const Testing::Named kHud{"In-Game Screen", {"Coin Card", "Level", "Level Chunks", "Battle"}};

class GameScreens : public ::testing::TestWithParam<WindowCase> {
protected:
    // Plays the visit in the game scene; the world is left as the last frame saw it, for the
    // checks, until the test ends. The picture is named after the screen, and after the window
    // too when it is not the phone's.
    void Play(const std::string& screen, std::vector<Step> steps, Scenes::GameOptions game = {}) {
        const WindowCase& window = GetParam();
        const bool phone = window.width == 540 && window.height == 960;
        const std::string shot = phone ? screen
                                       : screen + "-" + std::to_string(window.width) + "x" +
                                             std::to_string(window.height);
        Options options;
        options.frames = 3000;  // a safety net for a visit that never ends
        options.size = {window.width, window.height};
        options.scene = "visit";
        options.seed = 5;
        options.dataDir = _folder.Path() / "data";
        options.screenshot = _folder.Path() / (shot + ".png");
        _program = std::make_unique<Program>(options);
        _program->RegisterScene("visit", [steps = std::move(steps), game](Engine::World& world) {
            Scenes::BuildGameScene(world, game);
            world.CreateObject("Visit").AddComponent<Visit>().steps = steps;
        });
        std::ostringstream errors;
        ASSERT_EQ(_program->Run(errors), 0) << errors.str();
        ASSERT_LT(_program->Frames(), *options.frames) << "the visit reached its end";
        const auto picture = LoadPicture(*options.screenshot);
        ASSERT_TRUE(picture);
        _picture = *picture;
        if (const char* keep = std::getenv("VITROK_SCREENSHOT_DIR")) {
            std::filesystem::copy_file(*options.screenshot,
                                       std::filesystem::path(keep) / (shot + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    Engine::World& World() { return _program->GetWorld(); }

    bool Active(std::string_view path) {
        const Engine::GameObject* object = World().Find(path);
        return object && object->ActiveInHierarchy();
    }

    Testing::TempFolder _folder;
    std::unique_ptr<Program> _program;
    Picture _picture;
};

TEST_P(GameScreens, TheStartScreenShowsItsButtons) {
    Play("start-screen", {WaitFrames(30)});
    ASSERT_TRUE(Active("Start Screen"));
    EXPECT_TRUE(
        Testing::LaidOut(World(), {kHud,
                                   {"Start Screen",
                                    {"Banner", "KING Upgrade", "INCOME Upgrade", "Play",
                                     "Open Shop", "Open Roulette", "Vibration", "Music"}}}));
    for (const char* name : {"Play", "Open Shop", "Open Roulette"}) {
        const Engine::GameObject* button = NamedButton(World(), name);
        ASSERT_NE(button, nullptr) << name;
        const Engine::Color& face = button->GetComponent<Engine::Image>()->GetColor();
        EXPECT_TRUE(Near(_picture.At(OnFace(*button)), face)) << name << " shows its own colour";
    }
}

std::vector<Engine::Ref<GlassPanel>> PanelsOf(const Engine::World& world, E_Owner owner) {
    std::vector<Engine::Ref<GlassPanel>> owned;
    for (const auto& panel : world.FindObjectsOfType<GlassPanel>()) {
        if (panel->IsOwner(owner)) {
            owned.push_back(panel);
        }
    }
    return owned;
}

int UnitsOf(const Engine::World& world, E_Owner owner) {
    int count = 0;
    for (const auto& unit : world.FindObjectsOfType<Vitrok::Manikin>()) {
        count += unit->Owner == owner ? 1 : 0;
    }
    return count;
}

// A launched block with chunks left: waiting blocks and previews are kinematic.
bool BlockInFlight(const Engine::World& world) {
    for (const auto& block : world.FindObjectsOfType<Vitrok::Block>()) {
        const auto body = block->GetComponent<Engine::Rigidbody>();
        const auto& chunks = block->Chunks();
        if (body && !body->IsKinematic() &&
            std::any_of(chunks.begin(), chunks.end(),
                        [](const auto& chunk) { return bool(chunk); })) {
            return true;
        }
    }
    return false;
}

TEST_P(GameScreens, ABattleShowsEachSidesPanelsInItsColour) {
    // Lines take a while to fill; once the level has begun it runs three times as fast.
    const Step hurry = [](Engine::World& world) {
        const bool begun = world.GetTime().TimeScale() > 0.0f;
        if (begun) {
            world.GetTime().SetTimeScale(3.0f);
        }
        return begun;
    };
    // A block in the air, grown to the size of the panels it paints, hides several of them: the
    // picture is taken while none flies.
    Play("battle",
         {hurry, Until([](Engine::World& world) {
              return PanelsOf(world, E_Owner::player).size() >= 3 &&
                     PanelsOf(world, E_Owner::bot).size() >= 3 &&
                     UnitsOf(world, E_Owner::player) + UnitsOf(world, E_Owner::bot) >= 3 &&
                     !BlockInFlight(world);
          })},
         Scenes::GameOptions{.autoplay = true,
                             .levels = 0,
                             .onLevelEnded = {},
                             .career = false,
                             .onCareerEnded = {}});
    Testing::Named hud = kHud;
    hud.names.insert(hud.names.end(), {"Player Tower Health", "Bot Tower Health"});
    EXPECT_TRUE(Testing::LaidOut(World(), {hud}));
    const auto camera = World().FindObjectOfType<Engine::Camera>();
    const Engine::Vector2 screen = World().GetUi().ScreenSize();
    // A block or a unit in front of a panel may hide its centre; one such panel a side is allowed.
    for (const E_Owner owner : {E_Owner::player, E_Owner::bot}) {
        const auto panels = PanelsOf(World(), owner);
        std::size_t shown = 0;
        for (const auto& panel : panels) {
            const auto at =
                camera->WorldToScreenPoint(panel->GetTransform().Position(), screen.x, screen.y);
            ASSERT_TRUE(at);
            const auto pixel = _picture.At(*at);
            const bool blue = pixel[2] > pixel[0] + 40;
            const bool red = pixel[0] > pixel[2] + 40;
            shown += (owner == E_Owner::player ? blue : red) ? 1 : 0;
        }
        EXPECT_GE(shown + 1, panels.size())
            << (owner == E_Owner::player ? "the player's panels show blue"
                                         : "the bot's panels show red");
    }
}

TEST_P(GameScreens, TheResultPanelFollowsTheFallOfTheBotsTower) {
    Play("result",
         {Press("Play"), WaitFrames(20), BringDownTheBotsTower(), Until([](Engine::World& world) {
              const Engine::GameObject* result = world.Find("Result Screen");
              return result && result->ActiveInHierarchy();
          }),
          WaitFrames(90)});
    const Engine::GameObject* screen = World().Find("Result Screen");
    ASSERT_NE(screen, nullptr);
    bool victory = false;
    for (const auto& text : World().FindObjectsOfType<Engine::Text>()) {
        victory =
            victory || (text->GetGameObject().Name() == "Result" && text->GetText() == "Victory!");
    }
    EXPECT_TRUE(victory) << "the panel reads \"Victory!\"";
    EXPECT_TRUE(Testing::LaidOut(
        World(),
        {{"Result Screen", {"Card", "Result", "Coins", "Bonus Title", "Skin Bonus", "Continue"}}}));
    const Engine::GameObject* next = NamedButton(World(), "Continue");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Near(_picture.At(OnFace(*next)), next->GetComponent<Engine::Image>()->GetColor()));
}

TEST_P(GameScreens, TheShopOpensFromTheStartScreenWithNineSkins) {
    Play("shop", {WaitFrames(5), Press("Open Shop"), WaitFrames(30)});
    int shown = 0;
    for (const auto& button : World().FindObjectsOfType<Vitrok::SkinButton>()) {
        shown += button->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    }
    EXPECT_EQ(shown, 9);
    EXPECT_TRUE(Testing::LaidOut(
        World(), {{"Start Screen/Shop",
                   {"Card", "Title", "Skin 1", "Skin 2", "Skin 3", "Skin 4", "Skin 5", "Skin 6",
                    "Skin 7", "Skin 8", "Skin 9", "Buy", "Close"}}}));
    const Engine::GameObject* buy = NamedButton(World(), "Buy");
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(buy->ActiveInHierarchy());
    EXPECT_TRUE(Near(_picture.At(OnFace(*buy)), buy->GetComponent<Engine::Image>()->GetColor()));
}

TEST_P(GameScreens, TheRouletteShowsTheColourItChose) {
    Play("roulette",
         {WaitFrames(5), Press("Open Roulette"), WaitFrames(5), Press("Spin"), WaitFrames(120)});
    EXPECT_TRUE(Testing::LaidOut(
        World(), {{"Start Screen/Roulette", {"Card", "Title", "Wheel", "Spin", "Close"}}}));
    // The middle of the wheel shows the colour chosen, and the point that won is ringed.
    const auto result = World().FindObjectOfType<Scenes::RouletteResult>();
    ASSERT_TRUE(result);
    ASSERT_GE(result->Lit(), 0);
    const Engine::Color chosen = World().FindObjectOfType<OwnerPool>()->GetColor(E_Owner::player);
    EXPECT_EQ(result->points[static_cast<std::size_t>(result->Lit())]->ManikinColor, chosen);
    EXPECT_TRUE(Near(_picture.At(OnFace(result->swatch->GetGameObject(), 0.5f)), chosen));
}

// Frames of a windowed run last what the machine takes, so a visit waits for the moment it
// looks for instead of counting frames; `seen` keeps that it came.
TEST_P(GameScreens, AnUpgradeWithoutTheCoinsShakesAndFlashesItsPrice) {
    const auto seen = std::make_shared<bool>(false);
    const Step refused = [seen](Engine::World& world) {
        const Engine::GameObject* card = world.Find("Start Screen/KING Upgrade");
        if (!card || !card->GetComponent<Scenes::RefusedPurchase>()->IsShowing()) {
            return false;
        }
        const Engine::Color shown = card->GetTransform()
                                        .Find("Price/Cost")
                                        ->GetGameObject()
                                        .GetComponent<Engine::Text>()
                                        ->GetColor();
        *seen = shown.r - shown.g > 0.3f;
        return true;
    };
    // A long showing, which a frame that takes seconds on a loaded machine cannot pass over.
    const Step slow = [](Engine::World& world) {
        world.Find("Start Screen/KING Upgrade")->GetComponent<Scenes::RefusedPurchase>()->duration =
            30.0f;
        return true;
    };
    Play("refused-purchase",
         {WaitFrames(5), slow, Press("KING Upgrade"), Until(refused), WaitFrames(3)});
    EXPECT_TRUE(*seen) << "the refused upgrade's price flashed red";
    EXPECT_EQ(World().FindObjectOfType<Vitrok::PlayerStats>()->Coins(), 0);
}

TEST_P(GameScreens, CreditedCoinsFlyToTheCounter) {
    // Slow flights: a loaded machine can take seconds over one frame of the window, and a
    // flight of the game's own pace could start and end between two of them.
    const Step slow = [](Engine::World& world) {
        world.FindObjectOfType<Scenes::CoinFlight>()->flightTime = 30.0f;
        return true;
    };
    const auto seen = std::make_shared<bool>(false);
    const Step flying = [seen](Engine::World& world) {
        const auto flight = world.FindObjectOfType<Scenes::CoinFlight>();
        const int balance = world.FindObjectOfType<Vitrok::PlayerStats>()->Coins();
        *seen = flight->IsFlying() && balance > 0 && flight->Shown() < balance;
        return *seen;
    };
    Play("coins-flying", {Press("Play"), WaitFrames(20), BringDownTheBotsTower(), WaitFrames(150),
                          slow, Press("Continue"), Until(flying), WaitFrames(3)});
    EXPECT_TRUE(*seen) << "coins flew, the counter behind the balance they bring";
}

TEST_P(GameScreens, TheFirstLevelOfAFreshRecordShowsHowToAim) {
    // The hand rests out of sight for part of each showing; the frames are real time, so the
    // picture is taken once it is seen, whatever the machine's pace.
    const Step handShown = [](Engine::World& world) {
        const Engine::GameObject* hand = world.Find("In-Game Screen/Aim Hint/Hand");
        return hand && hand->ActiveInHierarchy();
    };
    Play("first-level-hint", {Press("Play"), WaitFrames(40), Until(handShown)});
    // A frame later the hand may have begun its rest; the hint it belongs to is still shown.
    ASSERT_TRUE(Active("In-Game Screen/Aim Hint"));
    Testing::Named hud = kHud;
    hud.names.insert(hud.names.end(), {"Player Tower Health", "Bot Tower Health", "Aim Words"});
    EXPECT_TRUE(Testing::LaidOut(World(), {hud}));
}

TEST_P(GameScreens, ABattleLeftForAnotherWindowWaitsUnderAVeil) {
    const Step leave = [](Engine::World&) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&event);
        return true;
    };
    Play("paused", {Press("Play"), WaitFrames(40), leave, WaitFrames(20)});
    ASSERT_TRUE(Active("Pause Screen/Veil"));
    EXPECT_EQ(World().GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(Testing::LaidOut(World(), {{"Pause Screen/Veil", {"Paused", "Hint"}}}));
}

TEST_P(GameScreens, AimingShowsItsDotsOverSandAndGlassAndItsCrossOverThePhantom) {
    // A first throw, which ends the first level's hint; once the next block is ready, a finger
    // down on the joystick's area, drawn up and left: the arc meets the wall's second column, a
    // row above its middle.
    const Engine::Vector2 stick{-0.4f, 0.26f};
    Play("aiming", {Press("Play"), WaitFrames(70), Drag(stick, 10, true), WaitFrames(90),
                    Drag(stick, 10, false), WaitFrames(20)});
    const auto trajectory = World().FindObjectOfType<Vitrok::Trajectory>();
    ASSERT_TRUE(trajectory && trajectory->IsEnabled());
    ASSERT_TRUE(trajectory->SelectedPanel());
    const auto camera = World().FindObjectOfType<Engine::Camera>();
    const Engine::Vector2 screen = World().GetUi().ScreenSize();
    int before = 0;
    int shown = 0;
    for (const auto& dot : trajectory->Dots()) {
        const Engine::Vector3 at = dot->GetTransform().Position();
        // Between the thrower and the wall, over the sandy path and then over the glass.
        if (at.z < -0.5f && at.z > -7.5f) {
            ++before;
            const auto core = _picture.At(*camera->WorldToScreenPoint(at, screen.x, screen.y));
            // Beside the core, across the screen: the dark rim round it.
            const auto rim = _picture.At(
                *camera->WorldToScreenPoint(at + Engine::Vector3(0.19f, 0, 0), screen.x, screen.y));
            const bool light = core[0] > 200 && core[1] > 200 && core[2] > 200;
            const bool dark = rim[0] + rim[1] + rim[2] < 250;
            shown += light && dark ? 1 : 0;
        }
    }
    EXPECT_GE(before, 8) << "the arc has dots all the way to the wall";
    EXPECT_EQ(shown, before) << "each of them shows its light core in a dark rim";
    const Engine::GameObject* cross = World().Find("Player Thrower/Aim Cross");
    ASSERT_TRUE(cross && cross->ActiveInHierarchy());
    // Where its two bars cross, give or take the width of a bar on a small screen.
    const Engine::Transform& bar = *cross->GetTransform().Find("Bar");
    const auto middle = camera->WorldToScreenPoint(bar.Position(), screen.x, screen.y);
    bool yellow = false;
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            const Engine::Vector2 near =
                *middle + Engine::Vector2(static_cast<float>(dx), static_cast<float>(dy));
            yellow = yellow || Near(_picture.At(near), Engine::Color{1.0f, 0.95f, 0.3f, 1.0f});
        }
    }
    EXPECT_TRUE(yellow) << "the cross is not hidden by the phantom";
    // The finger is still down: the stick shows its ring, light wherever it is drawn over the
    // field (on the right, clear of the knob and of the tower's bar), and its knob, moved up and
    // left, shows light in its middle.
    const auto joystick = World().FindObjectOfType<FloatingJoystick>();
    const Engine::ScreenRect base = joystick->BackgroundRect()->ScreenRectangle();
    const Engine::ScreenRect knob = joystick->HandleRect()->ScreenRectangle();
    const auto light = [](const std::array<int, 3>& pixel) {
        return pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
    };
    const Engine::Vector2 centre{base.x + base.width / 2.0f, base.y + base.height / 2.0f};
    EXPECT_TRUE(light(_picture.At(centre + Engine::Vector2(base.width * 0.445f, 0.0f))))
        << "the ring on the right";
    EXPECT_TRUE(light(_picture.At({knob.x + knob.width / 2.0f, knob.y + knob.height / 2.0f})))
        << "the knob";
}

INSTANTIATE_TEST_SUITE_P(Windows, GameScreens,
                         ::testing::Values(WindowCase{"Portrait540x960", 540, 960},
                                           WindowCase{"Landscape1280x720", 1280, 720},
                                           WindowCase{"Small320x480", 320, 480}),
                         ::testing::PrintToStringParamName());

}  // namespace
