#pragma once
// The picture of the melee attack in the skills tab: the icon of the hero's main weapon.
#include "engine/core/Component.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class PlayerCharacter;

class UISkillsMeleeButton : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> button;  // the first button widget below it
  engine::Ref<PlayerCharacter> player;
  bool wasInitialized = false;

  void Init();
  // The main weapon's icon; without a main weapon the picture keeps what it showed.
  void UpdateButton();

 protected:
  void OnEnable() override {
    Init();
    UpdateButton();
  }
};

// The skill slots' melee picture under `parent`: a button showing the main weapon.
UISkillsMeleeButton& AddSkillsMeleeButton(engine::SceneObject& parent);

}  // namespace game
