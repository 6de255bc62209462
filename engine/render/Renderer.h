#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

// Draws a mesh with an ordered list of materials. The materials are shared (with the template
// and its other copies) until the renderer is asked for its own copies, which it then keeps.
class Renderer : public Component {
    ENGINE_COMPONENT("Renderer", Renderer, Component)

public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material slot, as shared; nullptr when there is none.
    const std::shared_ptr<Material>& SharedMaterial() const;

    // Replaces the first material; the renderer makes its own copy of it on its next use.
    void SetMaterial(std::shared_ptr<Material> material);
    // The renderer's own copy of its first material, made on first use: changing it changes
    // this renderer only. An engine error when the renderer has no material.
    Material& OwnMaterial();
    std::shared_ptr<Material> OwnMaterialShared();
    // The renderer's own copies of all its materials, in slot order.
    std::vector<Material*> OwnMaterials();

private:
    static void Describe(TypeBuilder<Renderer>& type);
    void MakeOwn(std::size_t slot);

    bool _enabled = true;
    std::shared_ptr<Mesh> _mesh;
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _own;  // runtime: which slots hold this renderer's own copies
};

}  // namespace Engine
