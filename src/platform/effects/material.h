#pragma once
// Materials: named float, colour and texture properties that renderers hand
// to their shaders, and the rule by which a renderer shares or owns one.
//
// A renderer's sharedMaterial is the asset itself: setting a property on it
// changes every renderer that uses it. material() gives the renderer its own
// copy, made on first access (from the shared one, or a blank one) and kept
// from then on; sharedMaterial then returns that copy too.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"
#include "platform/ui/widgets.h"

namespace engine {

class Material : public Asset {
public:
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    // 0 for a property never set, as engines do.
    float GetFloat(const std::string& property) const;
    void SetColor(const std::string& property, const Color& value) { colors_[property] = value; }
    Color GetColor(const std::string& property) const;  // white when never set
    void SetTexture(const std::string& property, std::shared_ptr<Sprite> texture) {
        textures_[property] = std::move(texture);
    }
    std::shared_ptr<Sprite> GetTexture(const std::string& property) const;
    // Where a texture starts, in texture units (scrolling textures move it).
    void SetTextureOffset(const std::string& property, const Vector2& offset) { offsets_[property] = offset; }
    Vector2 GetTextureOffset(const std::string& property) const;  // (0, 0) when never set
    bool HasProperty(const std::string& property) const;

    // The main colour and texture ("_Color", "_MainTex").
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Sprite>>& textures() const { return textures_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Sprite>> textures_;
    std::map<std::string, Vector2> offsets_;
};

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// The part every effect renderer shares: its material and shadow flags.
class EffectRenderer : public Component {
public:
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy (see the top of this file).
    Material& material();
    bool ownsMaterial() const { return ownsMaterial_; }
    // Every material slot: the main one first, then `additionalMaterials`.
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    // Replaces every slot; the first becomes the shared main material.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    static void Bind(TypeBuilder<EffectRenderer>& t);

private:
    std::shared_ptr<Material> material_;
    std::vector<std::shared_ptr<Material>> additionalMaterials_;
    bool ownsMaterial_ = false;
};

template <>
struct EnumValues<ShadowCastingMode> : EnumUpTo<ShadowCastingMode::ShadowsOnly> {};

}  // namespace engine
