#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <variant>

#include "blocks/FloatingJoystick.h"
#include "engine/math/Math.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "meta/PlayerStats.h"
#include "scenes/CameraFit.h"
#include "scenes/GameScene.h"
#include "tests/scenes/GameSceneFixture.h"
#include "tests/support/LayoutCheck.h"
#include "units/MainTower.h"

// The game's screens laid out on windows from the smallest phone to a 4K monitor, held upright
// and held wide: every named control shown whole, none over another, the battlefield in view.
namespace {

using Engine::Vector2;
using Engine::Vector3;

struct Window {
    const char* name;
    int width;
    int height;
};

constexpr std::array kWindows{
    Window{"small phone 320 x 480", 320, 480},   Window{"phone 540 x 960", 540, 960},
    Window{"tall phone 360 x 800", 360, 800},    Window{"tall phone 1080 x 2400", 1080, 2400},
    Window{"tablet 768 x 1024", 768, 1024},      Window{"4K upright 2160 x 3840", 2160, 3840},
    Window{"square 800 x 800", 800, 800},        Window{"old monitor 1024 x 768", 1024, 768},
    Window{"window 1280 x 720", 1280, 720},      Window{"full HD 1920 x 1080", 1920, 1080},
    Window{"ultrawide 2560 x 1080", 2560, 1080}, Window{"4K 3840 x 2160", 3840, 2160},
};

const Testing::Named kHud{"In-Game Screen", {"Coin Card", "Level", "Level Chunks", "Battle"}};

class GameLayout : public Testing::GameSceneTest {
protected:
    // The window takes that size; a frame later the anchored bars and the camera follow it.
    void Resize(const Window& window) {
        world.GetUi().SetScreenSize(window.width, window.height);
        Frames(1);
    }

    // Every window in turn, checked by `check`.
    template <class Check>
    void OnEveryWindow(Check check) {
        for (const Window& window : kWindows) {
            SCOPED_TRACE(window.name);
            Resize(window);
            check(window);
        }
    }
};

TEST_F(GameLayout, TheStartScreenHoldsOnEveryWindow) {
    OnEveryWindow([&](const Window&) {
        EXPECT_TRUE(
            Testing::LaidOut(world, {kHud,
                                     {"Start Screen",
                                      {"Banner", "KING Upgrade", "INCOME Upgrade", "Play",
                                       "Open Shop", "Open Roulette", "Vibration", "Music"}}}));
    });
}

TEST_F(GameLayout, TheShopAndTheRouletteHoldOnEveryWindow) {
    Press("Open Shop");
    OnEveryWindow([&](const Window&) {
        EXPECT_TRUE(Testing::LaidOut(
            world, {{"Start Screen/Shop",
                     {"Card", "Title", "Skin 1", "Skin 2", "Skin 3", "Skin 4", "Skin 5", "Skin 6",
                      "Skin 7", "Skin 8", "Skin 9", "Buy", "Close"}}}));
    });
    Press("Close");
    Press("Open Roulette");
    OnEveryWindow([&](const Window&) {
        EXPECT_TRUE(Testing::LaidOut(
            world, {{"Start Screen/Roulette", {"Card", "Title", "Wheel", "Spin", "Close"}}}));
    });
}

// Where a world point shows on the present window; none when it is behind the camera.
std::optional<Vector2> OnScreen(Engine::World& world, const Vector3& point) {
    const Vector2 screen = world.GetUi().ScreenSize();
    return world.FindObjectOfType<Engine::Camera>()->WorldToScreenPoint(point, screen.x, screen.y);
}

TEST_F(GameLayout, ABattleKeepsTheWholeFieldAndItsBarsInViewOnEveryWindow) {
    Press("Play");
    Testing::Named hud = kHud;
    hud.names.insert(hud.names.end(), {"Player Tower Health", "Bot Tower Health"});
    // The wall's posts and beam, and the towers' feet: the ends of the battle.
    std::vector<Vector3> ends;
    for (const Engine::Transform* part : world.Find("Wall")->GetTransform().Children()) {
        const Vector3 half = part->LocalScale() * 0.5f;
        ends.push_back(part->Position() + Vector3(-half.x, half.y, 0.0f));
        ends.push_back(part->Position() + Vector3(half.x, -half.y, 0.0f));
    }
    for (const auto& tower : world.FindObjectsOfType<Vitrok::MainTower>()) {
        ends.push_back(tower->GetTransform().Position());
    }
    // And the island's edges along the wall, so that the field shows whole across.
    const float shore = world.Find("Land/Ground")->GetTransform().LocalScale().x * 0.5f;
    ends.push_back(Vector3(-shore, 0.0f, 0.0f));
    ends.push_back(Vector3(shore, 0.0f, 0.0f));
    ASSERT_GE(ends.size(), 10u);
    OnEveryWindow([&](const Window& window) {
        EXPECT_TRUE(Testing::LaidOut(world, {hud}));
        for (const Vector3& end : ends) {
            const auto at = OnScreen(world, end);
            ASSERT_TRUE(at);
            EXPECT_TRUE(at->x >= 0.0f && at->x <= window.width && at->y >= 0.0f &&
                        at->y <= window.height)
                << "(" << end.x << ", " << end.y << ", " << end.z << ") shows at (" << at->x << ", "
                << at->y << ")";
        }
    });
}

TEST_F(GameLayout, TheResultPanelHoldsOnEveryWindow) {
    Press("Play");
    WinTheLevel();
    OnEveryWindow([&](const Window&) {
        EXPECT_TRUE(Testing::LaidOut(
            world, {{"Result Screen",
                     {"Card", "Result", "Coins", "Bonus Title", "Skin Bonus", "Continue"}}}));
    });
}

// The coverage of a picture at a point given in fractions of its width and height.
float AlphaAt(const Engine::Texture& texture, float x, float y) {
    return texture
        .Pixel(
            std::min(static_cast<int>(x * static_cast<float>(texture.width)), texture.width - 1),
            std::min(static_cast<int>(y * static_cast<float>(texture.height)), texture.height - 1))
        .a;
}

// The touch stick, held down in battle, is a ring round a faint middle with a round knob, its
// corners clear; each picture has at least as many pixels across as the stick is wide on the
// screen, so that it stays sharp on a 4K window as on a small phone.
TEST_F(GameLayout, TheStickIsARingAndARoundKnobSharpOnEveryWindow) {
    Press("Play");
    const auto joystick = world.FindObjectOfType<FloatingJoystick>();
    ASSERT_TRUE(joystick);
    const Engine::ScreenRect area = joystick->GetComponent<Engine::UiRect>()->ScreenRectangle();
    world.GetUi().QueuePointerDown(0, {area.x + area.width * 0.5f, area.y + area.height * 0.5f});
    Frames(2);
    ASSERT_TRUE(joystick->IsActive);
    Engine::UiRect& base = *joystick->BackgroundRect();
    Engine::UiRect& knob = *joystick->HandleRect();
    ASSERT_TRUE(base.GetGameObject().ActiveInHierarchy());
    const auto pictureOf = [](const Engine::UiRect& rect) {
        const auto& sprite = rect.GetComponent<Engine::Image>()->GetSprite();
        return sprite ? sprite->GetTexture() : nullptr;
    };
    const auto ring = pictureOf(base);
    const auto disc = pictureOf(knob);
    ASSERT_TRUE(ring && disc) << "both are pictures, not flat squares";
    for (const auto& [x, y] :
         {std::pair{0.03f, 0.03f}, {0.97f, 0.03f}, {0.03f, 0.97f}, {0.97f, 0.97f}}) {
        EXPECT_EQ(AlphaAt(*ring, x, y), 0.0f) << "the base's corner " << x << ", " << y;
        EXPECT_EQ(AlphaAt(*disc, x, y), 0.0f) << "the knob's corner " << x << ", " << y;
    }
    for (const auto& [x, y] :
         {std::pair{0.5f, 0.055f}, {0.945f, 0.5f}, {0.5f, 0.945f}, {0.055f, 0.5f}}) {
        EXPECT_GT(AlphaAt(*ring, x, y), 0.9f) << "the ring at " << x << ", " << y;
    }
    EXPECT_LT(AlphaAt(*ring, 0.5f, 0.5f), 0.4f) << "the base's middle lets the field show through";
    EXPECT_EQ(AlphaAt(*disc, 0.5f, 0.5f), 1.0f);
    EXPECT_GT(AlphaAt(*disc, 0.5f, 0.1f), 0.9f);
    OnEveryWindow([&](const Window&) {
        EXPECT_GE(static_cast<float>(ring->width), base.ScreenRectangle().width);
        EXPECT_GE(static_cast<float>(disc->width), knob.ScreenRectangle().width);
    });
}

// The relative luminance of a colour as the screen shows it, and the contrast of two colours,
// as the web's accessibility guidelines reckon them: 3 to 1 is the least for large letters.
float Luminance(const Engine::Color& color) {
    const auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

float Contrast(const Engine::Color& a, const Engine::Color& b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// What the interface shows under the middle of a text: every image drawn before it there, each
// in its colour times its picture's pixel at that point, laid over those below.
Engine::Color Beneath(const Engine::World& world, const Engine::Text& text) {
    Engine::Color shown = Engine::Color::Black();
    const Engine::ScreenRect box = text.GetComponent<Engine::UiRect>()->ScreenRectangle();
    const Vector2 middle{box.x + box.width / 2.0f, box.y + box.height / 2.0f};
    for (const Engine::UiDrawItem& item : Engine::BuildDrawList(world)) {
        if (const auto* drawn = std::get_if<Engine::DrawnText>(&item)) {
            if (drawn->object.Get() == &text.GetGameObject()) {
                return shown;
            }
            continue;
        }
        const auto& image = std::get<Engine::DrawnImage>(item);
        const Engine::ScreenRect& rect = image.rect;
        if (middle.x < rect.x || middle.x >= rect.x + rect.width || middle.y < rect.y ||
            middle.y >= rect.y + rect.height) {
            continue;
        }
        Engine::Color color = image.color;
        if (const auto texture = image.sprite ? image.sprite->GetTexture() : nullptr) {
            const Engine::Color texel =
                texture->Pixel(static_cast<int>((middle.x - rect.x) / rect.width *
                                                static_cast<float>(texture->width)),
                               static_cast<int>((middle.y - rect.y) / rect.height *
                                                static_cast<float>(texture->height)));
            color = {color.r * texel.r, color.g * texel.g, color.b * texel.b, color.a * texel.a};
        }
        const auto over = [&](float top, float bottom) {
            return top * color.a + bottom * (1.0f - color.a);
        };
        shown = {over(color.r, shown.r), over(color.g, shown.g), over(color.b, shown.b), 1.0f};
    }
    ADD_FAILURE() << "the text is not drawn";
    return shown;
}

// An upgrade's card is bright when the coins cover the upgrade and dark when they do not; its
// gold level number reads on either face.
TEST_F(GameLayout, AnUpgradesLevelReadsOnBothFacesOfItsCard) {
    auto& stats = *world.FindObjectOfType<Vitrok::PlayerStats>();
    for (const char* name : {"KING Upgrade", "INCOME Upgrade"}) {
        SCOPED_TRACE(name);
        const Engine::GameObject& card = *world.Find(std::string("Start Screen/") + name);
        const Engine::Text& level =
            *card.GetTransform().Find("Level")->GetGameObject().GetComponent<Engine::Text>();
        std::shared_ptr<Engine::Sprite> face;
        for (const int coins : {0, 100000}) {
            stats.SetCoins(coins);
            Frames(1);
            const auto shown = card.GetComponent<Engine::Image>()->GetSprite();
            EXPECT_NE(shown, face) << "the card shows another face with " << coins << " coins";
            face = shown;
            EXPECT_GE(Contrast(level.GetColor(), Beneath(world, level)), 3.0f)
                << "with " << coins << " coins";
        }
    }
}

// The result panel's word says how the level went in its colour too, gold for a victory and red
// for a loss, and reads on the card either way.
TEST_F(GameLayout, TheResultWordIsGoldForAVictoryAndRedForALoss) {
    const auto word = [&]() -> const Engine::Text& {
        return *world.Find("Result Screen/Result Panel/Card/Result")->GetComponent<Engine::Text>();
    };
    const auto fall = [&](E_Owner side) {
        for (const auto& tower : world.FindObjectsOfType<Vitrok::MainTower>()) {
            if (tower->Owner == side) {
                tower->DealDamage(tower->Health());
            }
        }
        Frames(2);
    };
    Press("Play");
    fall(E_Owner::player);
    ASSERT_EQ(word().GetText(), "Lose!");
    const Engine::Color loss = word().GetColor();
    EXPECT_GT(loss.r, loss.g + 0.3f) << "red";
    EXPECT_GE(Contrast(loss, Beneath(world, word())), 3.0f);
    Press("Continue");
    Press("Play");
    fall(E_Owner::bot);
    ASSERT_EQ(word().GetText(), "Victory!");
    const Engine::Color victory = word().GetColor();
    EXPECT_GT(victory.g, victory.b + 0.3f) << "gold";
    EXPECT_GE(Contrast(victory, Beneath(world, word())), 3.0f);
}

TEST(CameraFit, NarrowerScreensWidenTheViewToKeepItsWidthAndWiderOnesKeepItsHeight) {
    Scenes::CameraFit fit;
    fit.fieldOfView = 50.0f;
    fit.referenceAspect = 9.0f / 16.0f;
    const auto halfWidth = [&](float aspect) {
        return std::tan(glm::radians(fit.FieldOfViewFor(aspect)) * 0.5f) * aspect;
    };
    EXPECT_FLOAT_EQ(fit.FieldOfViewFor(9.0f / 16.0f), 50.0f);
    EXPECT_FLOAT_EQ(fit.FieldOfViewFor(16.0f / 9.0f), 50.0f);
    EXPECT_FLOAT_EQ(fit.FieldOfViewFor(2.0f / 3.0f), 50.0f);
    EXPECT_GT(fit.FieldOfViewFor(9.0f / 20.0f), 50.0f);
    EXPECT_NEAR(halfWidth(9.0f / 20.0f), halfWidth(9.0f / 16.0f), 1e-5f);
    EXPECT_NEAR(halfWidth(1.0f / 3.0f), halfWidth(9.0f / 16.0f), 1e-5f);
    EXPECT_FLOAT_EQ(fit.FieldOfViewFor(0.0f), 50.0f) << "no screen yet";
}

}  // namespace
