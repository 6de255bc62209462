#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Error.h"
#include "engine/math/Math.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace Testing {

using UiJournal = std::vector<std::string>;

// Takes pointer downs, drags and ups and writes them down as "down:label:pointer".
class PointerRecorder : public Engine::Component,
                        public Engine::PointerDownReceiver,
                        public Engine::PointerDragReceiver,
                        public Engine::PointerUpReceiver {
    ENGINE_COMPONENT("Testing.PointerRecorder", PointerRecorder, Engine::Component)

public:
    PointerRecorder() = default;
    PointerRecorder(UiJournal& journal, std::string label)
        : journal(&journal), label(std::move(label)) {}

    UiJournal* journal = nullptr;
    std::string label;
    bool failOnDown = false;
    std::vector<Engine::PointerEvent> events;

    void PointerDown(const Engine::PointerEvent& event) override {
        Note("down", event);
        if (failOnDown) {
            throw Engine::EngineError("recorder refuses downs");
        }
    }
    void PointerDrag(const Engine::PointerEvent& event) override { Note("drag", event); }
    void PointerUp(const Engine::PointerEvent& event) override { Note("up", event); }

private:
    void Note(const std::string& kind, const Engine::PointerEvent& event) {
        events.push_back(event);
        if (journal) {
            journal->push_back(kind + ":" + label + ":" + std::to_string(event.pointerId));
        }
    }
};

// A fresh world with one canvas at the reference resolution on a screen of the same size, so
// that a canvas unit is a pixel: canvas (x, y) is screen (x, 1920 - y).
class UiTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kScreenHeight = 1920.0f;

    UiTest() { world.GetLog().SetSink({}); }

    Engine::Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
        Engine::GameObject& object = world.CreateObject(name);
        Engine::Canvas& made = object.AddComponent<Engine::Canvas>();
        made.SetSortOrder(sortOrder);
        return made;
    }

    // An element pinned at its parent's centre plus `offset` (canvas units, y up) with an image
    // that catches the pointer.
    Engine::GameObject& Box(const std::string& name, Engine::GameObject& parent,
                            Engine::Vector2 offset, Engine::Vector2 size, bool withImage = true) {
        Engine::GameObject& object = world.CreateObject(name, &parent.GetTransform());
        object.AddComponent<Engine::UiRect>().Place(Engine::Vector2(0.5f), offset, size);
        if (withImage) {
            object.AddComponent<Engine::Image>();
        }
        return object;
    }

    // A screen point from a canvas point of the default canvas.
    static Engine::Vector2 Screen(float x, float yUp) { return {x, kScreenHeight - yUp}; }

    void Down(int id, Engine::Vector2 at) { world.GetUi().QueuePointerDown(id, at); }
    void Move(int id, Engine::Vector2 at) { world.GetUi().QueuePointerMove(id, at); }
    void Up(int id, Engine::Vector2 at) { world.GetUi().QueuePointerUp(id, at); }
    void Tap(int id, Engine::Vector2 at) {
        Down(id, at);
        Up(id, at);
    }
    void Frame() { world.Step(kFrame); }

    std::vector<std::string> Errors() { return world.GetLog().Messages(Engine::LogLevel::Error); }

    Engine::World world;
    Engine::Canvas& canvas = MakeCanvas("Canvas");
    Engine::GameObject& root = canvas.GetGameObject();
};

}  // namespace Testing
