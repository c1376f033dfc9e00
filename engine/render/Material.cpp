/*
 * Stores shader inputs in one map per value type and gives renderers private material copies on
 * demand. A renderer keeps two parallel lists, the materials and a flag for whether each is its
 * own copy. Setting materials clears the flags, and asking for an instance makes the copy and sets
 * the flag.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/Assets.h"

namespace engine {

std::shared_ptr<Material> Material::Find(const std::string& name) {
    return Assets::FindOrWarn<Material>("material", name);
}

void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> t) { textures_[std::string(p)] = std::move(t); }
std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const {
    // The maps compare with std::less<>, so a string_view can be looked up without building a
    // string.
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second;
}
void Material::SetColor(std::string_view p, Color c) { colors_[std::string(p)] = c; }
Color Material::GetColor(std::string_view p) const {
    auto it = colors_.find(p);
    return it == colors_.end() ? Color::white() : it->second;
}
void Material::SetFloat(std::string_view p, float v) { floats_[std::string(p)] = v; }
float Material::GetFloat(std::string_view p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}
void Material::SetVector(std::string_view p, Vector4 v) { vectors_[std::string(p)] = v; }
Vector4 Material::GetVector(std::string_view p) const {
    auto it = vectors_.find(p);
    return it == vectors_.end() ? Vector4::zero() : it->second;
}
// An input explicitly set to its default still counts as present, unlike one that merely reads as
// the default.
bool Material::HasProperty(std::string_view p) const {
    return textures_.contains(p) || colors_.contains(p) || floats_.contains(p) || vectors_.contains(p);
}
void Material::EnableKeyword(std::string_view k) {
    // Keeps each keyword in the list at most once.
    if (!IsKeywordEnabled(k)) keywords_.emplace_back(k);
}
void Material::DisableKeyword(std::string_view k) { std::erase(keywords_, std::string(k)); }
bool Material::IsKeywordEnabled(std::string_view k) const {
    return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}
void Material::CopyPropertiesFromMaterial(const Material& other) {
    // The assignment overwrites everything, including shader, render queue and keywords, so the
    // name is set aside first. Textures are shared with the other material, not duplicated.
    std::string keep = name_;
    *this = other;
    name_ = std::move(keep);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (shared_.empty()) {
        shared_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        // Replaces only the first slot; others stay. Clearing the flag makes the next material()
        // call copy the new asset instead of editing it.
        shared_.front() = std::move(m);
        owned_.front() = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    shared_ = std::move(materials);
    // Both lists must keep the same length, as Instance indexes them with one slot number.
    owned_.assign(shared_.size(), false);
}

std::shared_ptr<Material> Renderer::Instance(std::size_t slot) {
    if (slot >= shared_.size() || !shared_[slot]) return nullptr;
    if (!owned_[slot]) {
        auto copy = std::make_shared<Material>(*shared_[slot]);
        copy->SetName(shared_[slot]->name() + " (Instance)");
        // The copy takes the asset's slot, so sharedMaterial() returns it from now on too. A
        // material named "Wood" becomes "Wood (Instance)", and later calls return the same object.
        shared_[slot] = std::move(copy);
        owned_[slot] = true;
    }
    return shared_[slot];
}

std::shared_ptr<Material> Renderer::material() { return Instance(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> out;
    // Empty slots stay as nulls, so positions match the shared list.
    for (std::size_t i = 0; i < shared_.size(); ++i) out.push_back(Instance(i));
    return out;
}

}  // namespace engine
