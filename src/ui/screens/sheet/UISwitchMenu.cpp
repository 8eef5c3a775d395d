/*
 * Moves the player between play and the tabbed sheet or the pause menu, spreading the work over
 * frames through scheduler routines. An opener goes through OpenTab, which clears the tabs, pauses
 * the game by way of ShowCharacterSheet, then switches one tab on; HidePanels reverses this in a
 * routine. Canvas changes pass through RequestCanvasState, so a later request replaces an earlier
 * one for the same canvas. The hub's own active state, _isClosing and _blockOpensUntil together
 * decide whether an opener is accepted. Flags on GuiManager tell the queued tab refresh which
 * optional tabs to keep, so openers raise them before that refresh runs.
 */
#include "ui/screens/sheet/UISwitchMenu.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/PlayerSkills.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "stats/PlayerStats.h"
#include "types/CustomConstants.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"
#include "types/TipId.h"
#include "ui/frontend/UIMenuInfoPanel.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/ScreenSeams.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "world/MiniMapScript.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game {

namespace {

GuiManager* Gui() { return GuiManager::InstanceIfSet(); }

void TouchIconOff(TouchIconId id) {
  if (GuiManager* gui = Gui()) gui->ChangeStateTouchIcon(id, false);
}

void PlayMenuSound() {
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play("INVENTORY_NEXT");
}

void HideAllMessages() {
  if (GuiManager* gui = Gui()) gui->HideMessage();
  if (QuestManager* quests = QuestManager::InstanceIfSet()) quests->HideMessage();
}

bool AdsOrPurchasesEnabled() { return CustomConstants::ENABLE_ADS || CustomConstants::ENABLE_INAPPS; }

}  // namespace

// ---- Set-up ----

std::array<UISwitchMenu::TabSlot, UISwitchMenu::kTabCount> UISwitchMenu::Slots() {
  // The order must match TabIndex, since SlotOf, EnsureTabs and ShowTab index by it. The entries
  // point at the fields themselves, so a reference wired or replaced later is seen by the next
  // call, and writes reach the real field.
  return {{{&inventoryTab, &inventoryTabContent, &inventoryTabCanvas},
           {&characterTab, &characterTabContent, &characterTabCanvas},
           {&skillsTab, &skillsTabContent, &skillsTabCanvas},
           {&inAppTab, &inAppTabContent, &inAppTabCanvas},
           {&questTab, &questTabContent, &questTabCanvas},
           {&shopTab, &shopTabContent, &shopTabCanvas},
           {&mapTab, &mapTabContent, &mapTabCanvas},
           {&lootTab, &lootTabContent, &lootTabCanvas}}};
}

void UISwitchMenu::Awake() { EnsureTabs(); }

void UISwitchMenu::EnsureTabs() {
  // The scene may wire the tabs after the hub was made: the order follows the fields.
  const auto slots = Slots();
  // The size test comes first: on the first call `tabs` is empty, so the loop is skipped and no
  // element is read out of range.
  bool same = tabs.size() == slots.size();
  for (std::size_t i = 0; same && i < slots.size(); ++i) same = tabs[i].Get() == slots[i].tab->Get();
  if (same) return;
  tabs.clear();
  for (const TabSlot& slot : slots) tabs.push_back(*slot.tab);
}

// Can be called repeatedly: each part is done only while its result is still lacking, so openers
// and refreshes call it without knowing whether Awake or OnEnable came first.
void UISwitchMenu::LoadInitDataIfNotLoaded() {
  EnsureTabs();
  if (!player) {
    player = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
    // A newly fetched hero may have another controller, so the cached controls are dropped and
    // Controls() looks them up again.
    controls = nullptr;
  }
  // audioManager doubles as the mark that the toggle listeners are attached. While no AudioManager
  // exists, this part is tried again on later calls; once one is found, the listeners are not
  // added a second time.
  if (audioManager) return;
  audioManager = AudioManager::InstanceIfSet();
  if (!audioManager) return;
  const engine::Ref<UISwitchMenu> self(this);
  for (const TabSlot& slot : Slots())
    if (UITab* tab = slot.tab->Get())
      tab->onValueChanged.Add(
          [self](bool on) {
            if (UISwitchMenu* hub = self.Get()) hub->OnToggleStateChanged(on);
          },
          this);
}

void UISwitchMenu::OnEnable() {
  LoadInitDataIfNotLoaded();
  UpdateStatsImportant();
  UpdateSkillsImportant();
  UpdateLevelUpText();
  const PlayerCharacter* hero = player.Get();
  if (!hero || !TipManager::IsInstanceSet()) return;
  TipManager::Tip* tip = TipManager::Instance().GetTip(TipId::TUTORIAL__OPEN_CHARACTER_SHEET);
  // The tip is completed only at exactly level 2, and only if it is still open; enabling the hub
  // at level 3 leaves it as it is.
  if (tip && !tip->completed && CharacterManager::GetPlayerCharacterLevel() == 2) tip->CompleteTip();
}

void UISwitchMenu::Start() {
  LoadInitDataIfNotLoaded();
  UpdateLevelUpText();
}

// The controls are looked up on first use, not at load time, because the hero may have no
// controller yet. A failed lookup is not remembered, so the next call tries again; callers must
// expect null.
PlayerControls* UISwitchMenu::Controls() {
  if (!controls)
    if (PlayerCharacter* hero = player.Get())
      if (PlayerController* controller = hero->Controller()) controls = controller->controls;
  return controls.Get();
}

void UISwitchMenu::ReleaseJoysticks() {
  if (PlayerCharacter* hero = player.Get())
    if (PlayerController* controller = hero->Controller()) controller->ResetJoysticks();
}

// ---- Guard and queries ----

bool UISwitchMenu::CanOpenNow() const {
  // The closing test comes first because the hub's object stays active during the first steps of a
  // close and would otherwise let an opener through.
  if (_isClosing) return false;
  // Switching tabs in an open sheet is not debounced. With 0.15 s, a sheet opened at 10.00 still
  // accepts another tab at 10.05, while a close that finishes at 12.00 holds off a new opening
  // until 12.15.
  if (sceneObject().activeSelf()) return true;
  return engine::Time::realtimeSinceStartup() >= _blockOpensUntil;
}

bool UISwitchMenu::IsGuiOverlayShown() const {
  const UIIngameMenu* menu = gameMenu.Get();
  // The hub's object counts until the third step of a close, so the overlay is still reported for
  // a short while after the game has resumed.
  return (menu && menu->sceneObject().activeSelf()) || sceneObject().activeSelf();
}

// ---- Opening ----

void UISwitchMenu::OpenTab(int index, const std::function<void()>& extra, const std::function<void()>& afterSheet) {
  if (!CanOpenNow()) return;
  const bool mobile = CustomPlatformUtils::IsMobile();
  const engine::SceneObject* sheet = characterSheet.Get();
  // Read before ShowCharacterSheet runs, as it decides below whether this is a fresh opening or a
  // change of tab.
  const bool wasOpen = sheet && sheet->activeInHierarchy();
  if (!wasOpen || mobile) RequestCanvasState(characterSheetCanvas.Get(), false, 0, false);
  activeTabIndex = index;
  if (extra) extra();
  LoadInitDataIfNotLoaded();
  // Clears the previous tab's toggle, page and canvas before the new one is activated, so the
  // chosen tab is the one left on.
  DeactivateAllTabs();
  ShowCharacterSheet();
  if (afterSheet) afterSheet();
  const TabSlot slot = SlotOf(index);
  if (UITab* tab = slot.tab->Get()) tab->Activate();
  SetActive(*slot.content, true);
  const bool skipDelay = mobile || wasOpen;
  // DeactivateAllTabs has just asked for this same canvas to go off. This newer request supersedes
  // that one, so the canvas goes on without the earlier request switching it off afterwards.
  RequestCanvasState(slot.canvas->Get(), true, _defaultCanvasEnableDelayFrames, skipDelay);
  RequestCanvasState(characterSheetCanvas.Get(), true, _defaultCanvasEnableDelayFrames, skipDelay);
}

void UISwitchMenu::ShowInventoryTab() {
  ++inventoryTabShownCount;
  OpenTab(INVENTORY, [] {
    TouchIconOff(TouchIconId::AVATAR);
    TouchIconOff(TouchIconId::INVENTORY);
  });
}

void UISwitchMenu::ShowCharacterTab() {
  OpenTab(CHARACTER, [] { TouchIconOff(TouchIconId::AVATAR); });
}

void UISwitchMenu::ShowSkillsTab() {
  OpenTab(SKILLS, [] { TouchIconOff(TouchIconId::AVATAR); });
}

void UISwitchMenu::ShowSkillOrCharacterTab() {
  ++skillOrCharacterTabShownCount;
  // The hero may not have been fetched yet, and the choice below needs his skill points. With one
  // unspent point the skills tab opens; with none, or without a hero, the character tab does.
  LoadInitDataIfNotLoaded();
  const PlayerCharacter* hero = player.Get();
  const PlayerSkills* tree = hero ? hero->skills.Get() : nullptr;
  if (tree && tree->pointsToSpent >= 1)
    ShowSkillsTab();
  else
    ShowCharacterTab();
}

void UISwitchMenu::ShowInAppTab() {
  ++inAppTabShownCount;
  if (!AdsOrPurchasesEnabled() || !inAppTab) return;
  // RefreshInAppTab may have hidden the tab's object, so it is switched on before OpenTab
  // activates the tab.
  OpenTab(IN_APP, [this] { SetActive(engine::Ref<engine::SceneObject>(&inAppTab->sceneObject()), true); });
}

void UISwitchMenu::ShowQuestTab() {
  ++questTabShownCount;
  if (!QuestManager::IsInstanceSet() || !QuestManager::Instance().HasOpenQuests()) return;
  OpenTab(QUEST, [] {
    // Must be set before the refresh queued by the opening runs: except on PC, RefreshQuestTab
    // withdraws the tab again while this flag is down.
    if (GuiManager* gui = Gui()) gui->questTabShow = true;
    TouchIconOff(TouchIconId::AVATAR);
  });
}

void UISwitchMenu::ShowMapTab() {
  ++mapTabShownCount;
  // OpenTab makes the same test, but its refusal is not reported back. Without this one, a refused
  // call would still put the map into its menu mode below.
  if (!CanOpenNow()) return;
  OpenTab(MAP, [] {
    if (GuiManager* gui = Gui()) gui->mapTabShow = true;
    TouchIconOff(TouchIconId::AVATAR);
  });
  if (!miniMapScript) miniMapScript = engine::Runtime::Current().FindFirst<MiniMapScript>();
  // Has to follow OpenTab, because DeactivateAllTabs suspends the map's rendering on the way.
  if (MiniMapScript* map = miniMapScript.Get()) map->SetMenuMapRenderMode();
}

void UISwitchMenu::ShowLootTab() {
  ++lootTabShownCount;
  OpenTab(
      LOOT,
      [this] {
        TouchIconOff(TouchIconId::INVENTORY);
        // A tab without loot has been hidden by ApplyOffered, so its object is brought back before
        // it is activated.
        if (UITab* tab = lootTab.Get()) tab->sceneObject().SetActive(true);
      },
      {});
}

void UISwitchMenu::ShowShopTab() {
  ++shopTabShownCount;
  // Expects shopItemTypeToShow to be set beforehand: the refresh a frame later withdraws the tab
  // while it is NONE.
  OpenTab(SHOP);
}

void UISwitchMenu::ShowTab(const UITab* tab) {
  if (!tab) return;
  EnsureTabs();
  using Opener = void (UISwitchMenu::*)();
  // Indexed like TabIndex and `tabs`; a new tab needs its place in all three. Going through the
  // openers keeps their own conditions and flags in force.
  static constexpr Opener kOpeners[kTabCount] = {
      &UISwitchMenu::ShowInventoryTab, &UISwitchMenu::ShowCharacterTab, &UISwitchMenu::ShowSkillsTab,
      &UISwitchMenu::ShowInAppTab,     &UISwitchMenu::ShowQuestTab,     &UISwitchMenu::ShowShopTab,
      &UISwitchMenu::ShowMapTab,       &UISwitchMenu::ShowLootTab};
  for (int i = 0; i < kTabCount; ++i)
    if (tabs[static_cast<std::size_t>(i)].Get() == tab) return (this->*kOpeners[i])();
}

void UISwitchMenu::ShowCharacterSheet() {
  _blockOpensUntil = engine::Time::realtimeSinceStartup() + OPEN_DEBOUNCE_SEC;
  if (GuiManager* gui = Gui()) gui->SwitchCursorToClick();
  // Saved only when the hub comes up from closed. OpenTab also runs this for a tab change, when
  // the log is already forced on; saving then would store true, and a log that was off during play
  // would stay on after the close.
  if (!IsClosing() && !sceneObject().activeSelf()) logWasEnabled_ = engine::Log::IsEnabled();
  engine::Log::SetEnabled(true);
  LoadInitDataIfNotLoaded();
  UpdateLevelUpText();
  SetActive(characterSheetPreBackground, true);
  SetActive(hud, false);
  SetActive(background, true);
  // Update compares this with the current frame. It is renewed on a tab change too.
  openedFrame_ = engine::Time::frameCount();
  // The hub's own object stands for the open sheet (its keys, the overlay query).
  sceneObject().SetActive(true);
  platform::Scheduler::RunBound(ActivateSheetNextFrame(), sceneObject());
  SetActive(backpackImportant, false);
  GameManager::PauseGame();
  CustomUtils::LogImportantProgramPhase("Show tab menu");
  ReleaseJoysticks();
  // Queues the optional-tab refresh directly, because DeactivateAllTabs changes the toggles
  // without notifying their listeners.
  OnToggleStateChanged(true);
}

engine::Routine UISwitchMenu::ActivateSheetNextFrame() {
  co_await platform::Scheduler::WaitForOneFrame();
  // A close begun meanwhile keeps the window down.
  if (!_isClosing) SetActive(characterSheet, true);
}

void UISwitchMenu::DeactivateAllTabs() {
  for (const TabSlot& slot : Slots()) {
    SetActive(*slot.content, false);
    // Without notification, clearing the toggles does not itself call for a tab refresh.
    if (UITab* tab = slot.tab->Get()) tab->SetIsOnWithoutNotify(false);
    RequestCanvasState(slot.canvas->Get(), false, 0, false);
  }
  if (MiniMapScript* map = miniMapScript.Get()) map->SuspendRendering();
  UpdateLevelUpText();
}

// ---- Canvas requests: the newest request of a canvas wins, one frame later at the earliest ----

void UISwitchMenu::RequestCanvasState(engine::ui::Canvas* canvas, bool enabled, int delayFrames, bool skipDelay) {
  if (!canvas) return;
  // Each request takes the next number for its canvas. If a canvas is asked to go off (1) and then
  // on (2) in the same frame, request 1 is killed, and should it still wake up, CanvasRequest
  // finds 2 and leaves the canvas alone.
  const int version = ++_canvasVersion[canvas];
  if (auto it = _canvasHandles.find(canvas); it != _canvasHandles.end()) platform::Scheduler::Kill(it->second);
  // At least one frame passes: a delay of 0 gives 1, a delay of 3 gives 3, and 3 with skipDelay
  // gives 1.
  const int frames = delayFrames <= 0 || skipDelay ? 1 : delayFrames;
  _canvasHandles[canvas] = platform::Scheduler::RunBound(
      CanvasRequest(engine::Ref<engine::ui::Canvas>(canvas), enabled, frames, version), sceneObject());
}

engine::Routine UISwitchMenu::CanvasRequest(engine::Ref<engine::ui::Canvas> canvas, bool enabled, int frames,
                                            int version) {
  for (int i = 0; i < frames; ++i) co_await platform::Scheduler::WaitForOneFrame();
  engine::ui::Canvas* c = canvas.Get();
  // The canvas may have gone during the wait, or a newer request may own it; in the second case
  // the handle in the map belongs to that request and must not be erased here.
  if (!c || _canvasVersion[c] != version) co_return;
  c->SetEnabled(enabled);
  // The pre-background fills in from ShowCharacterSheet until the first canvas comes on, then it
  // is no longer needed.
  if (enabled) SetActive(characterSheetPreBackground, false);
  _canvasHandles.erase(c);
}

// ---- Closing: five frame steps, the game running again from the first ----

void UISwitchMenu::HidePanels() {
  if (_isClosing) return;
  if (PlayerControls* c = Controls()) c->attackPressDisableUntilNoAttack = true;
  // Comes before the flag is raised: ending an older routine runs its ClosingFlag, which would
  // lower _isClosing again.
  platform::Scheduler::KillTag(HidePanelsTag);
  _isClosing = true;
  _hideHandle = platform::Scheduler::RunBound(HidePanelsRoutine(), sceneObject(), platform::Segment::Update,
                                              HidePanelsTag);
}

engine::Routine UISwitchMenu::HidePanelsRoutine() {
  // Whichever way the routine ends, the hub is no longer closing.
  struct ClosingFlag {
    engine::Ref<UISwitchMenu> hub;
    ~ClosingFlag() {
      if (UISwitchMenu* h = hub.Get()) h->_isClosing = false;
    }
  } closing{engine::Ref<UISwitchMenu>(this)};

  if (MultiAdManager* ads = MultiAdManager::InstanceIfSet()) ads->ForceResetAdShowInProgress(HidePanelsTag);
  if (GuiManager* gui = Gui()) gui->mapTabShow = false;
  // The map page and its canvas go off at once, not through a delayed request, before the game and
  // the HUD return.
  SetActive(mapTabContent, false);
  if (engine::ui::Canvas* canvas = mapTabCanvas.Get()) canvas->SetEnabled(false);
  if (MiniMapScript* map = miniMapScript.Get()) map->SuspendRendering();
  GameManager::UnpauseGame();
  ShowHUD();
  co_await platform::Scheduler::WaitForOneFrame();

  RequestCanvasState(characterSheetCanvas.Get(), false, 0, false);
  co_await platform::Scheduler::WaitForOneFrame();

  // Gives the log back the state that ShowCharacterSheet saved on opening.
  engine::Log::SetEnabled(logWasEnabled_);
  if (PlayerControls* c = Controls()) c->attackPressDisableUntilNoAttack = true;
  HideAllMessages();
  if (GuiManager* gui = Gui()) {
    // With these cleared, the next refresh no longer offers the shop tab, nor, except on PC, the
    // map and quest tabs, until an opener or caller asks for them again.
    gui->mapTabShow = false;
    gui->questTabShow = false;
    gui->shopItemTypeToShow = CustomSellingItemType::NONE;
  }
  SetActive(background, false);
  SetActive(characterSheet, false);
  DeactivateAllTabs();
  if (MiniMapScript* map = miniMapScript.Get()) map->RestoreGameplayView();
  // From here IsGuiOverlayShown no longer counts the sheet, yet openers stay refused through
  // _isClosing until the routine ends.
  sceneObject().SetActive(false);
  co_await platform::Scheduler::WaitForOneFrame();

  // Points may have been spent in the sheet, so the notice is worked out afresh.
  UpdateLevelUpText();
  if (PlayerControls* c = Controls()) c->ClearAllPressedButtons();
  CustomUtils::LogImportantProgramPhase("Hide tab menu");
  co_await platform::Scheduler::WaitForOneFrame();

  // Leaves the sheet's canvas enabled while its window is inactive, and the request also switches
  // the pre-background off.
  RequestCanvasState(characterSheetCanvas.Get(), true, 0, false);
  // Takes over from _isClosing, which drops as the routine ends, so the debounce follows without a
  // gap.
  _blockOpensUntil = engine::Time::realtimeSinceStartup() + OPEN_DEBOUNCE_SEC;
}

// ---- Keys while the sheet is open ----

void UISwitchMenu::Update() {
  // The press that opened the sheet in this frame does not also close it.
  if (!GameManager::IsGamePaused() || !player || openedFrame_ == engine::Time::frameCount()) return;
  PlayerControls* c = Controls();
  if (!c) return;
  // While the sheet is open, the keys that open a page close the window instead. They are tested
  // before forbidTabSwitch, so that flag blocks changing tabs but not closing.
  for (const char* action : {PlayerControls::ACTION_OPEN_MAP, PlayerControls::ACTION_OPEN_INVENTORY,
                             PlayerControls::ACTION_OPEN_CHARACTER_SHEET, PlayerControls::ACTION_QUEST_JOURNAL})
    if (c->GetKeyDown(action)) return HidePanels();
  const GuiManager* gui = Gui();
  if (gui && gui->forbidTabSwitch) return;
  if (c->GetKeyDown(PlayerControls::ACTION_UI_NEXT_TAB))
    ShowTab(NextTab());
  else if (c->GetKeyDown(PlayerControls::ACTION_UI_PREVIOUS_TAB))
    ShowTab(PreviousTab());
}

UITab* UISwitchMenu::NextTab() { return CycleTab(1); }
UITab* UISwitchMenu::PreviousTab() { return CycleTab(-1); }

UITab* UISwitchMenu::CycleTab(int direction) {
  EnsureTabs();
  const int n = static_cast<int>(tabs.size());
  // The current tab is the last candidate, so a single available tab opens again.
  for (int step = 1; step <= n; ++step) {
    // Adding n after the first remainder keeps the index in range for negative values: from tab 0
    // going back, -1 % 8 is -1, and (-1 + 8) % 8 gives 7.
    const int i = ((activeTabIndex + direction * step) % n + n) % n;
    UITab* tab = tabs[static_cast<std::size_t>(i)].Get();
    if (tab && tab->sceneObject().activeSelf()) {
      // The index moves even if the opener then refuses, for instance the quest tab without open
      // quests, so the next key press goes on from there instead of trying the same tab again.
      activeTabIndex = i;
      return tab;
    }
  }
  return nullptr;
}

// ---- Tab refresh: many toggle changes in one frame, one refresh in the next ----

void UISwitchMenu::OnToggleStateChanged(bool /*state*/) {
  // Toggle changes made while the refresh itself is running also end here, since the flag drops
  // only when that routine finishes.
  if (_toggleRefreshQueued) return;
  _toggleRefreshQueued = true;
  _toggleRefreshHandle = platform::Scheduler::RunBound(RefreshTabsNextFrame(), sceneObject());
}

engine::Routine UISwitchMenu::RefreshTabsNextFrame() {
  // Lowers the flag on destruction, also when the routine ends early. If it stayed up, no further
  // refresh would be queued.
  struct QueueFlag {
    engine::Ref<UISwitchMenu> hub;
    ~QueueFlag() {
      if (UISwitchMenu* h = hub.Get()) h->_toggleRefreshQueued = false;
    }
  } queued{engine::Ref<UISwitchMenu>(this)};
  co_await platform::Scheduler::WaitForOneFrame();
  // A throwing refresh skips the ones after it in this pass and is logged; the flag is still
  // lowered, so a later toggle change starts a full pass again.
  try {
    RefreshLootTab();
    RefreshShopTab();
    RefreshMapTab();
    RefreshQuestTab();
    RefreshInAppTab();
    if (GuiManager* gui = Gui())
      if (UIMenuInfoPanel* panel = gui->menuInfoPanel.Get()) panel->HideText();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("UISwitchMenu tab refresh failed: ") + e.what());
  }
}

void UISwitchMenu::ApplyOffered(int index, bool offered) {
  const TabSlot slot = SlotOf(index);
  UITab* tab = slot.tab->Get();
  if (offered) {
    if (tab) tab->sceneObject().SetActive(true);
    // An offered tab does not open its page by itself; the page shows only if the toggle is on,
    // and stays off when no tab is wired.
    SetActive(*slot.content, tab && tab->isOn());
    return;
  }
  if (tab) {
    tab->sceneObject().SetActive(false);
    // A withdrawn loot tab keeps its toggle. If it was on and new loot appears, the page comes
    // back with the tab, unless DeactivateAllTabs has cleared the toggle meanwhile.
    if (index != LOOT) tab->SetIsOnWithoutNotify(false);
  }
  SetActive(*slot.content, false);
}

void UISwitchMenu::RefreshLootTab() {
  ++lootTabRefreshCount;
  LoadInitDataIfNotLoaded();
  const PlayerCharacter* hero = player.Get();
  ApplyOffered(LOOT, hero && hero->equipment && !hero->equipment->lootedItems.empty());
}

void UISwitchMenu::RefreshShopTab() {
  const GuiManager* gui = Gui();
  ApplyOffered(SHOP, gui && gui->shopItemTypeToShow != CustomSellingItemType::NONE);
}

void UISwitchMenu::RefreshMapTab() {
  const GuiManager* gui = Gui();
  // On PC the map tab is on offer permanently; elsewhere only from ShowMapTab until the sheet
  // closes.
  ApplyOffered(MAP, CustomPlatformUtils::IsPCVersion() || (gui && gui->mapTabShow));
}

void UISwitchMenu::RefreshQuestTab() {
  const GuiManager* gui = Gui();
  const bool open = QuestManager::IsInstanceSet() && QuestManager::Instance().HasOpenQuests();
  // Open quests are required on PC too; there only the need for ShowQuestTab's flag falls away.
  ApplyOffered(QUEST, open && (CustomPlatformUtils::IsPCVersion() || (gui && gui->questTabShow)));
}

void UISwitchMenu::RefreshInAppTab() {
  if (!inAppTab) return;
  ApplyOffered(IN_APP, AdsOrPurchasesEnabled());
}

// ---- Notice and badges ----

void UISwitchMenu::UpdateLevelUpText() {
  PlayerCharacter* hero = player.Get();
  // Looks the hero up without storing him, since this can run before `player` is filled.
  if (!hero && CharacterManager::IsInstanceSet()) hero = CharacterManager::GetPlayerCharacter();
  const PlayerStats* stats = hero ? hero->Stats() : nullptr;
  const PlayerSkills* tree = hero ? hero->skills.Get() : nullptr;
  // One kind of point is enough: 0 stat points and 1 skill point show the notice. A missing hero,
  // or missing stats and skills, counts as no points.
  levelUpTextShown = (stats && stats->pointsToSpent > 0) || (tree && tree->pointsToSpent > 0);
  if (engine::ui::Text* label = levelUpText.Get()) label->sceneObject().SetActive(levelUpTextShown);
  if (engine::ui::Text* label = statusText.Get()) label->sceneObject().SetActive(!levelUpTextShown);
  if (engine::ui::Image* image = avatarImage.Get()) image->sceneObject().SetActive(!levelUpTextShown);
}

void UISwitchMenu::UpdateStatsImportant() {
  PlayerCharacter* hero = player.Get();
  const PlayerStats* stats = hero ? hero->Stats() : nullptr;
  SetActive(statsImportant, stats && stats->pointsToSpent > 0);
}

void UISwitchMenu::UpdateSkillsImportant() {
  const PlayerCharacter* hero = player.Get();
  const PlayerSkills* tree = hero ? hero->skills.Get() : nullptr;
  SetActive(skillsImportant, tree && tree->pointsToSpent > 0);
}

// ---- Watch-ad-for-gems hint ----

void UISwitchMenu::RefreshWatchAdForGemsImportant() {
  ++watchAdForGemsRefreshCount;
  if (!LevelManager::InCity() || !CustomUtils::IsOnline()) return;
  const LevelManager& levels = LevelManager::Instance();
  // On NORMAL the hint starts from floor 2; on another difficulty the floor does not matter.
  if (levels.currentDifficulty == Difficulty::NORMAL && static_cast<int>(levels.currentFloor) <= 1) return;
  if (!GameData::IsInstanceSet() || GameData::Instance().dontShowGemWatchAdImportant) return;
  ScreenStore& store = *ScreenSeams::Get().store;
  if (!store.CanWatchAdForGems()) return;
  // Until the sign has been shown once, the watch count is not looked at. After that the hint
  // needs at least one ad watched and the limit not reached: with a limit of 5, counts 1 to 4
  // pass, while 0 and 5 do not.
  if (GamePrefs::LoadBool(GamePrefKey::IMPORTANT_SIGN_STORE_SHOWN_ONCE)) {
    const std::int32_t watched = GamePrefs::LoadInt(GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT);
    if (watched <= 0 || watched >= store.WatchAdForGemsLimit()) return;
  }
  const RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  if (remote && const_cast<RemoteConfigManager*>(remote)->GetAdShowOnlyWhenFill()) {
    // Here the hint depends on a loaded ad, tested once a frame later. If none is loaded then,
    // nothing is shown and dontShowGemWatchAdImportant stays down, so a later call can try again.
    platform::Scheduler::RunBound(ShowGemHintIfAdLoaded(), sceneObject());
    return;
  }
  ShowGemWatchAdImportant();
}

engine::Routine UISwitchMenu::ShowGemHintIfAdLoaded() {
  co_await platform::Scheduler::WaitForOneFrame();
  const ScreenAds& ads = *ScreenSeams::Get().ads;
  if (ads.Exists() && ads.IsLoadedRewardedVideo()) ShowGemWatchAdImportant();
}

void UISwitchMenu::ShowGemWatchAdImportant() {
  SetActive(backpackImportant, true);
  SetActive(inAppShopImportant, true);
  SetActive(gemWatchAdImportant, true);
  // Keeps RefreshWatchAdForGemsImportant from raising the hint again while this stays set.
  if (GameData::IsInstanceSet()) GameData::Instance().dontShowGemWatchAdImportant = true;
  if (!GamePrefs::LoadBool(GamePrefKey::IMPORTANT_SIGN_STORE_SHOWN_ONCE))
    GamePrefs::SaveBool(GamePrefKey::IMPORTANT_SIGN_STORE_SHOWN_ONCE, true);
}

// ---- Pause menu ----

void UISwitchMenu::ShowIngameMenu() {
  ++ingameMenuShownCount;
  UIIngameMenu* menu = gameMenu.Get();
  // A menu already open is left alone, so the sound, the pause and the muting are not repeated.
  if (menu && menu->sceneObject().activeSelf()) return;
  if (GuiManager* gui = Gui()) gui->SwitchCursorToClick();
  SetActive(hud, false);
  SetActive(background, false);
  SetActive(characterSheet, false);
  if (menu) menu->sceneObject().SetActive(true);
  PlayMenuSound();
  GameManager::PauseGame();
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->MuteMusic();
  LoadInitDataIfNotLoaded();
  ReleaseJoysticks();
  CustomUtils::LogImportantProgramPhase("Show ingame menu");
  // Runs last, once the menu's object is active and the game is paused.
  if (menu) menu->EnableMenu();
}

void UISwitchMenu::HideIngameMenu() {
  UIIngameMenu* menu = gameMenu.Get();
  // PrepareForMenuClose can turn the close down by returning false. It is tested before anything
  // changes, so a refusal leaves the menu and the pause as they were.
  if (!menu || !menu->sceneObject().activeSelf() || !menu->PrepareForMenuClose()) return;
  if (MultiAdManager* ads = MultiAdManager::InstanceIfSet()) ads->ForceResetAdShowInProgress("UISwitchMenu.HideIngameMenu");
  LoadInitDataIfNotLoaded();
  if (PlayerControls* c = Controls()) c->attackPressDisableUntilNoAttack = true;
  HideAllMessages();
  GameManager::UnpauseGame();
  SetActive(hud, true);
  SetActive(background, false);
  // The hub's object also goes off, in case the menu was opened over the sheet; otherwise
  // IsGuiOverlayShown would go on reporting an overlay.
  sceneObject().SetActive(false);
  menu->sceneObject().SetActive(false);
  menu->DeactivateAllWindows();
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->UnmuteMusic();
  PlayMenuSound();
  CustomUtils::LogImportantProgramPhase("Hide ingame menu");
}

void UISwitchMenu::ShowEntryCityDialog() {
  ++entryCityDialogCount;
  ShowIngameMenu();
  // Comes after ShowIngameMenu, whose EnableMenu sets the menu up first. If the menu was already
  // open, that call returns early and the dialog is still enabled.
  if (UIIngameMenu* menu = gameMenu.Get()) menu->EnableEntryCityDialog();
}

void UISwitchMenu::ShowBackToCityDialog() {
  ++backToCityDialogCount;
  ShowIngameMenu();
  if (UIIngameMenu* menu = gameMenu.Get()) menu->EnableBackToCityDialog();
}

// Changes visibility only: the pause state, the music and the hub's own object are left as they
// are, so the caller has to deal with those and bring the HUD back with ShowHUD.
void UISwitchMenu::HideAllWindows() {
  SetActive(hud, false);
  SetActive(background, false);
  SetActive(characterSheet, false);
  if (UIIngameMenu* menu = gameMenu.Get()) menu->sceneObject().SetActive(false);
}

}  // namespace game
