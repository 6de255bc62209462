#pragma once

#include <string>
#include <vector>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Testing {

// Where probes write down the hooks they hear, in order: "Awake:A", "Start:B", ...
using Journal = std::vector<std::string>;

// A component that records its hooks. `journal` and `label` are template fields, so copies
// record into the same journal under the same label.
class Probe : public Engine::Component {
    ENGINE_COMPONENT("Testing.Probe", Probe, Engine::Component)

public:
    Probe() = default;
    Probe(Journal& journal, std::string label) : journal(&journal), label(std::move(label)) {}

    Journal* journal = nullptr;
    std::string label;
    int updates = 0;  // runtime: not part of the template

    void Record(const std::string& hook) {
        if (journal) {
            journal->push_back(hook + ":" + label);
        }
    }

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        ++updates;
        Record("Update");
    }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    static void Describe(Engine::TypeBuilder<Probe>& type) {
        type.Field("journal", &Probe::journal);
        type.Field("label", &Probe::label);
    }
};

}  // namespace Testing
