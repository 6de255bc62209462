/*
 * Keeps a list of open runs, drops the stale ones, then tests each shattered cell against the
 * rest.
 */
#include "sound/LinePlaces.h"

#include <algorithm>

namespace Vitrok {

namespace {

bool Same(Engine::Vector2Int a, Engine::Vector2Int b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

// While the step is (0, 0) either direction fits, and the first follower fixes it: after (2, 3),
// cell (3, 3) makes a row, which (3, 4) no longer continues.
bool LinePlaces::Follows(const Run& run, Engine::Vector2Int cell, Engine::Vector2Int& step) {
    for (const Engine::Vector2Int along : {Engine::Vector2Int{1, 0}, Engine::Vector2Int{0, 1}}) {
        const bool known = run.step.x != 0 || run.step.y != 0;
        if ((!known || Same(run.step, along)) &&
            Same(cell, {run.last.x + along.x, run.last.y + along.y})) {
            step = along;
            return true;
        }
    }
    return false;
}

int LinePlaces::PlaceOf(Engine::Vector2Int cell, double time) {
    std::erase_if(_runs, [time](const Run& run) { return time - run.time > kLongestPause; });
    // A cell where a row and a column cross shatters once for both lines: it moves both on.
    int place = -1;
    for (Run& run : _runs) {
        Engine::Vector2Int step;
        if (Follows(run, cell, step)) {
            run.step = step;
            run.last = cell;
            run.time = time;
            // The first matching run gives the place; `count` is read before it grows, so a run's
            // second cell gets 1.
            place = place < 0 ? run.count : place;
            ++run.count;
        }
    }
    if (place >= 0) {
        return place;
    }
    _runs.push_back({cell, {0, 0}, 1, time});
    return 0;
}

}  // namespace Vitrok
