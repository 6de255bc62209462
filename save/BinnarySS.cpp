/*
 * Keeps object graphs in ".data" files under the application's data path, leaving the format to
 * ObjectGraph. Save and Load both check the identifier first, and a refused one is logged and ends
 * the call without touching a file. An unreadable old file is moved aside during a save, which is
 * logged as an error though the save goes on.
 */
#include "save/BinnarySS.h"

#include <optional>
#include <system_error>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "save/JsonSS.h"
#include "save/ObjectGraph.h"

namespace {

std::string Printable(std::string_view text) {
    std::string shown = "'";
    for (const char c : text) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative there
        // and turn into '?', spoiling UTF-8 names.
        shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    return shown + "'";
}

}  // namespace

bool BinnarySS::CheckIdentifier(std::string_view ID) {
    // The JSON store's rule, so that both stores accept the same names.
    if (Brennock::JsonSS::JsonSS::IsPlainIdentifier(ID)) {
        return true;
    }
    Engine::World::Active().GetLog().Error(
        "Binary store identifier " + Printable(ID) +
        " is not a plain file name: nothing was read or written");
    return false;
}

std::filesystem::path BinnarySS::FilePath(const std::string& ID) {
    return Engine::World::Active().GetApplication().DataPath() / (ID + ".data");
}

void BinnarySS::Save(const std::string& ID, const std::shared_ptr<BinaryObject>& data) {
    if (!CheckIdentifier(ID)) {
        return;
    }
    try {
        const std::filesystem::path path = FilePath(ID);
        if (const std::optional<std::filesystem::path> aside = ObjectGraph::WriteFile(path, data)) {
            Engine::World::Active().GetLog().Error(
                "The binary store's file '" + path.string() +
                "' could not be read: it was moved to '" + aside->string() +
                "', where it is kept, before a new file took its place.");
        }
    } catch (const std::system_error& error) {
        throw Engine::EngineError("The binary store cannot write '" + ID + "': " + error.what());
    }
}

std::shared_ptr<BinaryObject> BinnarySS::Load(const std::string& ID) {
    if (!CheckIdentifier(ID)) {
        return nullptr;
    }
    const std::optional<std::shared_ptr<BinaryObject>> stored = ObjectGraph::ReadFile(FilePath(ID));
    // A missing file and a stored null object both come back as null, so a caller cannot tell them
    // apart.
    return stored ? *stored : nullptr;
}
