#include <exception>
#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzChecks.h"
#include "meta/PlayerStats.h"
#include "meta/Settings.h"
#include "store/JsonSS.h"

namespace Brennock::JsonSS::Fuzz {

namespace {

// The scene object the game saves its record and settings with, both on one here, so that one
// text reaches both through the field store's own search for segments.
Engine::Component& Holder(Engine::World& world, const std::string& name) {
    Engine::GameObject& object = world.CreateObject(name);
    object.AddComponent<Vitrok::Settings>();
    return object.AddComponent<Vitrok::PlayerStats>();
}

std::string Complaints(const Engine::Log& log) {
    std::string complaints;
    for (const Engine::LogLevel level : {Engine::LogLevel::Warning, Engine::LogLevel::Error}) {
        for (const std::string& message : log.Messages(level)) {
            complaints += "\n  " + message;
        }
    }
    return complaints;
}

}  // namespace

std::string CheckLoadedText(std::string_view text) {
    Engine::World world;
    world.GetLog().SetSink({});
    std::string saved;
    try {
        Engine::Component& loaded = Holder(world, "Loaded");
        JsonSS::LoadSceneObject(loaded, std::string(text));
        saved = JsonSS::GetObjectJson(loaded);
    } catch (const std::exception& error) {
        return std::string("loading a text threw: ") + error.what();
    }
    // Whatever a load left in the fields, the store writes as a text it reads back without a
    // complaint.
    world.GetLog().Clear();
    try {
        Engine::Component& again = Holder(world, "Again");
        JsonSS::LoadSceneObject(again, saved);
    } catch (const std::exception& error) {
        return std::string("loading a text the store wrote threw: ") + error.what();
    }
    if (const std::string complaints = Complaints(world.GetLog()); !complaints.empty()) {
        return "the store complains about a text it wrote: " + saved + complaints;
    }
    return {};
}

}  // namespace Brennock::JsonSS::Fuzz
