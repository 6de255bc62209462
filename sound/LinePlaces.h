#pragma once

#include <vector>

#include "engine/math/Vector2Int.h"

namespace Vitrok {

// Tells, for each panel that shatters, its place in the line being cleared. A clearing breaks
// its cells one after another, along a row (x rising) or up a column (y rising), a fraction of a
// second apart: a cell that follows the last cell of such a run, soon enough, is its next place;
// any other cell begins a line of its own at place 0. A cell shared by a row and a column that
// clear together shatters once, and counts for both.
class LinePlaces {
public:
    // The longest pause between two cells of one line: a column's step with a tripled panel.
    static constexpr double kLongestPause = 0.8;

    // `time` in seconds of game time, not decreasing from call to call.
    int PlaceOf(Engine::Vector2Int cell, double time);
    void Clear() { _runs.clear(); }

private:
    struct Run {
        Engine::Vector2Int last;
        Engine::Vector2Int step;  // (1, 0) along a row, (0, 1) up a column, (0, 0) not known yet
        int count = 1;
        double time = 0.0;
    };

    static bool Follows(const Run& run, Engine::Vector2Int cell, Engine::Vector2Int& step);

    std::vector<Run> _runs;
};

}  // namespace Vitrok
