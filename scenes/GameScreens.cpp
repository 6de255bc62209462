/*
 * Builds the whole interface in code, as trees of objects under screens whose numbers rise from 1
 * for the in-game screen to 40 for the pause veil, so that later ones lie on top. BuildHud comes
 * first, and its object is then handed to the functions that add tower bars, the battle bar, the
 * aim hint and the menus. BuildMenus runs the menu builders in a fixed order, because later ones
 * read pointers that earlier ones left in GameScreens. Components get their parts through named
 * fields, and buttons get their actions through Bind. The world must already hold the owner pool,
 * the player's stats and the towers. Layers that should not show at first are only listed in
 * hiddenAtStart here, not hidden.
 */
#include "scenes/GameScreens.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/OwnerPool.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "level/GameEndPanel.h"
#include "level/GameStarter.h"
#include "level/ProgressBar.h"
#include "meta/BonusSkin.h"
#include "meta/BuySkinButton.h"
#include "meta/CoinsDisplay.h"
#include "meta/EarnedCoinsDisplay.h"
#include "meta/IncomeButton.h"
#include "meta/IncomePanel.h"
#include "meta/KingUpgradeButton.h"
#include "meta/LevelChunk.h"
#include "meta/LevelDisplay.h"
#include "meta/LevelPanel.h"
#include "meta/SkinButton.h"
#include "meta/VibrateButton.h"
#include "scenes/AimHint.h"
#include "scenes/BackKeys.h"
#include "scenes/CoinFlight.h"
#include "scenes/Icons.h"
#include "scenes/Palette.h"
#include "scenes/PauseVeil.h"
#include "scenes/RefusedPurchase.h"
#include "scenes/ResultTint.h"
#include "scenes/RouletteResult.h"
#include "scenes/ScreenAnchor.h"
#include "scenes/SideColor.h"
#include "scenes/Toggle.h"
#include "scenes/TutorialRecord.h"
#include "scenes/UiKit.h"
#include "units/Towers.h"
#include "wall/ColorPoint.h"
#include "wall/ColorRoulette.h"

namespace Scenes {

using Engine::Color;
using Engine::SetField;
using Engine::SetRef;
using Engine::SetRefs;
using Engine::Vector2;
using Engine::Vector3;
namespace UiColors = Ui::Colors;

namespace {

// Anchors are fractions of the parent, x from left to right and y from bottom to top. An element
// anchored to the top therefore goes down with a negative y, and one anchored to the bottom goes
// up with a positive y.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kMiddle{0.5f, 0.5f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kRight{1.0f, 0.5f};

// The image shows the side's colour, whatever the roulette makes of it.
void InSideColor(Engine::World& world, Engine::Image& image, E_Owner owner) {
    // The pool that is found is dereferenced at once, so it has to exist in the world before the
    // first bar or crown is built.
    PaintInSideColor(image, owner, *world.FindObjectOfType<OwnerPool>(true));
}

// An image that lets the pointer through: decoration over the battlefield.
Engine::Image& Picture(Engine::World& world, Engine::Transform& parent, const std::string& name,
                       const Vector2& anchor, const Vector2& position, const Vector2& size,
                       std::shared_ptr<Engine::Sprite> sprite,
                       const Color& color = UiColors::kPaper) {
    Engine::Image& image = Ui::Box(world, parent, name, anchor, position, size, color);
    image.SetSprite(std::move(sprite));
    // Pictures often lie on top of a button or the field. If they caught the pointer, a touch on
    // an icon would not reach what is under it.
    image.SetCatchesPointer(false);
    return image;
}

// A rounded panel that catches the pointer.
Engine::Image& Card(Engine::World& world, Engine::Transform& parent, const std::string& name,
                    const Vector2& anchor, const Vector2& position, const Vector2& size,
                    const Color& color, float radius = 48.0f) {
    Engine::Image& card = Ui::Box(world, parent, name, anchor, position, size, color);
    // The sprite is made for the card's own size, so a new size needs no other change to keep the
    // corners round. Cards that lie over the field have their pointer catching turned off by the
    // caller.
    card.SetSprite(Icons::Rounded(size.x, size.y, radius));
    return card;
}

// The corner radius is 0.32 of the shorter side, so wide and tall buttons get the same kind of
// corner: 430 by 210 gives 67.2. UpgradeCard makes its replacement sprites with the same figure,
// and the two must change together.
Ui::ButtonParts RoundButton(Engine::World& world, Engine::Transform& parent,
                            const std::string& name, const std::string& text, const Vector2& anchor,
                            const Vector2& position, const Vector2& size, const Color& color,
                            int fontSize) {
    Ui::ButtonParts parts =
        Ui::MakeButton(world, parent, name, text, anchor, position, size, color, fontSize);
    parts.image.SetSprite(Icons::Rounded(size.x, size.y, std::min(size.x, size.y) * 0.32f));
    return parts;
}

// A dimmed layer over the whole screen that keeps the pointer from what lies beneath.
Engine::GameObject& Dimmer(Engine::World& world, Engine::Transform& parent, const std::string& name,
                           float alpha) {
    Engine::GameObject& layer = Ui::Stretched(world, parent, name);
    // Pointer catching is left on here, unlike in Picture, and that is what keeps touches from the
    // screens below.
    layer.AddComponent<Engine::Image>().SetColor(Color{0.03f, 0.05f, 0.12f, alpha});
    return layer;
}

// Hands the amount's text back through the pointer reference, so the caller can wire it to a
// component. The names Coins, Coin and Amount matter beyond this function: BuildCoinFlight finds
// the counter by them.
void CoinLabel(Engine::World& world, Engine::Transform& parent, Engine::Text*& text,
               const Vector2& anchor, const Vector2& position, float width, int fontSize) {
    Engine::GameObject& holder =
        Ui::Element(world, parent, "Coins", anchor, position, Vector2(width, fontSize * 1.5f));
    Picture(world, holder.GetTransform(), "Coin", Vector2(0.0f, 0.5f), Vector2(fontSize * 0.7f, 0),
            Vector2(fontSize * 1.2f), Icons::Coin());
    // The amount takes the width left after a coin column of one and a half font sizes. With width
    // 270 and font size 52 the column is 78, so the text is 192 wide and centred at 78 + 96 = 174,
    // which spans 78 to 270.
    text = &Ui::Label(world, holder.GetTransform(), "Amount", "0", Vector2(0.0f, 0.5f),
                      Vector2(fontSize * 1.5f + (width - fontSize * 1.5f) * 0.5f, 0),
                      Vector2(width - fontSize * 1.5f, fontSize * 1.4f), fontSize, UiColors::kPaper,
                      Engine::TextAnchor::MiddleLeft);
}

}  // namespace

// ---- In-game interface -----------------------------------------------------------------------

Engine::GameObject& BuildHud(Engine::World& world) {
    Engine::GameObject& hud = Ui::Screen(world, "In-Game Screen", 1);
    Engine::Transform& root = hud.GetTransform();

    // Along the top, in the narrowest layout: the coins in the left corner, the level beside
    // them in the middle with its chunks under it, and the battle bar below both.
    Engine::Image& coinCard = Card(world, root, "Coin Card", kTopLeft, Vector2(180, -80),
                                   Vector2(300, 92), UiColors::kShade);
    // The card is only a backing for the counter. Left catching, it would swallow a drag that
    // passes over the corner of the field.
    coinCard.SetCatchesPointer(false);
    Engine::Text* coinText = nullptr;
    CoinLabel(world, coinCard.GetTransform(), coinText, Vector2(0.0f, 0.5f), Vector2(145, 0), 270,
              52);
    // The field is named by a string, so renaming it in the component means changing the string
    // here as well. The same holds for the other SetRef and SetField calls.
    SetRef(hud.AddComponent<Vitrok::CoinsDisplay>(), "_coinsText", coinText);

    Engine::Text& level =
        Ui::Label(world, root, "Level", "LEVEL 0", kTop, Vector2(0, -70), Vector2(360, 80), 60);
    SetRef(level.GetGameObject().AddComponent<Vitrok::LevelDisplay>(), "_levelText", level);

    // The row of level chunks: how far through its run of nine levels the player is.
    constexpr float kChunkPitch = 46.0f;
    // The row is exactly nine pitches wide, 414, so chunks placed from its left edge come out
    // centred under the level text.
    Engine::GameObject& chunks = Ui::Element(world, root, "Level Chunks", kTop, Vector2(0, -128),
                                             Vector2(9 * kChunkPitch, 24));
    for (int i = 0; i < 9; ++i) {
        // Each chunk is centred in its own pitch: the first at 23, the second at 69, the last at
        // 391. Being 40 wide in a pitch of 46, they leave gaps of 6.
        Engine::Image& chunk =
            Card(world, chunks.GetTransform(), "Chunk " + std::to_string(i + 1),
                 Vector2(0.0f, 0.5f), Vector2(kChunkPitch * (static_cast<float>(i) + 0.5f), 0),
                 Vector2(40, 20), UiColors::kShade, 8.0f);
        chunk.SetCatchesPointer(false);
        auto& lit = chunk.GetGameObject().AddComponent<Vitrok::LevelChunk>();
        SetField(lit, "_highlightColor", UiColors::kGold);
        SetField(lit, "_baseColor", Color{1, 1, 1, 0.28f});
        SetRef(lit, "_image", chunk);
    }
    // The row's own component goes on after the loop, when all nine chunks are already in place
    // beneath it.
    chunks.AddComponent<Vitrok::LevelPanel>();
    return hud;
}

// Returns the filler and not the track around it, which is what FloatOver expects to be given. The
// position is zero because the bar is meant to be moved over its tower afterwards.
Engine::Image& AddTowerBar(Engine::World& world, Engine::GameObject& hud, bool player) {
    Engine::Image& bar = Ui::Bar(
        world, hud.GetTransform(), player ? "Player Tower Health" : "Bot Tower Health", kMiddle,
        Vector2(0.0f), Vector2(200.0f, 30.0f), player ? Colors::kPlayer : Colors::kBot);
    // The bar is made with a fixed colour for its side and then handed over to the side's current
    // colour, which the roulette can change.
    InSideColor(world, bar, player ? E_Owner::player : E_Owner::bot);
    return bar;
}

// The bar must be a filler made by Ui::Bar, as AddTowerBar returns, because its parent is used
// without a check. Moving the filler itself would pull it out of its track.
void FloatOver(Engine::Image& bar, Vitrok::MainTower& tower, Engine::Camera& camera) {
    // The bar's track is the filler's parent: it is the element that moves.
    Engine::GameObject& track = bar.GetTransform().Parent()->GetGameObject();
    auto& anchor = track.AddComponent<ScreenAnchor>();
    anchor.target = tower.GetTransform();
    // The offset is in the world and not on the screen: the bar is held 6.4 units above the
    // tower's own position, and the camera turns that point into a place on the screen.
    anchor.offset = Vector3(0.0f, 6.4f, 0.0f);
    anchor.camera = camera;
}

// One filler shows both sides. It carries the bot's colour and the track behind it the player's,
// so the border between the colours is simply the edge of the fill and the two shares cannot
// overlap or leave a gap.
void AddBattleBar(Engine::World& world, Engine::GameObject& hud, Vitrok::MainTower& player,
                  Vitrok::MainTower& bot) {
    Engine::GameObject& holder =
        Ui::Element(world, hud.GetTransform(), "Battle", kTop, Vector2(0, -190), Vector2(760, 40));
    Engine::Image& filler = Ui::Bar(world, holder.GetTransform(), "Battle Bar", kMiddle,
                                    Vector2(0.0f), Vector2(760, 40), Colors::kBot);
    InSideColor(world, filler, E_Owner::bot);
    // Where the bot's share ends the track shows the player's colour.
    InSideColor(world,
                *filler.GetTransform().Parent()->GetGameObject().GetComponent<Engine::Image>(),
                E_Owner::player);
    // The bot's share fills from the left, so its crown sits there; the player's on the right.
    for (const bool player : {false, true}) {
        // Within this loop player is a bool that hides the tower parameter of the same name. After
        // the loop the name means the tower again, which is what _playerTower receives.
        const Vector2 anchor(player ? 1.0f : 0.0f, 0.5f);
        // The badges stand just outside the bar's ends. A badge is 84 wide, so a centre 44 beyond
        // the end leaves a gap of 2.
        const Vector2 at(player ? 44.0f : -44.0f, 0.0f);
        InSideColor(world,
                    Picture(world, holder.GetTransform(), player ? "Player Side" : "Bot Side",
                            anchor, at, Vector2(84), Icons::Circle()),
                    player ? E_Owner::player : E_Owner::bot);
        // The crown is made after its circle so that it is drawn on top of it, and it sits 4
        // higher than the circle's middle.
        Picture(world, holder.GetTransform(), player ? "Player Crown" : "Bot Crown", anchor,
                at + Vector2(0, 4), Vector2(58), Icons::Crown());
    }
    auto& balance = holder.AddComponent<Vitrok::ProgressBar>();
    SetRef(balance, "_playerTower", player);
    SetRef(balance, "_enemyTower", bot);
    SetRef(balance, "_imageFiller", filler);
}

// Expects the start screen to be built already, so this runs after BuildMenus, although the hint
// itself belongs to the in-game screen.
void AddAimHint(Engine::World& world, Engine::GameObject& hud, Engine::GameObject& startScreen,
                Vitrok::BlockLauncher& launcher, Vitrok::PlayerStats& stats) {
    // Over the lower part of the field, where the player's drag begins; the words above the
    // hand's way, under the wall.
    Engine::GameObject& hint = Ui::Element(world, hud.GetTransform(), "Aim Hint", kBottom,
                                           Vector2(0, 560), Vector2(700, 600));
    Ui::Label(world, hint.GetTransform(), "Aim Words", "drag to aim, let go to throw", kTop,
              Vector2(0, -40), Vector2(700, 70), 46);
    Engine::Image& hand = Picture(world, hint.GetTransform(), "Hand", kMiddle, Vector2(0.0f),
                                  Vector2(190), Icons::Hand());
    // The fingertip is where the hand presses, and what it shrinks about when it does.
    hand.GetComponent<Engine::UiRect>()->SetPivot(Vector2(0.42f, 0.94f));
    // The component sits on the in-game screen and not on the hint it controls, so hiding the hint
    // does not stop the component that has to show it again.
    auto& shown = hud.AddComponent<AimHint>();
    shown.hint = hint;
    shown.hand = hand.GetGameObject();
    shown.startScreen = startScreen;
    shown.launcher = launcher;
    shown.stats = stats;
    // The tutorial record is looked up on the same object that carries the player's stats, so the
    // two components have to be placed together.
    shown.record = stats.GetGameObject().GetComponent<TutorialRecord>();
    // The level is read from freshly made stats and not from the player's own. It is the number a
    // new player starts with, so the hint follows that default if it changes.
    shown.firstLevel = Vitrok::PlayerStats().CurrentLevel();
    // The two points describe the hand's stroke: from here to dragTo it goes 70 to the right and
    // 260 up.
    shown.dragFrom = Vector2(-40, -170);
    shown.dragTo = Vector2(30, 90);
}

// ---- Start screen ----------------------------------------------------------------------------

namespace {

// Binds a purchase to its button so that a refused one shows: the button shakes and its price
// flashes.
template <auto Purchase, class Buyer>
void BindPurchase(Engine::World& world, Engine::Button& button, Buyer& buyer, Engine::Text& price) {
    // The refusal lives on the button's own object, which is the thing that has to shake, while
    // the price may be any text the caller passes, even the button's label.
    auto& refusal = button.GetGameObject().AddComponent<RefusedPurchase>();
    refusal.stats = world.FindObjectOfType<Vitrok::PlayerStats>(true);
    refusal.price = price;
    // The order of the three bindings matters. Watch has to come before the purchase and Judge
    // after it, so that the two stand on either side of the attempt and can tell whether it went
    // through.
    button.Bind<&RefusedPurchase::Watch>(refusal);
    button.Bind<Purchase>(buyer);
    button.Bind<&RefusedPurchase::Judge>(refusal);
}

// An upgrade button: its icon, its name and level, and the price of the next level.
template <class UpgradeButton>
Engine::Button& UpgradeCard(Engine::World& world, Engine::Transform& parent,
                            const std::string& title, std::shared_ptr<Engine::Sprite> icon,
                            const Vector2& position) {
    // Two of these cards stand side by side with centres at -232 and 232. Each reaches 215 to
    // either side, so 34 is left between them, and a wider card needs new positions too.
    const Vector2 size(430, 210);
    Ui::ButtonParts parts = RoundButton(world, parent, title + " Upgrade", "", kBottom, position,
                                        size, UiColors::kGreen, 40);
    // The button's built-in label is switched off because the card lays out its own title, level
    // and price.
    parts.label.GetGameObject().SetActive(false);
    Engine::Transform& card = parts.object.GetTransform();
    Picture(world, card, "Icon", Vector2(0.0f, 0.5f), Vector2(90, 14), Vector2(120),
            std::move(icon));
    Ui::Label(world, card, "Title", title, Vector2(0.0f, 1.0f), Vector2(280, -48), Vector2(260, 60),
              44);
    // The gold level reads on a dark badge: on the bright face of an upgrade the coins cover it
    // would be gold on green.
    Picture(world, card, "Level Badge", Vector2(0.0f, 1.0f), Vector2(280, -102), Vector2(96, 50),
            Icons::Rounded(96, 50, 25), UiColors::kShade);
    // The level is centred on the same point as the badge, so the number stays in the middle of it
    // whether it has one digit or three. Made later, it is drawn above the badge.
    Engine::Text& level = Ui::Label(world, card, "Level", "1", Vector2(0.0f, 1.0f),
                                    Vector2(280, -102), Vector2(260, 50), 40, UiColors::kGold);
    // The price is a holder of its own with coin and number inside, so both move together. In its
    // 300 the coin spans 4 to 56 and the number 60 to 280.
    Engine::GameObject& price =
        Ui::Element(world, card, "Price", kBottom, Vector2(40, 40), Vector2(300, 64));
    Picture(world, price.GetTransform(), "Coin", Vector2(0.0f, 0.5f), Vector2(30, 0), Vector2(52),
            Icons::Coin());
    Engine::Text& cost =
        Ui::Label(world, price.GetTransform(), "Cost", "0", Vector2(0.0f, 0.5f), Vector2(170, 0),
                  Vector2(220, 60), 46, UiColors::kPaper, Engine::TextAnchor::MiddleLeft);

    // Any type used for UpgradeButton must have the five fields filled below, under these names,
    // and an OnPress method. A type without OnPress fails to compile, but the field names are
    // plain strings.
    auto& upgrade = parts.object.AddComponent<UpgradeButton>();
    SetRef(upgrade, "_levelText", level);
    SetRef(upgrade, "_costText", cost);
    SetRef(upgrade, "_background", parts.image);
    // The height is the shorter side here, so 210 * 0.32 = 67.2 equals the radius RoundButton
    // used. With another figure the outline would jump when the component swaps its sprites.
    SetField(upgrade, "_default", Icons::Rounded(size.x, size.y, size.y * 0.32f));
    // The unaffordable look: the same shape, drawn greyed.
    SetField(upgrade, "_disabled",
             Icons::Tinted(Icons::Rounded(size.x, size.y, size.y * 0.32f), {0.45f, 0.45f, 0.45f}));
    BindPurchase<&UpgradeButton::OnPress>(world, parts.button, upgrade, cost);
    return parts.button;
}

// Switches are 150 across with 30 between them: four fill a column of 690.
constexpr float kSwitchPitch = 180.0f;

// A round icon button in the column of switches.
Ui::ButtonParts SwitchButton(Engine::World& world, Engine::Transform& column,
                             const std::string& name, int slot,
                             std::shared_ptr<Engine::Sprite> icon) {
    // Slots count down from the column's top: slot 0 is centred at -75, slot 1 at -255, slot 2 at
    // -435. Slot 3 would be at -615 and end at 690, exactly the column's foot.
    Ui::ButtonParts parts =
        Ui::MakeButton(world, column, name, "", Vector2(0.5f, 1.0f),
                       Vector2(0, -75 - kSwitchPitch * static_cast<float>(slot)), Vector2(150),
                       UiColors::kPanel, 40);
    parts.image.SetSprite(Icons::Circle());
    parts.label.GetGameObject().SetActive(false);
    Picture(world, parts.object.GetTransform(), "Icon", kMiddle, Vector2(0.0f), Vector2(100),
            std::move(icon));
    return parts;
}

// A card over a dimmed layer across the whole screen, with its title: the frame of the start
// screen's pop-ups. Returns the layer (shown and hidden as one) and the card's inside.
struct Popup {
    // Both members refer to objects that belong to the world's tree. Copying a Popup copies
    // neither of them, and it is of use only while they exist.
    Engine::GameObject& layer;
    Engine::Transform& inside;
};

// The pop-up comes out visible. Whoever builds one has to put its layer into hiddenAtStart, or it
// would cover the start screen from the beginning.
Popup MakePopup(Engine::World& world, Engine::Transform& screen, const std::string& name,
                float height, const std::string& title, float titleWidth, int titleSize) {
    Engine::GameObject& layer = Ui::Stretched(world, screen, name);
    // The shade is made before the card so that it lies behind it. It covers the whole screen and
    // keeps touches from the start screen's own buttons while the pop-up is open.
    Dimmer(world, layer.GetTransform(), "Shade", 0.78f);
    Engine::Image& card = Card(world, layer.GetTransform(), "Card", kMiddle, Vector2(0, 40),
                               Vector2(920, height), UiColors::kPanel);
    Ui::Label(world, card.GetTransform(), "Title", title, kTop, Vector2(0, -90),
              Vector2(titleWidth, 100), titleSize);
    return {layer, card.GetTransform()};
}

// The pop-up's BACK button, which hides it; "back" presses it.
void BackButton(Engine::World& world, const Popup& popup, float y) {
    // The button shares a row with a wide one centred at -170. That one spans -390 to 50 and this
    // one 110 to 390, so 60 stays free between them. The caller must pass the same y as for its
    // wide button.
    Ui::ButtonParts close = RoundButton(world, popup.inside, "Close", "BACK", kBottom,
                                        Vector2(250, y), Vector2(280, 170), UiColors::kMuted, 54);
    auto& closing = close.object.AddComponent<Toggle>();
    // The target is the whole layer, not the card, because hiding the card alone would leave the
    // shade over the screen.
    closing.targets = {Engine::Ref<Engine::GameObject>(popup.layer)};
    close.button.Bind<&Toggle::Hide>(closing);
    // The component sits on the layer that closes, so it goes out of action together with the
    // pop-up.
    popup.layer.AddComponent<BackPress>().button = close.button;
}

Engine::GameObject& BuildShop(Engine::World& world, Engine::Transform& screen) {
    const Popup shop = MakePopup(world, screen, "Shop", 1360, "SKINS", 600, 80);
    Engine::Transform& inside = shop.inside;

    // The selected skin's frame is gold, the others grey.
    const auto selected = Icons::Tinted(Icons::Rounded(240, 240, 56), {1.0f, 0.82f, 0.25f});
    // Both frames are made once, before the loop, and shared by the nine buttons.
    const auto plain = Icons::Tinted(Icons::Rounded(240, 240, 56), {0.42f, 0.42f, 0.42f});
    for (int i = 0; i < 9; ++i) {
        // The index is cast straight to the skin type, so the grid follows the order of the
        // enumeration. It needs nine values that run from 0 without gaps.
        const auto skin = static_cast<Vitrok::SkinType>(i);
        // Three columns and three rows, filled from the top left. For i = 5 the column is 2 and
        // the row 1, which gives (270, 60), and the button then sits 60 higher, at (270, 120). A
        // pitch of 270 leaves 30 between frames of 240.
        const Vector2 at(-270.0f + 270.0f * static_cast<float>(i % 3),
                         330.0f - 270.0f * static_cast<float>(i / 3));
        Ui::ButtonParts parts =
            Ui::MakeButton(world, inside, "Skin " + std::to_string(i + 1), "", kMiddle,
                           at + Vector2(0, 60), Vector2(240), Color{1, 1, 1, 1}, 30);
        parts.label.GetGameObject().SetActive(false);
        Engine::Image& portrait = Picture(world, parts.object.GetTransform(), "Portrait", kMiddle,
                                          Vector2(0.0f), Vector2(190), Icons::Skin(skin));
        // Portrait and lock are both made here, at the same place. Choosing which of them shows is
        // left to the skin button, which gets both as whole objects.
        Engine::Image& lock = Picture(world, parts.object.GetTransform(), "Lock", kMiddle,
                                      Vector2(0.0f), Vector2(120), Icons::Lock(), UiColors::kMuted);
        auto& button = parts.object.AddComponent<Vitrok::SkinButton>();
        SetField(button, "_skin", skin);
        SetRef(button, "_image", parts.image);
        SetRef(button, "_skinImage", portrait.GetGameObject());
        SetRef(button, "_lockImage", lock.GetGameObject());
        SetField(button, "_selected", selected);
        SetField(button, "_default", plain);
        parts.button.Bind<&Vitrok::SkinButton::SelectSkin>(button);
    }
    Ui::ButtonParts buy = RoundButton(world, inside, "Buy", "OPEN:\n750", kBottom,
                                      Vector2(-170, 150), Vector2(440, 170), UiColors::kOrange, 50);
    // The buy button's own label is also its price: the same text goes to the buyer to write the
    // cost in and to BindPurchase to flash when a purchase is refused.
    auto& buyer = buy.object.AddComponent<Vitrok::BuySkinButton>();
    SetRef(buyer, "_costText", buy.label);
    BindPurchase<&Vitrok::BuySkinButton::TryBuy>(world, buy.button, buyer, buy.label);

    BackButton(world, shop, 150);
    return shop.layer;
}

Engine::GameObject& BuildRoulette(Engine::World& world, Engine::Transform& screen) {
    const Popup panel = MakePopup(world, screen, "Roulette", 1240, "YOUR COLOUR", 700, 72);
    Engine::Transform& inside = panel.inside;

    // The dots' centres lie on this circle. A dot is 130 wide, so it reaches from 185 to 315:
    // clear of the middle swatch's rim at 125 and inside the disk's edge at 330.
    constexpr float kRadius = 250.0f;
    Engine::GameObject& wheel =
        Ui::Element(world, inside, "Wheel", kMiddle, Vector2(0, 60), Vector2(660));
    Engine::Image& disk = wheel.AddComponent<Engine::Image>();
    disk.SetSprite(Icons::Circle());
    disk.SetColor(Color{0.09f, 0.12f, 0.24f, 1});
    const std::array<Color, 8> colors = {{
        {0.20f, 0.55f, 1.00f, 1},
        {0.62f, 0.36f, 0.95f, 1},
        {0.20f, 0.80f, 0.45f, 1},
        {1.00f, 0.55f, 0.15f, 1},
        {1.00f, 0.42f, 0.70f, 1},
        {0.15f, 0.80f, 0.85f, 1},
        {0.95f, 0.85f, 0.20f, 1},
        {0.10f, 0.55f, 0.50f, 1},
    }};
    // The middle shows the player's colour, and swells when a spin has chosen one.
    auto& result = panel.layer.AddComponent<RouletteResult>();
    result.pool = world.FindObjectOfType<OwnerPool>(true);
    // The paper-coloured rim is a slightly larger circle behind the swatch: 250 against 220 leaves
    // a border of 15 all round.
    Picture(world, wheel.GetTransform(), "Swatch Rim", kMiddle, Vector2(0.0f), Vector2(250),
            Icons::Circle(), UiColors::kPaper);
    result.swatch = Picture(world, wheel.GetTransform(), "Swatch", kMiddle, Vector2(0.0f),
                            Vector2(220), Icons::Circle(), Colors::kPlayer);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // The full turn is divided evenly by the number of colours, so adding one to the list
        // spaces the wheel anew. With eight the step is 45 degrees.
        const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(colors.size());
        Engine::GameObject& spoke =
            Ui::Element(world, wheel.GetTransform(), "Point " + std::to_string(i + 1), kMiddle,
                        Vector2(0.0f), Vector2(130));
        // Sine gives x and cosine gives y, so the first point stands at the top and the rest
        // follow clockwise. The point with index 2 has an angle of a quarter turn and lands at
        // (250, 0), on the right.
        spoke.GetTransform().SetLocalPosition(
            Vector3(std::sin(angle) * kRadius, std::cos(angle) * kRadius, 0.0f));
        Engine::Image& dot = spoke.AddComponent<Engine::Image>();
        dot.SetSprite(Icons::Circle());
        dot.SetColor(colors[i]);
        dot.SetCatchesPointer(false);
        spoke.AddComponent<WheelSpoke>();
        auto& point = spoke.AddComponent<Vitrok::ColorPoint>();
        // The point carries the same colour that its dot shows, so the colour the player sees
        // under the arrow is the one that is won.
        point.ManikinColor = colors[i];
        result.points.emplace_back(point);
        // Lit around the point that won.
        Engine::Image& ring = Picture(world, spoke.GetTransform(), "Won", kMiddle, Vector2(0.0f),
                                      Vector2(175), Icons::Ring(), UiColors::kPaper);
        ring.GetGameObject().SetActive(false);
        // Points and rings are added in the same pass, one of each per spoke, so an index into one
        // list fits the other. Skipping a spoke in just one of them would light the wrong ring.
        result.rings.emplace_back(ring.GetGameObject());
    }
    // The arrow stands still above the wheel; the point nearest to it wins.
    // Its transform stands where its picture does, for the roulette measures from transforms.
    constexpr float kArrowHeight = kRadius + 110.0f;
    // The arrow hangs from the card's inside and not from the wheel, or it would turn along with
    // it. Its height of 360 is counted from the wheel's middle, which is why the wheel's own 60 is
    // added for the picture.
    Engine::Image& arrow = Picture(world, inside, "Arrow", kMiddle, Vector2(0, 60 + kArrowHeight),
                                   Vector2(110), Icons::Arrow());
    arrow.GetTransform().SetLocalPosition(Vector3(0.0f, kArrowHeight, 0.0f));
    auto& roulette = wheel.AddComponent<Vitrok::ColorRoulette>();
    SetRef(roulette, "_arrow", arrow.GetTransform());
    result.arrow = arrow.GetTransform();

    Ui::ButtonParts spin = RoundButton(world, inside, "Spin", "SPIN", kBottom, Vector2(-170, 140),
                                       Vector2(440, 170), UiColors::kOrange, 64);
    // Clear is bound before Spin so that the last result is wiped before a new spin begins. The
    // other way round it would act on a spin that has already started.
    spin.button.Bind<&RouletteResult::Clear>(result);
    spin.button.Bind<&Vitrok::ColorRoulette::Spin>(roulette);
    BackButton(world, panel, 140);
    return panel.layer;
}

// Fills in play, switches and two entries of hiddenAtStart on the way, and returns the screen
// itself for the caller to store.
Engine::GameObject& BuildStartScreen(Engine::World& world, GameScreens& screens) {
    Engine::GameObject& screen = Ui::Screen(world, "Start Screen", 10);
    Engine::Transform& root = screen.GetTransform();
    screen.AddComponent<Vitrok::GameStarter>();
    // "Back" with no pop-up open leaves the game.
    screen.AddComponent<QuitOnBack>();
    // Touches on the start screen never reach the joystick beneath it.
    Ui::Stretched(world, root, "Catcher").AddComponent<Engine::Image>().SetColor(Color{0, 0, 0, 0});

    // Top to bottom in the narrowest layout: the banner under the in-game bar, the switches
    // down the right side between the banner and the upgrades, the upgrades, then PLAY.
    Engine::Image& banner = Card(world, root, "Banner", kTop, Vector2(0, -375), Vector2(880, 250),
                                 UiColors::kShade, 60);
    // The banner needs no touches of its own, and the invisible catcher made before it already
    // keeps them from the joystick.
    banner.SetCatchesPointer(false);
    Ui::Label(world, banner.GetTransform(), "Title", "VITROK", kMiddle, Vector2(0, 28),
              Vector2(820, 150), 132, UiColors::kGold);
    Ui::Label(world, banner.GetTransform(), "Motto", "paint the glass  -  break the line", kMiddle,
              Vector2(0, -72), Vector2(820, 60), 40, UiColors::kPaper);

    Ui::ButtonParts play = RoundButton(world, root, "Play", "PLAY", kBottom, Vector2(0, 330),
                                       Vector2(600, 190), UiColors::kGreen, 96);
    // GameScreens keeps plain addresses of parts that live in the world's objects. They hold only
    // as long as those objects do.
    screens.play = &play.button;
    // The component is the one added at the top of this function. It is dereferenced directly, so
    // it has to be added before this line.
    play.button.Bind<&Vitrok::GameStarter::BeginPlay>(*screen.GetComponent<Vitrok::GameStarter>());

    UpgradeCard<Vitrok::KingUpgradeButton>(world, root, "KING", Icons::Crown(), Vector2(-232, 580));
    UpgradeCard<Vitrok::IncomeButton>(world, root, "INCOME", Icons::Income(), Vector2(232, 580));

    // The switches down the right side: shop, roulette, vibration (and sound), in the height
    // from the banner's foot (500 from the top) to the upgrades' top (1235).
    Engine::GameObject& column =
        Ui::Element(world, root, "Switches", kRight, Vector2(-110, 93), Vector2(170, 690));
    // The column is passed on so that more switches can be put in it. Three of its four slots are
    // filled below, and the lowest is left free.
    screens.switches = &column.GetTransform();
    Ui::ButtonParts openShop =
        SwitchButton(world, column.GetTransform(), "Open Shop", 0, Icons::Shirt());
    // The toggle is bound now but gets its target near the end of the function, because the shop
    // must be made after everything it should cover.
    auto& showShop = openShop.object.AddComponent<Toggle>();
    openShop.button.Bind<&Toggle::Show>(showShop);
    Ui::ButtonParts openWheel =
        SwitchButton(world, column.GetTransform(), "Open Roulette", 1, Icons::Wheel());
    auto& showWheel = openWheel.object.AddComponent<Toggle>();
    openWheel.button.Bind<&Toggle::Show>(showWheel);

    // This switch takes slot 2 by the same formula as SwitchButton. It is put together by hand
    // because its picture is the button's whole face, which changes with the setting, and not an
    // icon on a disk.
    Engine::GameObject& vibration =
        Ui::Element(world, column.GetTransform(), "Vibration", Vector2(0.5f, 1.0f),
                    Vector2(0, -75 - kSwitchPitch * 2), Vector2(150));
    Engine::Image& icon = vibration.AddComponent<Engine::Image>();
    icon.SetSprite(Icons::Vibration(true));
    auto& toggle = vibration.AddComponent<Vitrok::VibrateButton>();
    // The order is part of the meaning: the sprite for vibration off stands at index 0 and the one
    // for on at index 1.
    SetField(toggle, "_sprites",
             std::vector<std::shared_ptr<Engine::Sprite>>{Icons::Vibration(false),
                                                          Icons::Vibration(true)});
    vibration.AddComponent<Engine::Button>().Bind<&Vitrok::VibrateButton::OnPress>(toggle);

    // Made last, the shop and the roulette open over everything else on this screen.
    Engine::GameObject& shop = BuildShop(world, root);
    Engine::GameObject& roulette = BuildRoulette(world, root);
    showShop.targets = {Engine::Ref<Engine::GameObject>(shop)};
    showWheel.targets = {Engine::Ref<Engine::GameObject>(roulette)};
    // The pop-ups are still visible at this point, and their layers are listed so that whoever
    // receives the screens can hide them.
    screens.hiddenAtStart.push_back(&shop);
    screens.hiddenAtStart.push_back(&roulette);
    return screen;
}

// The result of a level: its word, the coins it earned, the skin bonus bar, and the way on.
void BuildResultPanel(Engine::World& world, GameScreens& screens) {
    Engine::GameObject& screen = Ui::Screen(world, "Result Screen", 20);
    // The component goes on the screen, and the panel beneath is what it shows and hides. On the
    // panel itself it would be switched off along with it and could not bring it back.
    auto& result = screen.AddComponent<Vitrok::GameEndPanel>();
    Engine::GameObject& panel = Ui::Stretched(world, screen.GetTransform(), "Result Panel");
    Dimmer(world, panel.GetTransform(), "Shade", 0.55f);
    Engine::Image& card = Card(world, panel.GetTransform(), "Card", kMiddle, Vector2(0, 80),
                               Vector2(880, 1060), UiColors::kPanel);
    Engine::Transform& inside = card.GetTransform();
    Engine::Text& word = Ui::Label(world, inside, "Result", "Victory!", kTop, Vector2(0, -150),
                                   Vector2(800, 180), 130, UiColors::kGold);

    Engine::Text* earned = nullptr;
    CoinLabel(world, inside, earned, kMiddle, Vector2(40, 120), 420, 90);
    SetRef(earned->GetGameObject().AddComponent<Vitrok::EarnedCoinsDisplay>(), "_labelText",
           earned);
    // The address kept is that of the holder around coin and number, the text's parent. The coin
    // flight takes it as one of the places coins set out from.
    screens.earnedCoins =
        earned->GetTransform().Parent()->GetGameObject().GetComponent<Engine::UiRect>().Get();

    Ui::Label(world, inside, "Bonus Title", "SKIN BONUS", kMiddle, Vector2(0, -70),
              Vector2(700, 60), 46, UiColors::kPaper);
    Engine::Image& bonus = Ui::Bar(world, inside, "Skin Bonus", kMiddle, Vector2(0, -140),
                                   Vector2(640, 54), UiColors::kGold);
    // What Ui::Bar returned is the filler, so the bonus component sits on the very image it fills.
    SetRef(bonus.GetGameObject().AddComponent<Vitrok::BonusSkin>(), "_filler", bonus);

    Ui::ButtonParts next = RoundButton(world, inside, "Continue", "CONTINUE", kBottom,
                                       Vector2(0, 150), Vector2(600, 180), UiColors::kGreen, 72);
    screens.continueButton = &next.button;
    auto& showMenus = next.object.AddComponent<Toggle>();
    // Both screens are dereferenced here, so BuildStartScreen must have returned and its result
    // must be stored before this function is called.
    showMenus.targets = {Engine::Ref<Engine::GameObject>(*screens.startScreen),
                         Engine::Ref<Engine::GameObject>(*screens.hud)};
    // The steps run as one way out of the level: the panel goes, the towers are reset, and then
    // the menus appear. Showing the menus last means they come up over a field that is already set
    // back.
    next.button.Bind<&Vitrok::GameEndPanel::Disable>(result);
    next.button.Bind<&Vitrok::Towers::Reset>(*world.FindObjectOfType<Vitrok::Towers>(true));
    next.button.Bind<&Toggle::Show>(showMenus);
    // Back does what CONTINUE does, so leaving the result by the key also resets the towers and
    // brings the menus back.
    panel.AddComponent<BackPress>().button = next.button;

    SetRef(result, "_labelText", word);
    SetRef(result, "_panel", panel);
    // Beside the panel's own component, which listens while the panel is hidden.
    auto& tint = screen.AddComponent<ResultTint>();
    tint.word = word;
    tint.victory = UiColors::kGold;
    // Lighter than the interface's red, to read as well as the gold on the dark card.
    tint.defeat = Color{1.0f, 0.45f, 0.42f, 1.0f};
    screens.hiddenAtStart.push_back(&panel);
}

void BuildIncomePanel(Engine::World& world, GameScreens& screens) {
    Engine::GameObject& screen = Ui::Screen(world, "Income Screen", 30);
    // As on the result screen, the component stays on the screen and the holder beneath it is what
    // comes and goes.
    auto& offer = screen.AddComponent<Vitrok::IncomePanel>();
    Engine::GameObject& holder = Ui::Stretched(world, screen.GetTransform(), "Income Panel");
    Dimmer(world, holder.GetTransform(), "Shade", 0.6f);
    Engine::Image& card = Card(world, holder.GetTransform(), "Card", kMiddle, Vector2(0, 60),
                               Vector2(820, 760), UiColors::kPanel);
    Engine::Transform& inside = card.GetTransform();
    Ui::Label(world, inside, "Title", "WHILE YOU WERE AWAY", kTop, Vector2(0, -110),
              Vector2(780, 80), 56);
    Picture(world, inside, "Icon", kMiddle, Vector2(-150, 40), Vector2(150), Icons::Income());
    Engine::Text& amount =
        Ui::Label(world, inside, "Amount", "0", kMiddle, Vector2(90, 40), Vector2(360, 130), 100,
                  UiColors::kGold, Engine::TextAnchor::MiddleLeft);
    // Here the number itself is the starting place for flying coins, not a holder around it,
    // because this panel's icon and amount are separate children of the card.
    screens.incomeAmount = amount.GetComponent<Engine::UiRect>().Get();
    Ui::ButtonParts collect = RoundButton(world, inside, "Collect", "COLLECT", kBottom,
                                          Vector2(0, 130), Vector2(520, 170), UiColors::kGreen, 68);
    screens.collect = &collect.button;
    collect.button.Bind<&Vitrok::IncomePanel::GainCoins>(offer);
    // The back key collects the coins just as the button does, so the offer cannot be closed
    // without taking them.
    holder.AddComponent<BackPress>().button = collect.button;
    SetRef(offer, "_coinsText", amount);
    SetRef(offer, "_holder", holder);
    screens.hiddenAtStart.push_back(&holder);
}

// Coins on their way to the counter, over every screen but the pause veil.
void BuildCoinFlight(Engine::World& world, GameScreens& screens) {
    Engine::GameObject& screen = Ui::Screen(world, "Coin Flight Screen", 35);
    auto& flight = screen.AddComponent<CoinFlight>();
    flight.stats = world.FindObjectOfType<Vitrok::PlayerStats>(true);
    // The path is made of the names given in BuildHud and CoinLabel. Renaming the card, the
    // holder, the coin or the amount there breaks these lookups, whose results are used without a
    // check.
    Engine::Transform& counter = *screens.hud->GetTransform().Find("Coin Card/Coins");
    flight.counter = counter.Find("Amount")->GetGameObject().GetComponent<Engine::Text>();
    flight.target = counter.Find("Coin")->GetGameObject().GetComponent<Engine::UiRect>();
    // Both addresses are copied now, so the result and income panels have to be built first.
    // Called earlier, this would store empty sources.
    flight.sources = {Engine::Ref<Engine::UiRect>(screens.earnedCoins),
                      Engine::Ref<Engine::UiRect>(screens.incomeAmount)};
    // Ten coins are made in advance and kept hidden, so the number made here limits how many the
    // flight has to work with.
    for (int i = 0; i < 10; ++i) {
        Engine::Image& coin = Picture(world, screen.GetTransform(), "Flying Coin", kMiddle,
                                      Vector2(0.0f), Vector2(72), Icons::Coin());
        coin.GetGameObject().SetActive(false);
        flight.coins.emplace_back(coin.GetComponent<Engine::UiRect>());
    }
}

// Over everything while a battle is paused.
void BuildPauseVeil(Engine::World& world, GameScreens& screens) {
    Engine::GameObject& screen = Ui::Screen(world, "Pause Screen", 40);
    // PauseVeil sits on the screen and not on the veil, so that it stays active while the veil is
    // hidden and can show it when a pause comes.
    auto& pause = screen.AddComponent<PauseVeil>();
    Engine::GameObject& veil = Dimmer(world, screen.GetTransform(), "Veil", 0.6f);
    Ui::Label(world, veil.GetTransform(), "Paused", "PAUSED", kMiddle, Vector2(0, 90),
              Vector2(800, 160), 120, UiColors::kGold);
    Ui::Label(world, veil.GetTransform(), "Hint", "tap to continue", kMiddle, Vector2(0, -40),
              Vector2(800, 90), 64);
    // The button is put on the dimmed layer itself, whose image covers the whole screen, so a tap
    // anywhere continues the game.
    veil.AddComponent<Engine::Button>().Bind<&PauseVeil::Continue>(pause);
    pause.veil = veil;
    screens.pause = &veil;
    screens.hiddenAtStart.push_back(&veil);
}

}  // namespace

// The screen passed in must be the one from BuildHud, since the coin flight looks for the counter
// by name inside it.
GameScreens BuildMenus(Engine::World& world, Engine::GameObject& hud) {
    GameScreens screens;
    screens.hud = &hud;
    // The start screen comes first because the result panel's CONTINUE button refers to it. The
    // coin flight follows the result and income panels, whose coin positions it reads. Changing
    // this order would leave null pointers to be used.
    screens.startScreen = &BuildStartScreen(world, screens);
    BuildResultPanel(world, screens);
    BuildIncomePanel(world, screens);
    BuildCoinFlight(world, screens);
    BuildPauseVeil(world, screens);
    // The result is returned by value, but its pointers and the five entries of hiddenAtStart
    // still refer to objects in the world.
    return screens;
}

}  // namespace Scenes
