#pragma once
// The hub between play and the character sheet: eight tabs in one window, opened over a paused
// game with the HUD off and closed again over five frames; also the pause menu, the level-up
// notice, the attention badges and the watch-ad-for-gems hint. The pages are slots: each screen
// (inventory, character stats, skills, ...) plugs its page object and canvas into its tab.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/UITab.h"
#include "ui/screens/hud/UILootIconScript.h"

namespace game {

class AudioManager;
class MiniMapScript;
class PlayerCharacter;
class PlayerControls;
class UIIngameMenu;
class UIInaAppPurchasePanel;

class UISwitchMenu : public engine::Component {
 public:
  static constexpr float OPEN_DEBOUNCE_SEC = 0.15f;
  static constexpr const char* HidePanelsTag = "UISwitchMenu.HidePanels";
  // Places in `tabs`.
  enum TabIndex { INVENTORY = 0, CHARACTER = 1, SKILLS = 2, IN_APP = 3, QUEST = 4, SHOP = 5, MAP = 6, LOOT = 7 };
  static constexpr int kTabCount = 8;

  // ---- Scene references ----
  engine::Ref<engine::SceneObject> hud, background, characterSheet, characterSheetPreBackground;
  engine::Ref<engine::ui::Canvas> characterSheetCanvas;
  engine::Ref<UIIngameMenu> gameMenu;
  engine::Ref<UIInaAppPurchasePanel> inAppPurchasePanel;
  engine::Ref<UILootIconScript> lootIconScript;  // the hero's inventory key goes through it
  engine::Ref<UITab> inventoryTab, characterTab, skillsTab, mapTab, lootTab, shopTab, questTab, inAppTab;
  engine::Ref<engine::SceneObject> inventoryTabContent, characterTabContent, skillsTabContent, mapTabContent,
      lootTabContent, shopTabContent, questTabContent, inAppTabContent;
  engine::Ref<engine::ui::Canvas> inventoryTabCanvas, characterTabCanvas, skillsTabCanvas, mapTabCanvas,
      lootTabCanvas, shopTabCanvas, questTabCanvas, inAppTabCanvas;
  engine::Ref<engine::ui::Text> levelUpText, statusText;
  engine::Ref<engine::ui::Image> avatarImage;
  engine::Ref<engine::SceneObject> statsImportant, skillsImportant, shopImportant, inAppShopImportant,
      backpackImportant, gemWatchAdImportant;
  int _defaultCanvasEnableDelayFrames = 1;

  // ---- Openers (refused while CanOpenNow is false) ----
  void ShowInventoryTab();
  void ShowCharacterTab();
  void ShowSkillsTab();
  void ShowSkillOrCharacterTab();
  void ShowInAppTab();
  void ShowQuestTab();
  void ShowMapTab();
  void ShowLootTab();
  void ShowShopTab();
  void ShowTab(const UITab* tab);

  // The next or previous tab whose own object is active (it becomes the active index); none when
  // no tab is available.
  UITab* NextTab();
  UITab* PreviousTab();

  void HidePanels();
  void HideCharacterSheet() { HidePanels(); }

  // ---- Pause menu ----
  void ShowIngameMenu();
  void HideIngameMenu();
  void ShowEntryCityDialog();
  void ShowBackToCityDialog();

  // ---- Optional tabs, notice, badges ----
  void RefreshLootTab();
  void RefreshShopTab();
  void RefreshMapTab();
  void RefreshQuestTab();
  void RefreshInAppTab();
  void UpdateLevelUpText();
  void UpdateStatsImportant();
  void UpdateSkillsImportant();
  void RefreshWatchAdForGemsImportant();
  void OnToggleStateChanged(bool state);

  // ---- Queries ----
  bool CanOpenNow() const;
  bool IsClosing() const { return _isClosing; }
  bool IsGuiOverlayShown() const;
  bool IsCharacterSheetShown() const { return Shown(characterSheet); }
  int activeTabIndex = 0;
  const std::vector<engine::Ref<UITab>>& Tabs() {
    EnsureTabs();
    return tabs;
  }

  // Every window off, the HUD too (a full-screen dialog of its own comes up).
  void HideAllWindows();
  void ShowHUD() { SetActive(hud, true); }

  // Calls of each opener, refused ones included (the callers' own tests count them).
  int inventoryTabShownCount = 0, inAppTabShownCount = 0, lootTabShownCount = 0, shopTabShownCount = 0,
      mapTabShownCount = 0, skillOrCharacterTabShownCount = 0, questTabShownCount = 0, ingameMenuShownCount = 0,
      backToCityDialogCount = 0, entryCityDialogCount = 0, lootTabRefreshCount = 0, watchAdForGemsRefreshCount = 0;
  // The level-up notice is shown in place of the status text and the avatar.
  bool levelUpTextShown = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  struct TabSlot {
    engine::Ref<UITab>* tab;
    engine::Ref<engine::SceneObject>* content;
    engine::Ref<engine::ui::Canvas>* canvas;
  };
  std::array<TabSlot, kTabCount> Slots();
  void EnsureTabs();
  UITab* CycleTab(int direction);
  TabSlot SlotOf(int index) { return Slots()[static_cast<std::size_t>(index)]; }
  // Opens the tab at `index`; `extra` runs right after the index is set, `afterSheet` after the
  // sheet is shown and before the tab is switched on.
  void OpenTab(int index, const std::function<void()>& extra = {}, const std::function<void()>& afterSheet = {});
  void ShowCharacterSheet();
  void DeactivateAllTabs();
  void LoadInitDataIfNotLoaded();
  void RequestCanvasState(engine::ui::Canvas* canvas, bool enabled, int delayFrames, bool skipDelay);
  engine::Routine CanvasRequest(engine::Ref<engine::ui::Canvas> canvas, bool enabled, int frames, int version);
  engine::Routine ActivateSheetNextFrame();
  engine::Routine HidePanelsRoutine();
  engine::Routine RefreshTabsNextFrame();
  engine::Routine ShowGemHintIfAdLoaded();
  void ShowGemWatchAdImportant();
  // An optional tab offered or not: its page follows its toggle while offered.
  void ApplyOffered(int index, bool offered);
  PlayerControls* Controls();
  void ReleaseJoysticks();
  static bool Shown(const engine::Ref<engine::SceneObject>& window) {
    const engine::SceneObject* o = window.Get();
    return o && o->activeSelf();
  }
  static void SetActive(const engine::Ref<engine::SceneObject>& window, bool active) {
    if (engine::SceneObject* o = window.Get()) o->SetActive(active);
  }

  engine::Ref<PlayerCharacter> player;
  engine::Ref<PlayerControls> controls;
  AudioManager* audioManager = nullptr;
  engine::Ref<MiniMapScript> miniMapScript;
  std::vector<engine::Ref<UITab>> tabs;
  bool _isClosing = false;
  float _blockOpensUntil = 0.0f;
  engine::RoutineHandle _hideHandle;
  std::map<const engine::ui::Canvas*, int> _canvasVersion;
  std::map<const engine::ui::Canvas*, engine::RoutineHandle> _canvasHandles;
  engine::RoutineHandle _toggleRefreshHandle;
  bool _toggleRefreshQueued = false;
  bool logWasEnabled_ = true;  // the engine log as the sheet found it
  int openedFrame_ = -1;
};

}  // namespace game
