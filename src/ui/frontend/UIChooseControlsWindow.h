#pragma once
// Asks a first-time player, once, whether to play with the modern free-movement scheme (8) or an
// old-school grid scheme (the preferred one of 1 to 6, else 2). It stands between Create and the
// creation: its Confirm stores the choice in the control settings and finishes the creation.
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "types/ControlScheme.h"

namespace game {

class UINewCharacter;

class UIChooseControlsWindow : public engine::Component {
 public:
  static constexpr ControlScheme MODERN_SCHEME = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  static constexpr ControlScheme OLD_SCHOOL_SCHEME = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  static constexpr float BACK_KEY_DELAY_SECONDS = 0.1f;

  engine::Ref<engine::SceneObject> windowRoot;
  engine::Ref<UINewCharacter> newCharacter;
  engine::Ref<engine::ui::Toggle> modernToggle, oldSchoolToggle;
  engine::Ref<engine::ui::Image> modernBorder, oldSchoolBorder;
  engine::Color selectedBorderColor{0.62f, 1.0f, 0.62f, 1.0f};
  engine::Color normalBorderColor{1.0f, 1.0f, 1.0f, 1.0f};

  static bool IsGridScheme(int scheme) { return scheme >= 1 && scheme <= 6; }
  static ControlScheme ResolveScheme(bool modern, ControlScheme current) {
    if (modern) return MODERN_SCHEME;
    return IsGridScheme(static_cast<int>(current)) ? current : OLD_SCHOOL_SCHEME;
  }

  bool ShouldShowNow(bool saveFilesPresent) const;
  void Open();
  void SelectModern();
  void SelectOldSchool();
  void OnSelectionChanged();
  void Confirm();
  void Close();
  bool IsShown() const { return windowRoot && windowRoot->activeSelf(); }

 private:
  static engine::Routine EnableBackKeyLater(engine::Ref<UIChooseControlsWindow> window);
};

}  // namespace game
