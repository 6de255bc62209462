#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "store/BinaryObject.h"

namespace Engine {
class World;
}  // namespace Engine

// The binary store: one object graph per identifier, in the file "<ID>.data" of the world's
// application data folder (not the persistent folder of the JSON store). Every type in a graph
// must be registered (see BinaryObject); the file is framed and checked before it is read.
//
// An identifier must be a plain file name (not empty, ".", "..", nor holding "/", "\" or a NUL):
// any other is refused with a logged error and nothing is read or written.
class BinnarySS {
public:
    BinnarySS() = delete;

    // Writes `data` (the graph's root, which may be null) under `ID`, replacing what was there;
    // a file there that could not be loaded is moved aside first, and the log says where. An
    // unregistered type or a failure to write throws an engine error; the old file then stays
    // as it was.
    static void Save(Engine::World& world, const std::string& ID,
                     const std::shared_ptr<BinaryObject>& data);
    // The graph stored under `ID`, which the caller converts to the type it expects; null when
    // nothing is stored. A damaged, truncated or foreign file throws an engine error naming the
    // file, and nothing is made from it.
    static std::shared_ptr<BinaryObject> Load(Engine::World& world, const std::string& ID);

    // The world's data folder + "/" + ID + ".data".
    static std::filesystem::path FilePath(Engine::World& world, const std::string& ID);

private:
    static bool CheckIdentifier(Engine::World& world, std::string_view ID);
};
