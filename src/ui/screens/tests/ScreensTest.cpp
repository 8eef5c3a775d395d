// The HUD's screens on their own: the message panel through the GUI manager, and the weapon
// trail colours.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "items/EquipmentKinds.h"
#include "items/ItemManager.h"
#include "ui/screens/GuiManager.h"

namespace {

using game::GuiManager;
using game::InfoPanelScript;
using Duration = InfoPanelScript::InfoPanelMessageDuration;
using Priority = InfoPanelScript::InfoPanelMessagePriority;

engine::RuntimeOptions InFolder(const std::string& path) {
  engine::RuntimeOptions options;
  options.persistentDataPath = path;
  return options;
}

TEST(MessagePanel, ShownMessagesQueueAndTheLastMessageReplacesThem) {
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  auto& gui = rt.CreateObject("Gui").AddComponent<GuiManager>();
  gui.ShowMessage("KEY_ONE", Duration::SHORT, Priority::NORMAL, {});  // no panel: nothing to show on
  auto& panel = rt.CreateObject("Panel").AddComponent<InfoPanelScript>();
  gui.infoPanel = &panel;
  gui.ShowMessage("KEY_ONE", Duration::SHORT, Priority::NORMAL, {});
  gui.ShowImportantMessage("KEY_TWO", Duration::LONG, Priority::HIGH);
  ASSERT_EQ(panel.messages().size(), 2u);
  EXPECT_EQ(panel.messages()[1].duration, Duration::LONG);
  EXPECT_EQ(panel.messages()[1].priority, Priority::HIGH);
  EXPECT_EQ(gui.importantMessageKeys, std::vector<std::string>{"KEY_TWO"});

  gui.ShowAndHideLastMessage("KEY_THREE", Duration::NORMAL, Priority::LOW, {});
  ASSERT_EQ(panel.messages().size(), 1u);
  EXPECT_EQ(panel.messages()[0].priority, Priority::LOW);
  gui.HideMessage();
  EXPECT_TRUE(panel.messages().empty());
}

TEST(WeaponTrail, TheElementsColourAndEverythingElseIsWhite) {
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{InFolder(scratch.path())};
  game::CustomWeapon weapon;
  weapon.damageType = game::AttackDamageType::FIRE;
  EXPECT_EQ(GuiManager::GetTrailColor(&weapon), engine::Color::white());  // no item manager
  auto& items = rt.CreateObject("Items").AddComponent<game::ItemManager>();
  items.fireTrailColor = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
  items.poisonTrailColor = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(GuiManager::GetTrailColor(&weapon), items.fireTrailColor);
  weapon.damageType = game::AttackDamageType::POISON;
  EXPECT_EQ(GuiManager::GetTrailColor(&weapon), items.poisonTrailColor);
  weapon.damageType = game::AttackDamageType::PHYSICAL;
  EXPECT_EQ(GuiManager::GetTrailColor(&weapon), engine::Color::white());
  EXPECT_EQ(GuiManager::GetTrailColor(nullptr), engine::Color::white());
}

}  // namespace
