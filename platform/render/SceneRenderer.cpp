/*
 * Turns the item lists of a view into instanced OpenGL draws. The constructor links two programs
 * and packs the shapes into one vertex and one index buffer, held by one vertex array. Draw sets
 * the state for a pass and gives its list to DrawItems, which fills _order and _instances, uploads
 * them through UploadInstances and cuts the list into runs for DrawRun. Both vectors are refilled
 * for each list, and a place in one is the same place in the other. DrawRun relies on the program
 * and vertex array that Draw has bound.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "platform/render/MeshGeometry.h"
#include "platform/render/ShaderProgram.h"

namespace Vitrok::Platform {

namespace {

// Locations 0 to 2 advance by vertex and 3 to 10 by instance; the numbers must match those in
// UploadMeshes and DrawRun. The model matrix arrives as four columns because one attribute holds
// at most four floats. A mirrored model has a negative determinant, which would turn the cofactor
// normals inward, so its sign is multiplied back in. The look travels as a float and is rounded:
// 2.0 + 0.5 is cut to 2.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iLit;
layout(location = 8) in vec4 iShaded;
layout(location = 9) in vec4 iUv;
layout(location = 10) in vec4 iLook;

uniform mat4 uViewProjection;

out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec2 vFaceUv;
flat out vec4 vLit;
flat out vec4 vShaded;
flat out int vLook;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals through the inverse transpose, up to a scale: the cofactors of the model's 3x3.
    mat3 m = mat3(model);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = sign(dot(m[0], cross(m[1], m[2])));
    vNormal = cofactors * aNormal * handedness;
    vWorld = world.xyz;
    vUv = aUv * iUv.xy + iUv.zw;
    vFaceUv = aUv;
    vLit = iLit;
    vShaded = iShaded;
    vLook = int(iLook.x + 0.5);
    gl_Position = uViewProjection * world;
}
)";

// The look constants must match the numbers put in iLook.x; a value outside 1 to 4 is shaded as
// TOON. A shadow returns before the lighting: its alpha is 0.30 at the centre of the face, starts
// to fade at radius 0.45 and is 0 from radius 1, so the quad's corners stay invisible.
// uLightDirection points away from the light, hence the minus, and must have unit length since it
// is not normalised here. With a band of 0.01, ndl of -0.01 is fully shaded, 0 is half and 0.01 is
// fully lit.
constexpr const char* kFragmentShader = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec2 vFaceUv;
flat in vec4 vLit;
flat in vec4 vShaded;
flat in int vLook;

uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uCameraPosition;
uniform sampler2D uTexture;
uniform int uHasTexture;

out vec4 fragColor;

const int TOON = 0;
const int UNLIT = 1;
const int WATER = 2;
const int GLASS = 3;
const int SHADOW = 4;

void main() {
    vec4 texel = uHasTexture != 0 ? texture(uTexture, vUv) : vec4(1.0);
    if (vLook == SHADOW) {
        float r = length(vFaceUv * 2.0 - 1.0);
        fragColor = vec4(0.05, 0.07, 0.15, 0.30 * (1.0 - smoothstep(0.45, 1.0, r)));
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float facing = max(dot(n, toEye), 0.0);
    float ndl = dot(n, -uLightDirection);
    // The hard step, softened over a pixel or so to keep its edge clean.
    float band = max(fwidth(ndl), 0.01);
    float lit = smoothstep(-band, band, ndl);
    vec3 litColour = vLit.rgb * uLightColor;

    if (vLook == UNLIT) {
        fragColor = vec4(vLit.rgb * texel.rgb, vLit.a * texel.a);
    } else if (vLook == WATER) {
        vec3 water = mix(vShaded.rgb, litColour, 0.65 + 0.35 * lit);
        vec3 colour = mix(water, texel.rgb, texel.a);
        colour = mix(colour, vec3(1.0), pow(1.0 - facing, 4.0) * 0.35);
        fragColor = vec4(colour, vLit.a);
    } else if (vLook == GLASS) {
        vec3 colour = mix(vShaded.rgb, litColour, 0.6 + 0.4 * lit);
        float edge = min(min(vFaceUv.x, 1.0 - vFaceUv.x), min(vFaceUv.y, 1.0 - vFaceUv.y));
        float frame = 1.0 - smoothstep(0.035, 0.05, edge);
        float diagonal = vFaceUv.x + vFaceUv.y;
        float glint = smoothstep(0.50, 0.54, diagonal) * (1.0 - smoothstep(0.66, 0.70, diagonal)) +
                      smoothstep(0.76, 0.78, diagonal) * (1.0 - smoothstep(0.82, 0.84, diagonal));
        float fresnel = pow(1.0 - facing, 3.0);
        colour = mix(colour, vec3(1.0), clamp(glint * 0.45 + frame * 0.55 + fresnel * 0.3, 0.0, 1.0));
        float alpha = clamp(vLit.a * texel.a + glint * 0.25 + frame * 0.5 + fresnel * 0.2, 0.0, 1.0);
        fragColor = vec4(colour * texel.rgb, alpha);
    } else {
        vec3 colour = mix(vShaded.rgb, litColour, lit) * texel.rgb;
        float rim = smoothstep(0.55, 0.95, 1.0 - facing) * mix(0.10, 0.28, lit);
        fragColor = vec4(colour + rim * vec3(1.0, 0.97, 0.9), vLit.a * texel.a);
    }
}
)";

// Makes one triangle larger than the screen from the vertex number alone: 0, 1 and 2 give the
// corners (-1, -1), (3, -1) and (-1, 3). Clipping leaves exactly the screen, over which vHeight
// runs from 0 at the bottom to 1 at the top.
constexpr const char* kSkyVertexShader = R"(
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vHeight = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The smoothstep flattens the gradient at both ends: a quarter of the way up, the colour has gone
// just 16% of the way to uTop.
constexpr const char* kSkyFragmentShader = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

// A shape must be listed here to be drawn: one left out would keep a range of zero indices in
// _meshes, and its draws would show nothing.
constexpr Engine::MeshShape kShapes[] = {Engine::MeshShape::Cube,    Engine::MeshShape::Sphere,
                                         Engine::MeshShape::Capsule, Engine::MeshShape::Cylinder,
                                         Engine::MeshShape::Plane,   Engine::MeshShape::Quad};

// The enumerator's value is the slot in _meshes, which has six and is read without a bounds check,
// so the values must stay below six.
std::size_t ShapeIndex(Engine::MeshShape shape) {
    return static_cast<std::size_t>(shape);
}

}  // namespace

// Needs a current context from the first member on, as the initialisers already create OpenGL
// objects.
SceneRenderer::SceneRenderer()
    : _program(BuildProgram("scene", kVertexShader, kFragmentShader)),
      _skyProgram(BuildProgram("sky", kSkyVertexShader, kSkyFragmentShader)),
      _vertexArray(MakeVertexArray()),
      _emptyArray(MakeVertexArray()),
      _vertices(MakeBuffer()),
      _indices(MakeBuffer()),
      _instanceBuffer(MakeBuffer()) {
    // Locations are fixed once a program is linked, so they are looked up once. A name the linker
    // finds unused gives -1, and setting a uniform at -1 does nothing.
    _viewProjection = glGetUniformLocation(_program.Get(), "uViewProjection");
    _lightDirection = glGetUniformLocation(_program.Get(), "uLightDirection");
    _lightColor = glGetUniformLocation(_program.Get(), "uLightColor");
    _cameraPosition = glGetUniformLocation(_program.Get(), "uCameraPosition");
    _hasTexture = glGetUniformLocation(_program.Get(), "uHasTexture");
    _skyTop = glGetUniformLocation(_skyProgram.Get(), "uTop");
    _skyBottom = glGetUniformLocation(_skyProgram.Get(), "uBottom");
    // glUniform calls act on the program in use, so it is bound first. The sampler keeps its
    // value, unit 0, which is why DrawRun binds to GL_TEXTURE0 and never sets it again.
    glUseProgram(_program.Get());
    glUniform1i(glGetUniformLocation(_program.Get(), "uTexture"), 0);
    UploadMeshes();
}

// Appends the shapes one after another to shared arrays, so that a single vertex array serves them
// all.
void SceneRenderer::UploadMeshes() {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const Engine::MeshShape shape : kShapes) {
        const MeshGeometry geometry = BuildGeometry(shape);
        // Taken before this shape's indices are appended, so the current size is where they will
        // start: after shapes with 36 indices in total, firstIndex is 36.
        _meshes[ShapeIndex(shape)] = {static_cast<GLsizei>(indices.size()),
                                      static_cast<GLsizei>(geometry.indices.size())};
        // Indices count from the start of the shared buffer: WebGL 2 draws have no base vertex.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), geometry.vertices.begin(), geometry.vertices.end());
        // With 24 vertices stored before this shape, its index 2 becomes 26.
        for (const std::uint32_t index : geometry.indices) {
            indices.push_back(base + index);
        }
    }
    // Bound before the buffers because the element buffer binding and the attribute pointers are
    // recorded in the vertex array that is current.
    glBindVertexArray(_vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so _vertices must still be bound here.
    const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(MeshVertex, position));
    attribute(1, 3, offsetof(MeshVertex, normal));
    attribute(2, 2, offsetof(MeshVertex, uv));
    // A divisor of 1 moves these attributes on once per instance. Their pointers are left to
    // DrawRun, since they change with each run.
    for (GLuint location = 3; location <= 10; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
}

void SceneRenderer::Draw(const SceneView& view, int width, int height) {
    _drawCalls = 0;
    glViewport(0, 0, width, height);
    // glClear obeys the scissor test and the depth mask. Left on, the first would clear just a
    // part of the target; with the mask off, old depths would survive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Comes before the camera check, so a view without a camera still shows the sky and counts one
    // draw call.
    DrawSky(view);
    if (!view.hasCamera) {
        return;
    }

    glUseProgram(_program.Get());
    // Applied from right to left: world to eye space, then to clip space. The shader multiplies
    // each world position by this product.
    const Engine::Matrix4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_lightDirection, 1, glm::value_ptr(view.lightDirection));
    glUniform3f(_lightColor, view.lightColor.r, view.lightColor.g, view.lightColor.b);
    glUniform3fv(_cameraPosition, 1, glm::value_ptr(view.cameraPosition));
    glBindVertexArray(_vertexArray.Get());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world is left-handed; the shapes wind outward in its right-handed arithmetic, which
    // shows their front faces clockwise on screen.
    glFrontFace(GL_CW);

    // The depth test settles what is in front among opaque items, so their order is free and can
    // be changed to make longer runs.
    glDisable(GL_BLEND);
    DrawItems(view, view.opaque, true);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 ×
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Shadows and see-through items are still tested against the opaque depths but write none, so
    // they cannot hide what is drawn after them.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows a little towards the eye, so that they win the depth test against a
    // surface in the same plane instead of flickering.
    glPolygonOffset(-1.0f, -4.0f);
    DrawItems(view, view.shadows, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Not sorted by batch: blending depends on the order, so the list is drawn as it comes.
    DrawItems(view, view.transparent, false);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void SceneRenderer::DrawSky(const SceneView& view) {
    // Each channel goes part of the way to 1: a red of 0.2 becomes 0.2 + 0.8 × 0.55 = 0.64, a blue
    // of 0.2 becomes 0.56.
    const Engine::Color& top = view.background;
    // Paler towards the horizon, as a clear sky is.
    const Engine::Color bottom{top.r + (1.0f - top.r) * 0.55f, top.g + (1.0f - top.g) * 0.55f,
                               top.b + (1.0f - top.b) * 0.45f, 1.0f};
    // With the depth test off no depth is written either, so the cleared depth stays and the items
    // cover the sky.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(_skyProgram.Get());
    glUniform3f(_skyTop, top.r, top.g, top.b);
    glUniform3f(_skyBottom, bottom.r, bottom.g, bottom.b);
    // The core profile refuses to draw without a vertex array, even though this shader reads no
    // attributes.
    glBindVertexArray(_emptyArray.Get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_drawCalls;
}

void SceneRenderer::DrawItems(const SceneView& view, const std::vector<DrawItem>& items,
                              bool sortByBatch) {
    if (items.empty()) {
        return;
    }
    // The pointers refer into the caller's list and are good for this call alone; clearing keeps
    // the memory for the next list.
    _order.clear();
    for (const DrawItem& item : items) {
        _order.push_back(&item);
    }
    if (sortByBatch) {
        // Brings equal shapes together, and equal textures within a shape. Items equal in both may
        // come out in either order.
        std::sort(_order.begin(), _order.end(), [](const DrawItem* a, const DrawItem* b) {
            return a->mesh != b->mesh ? a->mesh < b->mesh : a->texture < b->texture;
        });
    }
    _instances.clear();
    for (const DrawItem* item : _order) {
        _instances.push_back(item->data);
    }
    UploadInstances();
    std::size_t start = 0;
    // Goes one step past the last item to close the final run; the size is tested first, so that
    // step reads no item. For A A B it draws two from 0, then one from 2. An unsorted A B A takes
    // three draws, as just neighbours are joined.
    for (std::size_t at = 1; at <= _order.size(); ++at) {
        const bool runEnds = at == _order.size() || _order[at]->mesh != _order[start]->mesh ||
                             _order[at]->texture != _order[start]->texture;
        if (runEnds) {
            DrawRun(view, *_order[start], start, at - start);
            start = at;
        }
    }
}

void SceneRenderer::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer.Get());
    const std::size_t bytes = _instances.size() * sizeof(InstanceData);
    // Grows to at least double and never shrinks: from 1000 bytes, a need of 1200 gives 2000 and a
    // need of 3000 gives 3000.
    if (bytes > _instanceCapacity) {
        _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
    }
    // A fresh store each time, so that the driver need not wait for the previous frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
    // Fills the used front part; what lies behind it is undefined, and no run reaches that far.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());
}

// Draws `count` instances from place `start` in _instances; `first` stands for the whole run,
// whose items share its shape and texture.
void SceneRenderer::DrawRun(const SceneView& view, const DrawItem& first, std::size_t start,
                            std::size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer.Get());
    // Instanced draws here cannot start at a later instance, so the attribute pointers are moved
    // to the run's first one instead.
    const std::size_t base = start * sizeof(InstanceData);
    const auto pointer = [base](GLuint location, std::size_t offset) {
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + offset));
    };
    // The matrix takes locations 3 to 6, one column each, in the order in which the vertex shader
    // puts them together.
    for (GLuint column = 0; column < 4; ++column) {
        pointer(3 + column, offsetof(InstanceData, model) + column * sizeof(Engine::Vector4));
    }
    pointer(7, offsetof(InstanceData, lit));
    pointer(8, offsetof(InstanceData, shaded));
    pointer(9, offsetof(InstanceData, uv));
    pointer(10, offsetof(InstanceData, look));

    // A negative index means no texture. The look-up may upload an image, so it comes before the
    // binding below.
    const GLuint texture =
        first.texture >= 0 ? _textures.Find(view.textures[static_cast<std::size_t>(first.texture)])
                           : 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Tells the shader to use white in place of a sample when no texture is bound.
    glUniform1i(_hasTexture, texture != 0 ? 1 : 0);

    const MeshRange& mesh = _meshes[ShapeIndex(first.mesh)];
    // The offset into the index buffer is in bytes: a firstIndex of 36 becomes 144.
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(
                                static_cast<std::size_t>(mesh.firstIndex) * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(count));
    ++_drawCalls;
}

}  // namespace Vitrok::Platform
