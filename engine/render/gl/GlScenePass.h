#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>

#include "engine/physics/Mesh.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextures.h"

namespace engine::gl {

// The 3D scene through Camera::main(): the camera's clear colour (or a plain sky), every
// shown MeshRenderer with a MeshFilter in its material's colour and main texture, lit by
// one sun and fogged as RenderSettings say. Meshes are uploaded once; one with no
// triangles or with broken vertices is skipped, and said once.
class GlScenePass {
public:
    GlScenePass() = default;
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    bool Init(std::string& error);
    // Draws into the bound framebuffer of `width` x `height` pixels.
    void Draw(int width, int height, GlTextures& textures);

    // The sky drawn behind a camera that clears to its skybox.
    static constexpr float kSky[3] = {0.56f, 0.74f, 0.92f};

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        GLuint vao = 0, vbo = 0;
        GLsizei vertices = 0;
    };
    const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    void Release(GpuMesh& m);

    GlProgram program_;
    std::map<const Mesh*, GpuMesh> meshes_;
};

}  // namespace engine::gl
