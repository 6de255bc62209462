/*
 * While game time runs, Update compares units, kings and launchers with what earlier frames
 * recorded and turns broken expectations into lines of text. The first such frame after a level's
 * end sets the level's baselines. LevelEnded takes a last look at the units, adds what the log and
 * the start screen have to tell, and moves the lines into the report with the level's figures.
 * Strikes, times, skin records and the violation count carry on from level to level for Summary,
 * which OnApplicationQuit hands to the sink.
 */
#include "scenes/CareerCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/math/Math.h"
#include "engine/platform/Log.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "units/Fight.h"
#include "units/SkinChanger.h"

namespace Scenes {

namespace {

// A unit that moved less than this is standing still.
constexpr float kStill = 0.05f;
// Game seconds a unit may go without a fight, a neighbour or a move beyond kStill before it is
// reported.
constexpr double kFrozen = 5.0;
// Below this the ground is far above: the unit fell off the field.
constexpr float kFallen = -5.0f;
// Two units whose positions are this close touch each other.
constexpr float kTouching = 1.2f;
// A unit alive this long that never fought has walked at least this far from the wall.
constexpr double kWalkTime = 6.0;
// Measured in a straight line from where the unit came out, not along its path. Skin records use
// it too, whatever the unit's lifetime.
constexpr float kWalked = 5.0f;
// Slack on the game time between two strikes, or before a block is ready: a frame and more.
constexpr double kLate = 0.1;
// The last quarter of a career holds at least this share of the first's strikes per level.
constexpr double kStrikesKept = 0.5;

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

std::string Where(const Engine::Vector3& at) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", at.x, at.y, at.z);
    return text;
}

std::string StateName(const Vitrok::ManikinBrainAI* brain) {
    const auto* state = brain ? brain->CurrentState() : nullptr;
    return state ? std::string(state->Description().FullName()) : "no state";
}

// A unit whose object is already being destroyed counts as dead although the reference still
// resolves, and so does one without ManikinStats.
bool Alive(const Engine::Ref<Vitrok::Manikin>& unit) {
    const Vitrok::Manikin* alive = unit.Get();
    if (!alive || alive->GetGameObject().IsBeingDestroyed()) {
        return false;
    }
    const auto health = alive->GetComponent<Vitrok::ManikinStats>();
    return health && health->Health() > 0;
}

}  // namespace

// Runs once, from whichever of Update and LevelEnded comes first. The public references must be
// filled by then: kings or launchers added later are not watched.
void CareerCheck::Prepare() {
    _prepared = true;
    for (const Engine::Ref<Vitrok::King>& king : kings) {
        WatchedKing watched;
        watched.king = king;
        watched.finder = king->GetComponentInChildren<Vitrok::King_TargetFind>(true);
        watched.attack = king->GetComponentInChildren<Vitrok::King_Attack>(true);
        _kings.push_back(std::move(watched));
    }
    for (const Engine::Ref<Vitrok::BlockLauncher>& launcher : launchers) {
        WatchedLauncher watched;
        watched.launcher = launcher;
        // Looked up by the field's name, so renaming the field breaks this without a compile
        // error. The value is copied here once; a delay changed later goes unnoticed.
        watched.spawnDelay = Engine::FieldOf<float>(*launcher, "_spawnDelay");
        _launchers.push_back(std::move(watched));
    }
}

void CareerCheck::Update() {
    if (!_prepared) {
        Prepare();
    }
    const Engine::Time& time = GetWorld().GetTime();
    // While time stands still nothing is judged and no level begins. After LevelEnded the time
    // scale must drop to zero until the next level, or the very next frame would be taken for its
    // start.
    if (time.TimeScale() <= 0.0f) {
        return;
    }
    if (!_playing) {
        LevelStarted();
    }
    WatchUnits(time.Now());
    WatchKings(time.Now());
    WatchLaunchers(time.DeltaTime());
}

// ---- The start of a level -------------------------------------------------------------------

void CareerCheck::LevelStarted() {
    _playing = true;
    ++_level;
    _units.clear();
    // Kept from the start, so that the report names this skin even if another is chosen before the
    // level ends.
    _skinWorn = stats->_playerSkin;
    const double now = GetWorld().GetTime().Now();
    for (WatchedKing& king : _kings) {
        // The animator's count runs on across levels, so the level's strikes are a difference: 120
        // at the start and 133 at the end make 13.
        king.strikesAtStart = king.king->_animator->TriggerCount("Attacking");
        king.strikesSeen = king.strikesAtStart;
        king.quietSince = now;
    }
    for (WatchedLauncher& launcher : _launchers) {
        launcher.unready = 0.0;
        launcher.reported = false;
    }
    CheckStart();
}

void CareerCheck::CheckStart() {
    int alive = 0;
    for (const auto& unit : GetWorld().FindObjectsOfType<Vitrok::Manikin>(true)) {
        // Units already on their way out do not count as alive here, as their objects may linger
        // after the last level.
        alive += unit->GetGameObject().IsBeingDestroyed() ? 0 : 1;
    }
    if (alive > 0) {
        Violation(std::to_string(alive) + " units alive as the level starts");
    }
    if (wall->IsClearing()) {
        Violation("a line of the wall is still being cleared as the level starts");
    }
    for (WatchedKing& king : _kings) {
        Vitrok::King_Attack& attack = *king.attack;
        double beat = Engine::FieldOf<float>(attack, "_attackCD");
        // Only a king whose attack refers to an upgrade gets the level's factor; the other is held
        // to the bare _attackCD. With a cooldown of 2 s, a bonus of 0.9 and king level 3, the beat
        // is 2 * 0.9^3 = 1.458 s.
        if (Engine::FieldOf<Engine::Ref<Vitrok::KingUpgrade>>(attack, "_upgrade")) {
            const float bonus = Engine::FieldOf<float>(*kingUpgrade, "_speedBonusPerLevel");
            beat *= std::pow(static_cast<double>(bonus), static_cast<double>(stats->KingLevel()));
        }
        // The tolerance is relative, a ten-thousandth of the beat, because the fields are floats
        // and the product is worked out in double.
        if (std::abs(attack.Interval() - beat) > 1e-4 * beat) {
            char text[160];
            std::snprintf(
                text, sizeof text, "the %s king's beat is %.3f s, not the %.3f s of king level %d",
                SideName(king.king->Owner).c_str(), attack.Interval(), beat, stats->KingLevel());
            Violation(text);
        }
    }
}

// ---- During a level -------------------------------------------------------------------------

void CareerCheck::WatchUnits(double now) {
    const auto& spawned = wall->SpawnedUnits();
    // Record i belongs to entry i of the wall's list, which is expected only to grow during a
    // level. A shorter list means it was started afresh, so the records are too.
    if (spawned.size() < _units.size()) {
        _units.clear();
    }
    for (std::size_t i = _units.size(); i < spawned.size(); ++i) {
        WatchedUnit watched;
        watched.unit = spawned[i];
        // A unit may be gone before it is first seen. Its record is added all the same, to keep
        // the indices in step with the wall's list.
        if (Vitrok::Manikin* unit = spawned[i].Get()) {
            watched.brain = unit->GetComponentInChildren<Vitrok::ManikinBrainAI>(true);
            watched.health = unit->GetComponent<Vitrok::ManikinStats>();
            watched.side = unit->Owner;
            if (const auto changer = unit->GetComponent<Vitrok::SkinChanger>();
                changer && changer->_current) {
                watched.skin = changer->_current->_type;
            }
            watched.spawnedAt = watched.anchor = unit->GetTransform().Position();
        }
        watched.spawnTime = watched.anchorTime = now;
        _units.push_back(std::move(watched));
    }
    for (WatchedUnit& watched : _units) {
        if (watched.dead) {
            continue;
        }
        if (!Alive(watched.unit)) {
            // Death is final for a record: its lifetime and farthest distance keep the values of
            // the last frame it was seen alive.
            watched.dead = true;
            continue;
        }
        watched.lifetime = now - watched.spawnTime;
        const Engine::Vector3 at = watched.unit->GetTransform().Position();
        watched.farthest = std::max(watched.farthest, glm::distance(at, watched.spawnedAt));
        const bool fighting = dynamic_cast<const Vitrok::Fight*>(
            watched.brain ? watched.brain->CurrentState() : nullptr);
        watched.fought = watched.fought || fighting;
        // The anchor stays put through moves too small to count, so slow steps add up: at 0.02 a
        // frame, the third frame is 0.06 away and restarts the clock. Comparing with the previous
        // frame instead would call such a unit frozen.
        if (fighting || glm::distance(at, watched.anchor) > kStill || InCrowd(watched, at)) {
            watched.anchor = at;
            watched.anchorTime = now;
        } else if (now - watched.anchorTime >= kFrozen && !watched.reported) {
            watched.reported = true;
            Violation("a " + SideName(watched.side) + " unit wearing " +
                      Vitrok::SkinName(watched.skin) + " stood frozen at " + Where(at) + " for " +
                      Seconds(now - watched.anchorTime) + " (" + StateName(watched.brain.Get()) +
                      ")");
        }
        if (at.y < kFallen && !watched.fallen) {
            // Knocked over the edge: it neither dies nor reaches a tower before the level ends,
            // which the line tells, although nothing is broken by it.
            watched.fallen = true;
            // Keeps a unit that has fallen from being reported as frozen later on.
            watched.reported = true;
            ++_fallen;
        }
    }
}

// A unit that stands still beside another is queuing, behind friends that strike a tower or in
// a scrum, not frozen.
bool CareerCheck::InCrowd(const WatchedUnit& watched, const Engine::Vector3& at) const {
    return std::any_of(_units.begin(), _units.end(), [&](const WatchedUnit& other) {
        // The address comparison needs watched to be an element of _units; a copy would find its
        // own record at distance zero. The reference is tested as well because records later in
        // the list may not have been marked dead yet this frame.
        return &other != &watched && !other.dead && other.unit &&
               glm::distance(other.unit->GetTransform().Position(), at) < kTouching;
    });
}

// A king with a live enemy in his list strikes on every beat.
void CareerCheck::WatchKings(double now) {
    for (WatchedKing& king : _kings) {
        const int strikes = king.king->_animator->TriggerCount("Attacking");
        int inReach = 0;
        for (const Engine::Ref<Vitrok::Manikin>& target : king.finder->_targets) {
            // The king's list can hold units that have died or are being destroyed, and those
            // oblige him to nothing.
            inReach += Alive(target) ? 1 : 0;
        }
        // The clock runs only while someone is in reach and no strike comes. An enemy arriving
        // after a lull thus gives the king a full beat before he is late.
        if (strikes != king.strikesSeen || inReach == 0) {
            king.strikesSeen = strikes;
            king.quietSince = now;
            continue;
        }
        const double beat = king.attack->Interval();
        if (now - king.quietSince > beat + kLate) {
            Violation("the " + SideName(king.king->Owner) + " king struck nothing for " +
                      Seconds(now - king.quietSince) + " with " + std::to_string(inReach) +
                      " enemy units in reach, on a beat of " + Seconds(beat));
            // Restarting the clock spaces the reports: on a beat of 1.5 s, a king who never
            // strikes is told of about every 1.6 s, not every frame.
            king.quietSince = now;
        }
    }
}

void CareerCheck::WatchLaunchers(double dt) {
    for (WatchedLauncher& watched : _launchers) {
        const Vitrok::BlockLauncher& launcher = *watched.launcher;
        const bool ready =
            launcher.IsReady && launcher.CurrentBlock() && launcher.CurrentBlock()->IsWhole();
        if (ready) {
            watched.unready = 0.0;
            watched.reported = false;
            continue;
        }
        // Sums frame times rather than comparing clock readings. With a delay of 1 s the report
        // comes once the sum passes 1.1 s, and once per gap, since only a ready block clears the
        // flag.
        watched.unready += dt;
        if (watched.unready > watched.spawnDelay + kLate && !watched.reported) {
            watched.reported = true;
            Violation("the " + SideName(launcher.Owner) +
                      "'s launcher has had no block ready for " + Seconds(watched.unready) +
                      ", its reload taking " + Seconds(watched.spawnDelay));
        }
    }
}

// ---- The end of a level ---------------------------------------------------------------------

void CareerCheck::LevelEnded(LevelReport& report) {
    if (!_prepared) {
        Prepare();
    }
    const double now = GetWorld().GetTime().Now();
    // Catches units that came out since the last Update and brings lifetimes up to the end. The
    // wall's list must still be whole: a shortened one would drop the records CheckWalking is
    // about to read.
    WatchUnits(now);
    CheckWalking();
    if (player) {
        for (std::string& problem : player->TakeProblems()) {
            Violation("on the start screen: " + std::move(problem));
        }
    }
    const Engine::Log& log = GetWorld().GetLog();
    const std::size_t written = log.Written(Engine::LogLevel::Error);
    // Takes the errors since the last call and moves the mark in one step: with 3 seen and 5
    // written, 2 are reported now and not again.
    if (const std::size_t errors = written - std::exchange(_errorsSeen, written); errors > 0) {
        const auto messages = log.Messages(Engine::LogLevel::Error);
        Violation(std::to_string(errors) +
                  " errors logged, the last: " + (messages.empty() ? "" : messages.back()));
    }

    CareerFigures figures;
    std::array<int, 2> strikes{0, 0};
    for (std::size_t i = 0; i < _kings.size() && i < 2; ++i) {
        strikes[i] =
            _kings[i].king->_animator->TriggerCount("Attacking") - _kings[i].strikesAtStart;
        figures.kingStrikes[i] = strikes[i];
        // The raw length of the list, dead entries included, so a list that keeps growing over a
        // career shows in the figures.
        figures.kingListSizes[i] = static_cast<int>(_kings[i].finder->_targets.size());
    }
    figures.kingLevel = stats->KingLevel();
    figures.incomeLevel = stats->IncomeLevel();
    if (player) {
        const Visit& visit = player->LastVisit();
        figures.kingLevelsBought = visit.kingLevels;
        figures.incomeLevelsBought = visit.incomeLevels;
        figures.skinsBought = visit.skins;
        figures.spun = visit.spun;
        figures.held = visit.held;
    }
    figures.skin = _skinWorn;
    figures.unitsFallen = std::exchange(_fallen, 0);
    // Every check has to be made before this point, as a later violation would land in the next
    // level's report. The clear leaves the moved-from list in a known state.
    figures.violations = std::move(_violations);
    _violations.clear();
    report.career = std::move(figures);

    _strikes.push_back(strikes);
    _seconds.push_back(report.seconds);
    _victories += report.victory ? 1 : 0;
    _playing = false;
}

// Units that lived long enough without a fight walked; every skin worn is seen walking and,
// over the career, fighting.
void CareerCheck::CheckWalking() {
    // Gathers the idlers by skin so that a whole group makes one line. To be called once a level,
    // since each call adds all the units to the career's skin records.
    std::vector<int> stood(Vitrok::kSkinTypeCount, 0);
    for (const WatchedUnit& watched : _units) {
        SkinRecord& record = _skins[static_cast<std::size_t>(watched.skin)];
        ++record.units;
        record.walked = record.walked || watched.farthest >= kWalked;
        record.fought = record.fought || watched.fought;
        // A unit that lived 7 s and got 3 away is counted; one that died after 4 s is not, however
        // near it stayed.
        if (watched.lifetime >= kWalkTime && !watched.fought && watched.farthest < kWalked) {
            ++stood[static_cast<std::size_t>(watched.skin)];
        }
    }
    for (int skin = 0; skin < Vitrok::kSkinTypeCount; ++skin) {
        if (stood[static_cast<std::size_t>(skin)] > 0) {
            Violation(std::to_string(stood[static_cast<std::size_t>(skin)]) + " units wearing " +
                      Vitrok::SkinName(static_cast<Vitrok::SkinType>(skin)) +
                      " neither walked nor fought in " + Seconds(kWalkTime));
        }
    }
}

void CareerCheck::Violation(std::string what) {
    // This count runs over the whole career, while the list is emptied into each level's report.
    ++_violationCount;
    _violations.push_back(std::move(what));
}

std::string CareerCheck::SideName(E_Owner side) const {
    return side == E_Owner::player ? "player" : side == E_Owner::bot ? "bot" : "neutral";
}

// ---- The whole career -----------------------------------------------------------------------

CareerSummary CareerCheck::Summary() const {
    CareerSummary summary;
    summary.levels = static_cast<int>(_strikes.size());
    summary.victories = _victories;
    for (const double seconds : _seconds) {
        summary.gameSeconds += seconds;
    }
    const std::size_t levels = _strikes.size();
    for (std::size_t quarter = 0; quarter < 4; ++quarter) {
        // Integer bounds share out levels without gaps or overlaps: 10 levels give 0-2, 2-5, 5-7
        // and 7-10, upper ends excluded. With fewer than 4 levels some quarters are empty and
        // average 0.
        const std::size_t from = quarter * levels / 4;
        const std::size_t to = (quarter + 1) * levels / 4;
        for (std::size_t king = 0; king < 2; ++king) {
            double sum = 0.0;
            for (std::size_t level = from; level < to; ++level) {
                sum += _strikes[level][king];
            }
            summary.strikesByQuarter[king][quarter] =
                to > from ? sum / static_cast<double>(to - from) : 0.0;
        }
    }
    if (levels >= 4) {
        const double first = summary.strikesByQuarter[0][0] + summary.strikesByQuarter[1][0];
        const double last = summary.strikesByQuarter[0][3] + summary.strikesByQuarter[1][3];
        // Compares both kings together, and only from 4 levels on, when no quarter is empty. From
        // 12 strikes a level at first, 5 at the end is a violation and 6 is not. A first quarter
        // below one strike a level is too thin to judge by.
        if (first >= 1.0 && last < kStrikesKept * first) {
            char text[160];
            std::snprintf(
                text, sizeof text,
                "the kings struck %.2f times a level in the last quarter, %.2f in the first", last,
                first);
            summary.violations.push_back(text);
        }
    }
    for (int skin = 0; skin < Vitrok::kSkinTypeCount; ++skin) {
        const SkinRecord& record = _skins[static_cast<std::size_t>(skin)];
        // A skin that no unit wore has proved nothing either way, so it is neither counted nor
        // blamed.
        if (record.units == 0) {
            continue;
        }
        ++summary.skinsWorn;
        const std::string name = Vitrok::SkinName(static_cast<Vitrok::SkinType>(skin));
        if (!record.walked) {
            summary.violations.push_back("none of the " + std::to_string(record.units) +
                                         " units wearing " + name + " walked");
        }
        if (!record.fought) {
            summary.violations.push_back("none of the " + std::to_string(record.units) +
                                         " units wearing " + name + " fought");
        }
        summary.skinsWalkedAndFought += record.walked && record.fought ? 1 : 0;
    }
    // The list in the summary holds only the career-wide findings, but the count takes in those of
    // the levels too: 4 there and 1 here make 5.
    summary.violationCount = _violationCount + static_cast<int>(summary.violations.size());
    return summary;
}

void CareerCheck::OnApplicationQuit() {
    if (_summarySink) {
        _summarySink(Summary());
    }
}

}  // namespace Scenes
