/*
 * Builds the game scene from a seed, plays throws in it and reports which wall panels each side
 * holds and how the block flew. The player's throws go through queued pointer events, the bot's
 * straight to its launcher; both end in Follow, which lets the block live out its time and then
 * reads the wall. Waiting is measured in game time, so Play has to start the clock before a throw
 * or a sweep. Paint stays on the wall between throws until FreshWall clears it.
 */
#include "tests/scenes/GameSceneField.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "blocks/BlockPool.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/platform/Random.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "scenes/GameScene.h"

namespace Testing {

namespace {

// SilenceBot cancels by this text, so it has to match the name the bot's throws are scheduled
// under.
constexpr const char* kPushBlock = "PushBlock";
// A launched block lives this long, with whatever chunks it has left.
constexpr double kBlockLife = 3.05;
// A launched block's jump to its target.
constexpr double kJumpSeconds = 1.0;

// Callers use the result without a check, so the root must have such a component beneath it.
template <class T>
T* Under(Engine::GameObject& root) {
    return root.GetComponentInChildren<T>(true).Get();
}

// Writes down a launched block's body as each physics step begins.
class FlightRecorder : public Engine::Component {
    ENGINE_COMPONENT("Testing.FlightRecorder", FlightRecorder, Engine::Component)

public:
    // Points into the GameSceneField that made the throw and is set right after the component is
    // added, before the first physics step writes through it.
    Flight* flight = nullptr;

protected:
    // Entry 0 is the state at launch and entry n the state after n steps, which is what lets
    // Follow look up a moment by its step count.
    void FixedUpdate() override {
        const Engine::Ref<Engine::Rigidbody> body = GetComponent<Engine::Rigidbody>();
        flight->positions.push_back(body->Position());
        flight->velocities.push_back(body->Velocity());
    }
};

// Climbs from each launcher through its parents, so it finds only launchers and objects above
// them. A missing name throws at once instead of handing back a null.
Engine::GameObject& Named(const Engine::World& world, const std::string& name) {
    for (const auto& launcher : world.FindObjectsOfType<Vitrok::BlockLauncher>(true)) {
        Engine::Transform* at = &launcher->GetTransform();
        while (at) {
            if (at->GetGameObject().Name() == name) {
                return at->GetGameObject();
            }
            at = at->Parent();
        }
    }
    throw std::runtime_error("the game scene has no thrower named " + name);
}

Engine::Vector2 Centre(const Engine::ScreenRect& rect) {
    return {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
}

// Cuts the pool's own template list down to one entry, so each later draw can give only that
// shape. An index outside the list, negative ones included, throws from at().
void LimitShapes(Engine::GameObject& thrower, int shape) {
    auto* pool = Under<Vitrok::BlockPool>(thrower);
    auto& templates =
        Engine::FieldOf<std::vector<Engine::Ref<Vitrok::Block>>>(*pool, "_blockTemplates");
    // The chosen reference is copied out before the swap replaces the list it came from.
    std::vector<Engine::Ref<Vitrok::Block>> kept{templates.at(static_cast<std::size_t>(shape))};
    templates.swap(kept);
}

}  // namespace

// The seed, data folder and screen size are set before the scene loads, so that building it and
// its first frames already use them. Without a data folder the record goes to this object's own
// folder.
GameSceneField::GameSceneField(unsigned seed, std::optional<int> shape,
                               std::optional<std::filesystem::path> dataFolder) {
    world.GetLog().SetSink({});
    world.GetRandom().Seed(seed);
    world.GetApplication().SetPersistentDataPath(dataFolder.value_or(folder.Path()));
    world.GetUi().SetScreenSize(kScreenWidth, kScreenHeight);
    world.LoadScene(
        [](Engine::World& built) { Scenes::BuildGameScene(built, Scenes::GameOptions{}); });
    Engine::GameObject& player = Named(world, "Player Thrower");
    Engine::GameObject& botThrower = Named(world, "Bot Thrower");
    if (shape) {
        // Before the launchers' first frame, which draws their first blocks.
        LimitShapes(player, *shape);
        LimitShapes(botThrower, *shape);
    }
    // These plain pointers own nothing and hold only as long as the loaded scene keeps its
    // objects.
    wall = world.FindObjectOfType<Vitrok::GlassPlacer>().Get();
    trajectory = player.GetComponent<Vitrok::Trajectory>().Get();
    launcher = Under<Vitrok::BlockLauncher>(player);
    joystick = Under<FloatingJoystick>(player);
    bot = botThrower.GetComponent<Vitrok::EnemyAI>().Get();
    botLauncher = Under<Vitrok::BlockLauncher>(botThrower);
    // The first frame builds the wall; the second loads the record.
    Frame();
    Frame();
}

// Clicks the button through the interface with pointer 7, apart from pointer 1, which works the
// stick. A time scale above zero is the sign that the level runs; after ten frames without it the
// call throws.
void GameSceneField::Play() {
    for (const auto& button : world.FindObjectsOfType<Engine::Button>()) {
        if (button->GetGameObject().Name() == "Play") {
            const Engine::Vector2 at =
                Centre(button->GetComponent<Engine::UiRect>()->ScreenRectangle());
            world.GetUi().QueuePointerDown(7, at);
            world.GetUi().QueuePointerUp(7, at);
        }
    }
    for (int frame = 0; frame < 10 && world.GetTime().TimeScale() == 0.0f; ++frame) {
        Frame();
    }
    if (world.GetTime().TimeScale() == 0.0f) {
        throw std::runtime_error("pressing PLAY did not start the game");
    }
}

// Stops only the bot's own timing. BotThrow still works afterwards, because it orders the launcher
// directly.
void GameSceneField::SilenceBot() {
    bot->CancelInvoke(kPushBlock);
}

// Counts game seconds and stops at the first frame at or past the end. At a time scale of zero the
// clock stands and the loop would not finish.
void GameSceneField::Run(double seconds) {
    const double end = world.GetTime().Now() + seconds;
    while (world.GetTime().Now() < end) {
        Frame();
    }
}

// The remembered point is the origin for every DragTo until the next press.
void GameSceneField::Press(Engine::Vector2 at) {
    _pressedAt = at;
    world.GetUi().QueuePointerDown(1, at);
}

// Offsets count from the press, not from the last drag, so repeated calls do not add up. With a
// radius of 100 and a press at (300, 600), the stick {0.5, 1} moves the pointer to (350, 500).
void GameSceneField::DragTo(Stick stick) {
    // Screen y points down, the stick's vertical value up.
    const float radius = StickRadius();
    world.GetUi().QueuePointerMove(
        1, _pressedAt + Engine::Vector2(stick.h * radius, -stick.v * radius));
}

void GameSceneField::Release() {
    world.GetUi().QueuePointerUp(1, _pressedAt);
}

float GameSceneField::StickRadius() const {
    return joystick->BackgroundRect()->ScreenRectangle().width * 0.5f;
}

// Tries all positions in one hold, one frame each. Entry i answers stick i and is empty where no
// panel was selected.
std::vector<std::optional<Cell>> GameSceneField::Sweep(const std::vector<Stick>& sticks) {
    std::vector<std::optional<Cell>> selected;
    WaitUntilReady(*launcher);
    Press();
    Frame();
    for (const Stick& stick : sticks) {
        DragTo(stick);
        Frame();
        const Engine::Ref<GlassPanel>& panel = trajectory->SelectedPanel();
        selected.push_back(panel ? std::optional<Cell>(CellOf(*panel)) : std::nullopt);
    }
    // Letting go can launch a block, so its life is run out and the wall reset before returning,
    // lest its paint show up in the next throw.
    Release();
    Frame();
    Run(kBlockLife);
    FreshWall();
    return selected;
}

// Lays a square grid over the stick and keeps the points inside the unit circle. Five steps give
// -1, -0.5, 0, 0.5 and 1 on each axis, and 13 of the 25 points remain. Use at least two steps,
// since the spacing divides by steps - 1.
std::map<Cell, std::vector<Stick>> GameSceneField::ScanStick(int steps) {
    std::vector<Stick> sticks;
    for (int row = 0; row < steps; ++row) {
        for (int column = 0; column < steps; ++column) {
            const Stick stick{
                -1.0f + 2.0f * static_cast<float>(column) / static_cast<float>(steps - 1),
                -1.0f + 2.0f * static_cast<float>(row) / static_cast<float>(steps - 1)};
            // The stick reads no further than its edge.
            if (stick.h * stick.h + stick.v * stick.v <= 1.0f) {
                sticks.push_back(stick);
            }
        }
    }
    const std::vector<std::optional<Cell>> selected = Sweep(sticks);
    std::map<Cell, std::vector<Stick>> scan;
    for (std::size_t i = 0; i < sticks.size(); ++i) {
        // Cells that no position selects are absent from the map, not present with an empty list.
        if (selected[i]) {
            scan[*selected[i]].push_back(sticks[i]);
        }
    }
    return scan;
}

// Picks for each cell the scanned position nearest the mean of its positions. The mean itself
// might select another cell, while a scanned one is known to work. For h of 0, 0.1 and 0.5 at v 0
// the mean is 0.2, so 0.1 is chosen.
std::map<Cell, Stick> GameSceneField::AimPoints(const std::map<Cell, std::vector<Stick>>& scan) {
    std::map<Cell, Stick> points;
    for (const auto& [cell, sticks] : scan) {
        Stick mean;
        for (const Stick& stick : sticks) {
            mean.h += stick.h / static_cast<float>(sticks.size());
            mean.v += stick.v / static_cast<float>(sticks.size());
        }
        float best = std::numeric_limits<float>::max();
        for (const Stick& stick : sticks) {
            const float distance = std::hypot(stick.h - mean.h, stick.v - mean.v);
            // On equal distances the first scanned position stays, which keeps the choice
            // repeatable.
            if (distance < best) {
                best = distance;
                points[cell] = stick;
            }
        }
    }
    return points;
}

void GameSceneField::FreshWall() {
    wall->Reset();
    Frame();
}

// The cap turns a launcher that never gets ready into an error instead of an endless wait.
void GameSceneField::WaitUntilReady(const Vitrok::BlockLauncher& side) {
    for (int frame = 0; frame < 200 && !side.IsReady; ++frame) {
        Frame();
    }
    if (!side.IsReady) {
        throw std::runtime_error("a launcher did not make its next block");
    }
}

Throw GameSceneField::PlayerThrow(Stick stick) {
    WaitUntilReady(*launcher);
    Press();
    DragTo(stick);
    // The press and drag are handled in this frame, before the release is queued.
    Frame();
    Release();
    Frame();
    return Follow(*launcher, E_Owner::player);
}

// No frame runs between the order and Follow, so the recorder is on the block before its first
// physics step.
Throw GameSceneField::BotThrow(Cell target) {
    WaitUntilReady(*botLauncher);
    botLauncher->PushBlockToPos(PanelAt(target).GetTransform().Position());
    return Follow(*botLauncher, E_Owner::bot);
}

// The painted cells are all that the owner holds at the end, older paint included, so call
// FreshWall first to see one throw alone. If the launcher is still ready, nothing was launched and
// the flight stays empty.
Throw GameSceneField::Follow(const Vitrok::BlockLauncher& side, E_Owner owner) {
    Throw result;
    _flight = {};
    // The launched block stays the launcher's current one until the next is made.
    if (const Engine::Ref<Vitrok::Block>& block = side.CurrentBlock(); block && !side.IsReady) {
        result.to = block->TargetPos();
        // Its first physics step is in the next frame, after the recorder's first frame hook.
        block->GetGameObject().AddComponent<FlightRecorder>().flight = &_flight;
    }
    Run(kBlockLife);
    result.painted = CellsOf(owner);
    if (!_flight.positions.empty()) {
        result.from = _flight.positions.front();
    }
    // Finds the velocity at the end of the jump. With a fixed step of 0.02 the jump takes 50
    // steps, so entry 50 is read and at least 51 are needed; a shorter flight leaves the default.
    // Rounding guards against a quotient just under the whole number.
    const double steps = std::round(kJumpSeconds / world.GetTime().FixedDeltaTime());
    if (_flight.velocities.size() > static_cast<std::size_t>(steps)) {
        result.leaving = _flight.velocities[static_cast<std::size_t>(steps)];
    }
    return result;
}

Cells GameSceneField::CellsOf(E_Owner owner) const {
    Cells cells;
    for (const auto& column : wall->Panels) {
        for (const Engine::Ref<GlassPanel>& panel : column) {
            if (panel && panel->Owner() == owner) {
                cells.insert(CellOf(*panel));
            }
        }
    }
    return cells;
}

// Matches by address, so the panel must be the very object in the grid, not a copy. The first
// index is the column, the second the place within it.
Cell GameSceneField::CellOf(const GlassPanel& panel) const {
    for (std::size_t x = 0; x < wall->Panels.size(); ++x) {
        for (std::size_t y = 0; y < wall->Panels[x].size(); ++y) {
            if (wall->Panels[x][y].Get() == &panel) {
                return {static_cast<int>(x), static_cast<int>(y)};
            }
        }
    }
    throw std::runtime_error("a panel that is not in the wall's grid");
}

// The reverse of CellOf; a cell outside the grid throws.
GlassPanel& GameSceneField::PanelAt(Cell cell) const {
    return *wall->Panels.at(static_cast<std::size_t>(cell.first))
                .at(static_cast<std::size_t>(cell.second));
}

// Shifts the shape's offsets to the target and drops what falls off the board. Offsets (0,0),
// (1,0) and (0,1) at target (4,0) on a 5 by 6 board give (4,0) and (4,1), as (5,0) lies outside.
Cells CoverOf(const std::vector<Engine::Vector2Int>& shape, Cell target, Engine::Vector2Int board) {
    Cells cells;
    for (const Engine::Vector2Int offset : shape) {
        const Cell cell{target.first + offset.x, target.second + offset.y};
        if (cell.first >= 0 && cell.second >= 0 && cell.first < board.x && cell.second < board.y) {
            cells.insert(cell);
        }
    }
    return cells;
}

// Two cells read as {[0,1] [2,3]} and an empty set as {}.
std::string Describe(const Cells& cells) {
    std::ostringstream text;
    text << "{";
    for (const Cell& cell : cells) {
        text << (cell == *cells.begin() ? "" : " ") << "[" << cell.first << "," << cell.second
             << "]";
    }
    text << "}";
    return text.str();
}

}  // namespace Testing
