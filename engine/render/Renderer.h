#pragma once
// Renderers: the materials an object is drawn with, and its shadow flags. Nothing is drawn.
// `sharedMaterials` are the assets as assigned; `materials()` gives this renderer its own
// copies on first use (so tinting one body does not tint every body using the asset) and the
// renderer uses those copies from then on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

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
  // A copied renderer shares the assets again.
  Renderer() = default;
  Renderer(const Renderer& other);

 private:
  bool ownCopies_ = false;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

}  // namespace engine
