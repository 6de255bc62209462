#include "scenes/WallLayout.h"

namespace Scenes {

const std::vector<BlockShape>& BlockShapes() {
    // The square has no middle chunk: the cross stands for its lower left one.
    static const std::vector<BlockShape> shapes = {
        {"bar", {{-1, 0}, {0, 0}, {1, 0}}},
        {"square", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"tee", {{-1, 0}, {0, 0}, {1, 0}, {0, 1}}},
        {"corner", {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}}},
        {"cross", {{0, 1}, {-1, 0}, {0, 0}, {1, 0}, {0, -1}}},
        {"slab", {{-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
    };
    return shapes;
}

}  // namespace Scenes
