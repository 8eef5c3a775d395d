#pragma once
// A pulsing highlight laid over an image to show where to tap during the tutorial. The shown
// highlights are counted, so other screens can ask whether any is on screen.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace game {

class TutorialHintPulse : public engine::Component {
 public:
  static constexpr const char* kShaderName = "TutorialEquipHighlight";
  static constexpr const char* kOverlayName = "TutorialHighlight";

  bool countedAsActive = false;
  engine::Ref<engine::ui::Image> overlay;
  std::shared_ptr<engine::Material> material;

  // Shows or hides the highlight over a graphic (an image, or a label that gets none).
  static void SetVisible(engine::Component* graphic, bool visible);
  static bool HasActiveHints() { return activePulseCount() > 0; }
  // Highlights shown now in this runtime (never below 0).
  static int activePulseCount();

  void SetActive(engine::Component* graphic, bool visible);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  static void Count(int delta);
};

}  // namespace game
