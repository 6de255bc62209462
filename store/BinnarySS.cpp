#include "store/BinnarySS.h"

#include <optional>
#include <system_error>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "store/JsonSS.h"
#include "store/ObjectGraph.h"

namespace {

std::string Printable(std::string_view text) {
    std::string shown = "'";
    for (const char c : text) {
        shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    return shown + "'";
}

}  // namespace

bool BinnarySS::CheckIdentifier(Engine::World& world, std::string_view ID) {
    // The JSON store's rule, so that both stores accept the same names.
    if (Brennock::JsonSS::JsonSS::IsPlainIdentifier(ID)) {
        return true;
    }
    world.GetLog().Error("Binary store identifier " + Printable(ID) +
                         " is not a plain file name: nothing was read or written");
    return false;
}

std::filesystem::path BinnarySS::FilePath(Engine::World& world, const std::string& ID) {
    return world.GetApplication().DataPath() / (ID + ".data");
}

void BinnarySS::Save(Engine::World& world, const std::string& ID,
                     const std::shared_ptr<BinaryObject>& data) {
    if (!CheckIdentifier(world, ID)) {
        return;
    }
    try {
        const std::filesystem::path path = FilePath(world, ID);
        if (const std::optional<std::filesystem::path> aside = ObjectGraph::WriteFile(path, data)) {
            world.GetLog().Error("The binary store's file '" + path.string() +
                                 "' could not be read: it was moved to '" + aside->string() +
                                 "', where it is kept, before a new file took its place.");
        }
    } catch (const std::system_error& error) {
        throw Engine::EngineError("The binary store cannot write '" + ID + "': " + error.what());
    }
}

std::shared_ptr<BinaryObject> BinnarySS::Load(Engine::World& world, const std::string& ID) {
    if (!CheckIdentifier(world, ID)) {
        return nullptr;
    }
    const std::optional<std::shared_ptr<BinaryObject>> stored =
        ObjectGraph::ReadFile(FilePath(world, ID));
    return stored ? *stored : nullptr;
}
