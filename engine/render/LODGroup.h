#pragma once
// Level-of-detail groups: which renderers draw at which share of the screen. Headless: plain
// state that copies carry over.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

struct LOD {
  float screenRelativeTransitionHeight = 0.0f;
  float fadeTransitionWidth = 0.0f;
  std::vector<Ref<Renderer>> renderers;
};

enum class LODFadeMode { None = 0, CrossFade = 1, SpeedTree = 2 };

class LODGroup : public Component {
 public:
  std::vector<LOD> lods;
  LODFadeMode fadeMode = LODFadeMode::None;
  bool animateCrossFading = false;
  float size = 1.0f;
  Vec3 localReferencePoint{};
  const std::vector<LOD>& GetLODs() const { return lods; }
  void SetLODs(std::vector<LOD> levels) { lods = std::move(levels); }
};

}  // namespace engine
