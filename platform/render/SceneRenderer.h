#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/render/GlObjects.h"
#include "platform/render/SceneGatherer.h"
#include "platform/render/TextureCache.h"

namespace Vitrok::Platform {

// Draws a SceneView with OpenGL: the sky, the opaque items, the ground shadows, then the
// see-through items back to front. The shapes are uploaded once; each run of items that share
// a shape and a texture is one instanced draw call. Needs a current OpenGL 3.3 core context.
class SceneRenderer {
public:
    SceneRenderer();

    // Draws into the bound framebuffer, `width` × `height` pixels.
    void Draw(const SceneView& view, int width, int height);

    // Draw calls issued by the latest Draw, sky included.
    int DrawCalls() const { return _drawCalls; }

private:
    struct MeshRange {
        GLsizei firstIndex = 0;
        GLsizei indexCount = 0;
    };

    void UploadMeshes();
    void SetUpInstanceAttributes();
    void DrawSky(const SceneView& view);
    void DrawItems(const SceneView& view, const std::vector<DrawItem>& items, bool sortByBatch);
    void DrawRun(const SceneView& view, const DrawItem& first, std::size_t start,
                 std::size_t count);
    void UploadInstances();

    GlProgram _program;
    GlProgram _skyProgram;
    GlVertexArray _vertexArray;
    GlVertexArray _emptyArray;
    GlBuffer _vertices;
    GlBuffer _indices;
    GlBuffer _instanceBuffer;
    std::size_t _instanceCapacity = 0;
    std::array<MeshRange, 6> _meshes{};
    TextureCache _textures;

    std::vector<const DrawItem*> _order;  // reused every frame
    std::vector<InstanceData> _instances;

    GLint _viewProjection = -1;
    GLint _lightDirection = -1;
    GLint _lightColor = -1;
    GLint _cameraPosition = -1;
    GLint _hasTexture = -1;
    GLint _skyTop = -1;
    GLint _skyBottom = -1;
    int _drawCalls = 0;
};

}  // namespace Vitrok::Platform
