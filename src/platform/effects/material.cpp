/*
 * Looks up material properties by name, with a default for a missing one, and decides whether a
 * renderer uses a shared material or its own copy. The ownsMaterial_ flag carries that decision:
 * material() sets it after copying, and SetSharedMaterial clears it, so the next material() call
 * copies again. SetSharedMaterials goes through the same path for the first slot.
 */
#include "platform/effects/material.h"

namespace engine {

float Material::GetFloat(const std::string& property) const {
    const auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& property) const {
    const auto it = colors_.find(property);
    return it == colors_.end() ? Color{} : it->second;
}

std::shared_ptr<Sprite> Material::GetTexture(const std::string& property) const {
    const auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
    const auto it = offsets_.find(property);
    return it == offsets_.end() ? Vector2{0, 0} : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    // Offsets do not count: a name that has only a texture offset reports false.
    return floats_.contains(property) || colors_.contains(property) || textures_.contains(property);
}

void EffectRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

Material& EffectRenderer::material() {
    if (!ownsMaterial_) {
        // The copy has its own property maps, but its texture pointers still refer to the same
        // sprites. Don't keep the returned reference across SetSharedMaterial, which drops this
        // renderer's hold on the copy.
        auto copy = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        copy->name = (material_ ? material_->name : std::string("Default-Material")) + " (Instance)";
        copy->path.clear();  // made at run time, not read from content
        material_ = std::move(copy);
        ownsMaterial_ = true;
    }
    return *material_;
}

std::vector<std::shared_ptr<Material>> EffectRenderer::sharedMaterials() const {
    // The main slot is listed even when null, so the result has at least one element.
    std::vector<std::shared_ptr<Material>> all{material_};
    all.insert(all.end(), additionalMaterials_.begin(), additionalMaterials_.end());
    return all;
}

void EffectRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // A null slot stands in for an empty list, so front() and begin() + 1 below stay valid.
    if (materials.empty()) materials.push_back(nullptr);
    SetSharedMaterial(materials.front());
    additionalMaterials_.assign(materials.begin() + 1, materials.end());
}

void EffectRenderer::Bind(TypeBuilder<EffectRenderer>& t) {
    t.field("material", &EffectRenderer::material_)
        .field("additionalMaterials", &EffectRenderer::additionalMaterials_)
        .field("shadowCastingMode", &EffectRenderer::shadowCastingMode)
        .field("receiveShadows", &EffectRenderer::receiveShadows);
}

}  // namespace engine
