// The shop tab of the character sheet as the gameplay scene lays it out, walked by a scripted
// gamepad through the virtual source: the rows form a column, the offer button under the list is
// reached from the last row and leads back up to it, and left of the shop's tab lies the first row.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/WardenSkills.h"
#include "engine/services/DateTime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "items/CustomEquipment.h"
#include "online/monetization/CustomStarterPackProduct.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "platform/input/ControllerType.h"
#include "platform/input/InputMapping.h"
#include "platform/input/UIInputModule.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UITab.h"
#include "ui/frontend/UIMenuInfoPanel.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/HudLayout.h"
#include "ui/screens/inventory/UIShopList.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "ui/screens/tests/HudScene.h"

namespace game {
namespace {

struct ShopTab : hudtest::HeroScene {
  GuiManager& gui = rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  UIMenuInfoPanel& menu = rt.CreateObject("MenuInfoPanel").AddComponent<UIMenuInfoPanel>();
  InAppPurchaseManager& store = rt.CreateObject("Store").AddComponent<InAppPurchaseManager>();
  engine::SceneObject& hudRoot = rt.CreateObject("HUD");
  WardenSkills& tree = hero->sceneObject().AddComponent<WardenSkills>();
  engine::ui::EventSystem* system = nullptr;
  UISwitchMenu* tabs = nullptr;
  UIShopList* list = nullptr;

  ShopTab() {
    gui.menuInfoPanel = &menu;
    menu.textLabel = &menu.sceneObject().AddComponent<engine::ui::Text>();
    AddCharacterSheet(gui, hudRoot);
    tabs = gui.characterTabs.Get();
    list = tabs->shopTabContent->GetComponent<UIShopList>();
    hero->skills = &tree;
    engine::SceneObject& events = rt.CreateObject("EventSystem");
    system = &events.AddComponent<engine::ui::EventSystem>();
    events.AddComponent<platform::UIInputModule>();
    rt.CreateObject("Navigation").AddComponent<UINavigationManager>();
    AutoTestVirtualActions::Enable();
    GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
    platform::InputSystem::Get().ConnectJoystick("Pad");
    GameManager::UnpauseGame();
    Frames(4);
  }
  ~ShopTab() { AutoTestVirtualActions::Disable(); }

  // A shop of `rows` rings, the starter pack on offer since now (`offer`).
  void Stock(int rows, bool offer) {
    for (int i = 0; i < rows; ++i) {
      auto ring = std::make_shared<CustomEquipment>();
      ring->slotType = CustomSlotType::RING;
      ring->rarity = CustomRarity::COMMON;
      ring->price = 10 + i;
      gear->shopAccessoryOrPotions.push_back(ring);
    }
    if (offer) GamePrefs::SaveLong(GamePrefKey::STARTER_PACK_OFFERED_TIME, engine::DateTime::UtcNow().Ticks());
  }
  // The shopkeeper's talk: the shop of rings, then its tab (closing the sheet leaves the shop).
  void Open() {
    gui.shopItemTypeToShow = CustomSellingItemType::ACCESSORY_OR_POTION_ITEM;
    tabs->ShowShopTab();
    Frames(4);
  }
  // The focused object's name, a row's as "row N".
  std::string Focused() const {
    const engine::SceneObject* o = system->currentSelectedGameObject();
    if (!o) return "-";
    const auto rows = list->Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (o == &rows[i]->sceneObject()) return "row " + std::to_string(i);
    return o->GetName();
  }
  void Push(const char* axis, float value) {
    AutoTestVirtualActions::SetAxis(axis, value);
    Frames(1);
    AutoTestVirtualActions::SetAxis(axis, 0);
    Frames(1);
  }
  void Focus(engine::ui::Selectable* widget) {
    UINavigationManager::Instance().SetCurrentSelection(widget, true);
    Frames(1);
  }
};

constexpr const char* kUp = PlayerControls::ACTION_UI_VERTICAL;
constexpr const char* kSide = PlayerControls::ACTION_UI_HORIZONTAL;

// With a gamepad the shop opens on its first row; the rows form a column with the buy button to
// their right, below the last lies the starter pack's button and above it the last row again; the
// refresh button leads up to the last row and the shop's tab left to the first.
TEST(ShopNavigation, TheGamepadWalksTheRowsToTheOfferAndBackAndTheTabLeadsToTheFirstRow) {
  ShopTab t;
  t.Stock(3, true);
  t.Open();
  ASSERT_EQ(t.list->Rows().size(), 3u);
  ASSERT_TRUE(t.list->starterPackButton->sceneObject().activeInHierarchy());
  EXPECT_EQ(t.Focused(), "row 0");
  struct Step {
    const char* axis;
    float value;
    const char* focus;
  };
  const Step walk[] = {{kUp, -1, "row 1"},
                       {kUp, -1, "row 2"},
                       {kUp, -1, "StarterPackButton"},
                       {kUp, 1, "row 2"},
                       {kUp, -1, "StarterPackButton"},
                       {kSide, 1, "RefreshButton"},
                       {kUp, 1, "row 2"}};
  for (const Step& s : walk) {
    t.Push(s.axis, s.value);
    EXPECT_EQ(t.Focused(), s.focus) << s.axis << " " << s.value;
  }
  t.Focus(t.list->Rows()[1]->GetComponent<UISelectableShopSlot>());
  t.Push(kSide, 1);
  EXPECT_EQ(t.Focused(), "BuyButton");
  t.Focus(t.tabs->shopTab.Get());
  ASSERT_EQ(t.Focused(), "ShopTab");
  t.Push(kSide, -1);
  EXPECT_EQ(t.Focused(), "row 0");
  // Submitted on, the offer's button opens its dialog.
  t.Focus(t.list->starterPackButton.Get());
  AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, true);
  t.Frames(1);
  AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, false);
  t.Frames(1);
  EXPECT_TRUE(t.list->starterPackDialog->activeSelf());
}

// A list longer than its view: up from the offer's button is still its last row, not the row the
// view ends on; with the starter pack bought the bonus's button takes its place and its links.
TEST(ShopNavigation, AboveEitherOfferButtonLiesTheLastRowOfALongList) {
  ShopTab t;
  t.Stock(9, true);
  GamePrefs::SaveLong(GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, engine::DateTime::UtcNow().Ticks());
  for (const bool bought : {false, true}) {
    SCOPED_TRACE(bought ? "the starter pack bought" : "the starter pack on offer");
    GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_BOUGHT, bought);
    t.tabs->HidePanels();
    t.Frames(6);
    t.Open();
    ASSERT_EQ(t.list->Rows().size(), 9u);
    UINavigationButton* offer = bought ? t.list->nextPurchaseButton.Get() : t.list->starterPackButton.Get();
    ASSERT_TRUE(offer->sceneObject().activeInHierarchy());
    t.Focus(offer);
    t.Push(kUp, 1);
    EXPECT_EQ(t.Focused(), "row 8");
  }
}

}  // namespace
}  // namespace game
