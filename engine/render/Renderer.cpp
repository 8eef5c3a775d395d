/*
 * Handles the switch from shared materials to this renderer's own clones, which take the place of
 * the originals in the same list.
 */
#include "engine/render/Renderer.h"

namespace engine {

// The copy flag is left out, so the new renderer clones again on first use and its tints do not
// reach the source.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sharedMaterials(other.sharedMaterials),
      receiveShadows(other.receiveShadows),
      shadowCastingMode(other.shadowCastingMode),
      bounds(other.bounds),
      lightmapIndex(other.lightmapIndex),
      lightmapScaleOffset(other.lightmapScaleOffset),
      lightProbeUsage(other.lightProbeUsage),
      reflectionProbeUsage(other.reflectionProbeUsage),
      renderingLayerMask(other.renderingLayerMask),
      hasPropertyBlock_(other.hasPropertyBlock_),
      propertyBlock_(other.propertyBlock_),
      slotBlocks_(other.slotBlocks_) {}

void Renderer::SetSharedMaterial(MaterialPtr m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials.front() = std::move(m);
  // The next call to materials() clones every non-null slot again, not just the first.
  ownCopies_ = false;
}

const std::vector<MaterialPtr>& Renderer::materials() {
  if (!ownCopies_) {
    for (auto& m : sharedMaterials)
      if (m) m = m->Clone();
    ownCopies_ = true;
  }
  return sharedMaterials;
}

MaterialPtr Renderer::material() {
  const auto& ms = materials();
  return ms.empty() ? nullptr : ms.front();
}

}  // namespace engine
