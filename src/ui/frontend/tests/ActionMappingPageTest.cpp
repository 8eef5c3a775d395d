// The action-mapping page: it opens the remapping screen over the saved bindings, saves them when
// the flow leaves it, returns by itself when the screen closes on its own, and offers the
// confirm/cancel swap only while a gamepad is in use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/tests/ScratchFolder.h"
#include "platform/input/KeyCode.h"
#include "platform/input/RemappingScreen.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/frontend/ActionMappingDialog.h"
#include "ui/frontend/SettingsSeams.h"
#include "ui/frontend/SettingsWindowFlow.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Notes each call by name instead of swapping anything, so a test can check which calls came and
// in what order. The list belongs to the fixture and must be set before the first call, as the
// pointer starts null.
struct RecordingSwap : SettingsConfirmSwap {
  std::vector<std::string>* calls = nullptr;
  void ApplySwapIfEnabled() override { calls->push_back("apply"); }
  void RemoveSwap() override { calls->push_back("remove"); }
};

// The member order matters. The folder must exist before Options reads its path for the runtime,
// and members are destroyed in reverse, so the folder and the swap list outlive the runtime and
// what it holds. The input system is fetched only once the runtime stands.
struct Mapping {
  engine::testing::ScratchFolder persistent;
  std::vector<std::string> swaps;
  engine::Runtime rt{Options(persistent.path())};
  platform::InputSystem& input = platform::InputSystem::Get();
  int attack = input.DefineAction("Attack/Interact");
  platform::RemappingScreen* screen = nullptr;
  platform::MappingStore* store = nullptr;
  SettingsWindowFlow* flow = nullptr;
  ActionMappingDialog* dialog = nullptr;
  engine::ui::Toggle* swapToggle = nullptr;
  engine::SceneObject *settings = nullptr, *page = nullptr;

  static engine::RuntimeOptions Options(const std::string& path) {
    engine::RuntimeOptions o;
    o.persistentDataPath = path;
    return o;
  }
  Mapping() {
    rt.CreateObject("GameData").AddComponent<GameData>();
    auto swap = std::make_unique<RecordingSwap>();
    swap->calls = &swaps;
    SettingsSeams::Get().confirmSwap = std::move(swap);
    // The single binding the tests start from; the first test saves it, wipes it and expects it
    // back.
    input.GetPlayer(0)->AddMap({attack, platform::ControllerType::Keyboard, -1, platform::KeyId(platform::KeyCode::Space)});
    engine::SceneObject& mapper = rt.CreateObject("ControlMapper");
    screen = &mapper.AddComponent<platform::RemappingScreen>();
    store = &mapper.AddComponent<platform::MappingStore>();
    settings = &rt.CreateObject("Settings");
    page = &rt.CreateObject("ActionMapping");
    // Both windows are switched off before the dialog is added, so the page is first enabled by
    // the flow, with its references already set. The dialog's userDataStore is left unset on
    // purpose: the first test checks that the page finds the store itself.
    settings->SetActive(false);
    page->SetActive(false);
    dialog = &page->AddComponent<ActionMappingDialog>();
    dialog->controlMapper = screen;
    swapToggle = &rt.CreateObject("ConfirmSwap").AddComponent<engine::ui::Toggle>();
    dialog->confirmSwapToggle = swapToggle;
    flow = &rt.CreateObject("Flow").AddComponent<SettingsWindowFlow>();
    flow->settingsWindow = settings;
    flow->actionMappingWindow = page;
    page->AddComponent<SettingsWindowLink>().flow = flow;
  }
  // Goes by way of the settings window, so that Back has a window to return to.
  void Open() {
    flow->OpenSettingsFromMainMenu();
    rt.Step(kFrame);
    flow->OpenActionMapping();
  }
  // Writes the shared state directly and raises no event. The page looks at it when a controller
  // connects or disconnects, so call this before either one.
  static void LastDevice(platform::ControllerType type) { GameData::State().lastActiveControllerType = type; }
};

TEST(ActionMappingPage, OpensOverTheSavedBindingsAndSavesThemWhenTheFlowLeavesIt) {
  Mapping m;
  m.store->SaveControllerData(0);
  // With the live maps emptied after the save, the store is the only source left for the Space
  // binding. The one row counted after opening must therefore have been loaded from it.
  m.input.GetPlayer(0)->RemoveMapsWhere([](const platform::ActionElementMap&) { return true; });
  m.Open();
  EXPECT_EQ(m.dialog->userDataStore.Get(), m.store);  // found in the scene
  EXPECT_EQ(m.dialog->input, m.input.GetPlayer(0));
  EXPECT_TRUE(m.screen->isOpen());
  ASSERT_EQ(m.screen->Rows(platform::ControllerType::Keyboard).size(), 1u);  // the saved ones came back

  ASSERT_TRUE(m.screen->Assign(m.attack, platform::ControllerType::Keyboard, platform::KeyId(platform::KeyCode::E)));
  m.rt.Step(kFrame);
  m.flow->Back();
  EXPECT_FALSE(m.screen->isOpen());
  EXPECT_FALSE(m.page->activeSelf());
  EXPECT_EQ(m.flow->CurrentWindow(), m.settings);  // the screen's close during the save did not go back twice
  EXPECT_FALSE(m.dialog->navigationCloseInProgress);
  // Reads the stored preference and not the live maps, so the test fails if leaving the page
  // merely closed the screen without saving.
  EXPECT_NE(engine::Prefs::GetString(platform::MappingStore::KeyOf(0)).find(",101,"), std::string::npos);

  // The screen's own back button returns to the page it was opened from; the session stays.
  m.rt.Step(kFrame);
  m.flow->OpenActionMapping();
  EXPECT_TRUE(m.screen->isOpen());
  m.rt.Step(kFrame);
  // Here the screen closes first and the page has to follow, the reverse of the flow's Back above.
  m.screen->Back();
  EXPECT_FALSE(m.page->activeSelf());
  EXPECT_EQ(m.flow->CurrentWindow(), m.settings);
  EXPECT_TRUE(m.flow->sessionOpen);
}

TEST(ActionMappingPage, TheConfirmSwapIsOfferedOnlyWhileAGamepadIsInUse) {
  Mapping m;
  Mapping::LastDevice(platform::ControllerType::Keyboard);
  m.Open();
  EXPECT_FALSE(m.swapToggle->sceneObject().activeSelf());

  // Stored before the gamepad connects, because the toggle takes its state from the preference
  // when it is brought up.
  GamePrefs::SaveBool(GamePrefKey::CONFIRM_SWAP, true);
  Mapping::LastDevice(platform::ControllerType::Joystick);
  platform::Controller& pad = m.input.ConnectJoystick("Pad");
  EXPECT_TRUE(m.swapToggle->sceneObject().activeSelf());
  EXPECT_TRUE(m.swapToggle->isOn());  // the stored choice, without a swap of its own
  // An empty list shows that loading the stored value did not run the toggle's handler; otherwise
  // merely opening the page with a gamepad would apply the swap.
  EXPECT_TRUE(m.swaps.empty());

  // The toggle already stands on, so it goes off first; both calls are then real changes and each
  // records one entry.
  m.swapToggle->SetIsOn(false);
  m.swapToggle->SetIsOn(true);
  EXPECT_EQ(m.swaps, (std::vector<std::string>{"remove", "apply"}));
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::CONFIRM_SWAP));
  m.dialog->UpdateConfirmSwapToggleVisibility();  // binds again: still one listener
  m.swapToggle->SetIsOn(false);
  // Two entries from before plus one "remove" make three; a listener bound twice would make four.
  EXPECT_EQ(m.swaps.size(), 3u);

  Mapping::LastDevice(platform::ControllerType::Mouse);
  m.input.DisconnectJoystick(pad.id());
  EXPECT_FALSE(m.swapToggle->sceneObject().activeSelf());

  // A hidden page hears no more controllers.
  m.rt.Step(kFrame);
  m.flow->Back();
  Mapping::LastDevice(platform::ControllerType::Joystick);
  // The same steps that brought the toggle up earlier now leave it hidden, since the page stopped
  // listening when Back closed it.
  m.input.ConnectJoystick("Pad");
  EXPECT_FALSE(m.swapToggle->sceneObject().activeSelf());
}

}  // namespace
}  // namespace game
