#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "store/BinaryObject.h"
#include "store/ISaveLoad.h"

namespace Testing {

// A data object of the tests' own, registered as "Testing.StashData" in SnapshotComponents.cpp.
class StashData : public BinaryObject {
public:
    int value = 0;
    std::string label;

    template <class Archive>
    void serialize(Archive& archive) {
        archive(value, label);
    }
};

// A node of a graph for the binary store: numbers, texts, children (null ones included).
class GraphNode : public BinaryObject {
public:
    double number = 0.0;
    bool flag = false;
    std::string text;
    std::vector<float> samples;
    std::vector<std::shared_ptr<BinaryObject>> children;

    template <class Archive>
    void serialize(Archive& archive) {
        archive(number, flag, text, samples, children);
    }
};

// Registered with cereal nowhere: the stores must refuse it.
class UnregisteredData : public BinaryObject {
public:
    int value = 0;

    template <class Archive>
    void serialize(Archive& archive) {
        archive(value);
    }
};

// A savable thing that keeps one number: it hands out a StashData of it and takes one back,
// and records every object it was given.
class Stash : public Engine::Component, public Stowhold::ISaveLoad {
    ENGINE_COMPONENT("Testing.Stash", Stash, Engine::Component)

public:
    int value = 0;
    std::vector<std::shared_ptr<BinaryObject>> received;
    int loads = 0;

    std::shared_ptr<BinaryObject> GetSaveData() override;
    void Load(const std::shared_ptr<BinaryObject>& o) override;

private:
    static void Describe(Engine::TypeBuilder<Stash>& type);
};

// A savable thing whose data type was never registered.
class Unsaveable : public Engine::Component, public Stowhold::ISaveLoad {
    ENGINE_COMPONENT("Testing.Unsaveable", Unsaveable, Engine::Component)

public:
    std::shared_ptr<BinaryObject> GetSaveData() override;
    void Load(const std::shared_ptr<BinaryObject>&) override {}
};

// Something that is not savable, for objects without an ISaveLoad component.
class Plain : public Engine::Component {
    ENGINE_COMPONENT("Testing.Plain", Plain, Engine::Component)
};

}  // namespace Testing
