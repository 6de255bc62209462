#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "blocks/BlockLauncher.h"
#include "blocks/EnemyAI.h"
#include "blocks/FloatingJoystick.h"
#include "blocks/Trajectory.h"
#include "engine/math/Vector2Int.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "tests/support/TempFolder.h"
#include "wall/GlassPlacer.h"

namespace Testing {

// A stick reading: the joystick's horizontal and vertical values.
struct Stick {
    float h = 0.0f;
    float v = 0.0f;
};

// A grid cell of the wall: column x, row y from the bottom.
using Cell = std::pair<int, int>;
using Cells = std::set<Cell>;

// What one throw did: the panels it painted, and how its block moved on once its jump was over.
struct Throw {
    Cells painted;
    Engine::Vector3 from{0.0f};  // where the block was launched from
    Engine::Vector3 to{0.0f};    // the target it was launched at
    // The block's velocity once the last physics step of its jump has run, as the next step
    // begins, if it lived that long.
    std::optional<Engine::Vector3> leaving;
};

// A launched block's body as each physics step begins: where it is and how it moves.
struct Flight {
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Vector3> velocities;
};

// The shipped game scene in a window of the desktop program's default size, driven as a player
// drives it: through pointer events on its interface. The player's launcher, and the bot's,
// can be limited to one block shape.
class GameSceneField {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    float frame = kFrame;
    static constexpr int kScreenWidth = 540;
    static constexpr int kScreenHeight = 960;
    // Where the finger goes down: the middle of the joystick's area, low on the screen.
    static constexpr Engine::Vector2 kTouch{270.0f, 780.0f};

    // `shape` indexes the scene's block templates; all of them when absent. The save files are
    // kept in `dataFolder`, or in a fresh folder of the field's own.
    explicit GameSceneField(unsigned seed = 1, std::optional<int> shape = std::nullopt,
                            std::optional<std::filesystem::path> dataFolder = std::nullopt);

    // Presses PLAY the way a finger does and runs until game time flows.
    void Play();
    // The bot throws no more, so that a throw of the player's is alone on the wall.
    void SilenceBot();

    void Frame() { world.Step(frame); }
    void Run(double seconds);

    // Pointer 1 on the joystick: down, then moved to where the stick reads `stick`, then up.
    // Each is delivered with the next frame.
    void Press(Engine::Vector2 at = kTouch);
    void DragTo(Stick stick);
    void Release();
    // Screen pixels from the stick's centre to its edge.
    float StickRadius() const;

    // One held press moved through `sticks`, a frame at each: the cell the player's arc selects
    // at each reading, if any. The finger lifts at the end, which throws; the wall is fresh
    // again when the sweep returns.
    std::vector<std::optional<Cell>> Sweep(const std::vector<Stick>& sticks);
    // A sweep over the whole stick, `steps` positions across each axis: the readings that
    // selected each cell.
    std::map<Cell, std::vector<Stick>> ScanStick(int steps);
    // A reading inside each cell's selections, from a scan: the selection nearest their mean.
    static std::map<Cell, Stick> AimPoints(const std::map<Cell, std::vector<Stick>>& scan);

    // Mends the whole wall and clears its units: the next throw meets a fresh wall.
    void FreshWall();
    // Throws from the player's launcher with the stick at `stick` once it is ready; what it did
    // by the time the block is gone, the cells painted for the player among it.
    Throw PlayerThrow(Stick stick);
    // The bot's launcher throws at a panel's centre, as the bot does; what it did, the cells
    // painted for the bot among it.
    Throw BotThrow(Cell target);

    Cells CellsOf(E_Owner owner) const;
    Cell CellOf(const GlassPanel& panel) const;
    GlassPanel& PanelAt(Cell cell) const;
    std::vector<std::string> Errors() { return world.GetLog().Messages(Engine::LogLevel::Error); }

    TempFolder folder;
    Engine::World world;
    Vitrok::GlassPlacer* wall = nullptr;
    Vitrok::Trajectory* trajectory = nullptr;
    Vitrok::BlockLauncher* launcher = nullptr;
    FloatingJoystick* joystick = nullptr;
    Vitrok::EnemyAI* bot = nullptr;
    Vitrok::BlockLauncher* botLauncher = nullptr;

private:
    void WaitUntilReady(const Vitrok::BlockLauncher& side);
    // Follows the block `side` has just launched until it is gone.
    Throw Follow(const Vitrok::BlockLauncher& side, E_Owner owner);

    Flight _flight;

    Engine::Vector2 _pressedAt = kTouch;
};

// The cells a block shape covers with its aimed chunk on `target`, those on the wall only.
Cells CoverOf(const std::vector<Engine::Vector2Int>& shape, Cell target, Engine::Vector2Int board);

std::string Describe(const Cells& cells);

}  // namespace Testing
