#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace engine {

// Named shader inputs: textures, colours, floats and vectors. A material is an asset
// shared by everything that uses it; copy it for a private one.
class Material {
public:
    explicit Material(std::string shader = "Standard", std::string name = {})
        : name_(std::move(name)), shader_(std::move(shader)) {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    static std::shared_ptr<Material> Create(std::string shader = "Standard", std::string name = {}) {
        return std::make_shared<Material>(std::move(shader), std::move(name));
    }
    // The material registered under `name` with Assets, or null (logged once).
    static std::shared_ptr<Material> Find(const std::string& name);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string s) { shader_ = std::move(s); }
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int q) { renderQueue_ = q; }

    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    // Null when unset.
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetColor(std::string_view property, Color c);
    // Unset colours read as white, as a fresh shader input does.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    // Unset floats read as 0.
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int v) { SetFloat(property, static_cast<float>(v)); }
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetVector(std::string_view property, Vector4 v);
    Vector4 GetVector(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    void EnableKeyword(std::string_view k);
    void DisableKeyword(std::string_view k);
    bool IsKeywordEnabled(std::string_view k) const;
    // Copies every property of `other` (not its name).
    void CopyPropertiesFromMaterial(const Material& other);

private:
    std::string name_;
    std::string shader_;
    int renderQueue_ = 2000;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::vector<std::string> keywords_;
};

// Draws an object with materials. `sharedMaterials` are the assets themselves: editing
// one changes every renderer that uses it, for as long as the asset lives. `material()`
// gives this renderer its own copy of the first one, made on first access and kept.
class Renderer : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    bool isVisible() const { return enabled_ && isActiveAndEnabled(); }

    std::shared_ptr<Material> sharedMaterial() const { return shared_.empty() ? nullptr : shared_.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return shared_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own copy of the first material (null when there is none).
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> m) { SetSharedMaterials(std::move(m)); }

private:
    std::shared_ptr<Material> Instance(std::size_t slot);
    bool enabled_ = true;
    std::vector<std::shared_ptr<Material>> shared_;
    // Which slots hold this renderer's own copies.
    std::vector<bool> owned_;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
};

}  // namespace engine
