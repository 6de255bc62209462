/*
 * Keeps a renderer's material slots, which start out shared and are cloned one by one when an own
 * copy is asked for. _own marks the slots that already hold a private clone: the setters clear
 * marks, MakeOwn sets them, and the Own functions all go through MakeOwn.
 */
#include "engine/render/Renderer.h"

#include "engine/reflection/TypeBuilder.h"

namespace Engine {

void Renderer::Describe(TypeBuilder<Renderer>& type) {
    type.Field("enabled", &Renderer::_enabled).Public();
    type.Field("mesh", &Renderer::_mesh).Public();
    type.Field("sharedMaterials", &Renderer::_materials).Public();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _own.assign(_materials.size(), false);
}

const std::shared_ptr<Material>& Renderer::SharedMaterial() const {
    // A static null pointer gives the returned reference something to refer to when the list is
    // empty.
    static const std::shared_ptr<Material> kNone;
    return _materials.empty() ? kNone : _materials.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
    } else {
        _materials.front() = std::move(material);
    }
    _own.resize(_materials.size(), false);
    // The incoming material may be shared, so the slot must be cloned again before it is changed.
    _own.front() = false;
}

Material& Renderer::OwnMaterial() {
    return *OwnMaterialShared();
}

std::shared_ptr<Material> Renderer::OwnMaterialShared() {
    if (_materials.empty() || !_materials.front()) {
        throw EngineError("Renderer on '" + Name() + "' has no material");
    }
    MakeOwn(0);
    return _materials.front();
}

std::vector<Material*> Renderer::OwnMaterials() {
    std::vector<Material*> own;
    for (std::size_t slot = 0; slot < _materials.size(); ++slot) {
        // Empty slots are skipped, so positions can shift: slots {A, null, B} give two pointers,
        // with B at index 1.
        if (_materials[slot]) {
            MakeOwn(slot);
            own.push_back(_materials[slot].get());
        }
    }
    return own;
}

// The slot must exist and hold a material. Once marked, it is not cloned again, so earlier changes
// and pointers to the copy stay good.
void Renderer::MakeOwn(std::size_t slot) {
    _own.resize(_materials.size(), false);
    if (!_own[slot]) {
        _materials[slot] = _materials[slot]->Clone();
        _own[slot] = true;
    }
}

}  // namespace Engine
