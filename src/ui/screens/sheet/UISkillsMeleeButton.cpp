/*
 * Shows the main weapon's icon as the melee attack's picture. Each enabling runs Init, which finds
 * the button and the hero, and then UpdateButton, which puts the weapon's sprite on the image.
 */
#include "ui/screens/sheet/UISkillsMeleeButton.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/framework/LayoutHelpers.h"

namespace game {

namespace {

engine::ui::Image* ImageOf(const engine::ui::Button* button) {
  return button ? button->sceneObject().GetComponent<engine::ui::Image>() : nullptr;
}

// A picture without a sprite would draw a blank frame.
void EnableWithSprite(engine::ui::Image* image) {
  if (image) image->SetEnabled(image->sprite != nullptr);
}

}  // namespace

// The null checks keep what is already bound, so repeating this on each enabling is cheap and
// picks up a hero that was not there before.
void UISkillsMeleeButton::Init() {
  if (!button) button = GetComponentInChildren<engine::ui::Button>(true);
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  EnableWithSprite(ImageOf(button.Get()));
  wasInitialized = true;
}

void UISkillsMeleeButton::UpdateButton() {
  engine::ui::Image* image = ImageOf(button.Get());
  const PlayerCharacter* hero = player.Get();
  const PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr;
  if (image && gear)
    if (const CustomWeapon* weapon = gear->GetMainWeapon()) image->sprite = inventory::ItemSprite(*weapon);
  // Runs even when no weapon was found, so an image that never had a sprite stays undrawn.
  EnableWithSprite(image);
}

UISkillsMeleeButton& AddSkillsMeleeButton(engine::SceneObject& parent) {
  engine::SceneObject& o = layout::Child(parent, "MeleeSlot");
  UISkillsMeleeButton& melee = o.AddComponent<UISkillsMeleeButton>();
  // Image and button share one object because ImageOf looks for the image on the button's own
  // object.
  engine::SceneObject& picture = layout::Child(o, "MeleeButton");
  picture.AddComponent<engine::ui::Image>();
  melee.button = &picture.AddComponent<engine::ui::Button>();
  return melee;
}

}  // namespace game
