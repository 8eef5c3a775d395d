// The controls page in the booted game: in the main menu a choice is only the preference; on a
// floor a grid-to-grid switch applies at once, a switch to scheme eight waits and restarts the level
// when the page is left, and neither happens while the hero fights.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/ui/Text.h"
#include "foundation/TomeLocalization.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/tests/BootedRuntime.h"
#include "types/CustomScene.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/frontend/SettingsSeams.h"
#include "ui/frontend/SettingsWindowFlow.h"
#include "ui/frontend/UIControlsScript.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/InfoPanelScript.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {
namespace {

// Simulated seconds per frame. At 0.02 s, StepUntil's default of 3000 frames covers 60 seconds of
// game time, and a limit of 100 frames covers 2 seconds.
constexpr float kDelta = 0.02f;
using Toggle = engine::ui::Toggle;

// Writes what the settings flow asks of the layout editor into storage that belongs to Controls,
// because the seam takes ownership of the editor and the tests keep no pointer to it. Both
// pointers must be set before the editor is handed over, since neither method checks for null.
struct RecordingEditor : SettingsLayoutEditor {
  std::vector<std::pair<ControlScheme, std::string>>* prepared = nullptr;
  int* commits = nullptr;
  void Prepare(engine::SceneObject&, ControlScheme scheme, const std::string& label) override {
    prepared->emplace_back(scheme, label);
  }
  // Reports success on every call, so these tests count commits but do not cover a commit that is
  // refused.
  bool CommitForClose(engine::SceneObject&) override {
    ++*commits;
    return true;
  }
};

// The booted game with a settings flow whose controls page has the seven scheme toggles in one
// group, each with its label.
struct Controls : session_test::BootedRuntime {
  std::vector<std::string> uploads;  // declared before the objects whose tear-down may raise
  std::vector<std::pair<ControlScheme, std::string>> prepared;
  int commits = 0;
  // Null until BuildPages or UseScenePages fills them, so one of the two has to run before Choose,
  // OnToggles or OpenControls. The runtime owns the objects; these are plain pointers into it.
  // UseScenePages leaves layout null.
  SettingsWindowFlow* flow = nullptr;
  UIControlsScript* page = nullptr;
  engine::SceneObject *settings = nullptr, *controls = nullptr, *layout = nullptr;

  // Records the reason string of each upload request, in order, so a test can compare the whole
  // list and also notice an extra request. The editor's pointers are filled in before std::move,
  // which leaves the local pointer empty.
  Controls() : BootedRuntime(kDelta) {
    ControlSettingsService::Instance().UploadRequested.Add([this](const std::string& r) { uploads.push_back(r); });
    auto editor = std::make_unique<RecordingEditor>();
    editor->prepared = &prepared;
    editor->commits = &commits;
    SettingsSeams::Get().layoutEditor = std::move(editor);
  }
  // Makes one toggle as a child of the controls page, so controls must exist already. The label
  // goes on a child object of its own, where the page has to find it to answer GetSchemeLabel.
  Toggle& NewToggle(engine::ui::ToggleGroup& group, const std::string& label) {
    engine::SceneObject& o = rt.CreateObject("Toggle");
    o.transform().SetParent(&controls->transform());
    Toggle& toggle = o.AddComponent<Toggle>();
    group.RegisterToggle(toggle);
    engine::SceneObject& text = rt.CreateObject("Label");
    text.transform().SetParent(&o.transform());
    text.AddComponent<engine::ui::Text>().text = label;
    text.SetActive(false);  // an inactive label still names the scheme
    return toggle;
  }
  // Builds the pages in the active scene (the menu's or the floor's).
  void BuildPages() {
    settings = &rt.CreateObject("Settings");
    controls = &rt.CreateObject("Controls");
    layout = &rt.CreateObject("Layout");
    // The pages are switched off before the script is added, so the toggle fields below are filled
    // in while the controls page is still inactive and before the flow opens it.
    for (engine::SceneObject* p : {settings, controls, layout}) p->SetActive(false);
    auto& group = rt.CreateObject("Group").AddComponent<engine::ui::ToggleGroup>();
    page = &controls->AddComponent<UIControlsScript>();
    page->simpleControls = &NewToggle(group, "Simple");
    page->strafingBottomControls = &NewToggle(group, "Bottom");
    page->strafingTopControls = &NewToggle(group, "Top");
    page->splitButtonControls = &NewToggle(group, "Split");
    page->splitJoystickControls = &NewToggle(group, "Split stick");
    page->simpleJoystickControls = &NewToggle(group, "Stick");
    page->joystickMovementLeftFreeControls = &NewToggle(group, "Free");
    page->controlsWindow = controls;
    flow = &rt.CreateObject("Flow").AddComponent<SettingsWindowFlow>();
    flow->settingsWindow = settings;
    flow->controlsWindow = controls;
    flow->customizeLayoutWindow = layout;
  }
  // Takes the pages the gameplay scene lays out under its pause menu.
  void UseScenePages() {
    // The argument true includes inactive objects in the search, which matters because the pause
    // menu has not been opened when this runs.
    flow = GuiManager::Instance().characterTabs->gameMenu->sceneObject().GetComponentInChildren<SettingsWindowFlow>(true);
    // A fatal assertion inside a helper returns from the helper alone, so the calling test wraps
    // this call in ASSERT_NO_FATAL_FAILURE; otherwise it would go on with null pages.
    ASSERT_TRUE(flow) << "the pause menu holds no settings pages";
    settings = flow->settingsWindow.Get();
    controls = flow->controlsWindow.Get();
    page = controls->GetComponent<UIControlsScript>();
  }
  // Maps a scheme to its toggle. The field names do not follow the enum names: simpleControls
  // serves BUTTONS_STRAFING_RIGHT and splitButtonControls serves BUTTONS_STRAFING_LEFT. A value
  // without a case of its own gets the toggle of scheme eight.
  Toggle& ToggleOf(ControlScheme s) {
    switch (s) {
      case ControlScheme::BUTTONS_STRAFING_LEFT: return *page->splitButtonControls;
      case ControlScheme::BUTTONS_STRAFING_BOTTOM: return *page->strafingBottomControls;
      case ControlScheme::BUTTONS_STRAFING_TOP: return *page->strafingTopControls;
      case ControlScheme::BUTTONS_STRAFING_RIGHT: return *page->simpleControls;
      case ControlScheme::JOYSTICK_STRAFING_LEFT: return *page->splitJoystickControls;
      case ControlScheme::JOYSTICK_STRAFING_RIGHT: return *page->simpleJoystickControls;
      default: return *page->joystickMovementLeftFreeControls;
    }
  }
  std::vector<ControlScheme> OnToggles() {
    std::vector<ControlScheme> on;
    // Seven is left out because ToggleOf would send it to the default toggle: with scheme eight
    // on, the result would be {7, 8} instead of {8}. Going through all seven toggles means that a
    // comparison with a one-element list also proves the others are off.
    for (int s : {1, 2, 3, 4, 5, 6, 8})
      if (ToggleOf(static_cast<ControlScheme>(s)).isOn()) on.push_back(static_cast<ControlScheme>(s));
    return on;
  }
  // Goes through the toggle rather than the page, so the page hears of the choice from its toggle,
  // as it does when a player makes one.
  void Choose(ControlScheme s) { ToggleOf(s).SetIsOn(true); }
  void OpenControls() {
    flow->OpenSettingsFromMainMenu();
    rt.Step(kDelta);
    flow->OpenControls();
  }
  // Tests the condition before each frame, so a condition that already holds steps nothing.
  // Running out of frames is not reported; the caller has to check the state afterwards.
  void StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) rt.Step(kDelta);
  }
  // Reads the preference from the service, not from the page, so a choice that is still pending
  // does not show here.
  static int Stored() { return ControlSettingsService::Instance().GetPreferredScheme(0); }
  // Commits the scheme before the character is made and the floor is loaded, so the hero starts
  // with it. A true result from SelectNewCharacter is treated as failure and gives null. The load
  // replaces the active scene, so pages made with BuildPages have to be built after this call.
  PlayerCharacter* NewHero(ControlScheme scheme) {
    ControlSettingsService::Instance().CommitScheme(static_cast<int>(scheme));
    if (SelectNewCharacter(GameData::Instance(), "Hero", CharacterClass::WARDEN, false)) return nullptr;
    CustomSceneManager::LoadScene(CustomScene::GAME_MAIN);
    // IsInstanceSet comes first because the manager may not exist yet while the scene is loading.
    StepUntil([] { return GameManager::IsInstanceSet() && GameManager::Instance().levelLoaded; });
    return CharacterManager::GetPlayerCharacter();
  }
  // The scheme the hero is really being steered with. It can differ from Stored while a reload or
  // a restart is outstanding, and the floor tests compare the two for that reason.
  static ControlScheme HeroScheme(PlayerCharacter& hero) { return hero.Controller()->controls->controlScheme; }
  // How often the important panel holds the message (shown or queued).
  static int Held(const char* key) {
    const InfoPanelScript* panel = GuiManager::Instance().importantInfoPanel.Get();
    const std::string text = TomeLocalization::GetTranslationText(key);
    int count = panel->displaying && panel->lastMessage && panel->lastMessage->text == text ? 1 : 0;
    for (const auto* queue : {&panel->highPrioMessageQueue, &panel->normalPrioMessageQueue, &panel->lowPrioMessageQueue})
      for (const auto& m : *queue) count += m.text == text ? 1 : 0;
    return count;
  }
};

TEST(ControlsPage, InTheMainMenuAChoiceIsOnlyThePreferenceAndACloudChangeRefreshesTheToggles) {
  Controls c;
  ASSERT_EQ(c.rt.GetActiveScene().name(), CustomScene::UI_MENU);
  c.BuildPages();
  ControlSettingsService::Instance().CommitScheme(2);
  c.OpenControls();
  EXPECT_EQ(c.OnToggles(), std::vector<ControlScheme>{ControlScheme::BUTTONS_STRAFING_BOTTOM});
  EXPECT_EQ(c.page->GetSchemeLabel(ControlScheme::BUTTONS_STRAFING_BOTTOM), "Bottom");
  // None of the seven toggles stands for this scheme, so there is no label to return.
  EXPECT_FALSE(c.page->GetSchemeLabel(ControlScheme::JOYSTICK_STRAFING_LEFT_FREE));

  c.Choose(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  // With no hero on a floor there is nothing to restart, so scheme eight is stored at once; the
  // floor test below shows the same choice staying pending.
  EXPECT_EQ(c.Stored(), 8);
  EXPECT_FALSE(c.page->pendingSchemeEightSelection);
  EXPECT_FALSE(c.page->inputManagerReloadPending);

  // A picture selects its toggle, unless the toggle is switched off for input.
  auto& picture = c.rt.CreateObject("Picture").AddComponent<ControlSchemeDiagramSelector>();
  picture.SetSchemeToggle(&c.ToggleOf(ControlScheme::BUTTONS_STRAFING_TOP));
  c.ToggleOf(ControlScheme::BUTTONS_STRAFING_TOP).interactable = false;
  picture.OnPointerClick(nullptr);
  EXPECT_EQ(c.Stored(), 8);
  c.ToggleOf(ControlScheme::BUTTONS_STRAFING_TOP).interactable = true;
  picture.OnPointerClick(nullptr);
  EXPECT_EQ(c.Stored(), 3);
  EXPECT_EQ(c.OnToggles(), std::vector<ControlScheme>{ControlScheme::BUTTONS_STRAFING_TOP});

  // Settings restored from the cloud move the toggles without storing anything.
  ControlSettingsService::Instance().CommitScheme(5);
  ControlSettingsService::ReconcileResult restored;
  restored.changed = restored.schemeChanged = true;
  ControlSettingsService::Instance().ChangedExternally.Raise(restored, "test");
  EXPECT_EQ(c.OnToggles(), std::vector<ControlScheme>{ControlScheme::JOYSTICK_STRAFING_LEFT});
  EXPECT_EQ(c.Stored(), 5);
  EXPECT_FALSE(c.page->isReloading);

  // The layout editor opens with the selected scheme and its name; Back commits it.
  c.flow->OpenCustomizeLayout();
  ASSERT_EQ(c.prepared.size(), 1u);
  EXPECT_EQ(c.prepared[0], std::make_pair(ControlScheme::JOYSTICK_STRAFING_LEFT, std::string("Split stick")));
  c.rt.Step(kDelta);
  c.flow->Back();
  EXPECT_EQ(c.commits, 1);
  EXPECT_EQ(c.flow->CurrentWindow(), c.controls);
  c.rt.Step(kDelta);
  // The remaining steps back go from the controls to the settings and then out. Schemes 8, 3 and 5
  // were all stored during this session, yet one upload is expected, with the reason for leaving
  // by Back.
  c.flow->Back();
  c.rt.Step(kDelta);
  c.flow->Back();
  EXPECT_FALSE(c.flow->sessionOpen);
  EXPECT_EQ(c.uploads, std::vector<std::string>{"SETTINGS_BACK"});
}

TEST(ControlsPage, OnAFloorAGridSwitchAppliesAtOnceAndSchemeEightRestartsTheLevelWhenLeft) {
  Controls c;
  PlayerCharacter* hero = c.NewHero(ControlScheme::BUTTONS_STRAFING_BOTTOM);
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(c.HeroScheme(*hero), ControlScheme::BUTTONS_STRAFING_BOTTOM);
  c.BuildPages();
  c.OpenControls();
  c.Choose(ControlScheme::BUTTONS_STRAFING_RIGHT);
  // The preference changes at once while the hero keeps the old scheme until the pending reload
  // has run. Both halves are checked before any frame is stepped.
  EXPECT_EQ(c.Stored(), 4);
  EXPECT_EQ(c.HeroScheme(*hero), ControlScheme::BUTTONS_STRAFING_BOTTOM);  // the reload waits
  EXPECT_TRUE(c.page->inputManagerReloadPending);
  c.StepUntil([&] { return !c.page->inputManagerReloadPending; }, 100);  // a step of the slow segment
  EXPECT_EQ(c.HeroScheme(*hero), ControlScheme::BUTTONS_STRAFING_RIGHT);
  EXPECT_EQ(ControlSchemeRuntime::GetActive(), ControlScheme::BUTTONS_STRAFING_RIGHT);

  // Scheme eight waits for a restart; a grid scheme chosen meanwhile applies and drops it.
  c.Choose(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  // While eight is pending, the page reports it as selected but the stored preference remains the
  // last grid scheme, 4. Leaving the page is what stores it.
  EXPECT_EQ(c.page->pendingSchemeEightSelection, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EXPECT_EQ(c.page->SelectedScheme(), ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EXPECT_EQ(c.Stored(), 4);
  c.Choose(ControlScheme::BUTTONS_STRAFING_TOP);
  EXPECT_FALSE(c.page->pendingSchemeEightSelection);
  // Dropping the pending choice must also withdraw its restart message, whether that was on show
  // or still queued.
  EXPECT_EQ(c.Held(UIControlsScript::RestartMessageKey), 0);
  EXPECT_EQ(c.Stored(), 3);
  c.StepUntil([&] { return !c.page->inputManagerReloadPending; }, 100);
  EXPECT_EQ(c.HeroScheme(*hero), ControlScheme::BUTTONS_STRAFING_TOP);
  c.Choose(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  // Called directly because the toggle is already on, so choosing it again would not be a change.
  c.page->OnControlsSwitch(true);  // the same choice heard again: the message stays single
  EXPECT_EQ(c.Held(UIControlsScript::RestartMessageKey), 1);

  // The layout editor and back keep the pending choice.
  c.flow->OpenCustomizeLayout();
  c.rt.Step(kDelta);
  c.flow->Back();
  EXPECT_EQ(c.page->pendingSchemeEightSelection, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EXPECT_EQ(c.OnToggles(), std::vector<ControlScheme>{ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE});

  c.rt.Step(kDelta);
  // Leaving with the pending choice stores it, so the preference goes from 3 to 8, and the single
  // upload carries the restart's reason instead of the one for Back.
  c.flow->Back();
  EXPECT_EQ(c.flow->CurrentWindow(), c.controls);  // restarting: the flow stays
  EXPECT_EQ(c.Stored(), 8);
  EXPECT_EQ(c.uploads, std::vector<std::string>{"SCHEME_RESTART"});
  EXPECT_TRUE(ControlSchemeRuntime::ConsumeCameraHintAfterRestart());
  // StepUntil gives up quietly after 200 frames, or 4 seconds, so the check that follows is what
  // fails if no restart happens.
  c.StepUntil([&] { return c.rt.GetActiveScene().name() == std::string(CustomScene::UI_LOADING_SCREEN); }, 200);
  EXPECT_EQ(c.rt.GetActiveScene().name(), CustomScene::UI_LOADING_SCREEN);
}

TEST(ControlsPage, InCombatSchemeEightIsUndoneAndLeavingWithAPendingChoiceIsRefused) {
  Controls c;
  PlayerCharacter* hero = c.NewHero(ControlScheme::BUTTONS_STRAFING_BOTTOM);
  ASSERT_NE(hero, nullptr);
  c.BuildPages();
  c.OpenControls();
  // Combat is set by hand on the hero, so no enemy is needed. Here the fight is already on when
  // the choice is made: the toggle returns to the stored scheme, nothing becomes pending and one
  // warning is posted.
  hero->inCombat = true;
  c.Choose(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EXPECT_EQ(c.OnToggles(), std::vector<ControlScheme>{ControlScheme::BUTTONS_STRAFING_BOTTOM});
  EXPECT_FALSE(c.page->pendingSchemeEightSelection);
  EXPECT_EQ(c.Held(UIControlsScript::CombatWarningKey), 1);

  // The other order: the choice is made in peace and the fight starts before the page is left. The
  // choice was accepted, so the refusal has to come from Back and from PrepareForMenuClose, and
  // neither may store or upload anything.
  hero->inCombat = false;
  c.Choose(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  ASSERT_TRUE(c.page->pendingSchemeEightSelection);
  hero->inCombat = true;
  c.rt.Step(kDelta);
  c.flow->Back();
  EXPECT_EQ(c.flow->CurrentWindow(), c.controls);
  EXPECT_FALSE(c.flow->PrepareForMenuClose());
  EXPECT_EQ(c.Stored(), 2);
  EXPECT_TRUE(c.uploads.empty());
  // A few more frames show that no restart was merely delayed: the floor is still the active scene
  // and the hero still has the old scheme.
  c.rt.StepFrames(5, kDelta);
  EXPECT_EQ(c.rt.GetActiveScene().name(), CustomScene::GAME_MAIN);
  EXPECT_EQ(c.HeroScheme(*hero), ControlScheme::BUTTONS_STRAFING_BOTTOM);
}

TEST(ControlsPage, ThePauseMenuAsksThePageBeforeItClosesAndItsCloseResetsTheFlow) {
  Controls c;
  PlayerCharacter* hero = c.NewHero(ControlScheme::BUTTONS_STRAFING_BOTTOM);
  ASSERT_NE(hero, nullptr);
  ASSERT_NO_FATAL_FAILURE(c.UseScenePages());
  UIIngameMenu& menu = *GuiManager::Instance().characterTabs->gameMenu;
  GuiManager::Instance().characterTabs->ShowIngameMenu();
  menu.EnableControlsDialog();  // through the flow: settings, then controls
  EXPECT_EQ(c.flow->CurrentWindow(), c.controls);
  EXPECT_TRUE(c.flow->sessionOpen);
  c.Choose(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  ASSERT_TRUE(c.page->pendingSchemeEightSelection);

  // What closing the pause menu asks first, then does.
  hero->inCombat = true;
  // A pending choice during a fight makes the page refuse, and the menu has to pass that refusal
  // on and leave the controls page open.
  EXPECT_FALSE(menu.PrepareForMenuClose());
  EXPECT_EQ(c.flow->CurrentWindow(), c.controls);

  hero->inCombat = false;
  c.Choose(ControlScheme::BUTTONS_STRAFING_TOP);  // made now: nothing waits for a restart
  EXPECT_TRUE(menu.PrepareForMenuClose());
  // PrepareForMenuClose only asks; this call does the closing. It has to end the session and empty
  // the return history, so that a later Back cannot lead to a page from this visit. The upload
  // reason differs from the one for leaving by Back.
  menu.DeactivateAllWindows();
  EXPECT_FALSE(c.flow->sessionOpen);
  EXPECT_TRUE(c.flow->returnHistory.empty());
  EXPECT_EQ(c.uploads, std::vector<std::string>{"SETTINGS_MENU_CLOSE"});
  EXPECT_EQ(c.rt.GetActiveScene().name(), CustomScene::GAME_MAIN);
}

}  // namespace
}  // namespace game
