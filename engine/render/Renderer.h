#pragma once
// Renderers: the materials an object is drawn with, and its shadow flags. Nothing is drawn.
// `sharedMaterials` are the assets as assigned; `materials()` gives this renderer its own
// copies on first use (so tinting one body does not tint every body using the asset) and the
// renderer uses those copies from then on.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Component {
 public:
  std::vector<MaterialPtr> sharedMaterials;
  bool receiveShadows = true;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  // The world box the renderer would draw in; set by whoever builds its geometry.
  Bounds bounds{};

  MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
  void SetSharedMaterial(MaterialPtr m);
  // This renderer's own copies (made on first use).
  const std::vector<MaterialPtr>& materials();
  MaterialPtr material();
  void SetMaterials(std::vector<MaterialPtr> ms) {
    sharedMaterials = std::move(ms);
    ownCopies_ = true;
  }
  // The per-renderer overrides: a copy of the block is kept; none (or an empty block) removes them.
  void SetPropertyBlock(const MaterialPropertyBlock* block) {
    hasPropertyBlock_ = block && !block->isEmpty();
    propertyBlock_ = hasPropertyBlock_ ? *block : MaterialPropertyBlock{};
  }
  bool HasPropertyBlock() const { return hasPropertyBlock_; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock_; }
  // The overrides of one material slot, above the whole-renderer ones: the same rules, per slot.
  // A slot that holds none reads as an empty block.
  void SetPropertyBlock(const MaterialPropertyBlock* block, int materialIndex) {
    if (block && !block->isEmpty())
      slotBlocks_[materialIndex] = *block;
    else
      slotBlocks_.erase(materialIndex);
  }
  bool HasPropertyBlock(int materialIndex) const { return slotBlocks_.count(materialIndex) > 0; }
  void GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const {
    auto it = slotBlocks_.find(materialIndex);
    block = it == slotBlocks_.end() ? MaterialPropertyBlock{} : it->second;
  }
  // The colour the renderer draws material slot `index` with: the slot's override, else the
  // renderer's, where the material declares the property, else the material's own; black
  // without such a material.
  Color GetDrawnColor(std::size_t index, const std::string& property) const {
    if (index >= sharedMaterials.size() || !sharedMaterials[index]) return Color::black();
    const Material& m = *sharedMaterials[index];
    if (!m.HasProperty(property)) return m.GetColor(property);
    if (auto it = slotBlocks_.find(static_cast<int>(index)); it != slotBlocks_.end() && it->second.HasColor(property))
      return it->second.GetColor(property);
    if (hasPropertyBlock_ && propertyBlock_.HasColor(property)) return propertyBlock_.GetColor(property);
    return m.GetColor(property);
  }
  // The texture slot `index` is drawn with: the slot's override, else the renderer's, else the
  // material's.
  std::shared_ptr<Object> GetDrawnTexture(std::size_t index, const std::string& property) const {
    if (index >= sharedMaterials.size() || !sharedMaterials[index]) return nullptr;
    const Material& m = *sharedMaterials[index];
    if (!m.HasProperty(property)) return m.GetTexture(property);
    if (auto it = slotBlocks_.find(static_cast<int>(index)); it != slotBlocks_.end() && it->second.HasTexture(property))
      return it->second.GetTexture(property);
    if (hasPropertyBlock_ && propertyBlock_.HasTexture(property)) return propertyBlock_.GetTexture(property);
    return m.GetTexture(property);
  }
  // Lightmap and probe settings a copy of the renderer carries over (nothing is lit).
  int lightmapIndex = -1;
  Vec4 lightmapScaleOffset{1, 1, 0, 0};
  int lightProbeUsage = 1;
  int reflectionProbeUsage = 1;
  unsigned renderingLayerMask = 1;

  // A copied renderer shares the assets again.
  Renderer() = default;
  Renderer(const Renderer& other);

 private:
  bool ownCopies_ = false;
  bool hasPropertyBlock_ = false;
  MaterialPropertyBlock propertyBlock_;
  std::map<int, MaterialPropertyBlock> slotBlocks_;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

}  // namespace engine
