/*
 * Draws the scene's visible meshes through the main camera, lit by one fixed sun and faded by fog.
 * Init has to succeed before Draw is of use, and both need a current GL context. Draw clears the
 * target, drops the GPU copies of meshes that are gone, sets what the whole frame shares, then
 * walks the renderers and sets matrices, colour and texture for each. Upload supplies the geometry
 * from a cache keyed by the mesh's address, so a living mesh is converted only once.
 */
#include "engine/render/gl/GlScenePass.h"

#include <cmath>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Settings.h"
#include "engine/render/gl/GlMath.h"

namespace engine::gl {

namespace {

// Fog distance is the length of the view-space position, not its depth, so turning the camera on
// the spot leaves an object's fog unchanged. Locations 0 to 2 must match the attribute pointers
// set in Upload.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormal;
out vec3 vNormal;
out vec2 vUv;
out float vDistance;
void main() {
    vec4 view = uView * uModel * vec4(aPosition, 1.0);
    vNormal = uNormal * aNormal;
    vUv = aUv;
    vDistance = length(view.xyz);
    gl_Position = uProjection * view;
}
)";

// A face edge-on to the sun keeps 0.45 of its colour and one square to it keeps all. For fog, a
// distance of 50 and a density of 0.01 give d = 0.5: mode 1 keeps 0.5 of the lit colour, mode 2
// about 0.61 and mode 3 about 0.78. Alpha is not touched by light or fog.
const char* const kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in float vDistance;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uSun;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragment;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    // Both sides lit alike: meshes are drawn from either side.
    float light = abs(dot(normalize(vNormal), -uSun));
    vec3 lit = base.rgb * (0.45 + 0.55 * light);
    if (uFogMode > 0) {
        float d = vDistance * uFogDensity;
        float keep = uFogMode == 1 ? clamp(1.0 - d, 0.0, 1.0) : (uFogMode == 2 ? exp(-d) : exp(-d * d));
        lit = mix(uFogColor, lit, keep);
    }
    fragment = vec4(lit, base.a);
}
)";

// Copied to the card as it lies in memory; Upload takes its stride and offsets from this layout.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// Straight down and a little from the front left, as a sun past noon.
const Vector3 kSunDirection = Vector3(0.3f, -1.0f, 0.45f).normalized();

}  // namespace

GlScenePass::~GlScenePass() {
    for (auto& [key, mesh] : meshes_) Release(mesh);
}

// The zeroed names make a second call do nothing.
void GlScenePass::Release(GpuMesh& m) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    m.vbo = m.vao = 0;
}

bool GlScenePass::Init(std::string& error) { return program_.Build(kVertex, kFragment, error); }

// Gives the cached GPU copy of a mesh, building it on first sight, or null when the mesh cannot be
// drawn. The pointer leads into meshes_, so it holds only while that entry stays.
const GlScenePass::GpuMesh* GlScenePass::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    // A new mesh may get the address of a freed one, so the entry counts only if its weak owner is
    // still this mesh. An entry with 0 vertices records a mesh already refused, which is not
    // validated again.
    if (it != meshes_.end() && it->second.owner.lock() == mesh)
        return it->second.vertices > 0 ? &it->second : nullptr;
    GpuMesh& gpu = meshes_[mesh.get()];
    // The entry may hold the buffers of an earlier mesh at this address; overwriting their names
    // first would leak them.
    Release(gpu);
    gpu = GpuMesh{};
    // Set before the checks, so that a refused mesh is remembered too.
    gpu.owner = mesh;
    std::string problem = mesh->Validate();
    if (problem.empty() && mesh->triangleCount() == 0) problem = "it has no triangles";
    if (!problem.empty()) {
        Assets::WarnOnce("draw-mesh:" + std::to_string(reinterpret_cast<std::uintptr_t>(mesh.get())),
                         "A mesh is not drawn: " + problem);
        return nullptr;
    }
    // Flat shading: every triangle its own three vertices and its face's normal. The
    // engine's meshes carry no texture coordinates: the main texture is laid along the
    // local x and z axes, one repeat a metre.
    std::vector<Vertex> vertices;
    // One vertex for each index, as none are shared: a box of 12 triangles takes 36.
    vertices.reserve(mesh->triangles().size());
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = v[static_cast<std::size_t>(t[i])], b = v[static_cast<std::size_t>(t[i + 1])],
                      c = v[static_cast<std::size_t>(t[i + 2])];
        Vector3 n = Vector3::Cross(b - a, c - a);
        // A triangle without area has a zero cross product and so no direction; it takes up
        // instead.
        n = n.sqrMagnitude() > 0.0f ? n.normalized() : Vector3::up();
        for (const Vector3& p : {a, b, c}) vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {p.x, p.z}});
    }
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    // GL copies the data here, so the local vector may go afterwards.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment, so both must be bound before the
    // pointers are set.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    gpu.vertices = static_cast<GLsizei>(vertices.size());
    return &gpu;
}

void GlScenePass::Draw(int width, int height, GlTextures& textures) {
    Camera* camera = Camera::main();
    glViewport(0, 0, width, height);
    // A clear ignores the viewport but is cut by the scissor rectangle, so the test goes off
    // first.
    glDisable(GL_SCISSOR_TEST);
    Color clear(kSky[0], kSky[1], kSky[2], 1.0f);
    if (camera && camera->clearFlags() == Camera::ClearFlags::SolidColor) clear = camera->backgroundColor();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Meshes whose owners are gone.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // Done before the camera check, so buffers are freed even in frames that draw no mesh.
        if (it->second.owner.expired()) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    if (!camera) return;

    const Rect r = camera->pixelRect();
    // Written as negations so that a NaN size returns too.
    if (!(r.width >= 1.0f) || !(r.height >= 1.0f)) return;
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
               static_cast<GLsizei>(r.height));
    // The projections divide by far minus near, so near stays above zero and far beyond it: 0 and
    // 0 become 0.001 and 0.002.
    const float nearPlane = std::max(camera->nearClipPlane(), 1e-3f);
    const float farPlane = std::max(camera->farClipPlane(), nearPlane * 2.0f);
    const Mat4 projection =
        camera->orthographic()
            ? OrthographicMatrix(camera->orthographicSize(), camera->aspect(), nearPlane, farPlane)
            : PerspectiveMatrix(camera->fieldOfView(), camera->aspect(), nearPlane, farPlane);
    const Mat4 view = ViewMatrix(camera->transform());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Either side of a triangle may face the camera, which is why the shader lights both alike.
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms go to the program in use, so this comes before them.
    glUseProgram(program_.id());
    glUniformMatrix4fv(program_.Uniform("uView"), 1, GL_FALSE, view.data());
    glUniformMatrix4fv(program_.Uniform("uProjection"), 1, GL_FALSE, projection.data());
    glUniform3f(program_.Uniform("uSun"), kSunDirection.x, kSunDirection.y, kSunDirection.z);
    // 0 means no fog; 1 to 3 are the numbers the fragment shader tests for.
    int fogMode = 0;
    if (RenderSettings::fog()) {
        switch (RenderSettings::fogMode()) {
            case FogMode::Linear:
                fogMode = 1;
                break;
            case FogMode::Exponential:
                fogMode = 2;
                break;
            case FogMode::ExponentialSquared:
                fogMode = 3;
                break;
        }
    }
    const Color fog = RenderSettings::fogColor();
    const float density = RenderSettings::fogDensity();
    glUniform1i(program_.Uniform("uFogMode"), fogMode);
    glUniform3f(program_.Uniform("uFogColor"), fog.r, fog.g, fog.b);
    // A negative density would push the exponential factor above 1, and a NaN would spoil every
    // fogged pixel.
    glUniform1f(program_.Uniform("uFogDensity"), std::isfinite(density) ? std::max(density, 0.0f) : 0.0f);
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    // A bound sampler object overrides the texture's own wrapping and filtering on this unit.
    glBindSampler(0, textures.repeatSampler());

    // Looked up once, since the locations stay the same for all the objects below.
    const GLint modelAt = program_.Uniform("uModel"), normalAt = program_.Uniform("uNormal"),
                colorAt = program_.Uniform("uColor");
    for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->isVisible()) continue;
        GameObject& object = renderer->gameObject();
        // The & 31 keeps the shift within the mask's 32 bits; layer 5 tests bit value 32.
        if ((camera->cullingMask() & (1 << (object.layer() & 31))) == 0) continue;
        auto* filter = object.GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        const GpuMesh* mesh = Upload(filter->sharedMesh());
        if (!mesh) continue;
        const std::shared_ptr<Material> material = renderer->sharedMaterial();
        Color color = material ? material->color() : Color::white();
        GLuint texture = material ? textures.Get(material->mainTexture()) : 0;
        // The shader multiplies colour by texture, so the white one leaves the material's colour
        // as it is.
        if (!texture) texture = textures.white();
        const Mat4 model = ModelMatrix(object.transform());
        const auto normal = NormalMatrix(model);
        glUniformMatrix4fv(modelAt, 1, GL_FALSE, model.data());
        glUniformMatrix3fv(normalAt, 1, GL_FALSE, normal.data());
        glUniform4f(colorAt, color.r, color.g, color.b, color.a);
        // Blending costs the software renderer dearly per pixel: only see-through colours blend.
        if (color.a < 1.0f)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(mesh->vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh->vertices);
    }
    glBindVertexArray(0);
    // What is drawn after this pass is then not tested against the scene's depth.
    glDisable(GL_DEPTH_TEST);
}

}  // namespace engine::gl
