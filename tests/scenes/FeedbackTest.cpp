/*
 * Checks the visible answers to a press by driving the game scene through its buttons and reading
 * back positions, colours and texts. The purchase tests run once for each of three buttons, and
 * cover a refused purchase, a paid one and a button hidden in mid-shake. The coin tests compare
 * the balance in PlayerStats, which changes at once, with the counter on screen, which follows as
 * the coins fly. The roulette tests compare what is on screen with the colour held by OwnerPool,
 * the source for both sides' colours.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/OwnerPool.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "meta/IncomePanel.h"
#include "meta/PlayerStats.h"
#include "scenes/CoinFlight.h"
#include "scenes/RefusedPurchase.h"
#include "scenes/RouletteResult.h"
#include "tests/scenes/GameSceneFixture.h"
#include "wall/ColorPoint.h"

// What a player sees answer a press in the shipped game scene: a refused purchase shakes its
// button and flashes its price, credited coins fly to the counter and it counts up, and the
// roulette shows the colour it chose.
namespace {

using Engine::Vector2;
using Testing::GameSceneTest;

// ---- A purchase the balance refuses -------------------------------------------------------------

struct PurchaseCase {
    // Used as the test's name too, so it must be a valid one, without the spaces that the button
    // names have.
    const char* name;
    const char* opener;  // the button that shows the purchase's, or nothing
    const char* button;
    const char* price;  // the label that shows the price, under the button
};

void PrintTo(const PurchaseCase& sample, std::ostream* out) {
    *out << sample.name;
}

class Purchase : public GameSceneTest, public ::testing::WithParamInterface<PurchaseCase> {
protected:
    void SetUp() override {
        // The shop has to be opened first, because its button is looked up below and pressed by
        // the tests as a player would.
        if (GetParam().opener) {
            Press(GetParam().opener);
        }
        button = world.Find(std::string(Path()));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers unchecked.
        ASSERT_NE(button, nullptr) << Path();
        price = FindText(*button, GetParam().price);
        ASSERT_NE(price, nullptr);
    }

    std::string Path() const {
        // An opener means that the button sits on the shop's card: "Buy" becomes "Start
        // Screen/Shop/Card/Buy", while "KING Upgrade", which has none, becomes "Start Screen/KING
        // Upgrade".
        return GetParam().opener ? std::string("Start Screen/Shop/Card/") + GetParam().button
                                 : std::string("Start Screen/") + GetParam().button;
    }

    // Searches the object itself and then its children, depth first, and returns the first match
    // or null. An object with the right name but no Text does not end the search; its children are
    // still looked at.
    static Engine::Text* FindText(Engine::GameObject& at, const std::string& name) {
        if (at.Name() == name && at.GetComponent<Engine::Text>()) {
            return at.GetComponent<Engine::Text>().Get();
        }
        for (Engine::Transform* child : at.GetTransform().Children()) {
            if (Engine::Text* found = FindText(child->GetGameObject(), name)) {
                return found;
            }
        }
        return nullptr;
    }

    // The anchored x, which the shake moves. The tests read it once before the press and take that
    // value as the rest position.
    float X() const { return button->GetComponent<Engine::UiRect>()->AnchoredPosition().x; }

    Vitrok::PlayerStats& Stats() { return *world.FindObjectOfType<Vitrok::PlayerStats>(); }

    Engine::GameObject* button = nullptr;
    Engine::Text* price = nullptr;
};

TEST_P(Purchase, RefusedItShakesTheButtonAndFlashesItsPriceThenAllSettles) {
    ASSERT_EQ(Stats().Coins(), 0);
    // Position and colour are taken before the press, since both change as soon as the purchase is
    // refused.
    const float rest = X();
    const Engine::Color color = price->GetColor();
    Press(GetParam().button);
    // Red minus green tells a red flash from a bright neutral colour: white would give 0. No frame
    // is stepped first, so the flash has to start with the press.
    EXPECT_GT(price->GetColor().r - price->GetColor().g, 0.3f) << "the price flashes red";
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        // Keeps the largest distance to either side, because a shake swings through rest and one
        // sample could fall there.
        widest = std::max(widest, std::abs(X() - rest));
    }
    EXPECT_GT(widest, 5.0f) << "the button shook";
    // An exact comparison: an animation that ended merely close to rest would let the button drift
    // a little with each refusal.
    EXPECT_EQ(X(), rest) << "and came back to rest";
    EXPECT_EQ(price->GetColor(), color);
    EXPECT_EQ(Stats().Coins(), 0);
}

TEST_P(Purchase, PaidForItStaysStill) {
    Stats().SetCoins(100000);
    const float rest = X();
    const Engine::Color color = price->GetColor();
    Press(GetParam().button);
    // Shows that the purchase went through; otherwise a button that did nothing at all would pass
    // as one that stayed still.
    EXPECT_LT(Stats().Coins(), 100000) << "bought";
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        // Checked in each frame, since a short shake could be over by the last one.
        EXPECT_EQ(X(), rest);
    }
    EXPECT_EQ(price->GetColor(), color);
}

TEST_P(Purchase, HiddenWhileShakingItComesBackToRest) {
    const float rest = X();
    const Engine::Color color = price->GetColor();
    Press(GetParam().button);
    Frames(5);
    // Makes sure that the button is caught away from rest, or hiding it would prove nothing.
    ASSERT_NE(X(), rest);
    // No frame passes between hiding and showing, so the reset has to come from being switched off
    // or on and not from the animation running out.
    button->SetActive(false);
    button->SetActive(true);
    EXPECT_EQ(X(), rest);
    EXPECT_EQ(price->GetColor(), color);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Purchase,
    ::testing::Values(PurchaseCase{"KingUpgrade", nullptr, "KING Upgrade", "Cost"},
                      PurchaseCase{"IncomeUpgrade", nullptr, "INCOME Upgrade", "Cost"},
                      PurchaseCase{"SkinShop", "Open Shop", "Buy", "Buy Label"}),
    ::testing::PrintToStringParamName());

// ---- Coins that fly to the counter -------------------------------------------------------------

class Coins : public GameSceneTest {
protected:
    // What the coin counter shows, whether or not the in-game interface is shown.
    int Counted() {
        // Reads the text on screen and not the balance. The conversion needs the text to begin
        // with a number and throws if it does not.
        return std::stoi(world.FindObjectOfType<Scenes::CoinFlight>()->counter->GetText());
    }
    int Flying() {
        int flying = 0;
        for (const Engine::Transform* coin :
             world.Find("Coin Flight Screen")->GetTransform().Children()) {
            // Coins not in flight may stay in the tree as inactive children, so the active ones
            // are counted and not the children.
            flying += coin->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        return flying;
    }
    Vitrok::PlayerStats& Stats() { return *world.FindObjectOfType<Vitrok::PlayerStats>(); }
};

TEST_F(Coins, CreditedCoinsFlyToTheCounterWhichCountsUpToTheBalance) {
    Press("Play");
    WinTheLevel();
    Frames(30);
    // The amount shown before the reward is collected, and the lower end of the count that
    // follows.
    const int before = Counted();
    Press("Continue");
    const int balance = Stats().Coins();
    ASSERT_GT(balance, before);
    // The whole reward is in the balance already, while the counter has yet to catch up.
    EXPECT_LT(Counted(), balance) << "the counter starts from what it showed";
    EXPECT_GT(Flying(), 0);
    int last = Counted();
    bool between = false;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        EXPECT_GE(Counted(), last) << "it only counts up";
        // Strictly between the two ends: a counter that jumped from the old amount to the new
        // would leave this false.
        between = between || (Counted() > before && Counted() < balance);
        last = Counted();
    }
    EXPECT_TRUE(between) << "through the amounts between";
    EXPECT_EQ(Counted(), balance);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(Coins, TheyComeFromTheIncomePanelAndEndAtTheCountersCoin) {
    world.FindObjectOfType<Vitrok::IncomePanel>(true)->Enable(80);
    // Both rectangles are measured before the press, while the income panel is still up.
    const Engine::ScreenRect from = world.Find("Income Screen/Income Panel/Card/Amount")
                                        ->GetComponent<Engine::UiRect>()
                                        ->ScreenRectangle();
    const Engine::ScreenRect to = world.Find("In-Game Screen/Coin Card/Coins/Coin")
                                      ->GetComponent<Engine::UiRect>()
                                      ->ScreenRectangle();
    Press("Collect");
    // One coin stands for the flight; following the same object is what makes its distances
    // comparable from frame to frame.
    const Engine::GameObject& first =
        world.Find("Coin Flight Screen")->GetTransform().Children().front()->GetGameObject();
    const auto centre = [](const Engine::ScreenRect& rect) {
        return Vector2(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    };
    const Vector2 start = centre(first.GetComponent<Engine::UiRect>()->ScreenRectangle());
    // At the start the coin must be nearer to the amount on the panel than to the counter, which
    // fixes the direction of the flight.
    EXPECT_LT(glm::distance(start, centre(from)), glm::distance(start, centre(to)));
    float nearest = glm::distance(start, centre(to));
    for (int frame = 0; frame < 60 && first.ActiveSelf(); ++frame) {
        // The smallest distance is kept because the coin is switched off on arrival, and its
        // position after that says nothing about the flight.
        nearest = std::min(
            nearest, glm::distance(centre(first.GetComponent<Engine::UiRect>()->ScreenRectangle()),
                                   centre(to)));
        Frames(1);
    }
    EXPECT_LT(nearest, 40.0f) << "it reached the counter";
    Frames(60);
    // The fresh record starts with no coins, so the counter ends at exactly the 80 that were
    // collected.
    EXPECT_EQ(Counted(), 80);
}

TEST_F(Coins, ASpentBalanceShowsAtOnceAndEndsAFlight) {
    Stats().SetCoins(1000);
    // Lets the counter finish its way up to 1000, so that the drop below is measured from a
    // settled amount.
    Frames(90);
    ASSERT_EQ(Counted(), 1000);
    Press("KING Upgrade");  // 150
    EXPECT_EQ(Counted(), 850);
    EXPECT_EQ(Flying(), 0);
    world.FindObjectOfType<Vitrok::IncomePanel>(true)->Enable(500);
    Press("Collect");
    ASSERT_GT(Flying(), 0);
    Press("INCOME Upgrade");  // 100, in the middle of the flight
    // 850 + 500 - 100 = 1250. The counter must jump there at once, without showing 1350 or
    // finishing the interrupted count.
    EXPECT_EQ(Counted(), 1250);
    EXPECT_EQ(Flying(), 0);
}

// ---- The roulette's choice ---------------------------------------------------------------------

TEST_F(GameSceneTest, TheRouletteShowsTheColourItChoseInItsMiddleAndRingsThePointThatWon) {
    Press("Open Roulette");
    auto& result = *world.FindObjectOfType<Scenes::RouletteResult>();
    // Asks the pool on each use and keeps no copy, since every spin may change the colour.
    const auto player = [&] {
        return world.FindObjectOfType<OwnerPool>()->GetColor(E_Owner::player);
    };
    EXPECT_EQ(result.swatch->GetColor(), player()) << "the colour the player has";
    // Lit gives the index of the winning point, or -1 when no result is shown.
    EXPECT_EQ(result.Lit(), -1);
    for (int spin = 0; spin < 3; ++spin) {
        Press("Spin");
        EXPECT_EQ(result.Lit(), -1) << "a new spin drops the last result";
        Frames(75);  // a spin takes a second of real time
        // Stops the test on -1, which the cast below would turn into an index far outside the
        // list.
        ASSERT_GE(result.Lit(), 0);
        const auto& won = *result.points[static_cast<std::size_t>(result.Lit())];
        EXPECT_EQ(won.ManikinColor, player());
        EXPECT_EQ(result.swatch->GetColor(), player());
        // The ring is a child named "Won" under each point, switched on for the winner.
        EXPECT_TRUE(won.GetGameObject().GetTransform().Find("Won")->GetGameObject().ActiveSelf());
    }
    Press("Close");
    Press("Open Roulette");
    EXPECT_EQ(result.Lit(), -1) << "closed and opened again, no ring is left";
}

// Every picture of the player's side shows the colour the roulette chose: the battle bar's
// share and its badge, the tower's health bar and the tower's banner, as the blocks do. The
// bot's keep theirs.
TEST_F(GameSceneTest, TheColourTheRouletteChoseShowsOnThePlayersBarsAndBanner) {
    const auto pool = world.FindObjectOfType<OwnerPool>();
    const Engine::Color bot = pool->GetColor(E_Owner::bot);
    // Uses EXPECT and a stand-by colour because GoogleTest's ASSERT macros return without a value
    // and so cannot be used in a function that returns one. A wrong path is then reported without
    // a null pointer being read.
    const auto imageColor = [&](std::string_view path) {
        const Engine::GameObject* object = world.Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetComponent<Engine::Image>()->GetColor() : Engine::Color::Clear();
    };
    const auto bannerColor = [&](std::string_view tower) {
        const Engine::GameObject* banner = world.Find(std::string(tower) + "/Banner");
        EXPECT_NE(banner, nullptr) << tower;
        // The banner is a mesh in the world and not an interface image, so its colour is in its
        // first material.
        return banner
                   ? banner->GetComponent<Engine::Renderer>()->SharedMaterials().front()->GetColor(
                         "_BaseColor")
                   : Engine::Color::Clear();
    };
    const auto expectShown = [&](const Engine::Color& player, const std::string& when) {
        EXPECT_EQ(imageColor("In-Game Screen/Battle/Battle Bar"), player) << when;
        EXPECT_EQ(imageColor("In-Game Screen/Battle/Player Side"), player) << when;
        // The bar itself carries the player's colour and the fill inside it the bot's, so the two
        // must not be swapped here.
        EXPECT_EQ(imageColor("In-Game Screen/Battle/Battle Bar/Battle Bar Fill"), bot) << when;
        EXPECT_EQ(imageColor("In-Game Screen/Battle/Bot Side"), bot) << when;
        EXPECT_EQ(bannerColor("Player Tower"), player) << when;
        EXPECT_EQ(bannerColor("Bot Tower"), bot) << when;
    };
    // Checked before any spin as well, so that colours which merely start out different are not
    // blamed on the roulette.
    expectShown(pool->GetColor(E_Owner::player), "at the start");

    Press("Open Roulette");
    Engine::Color chosen = pool->GetColor(E_Owner::player);
    for (int spin = 0; spin < 2; ++spin) {
        const Engine::Color before = chosen;
        Press("Spin");
        Frames(75);  // a spin takes a second of real time
        chosen = pool->GetColor(E_Owner::player);
        // The checks that follow need a real change; with the same colour again, pictures that had
        // not been updated would pass.
        ASSERT_NE(chosen, before) << "the spin chose another colour";
        expectShown(chosen, "after spin " + std::to_string(spin + 1));
    }
    Press("Close");
    Press("Play");
    Frames(2);
    // This bar was not on show during the spins, so it tests that a hidden picture still has the
    // new colour when play begins.
    EXPECT_EQ(imageColor("In-Game Screen/Player Tower Health/Player Tower Health Fill"), chosen)
        << "the tower's health bar, hidden while the colour changed";
    EXPECT_EQ(imageColor("In-Game Screen/Bot Tower Health/Bot Tower Health Fill"), bot);
}

}  // namespace
