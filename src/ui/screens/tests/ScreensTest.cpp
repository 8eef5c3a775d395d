// The HUD's screens on their own: the message panel through the GUI manager, and the weapon
// trail colours.
#include <gtest/gtest.h>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "items/EquipmentKinds.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "items/CustomItemGenerator.h"
#include "session/GameData.h"
#include "ui/frontend/UIMenuInfoPanel.h"
#include "ui/screens/GuiManager.h"

namespace {

using game::GuiManager;
using game::InfoPanelScript;
using Duration = InfoPanelScript::InfoPanelMessageDuration;
using Priority = InfoPanelScript::InfoPanelMessagePriority;

// Only the data path is set; every other option keeps its default. Each test passes its own
// scratch folder, so no two runtimes here are pointed at the same stored data.
engine::RuntimeOptions InFolder(const std::string& path) {
  engine::RuntimeOptions options;
  options.persistentDataPath = path;
  return options;
}

// The owner with its three panels: the ordinary and the important line, and the menu's panel.
struct Panels {
  // Declared before the runtime on purpose: members are built in order and destroyed in reverse,
  // so the folder exists before the runtime gets its path and outlives it.
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  // This and the references below are bound by calls on rt, so they must stay after it. The scene
  // owns the components; Panels only refers to them.
  GuiManager& gui = rt.CreateObject("Gui").AddComponent<GuiManager>();
  InfoPanelScript& ordinary = rt.CreateObject("InfoPanel").AddComponent<InfoPanelScript>();
  InfoPanelScript& important = rt.CreateObject("ImportantInfoPanel").AddComponent<InfoPanelScript>();
  game::UIMenuInfoPanel& menu = rt.CreateObject("MenuInfoPanel").AddComponent<game::UIMenuInfoPanel>();
  // The label sits on the menu panel's own scene object, so this initializer needs menu to be
  // bound already.
  engine::ui::Text& menuLabel = menu.sceneObject().AddComponent<engine::ui::Text>();
  Panels() {
    gui.infoPanel = &ordinary;
    gui.importantInfoPanel = &important;
    gui.menuInfoPanel = &menu;
    menu.textLabel = &menuLabel;
  }
};

// Four frames make a second, and a quarter is exact in binary, so summed frame times carry no
// rounding error.
constexpr float kFrame = 0.25f;

TEST(MessageRouting, EachMessageGoesToItsPanel) {
  {
    // The inner block destroys this runtime before Panels builds its own.
    engine::testing::ScratchFolder scratch;
    engine::Runtime rt{InFolder(scratch.path())};
    auto& bare = rt.CreateObject("Gui").AddComponent<GuiManager>();
    bare.ShowMenuInfoMessage("KEY", 2.0f);  // panels that are not set are skipped
    bare.RemoveImportantMessage("KEY");
    bare.HideMessage();
    EXPECT_FALSE(bare.IsShowingMessage(""));
  }
  Panels p;
  p.gui.ShowMessage("KEY_ONE", Duration::SHORT, Priority::NORMAL);
  p.gui.ShowImportantMessage("KEY_TWO", Duration::LONG, Priority::HIGH);
  p.gui.ShowImportantMessage("KEY_THREE", Duration::LONG, Priority::LOW, false, {});
  // Important messages wait in a queue per priority until a frame runs. This one frame brings up
  // KEY_TWO and leaves KEY_THREE in the low queue.
  p.rt.Step(kFrame);
  EXPECT_TRUE(p.ordinary.IsDisplayingMessage("KEY_ONE"));
  EXPECT_TRUE(p.important.IsDisplayingMessage("KEY_TWO"));
  EXPECT_EQ(p.important.lowPrioMessageQueue.size(), 1u);
  EXPECT_TRUE(p.gui.IsShowingMessage("KEY_TWO"));
  EXPECT_FALSE(p.gui.IsShowingMessage("KEY_THREE"));  // waiting, not shown

  // No frame runs before the check, so KEY_ONE must leave the ordinary panel within this call.
  p.gui.ShowAndHideLastMessage("KEY_FOUR", Duration::NORMAL, Priority::LOW);
  EXPECT_FALSE(p.ordinary.IsDisplayingMessage());
  // The true argument empties the queues before the new message joins, so KEY_THREE is dropped and
  // KEY_FIVE waits alone in the normal queue.
  p.gui.ShowImportantMessage("KEY_FIVE", Duration::SHORT, Priority::NORMAL, true, {});
  EXPECT_TRUE(p.important.lowPrioMessageQueue.empty());  // cleared first
  EXPECT_EQ(p.important.normalPrioMessageQueue.size(), 1u);
  p.gui.RemoveImportantMessage("KEY_FIVE");
  EXPECT_FALSE(p.important.HasNextMessage());
  // Unlike the queued calls, this one shows its message without a frame in between.
  p.gui.ReplaceImportantMessageImmediately("KEY_SIX", Duration::SHORT, Priority::NORMAL);
  EXPECT_TRUE(p.gui.IsShowingMessage("KEY_SIX"));

  auto& button = p.rt.CreateObject("Button").AddComponent<engine::ui::Button>();
  // The button is disabled at once, while KEY_SEVEN still waits in the high queue; after three
  // frames, 0.75 s, it can be used again.
  p.gui.ShowImportantMessageButtonDisable("KEY_SEVEN", Duration::SHORT, Priority::HIGH, &button);
  EXPECT_FALSE(button.interactable);
  EXPECT_EQ(p.important.highPrioMessageQueue.size(), 1u);
  p.rt.StepFrames(3, kFrame);
  EXPECT_TRUE(button.interactable);

  p.gui.ShowMenuInfoMessage("KEY_EIGHT", 2.0f);
  EXPECT_TRUE(p.gui.IsShowingMessage("KEY_EIGHT"));
  // One call clears both the important panel, including what waits there, and the menu panel with
  // its label.
  p.gui.HideMessage();
  EXPECT_FALSE(p.gui.IsShowingMessage(""));
  EXPECT_FALSE(p.important.HasNextMessage());
  EXPECT_EQ(p.menuLabel.text, "");
}

TEST(MessageRouting, RefusalsShowOnTheMenuPanelForTheirTimeAlsoWhilePaused) {
  Panels p;
  struct Refusal {
    // A pointer to member lets one loop drive all the refusals, so each must take no arguments and
    // return nothing.
    void (GuiManager::*show)();
    const char* key;
    // For example, 8 frames of 0.25 s are 2 s and 20 frames are 5 s.
    int frames;  // real seconds / kFrame
  };
  const Refusal refusals[] = {
      {&GuiManager::ShowInventoryIsFullErrorMessage, "main__general__inventory_full", 8},
      {&GuiManager::ShowInventoryBagLocked, "main__general__inventory_bag_locked", 8},
      {&GuiManager::ShowInventoryBagCannotUnequipFullInventory,
       "main__general__inventory_bag_cannot_unequip_inventory_full", 8},
      {&GuiManager::ShowInventoryBagCannotUnequipBagHasItems, "main__general__inventory_bag_cannot_unequip_has_items", 8},
      {&GuiManager::ShowInventoryBagFull, "main__general__inventory_bag_full", 8},
      {&GuiManager::ShowInventoryBagNoFreeSlot, "main__general__inventory_bag_no_free_slot", 8},
      {&GuiManager::ShowInventoryBagTooSmall, "main__general__inventory_bag_too_small", 8},
      {&GuiManager::ShowInventoryIsFullUnusableEquipmentErrorMessage, "main__general__inventory_full_unusable_equipment",
       20},
      {&GuiManager::ShowUnusableEquipmentMovedToInventoryOrLootErrorMessage,
       "main__tabs__character__label__items_unequipped", 20},
      {&GuiManager::ShowItemAlreadyEnchanted, "main__general__inventory_already_enchanted", 8},
      {&GuiManager::ShowItemCannotBeEnchanted, "main__general__inventory_cannot_enchant", 8},
      {&GuiManager::ShowActionRequiresIdleState, "main__general__action_requires_idle_state", 8},
  };
  p.rt.SetTimeScale(0.0f);  // the sheet pauses the game; the panel counts real time
  for (const Refusal& r : refusals) {
    (p.gui.*r.show)();
    // The panel holds the translated text, not the key, so the expected value goes through the
    // same lookup.
    const std::string text = game::TomeLocalization::GetTranslationText(r.key);
    EXPECT_EQ(p.menuLabel.text, text) << r.key;
    // The checks straddle the limit instead of landing on it: for 8 frames, the message still
    // shows after 7 (1.75 s) and is gone after 9 (2.25 s). That also leaves the panel empty for
    // the next row.
    p.rt.StepFrames(r.frames - 1, kFrame);
    EXPECT_TRUE(p.menu.IsDisplayingMessage(text)) << r.key;
    p.rt.StepFrames(2, kFrame);
    EXPECT_FALSE(p.menu.IsDisplayingMessage()) << r.key;
    EXPECT_EQ(p.menuLabel.text, "") << r.key;
  }
  // A second message takes the panel and its own time.
  p.gui.ShowInventoryBagFull();
  p.rt.StepFrames(6, kFrame);
  p.gui.ShowInventoryBagLocked();
  // By now 3 s have passed since the first message, beyond its 2 s, but only 1.5 s since the
  // second. If the first one's timer still counted, the panel would be empty here; three more
  // frames bring the second to 2.25 s and end it.
  p.rt.StepFrames(6, kFrame);
  EXPECT_TRUE(p.menu.IsDisplayingMessage(game::TomeLocalization::GetTranslationText("main__general__inventory_bag_locked")));
  p.rt.StepFrames(3, kFrame);
  EXPECT_FALSE(p.menu.IsDisplayingMessage());
}

TEST(MessageRouting, TheRecordingModesSilenceTheMenuPanel) {
  Panels p;
  auto& data = p.rt.CreateObject("GameData").AddComponent<game::GameData>();
  // The flag is set before the message is asked for, and the panel is checked without a frame, so
  // the message is refused at the call, not hidden later.
  data.screenshotRecordingMode = true;
  p.gui.ShowInventoryIsFullErrorMessage();
  EXPECT_FALSE(p.menu.IsDisplayingMessage());
}

TEST(WeaponTrail, TheElementsColourAndEverythingElseIsWhite) {
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  game::CustomWeapon weapon;
  weapon.damageType = game::AttackDamageType::FIRE;
  // Even a fire weapon gets white here, because the element colours are fields of the item
  // manager.
  EXPECT_EQ(GuiManager::GetTrailColor(&weapon), engine::Color::white());  // no item manager
  auto& items = rt.CreateObject("Items").AddComponent<game::ItemManager>();
  // The two colours differ from each other and from white, so a mixed-up element or a fall back to
  // the default would show.
  items.fireTrailColor = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
  items.poisonTrailColor = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(GuiManager::GetTrailColor(&weapon), items.fireTrailColor);
  weapon.damageType = game::AttackDamageType::POISON;
  EXPECT_EQ(GuiManager::GetTrailColor(&weapon), items.poisonTrailColor);
  weapon.damageType = game::AttackDamageType::PHYSICAL;
  EXPECT_EQ(GuiManager::GetTrailColor(&weapon), engine::Color::white());
  // The item manager still exists here, so white comes from the null weapon alone.
  EXPECT_EQ(GuiManager::GetTrailColor(nullptr), engine::Color::white());
}

}  // namespace
