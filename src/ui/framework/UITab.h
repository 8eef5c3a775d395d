#pragma once
// A tab of the UI kit: a toggle that shows its page while on, with explicit neighbours for
// gamepad focus (the first usable one of each list; without one the toggle's own navigation).
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/framework/NeighbourLists.h"

namespace game {

class UITab : public NeighbourLists<engine::ui::Toggle> {
 public:
  engine::Ref<engine::SceneObject> m_TargetContent;
  // Colour transitions of the tab's image and label, on and off.
  engine::Ref<engine::ui::Image> m_ImageTarget;
  // The image's colours while off (the navigation manager gives them its scheme when it registers
  // the tab); the on colours below stay the tab's own.
  engine::ui::ColorBlock m_ImageColors;
  engine::Color m_ImageColorOn = engine::Color::white(), m_ImageColorOff = engine::Color::white();
  engine::Ref<engine::ui::Text> m_TextTarget;
  engine::Color m_TextColorOn = engine::Color::white(), m_TextColorOff = engine::Color::white();

  // Turns the tab on when it is off.
  void Activate() {
    if (!isOn()) SetIsOn(true);
  }
  void AddLeftSelectable(engine::ui::Selectable* selectable, bool front);
  void ClearLeftSelectables() { LeftSelectables.clear(); }

 protected:
  void Awake() override;
  void OnEnable() override { ApplyState(isOn()); }

 private:
  void ApplyState(bool on);
};

}  // namespace game
