#pragma once
// The HUD's bag button. It shows how many looted items wait to be taken on its two badges,
// coloured by the best rarity among them (white when none is better than common), swaps its icon
// between the loot and the inventory icon, shows the booster marker while a booster runs, and
// opens the loot tab while loot waits, else the inventory tab. The hero's "Open Inventory" key
// goes through it too.
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine {
class Animator;
}

namespace engine::ui {
class Image;
class Text;
}

namespace game {

class PlayerCharacter;
class PlayerEquipment;
struct ItemDropEventArgs;

class UILootIconScript : public engine::Component {
 public:
  static constexpr const char* ACTIVATE_TRIGGER = "Activate";
  static constexpr const char* DEACTIVATE_TRIGGER = "Deactivate";

  engine::Ref<engine::SceneObject> lootCountPanel, lootCountPane2;  // the two count badges
  engine::Ref<engine::ui::Text> lootCountText, lootCountText2;
  // Taken from the two badge objects when the component starts.
  engine::Ref<engine::ui::Image> lootCountImage, lootCountImage2;
  engine::Ref<engine::SceneObject> boosterIcon;
  engine::Ref<PlayerCharacter> player;
  engine::Ref<engine::ui::Image> dropImage;
  engine::SpritePtr inventoryIcon, lootIcon;
  engine::Ref<engine::Animator> lootAnimator;

  // The refresh, run on every change of the looted items.
  void OnLootedItemsChange(PlayerEquipment* sender = nullptr, const ItemDropEventArgs* args = nullptr);
  // Opens the loot tab while loot waits, else the inventory tab.
  void InventoryButtonClicked();

 protected:
  void Start() override;
  void OnEnable() override { OnLootedItemsChange(); }
  void OnDestroy() override;

 private:
  PlayerCharacter* Hero();
  engine::Ref<PlayerEquipment> equipment_;
};

}  // namespace game
