// The gamepad glue: the confirm/cancel swap applied once however often it is asked for, undone
// from the built-in maps and saved as the player-data store expects; gamepads that are built-in
// hardware ignored (logged once); the cursor's hiding under a gamepad and showing on real mouse
// activity; and the icon that follows the controls in use.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "platform/input/InputMapping.h"
#include "platform/services/DeviceFacts.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/framework/CursorAutoHideController.h"
#include "ui/framework/JoystickUIButtonSwapper.h"
#include "ui/framework/UISwitchIconByControls.h"

namespace {

using game::ControlRemapWindowExtension;
using game::JoystickUIButtonSwapper;
using platform::ActionElementMap;
using platform::ControllerType;

// Sixteen frames make exactly one second, so the frame counts below land on exact times: 40 frames
// are 2.5 s with no rounding error adding up.
constexpr float kFrame = 0.0625f;  // exact in binary
constexpr int kUi = 1, kUiInput = 2;

// Order counts: the same bindings listed in another sequence are unequal. Five fields are
// compared, so a field added to the binding needs a line here to be noticed.
bool SameMaps(const std::vector<ActionElementMap>& a, const std::vector<ActionElementMap>& b) {
  // Must come first, since the loop indexes b by the length of a.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].actionId != b[i].actionId || a[i].controllerType != b[i].controllerType ||
        a[i].controllerId != b[i].controllerId || a[i].elementIdentifierId != b[i].elementIdentifierId ||
        a[i].categoryId != b[i].categoryId)
      return false;
  return true;
}

// Members are built from top to bottom, and the order matters: the folder must exist before the
// runtime takes its path, and the runtime before the input system, the actions and the store are
// asked for. Teardown runs backwards, so the runtime ends while its folder is still there.
struct PadWorld {
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{Options(scratch)};
  platform::InputSystem& input = platform::InputSystem::Get();
  int submit = input.DefineAction("UISubmit");
  int cancel = input.DefineAction("UICancel");
  platform::PlayerDataStore& store = rt.CreateObject("Player Data").AddComponent<platform::PlayerDataStore>();

  // Static because it runs inside a member initializer, before the constructor body and before
  // most members exist.
  static engine::RuntimeOptions Options(const engine::testing::ScratchFolder& folder) {
    engine::RuntimeOptions options;
    options.persistentDataPath = folder.path();
    return options;
  }
  PadWorld() {
    input.DefineMapCategory(JoystickUIButtonSwapper::CATEGORY_UI, kUi);
    input.DefineMapCategory(JoystickUIButtonSwapper::CATEGORY_UI_INPUT, kUiInput);
    // The built-in pad bindings: button 0 confirms, button 1 cancels, in both menu sets.
    for (const int category : {kUi, kUiInput}) {
      input.AddDefaultJoystickMap(Binding(submit, 0, category));
      input.AddDefaultJoystickMap(Binding(cancel, 1, category));
    }
  }
  // Needs no world, so a test can build a plain list of bindings before any runtime is running.
  // The controller id keeps its default.
  static ActionElementMap Binding(int action, int element, int category) {
    ActionElementMap map;
    map.actionId = action;
    map.controllerType = ControllerType::Joystick;
    map.elementIdentifierId = element;
    map.categoryId = category;
    return map;
  }
  // Returns a set, so binding order and duplicates don't matter, while a binding left over from
  // before a swap would show up as an extra element.
  std::set<int> Elements(int joystickId, int category, int action) const {
    return JoystickUIButtonSwapper::GetElementIds(
        JoystickUIButtonSwapper::ControllerMapOf(*input.GetPlayer(0), joystickId, category), action);
  }
  // Only writes the preference. The maps stay as they are until ApplySwapIfEnabled is called.
  static void ChooseSwap(bool swapped) { game::GamePrefs::SaveBool(game::GamePrefKey::CONFIRM_SWAP, swapped); }
};

// Starts with confirm on button 0 and cancel on 1. The first enabled call gives 1 and 0; if the
// second one merely toggled, it would bring back 0 and 1, which is what the repeated checks would
// catch.
TEST(ConfirmSwap, AppliedTwiceStaysSwappedAndSavesOnceAndRemovingRestoresTheBuiltInMaps) {
  PadWorld w;
  const platform::Controller& pad = w.input.ConnectJoystick("Pad", "pad-1");
  // The name "Keys" is harmless, so this joystick has to be recognised by its identifier.
  const platform::Controller& builtIn = w.input.ConnectJoystick("Keys", "UINPUT-FPC 7");
  engine::LogCapture log;

  JoystickUIButtonSwapper::ApplySwapIfEnabled();  // not chosen: nothing changes, nothing is saved
  EXPECT_EQ(w.Elements(pad.id(), kUi, w.submit), (std::set<int>{0}));
  EXPECT_EQ(w.store.saves, 0);

  PadWorld::ChooseSwap(true);
  JoystickUIButtonSwapper::ApplySwapIfEnabled();
  for (const int category : {kUi, kUiInput}) {
    EXPECT_EQ(w.Elements(pad.id(), category, w.submit), (std::set<int>{1})) << category;
    EXPECT_EQ(w.Elements(pad.id(), category, w.cancel), (std::set<int>{0})) << category;
  }
  EXPECT_EQ(w.Elements(builtIn.id(), kUi, w.submit), (std::set<int>{0}));  // left alone
  // One save covers both menu categories, not one for each map changed.
  EXPECT_EQ(w.store.saves, 1);
  JoystickUIButtonSwapper::ApplySwapIfEnabled();
  EXPECT_EQ(w.Elements(pad.id(), kUi, w.submit), (std::set<int>{1}));
  EXPECT_EQ(w.store.saves, 1);
  // The swap ran twice with the built-in joystick connected, yet the ignored joystick is reported
  // a single time.
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Ignoring unwanted joystick: UINPUT-FPC 7"));

  JoystickUIButtonSwapper::RemoveSwap();
  EXPECT_EQ(w.Elements(pad.id(), kUiInput, w.submit), (std::set<int>{0}));
  EXPECT_EQ(w.Elements(pad.id(), kUiInput, w.cancel), (std::set<int>{1}));
  EXPECT_EQ(w.store.saves, 2);
  // The order-sensitive comparison shows that what was saved last is the restored state, not the
  // swapped one from the first save.
  EXPECT_TRUE(SameMaps(w.store.savedMaps, w.input.GetPlayer(0)->Maps()));
}

TEST(ConfirmSwap, MapsWithoutBothActionsAndMissingActionsOrCategoriesChangeNothing) {
  // Both bindings belong to action 3 and none to action 4, so there is no partner to exchange with
  // and the list must come back untouched.
  JoystickUIButtonSwapper::ControllerMap onlySubmit = {PadWorld::Binding(3, 0, kUi), PadWorld::Binding(5, 2, kUi)};
  const JoystickUIButtonSwapper::ControllerMap before = onlySubmit;
  EXPECT_FALSE(JoystickUIButtonSwapper::SwapActionsInMap(onlySubmit, 3, 4));
  EXPECT_TRUE(SameMaps(onlySubmit, before));

  {
    // A runtime with no actions defined. The enclosing block ends it, along with its log capture,
    // before PadWorld starts a runtime of its own.
    engine::Runtime bare;
    engine::LogCapture log;
    EXPECT_FALSE(JoystickUIButtonSwapper::SwapJoystickUIButtons(platform::InputSystem::Get().GetPlayer(0)));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "JoystickUIButtonSwapper: Could not find UISubmit or UICancel action IDs"));
  }
  PadWorld w;
  engine::LogCapture log;
  JoystickUIButtonSwapper::RemoveSwap();  // no gamepad: still saved
  EXPECT_EQ(w.store.saves, 1);
  // PadWorld defines just the two menu categories, so looking up this one fails even though both
  // action ids are valid.
  EXPECT_FALSE(
      JoystickUIButtonSwapper::SwapElementMapsForCategory(w.input.GetPlayer(0), "Gameplay", w.submit, w.cancel));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "JoystickUIButtonSwapper: Category 'Gameplay' not found"));
}

TEST(ForbiddenJoysticks, NamesAndIdentifiersWithTheKnownFragmentsAreIgnored) {
  // The table pins down the matching rule: upper and lower case are alike, a fragment may sit
  // anywhere in the text, and part of a fragment ("uinput") is not enough. An empty name is
  // allowed.
  struct Case {
    const char* name;
    bool forbidden;
  } cases[] = {{"uinput-fpc", true},
               {"Vendor UINPUT-FPC keys", true},
               {"hid-9945341-x", true},
               {"Wireless Pad", false},
               {"", false},
               {"uinput", false}};
  for (const Case& c : cases)
    EXPECT_EQ(ControlRemapWindowExtension::IsForbiddenJoystickName(c.name), c.forbidden) << c.name;

  PadWorld w;
  // No joystick, and an id that belongs to none, both count as forbidden, so a failed lookup can't
  // pass for a usable gamepad.
  EXPECT_TRUE(ControlRemapWindowExtension::IsJoystickForbidden(nullptr));
  EXPECT_TRUE(ControlRemapWindowExtension::IsJoystickForbidden(42));
  const platform::Controller& sensor = w.input.ConnectJoystick("Fingerprint", "9945341");
  EXPECT_EQ(ControlRemapWindowExtension::GetFirstAllowedJoystick(w.input.GetPlayer(0)), nullptr);
  // What is remembered is the identifier that matched, not the display name "Fingerprint".
  EXPECT_EQ(ControlRemapWindowExtension::LastForbiddenJoystick(), "9945341");
  const platform::Controller& pad = w.input.ConnectJoystick("Pad");
  // The sensor connected first, so the search has to step over it instead of stopping at the first
  // joystick. Comparing addresses shows that the player's own controller object is returned, not a
  // copy.
  EXPECT_EQ(ControlRemapWindowExtension::GetFirstAllowedJoystick(w.input.GetPlayer(0)), &pad);
  EXPECT_TRUE(ControlRemapWindowExtension::IsJoystickForbidden(sensor.id()));
  EXPECT_EQ(ControlRemapWindowExtension::GetFirstAllowedJoystick(nullptr), nullptr);
}

// ---- Cursor ----

struct CursorWorld {
  engine::Runtime rt;
  game::GameData& data = rt.CreateObject("GameData").AddComponent<game::GameData>();
  platform::InputSystem& input = platform::InputSystem::Get();
  platform::DeviceFactsStandIn& facts = platform::DeviceFacts::StandIn();
  game::CursorAutoHideController* cursor = nullptr;

  // The device and the controls in use are set before the cursor controller is added, so it starts
  // with them. The constructor also runs one frame, which counts towards the times in the tests.
  explicit CursorWorld(bool desktop, bool gamepadMenus) {
    data.pcTest = desktop;
    facts.deviceType = desktop ? platform::DeviceType::Desktop : platform::DeviceType::Handheld;
    game::GameData::State().lastActiveControllerType = gamepadMenus ? ControllerType::Joystick : ControllerType::Mouse;
    cursor = &rt.CreateObject("Cursor").AddComponent<game::CursorAutoHideController>();
    Step();
  }
  void Step(int frames = 1) { rt.StepFrames(frames, kFrame); }
  // Moves along x alone, so the distance is exactly dx. The controller sees it in the next Step.
  void MoveMouseBy(float dx) {
    const engine::Vec2 at = input.mouse().position();
    input.mouse().SetPosition({at.x + dx, at.y});
  }
  bool Visible() const { return facts.cursorVisible; }
};

TEST(CursorHiding, OutsideTheDesktopVersionTheCursorNeverShows) {
  CursorWorld w(false, false);
  EXPECT_FALSE(w.Visible());
  // Far more than the movement that shows the cursor on the desktop, and with a button held as
  // well: neither may matter here.
  w.MoveMouseBy(50);
  w.input.mouse().SetButton(0, true);
  w.Step(3);
  EXPECT_FALSE(w.Visible());
}

TEST(CursorHiding, UnderAGamepadTheCursorHidesAfterTheTimeoutAndShowsOnRealMouseActivity) {
  CursorWorld w(true, true);
  EXPECT_TRUE(w.Visible());
  w.Step(39);  // 2.5 s after the last activity: still shown
  EXPECT_TRUE(w.Visible());
  // The constructor's frame and the 39 above make 2.5 s; these two reach 2.625 s, past the
  // timeout.
  w.Step(2);
  EXPECT_FALSE(w.Visible());
  w.MoveMouseBy(1);  // below the 1.25-pixel threshold
  w.Step();
  EXPECT_FALSE(w.Visible());
  w.MoveMouseBy(2);
  w.Step();
  EXPECT_TRUE(w.Visible());
  // A held button keeps it however long.
  w.input.mouse().SetButton(1, true);
  // 6.25 s, more than twice the timeout. The timeout counts from the release, so the 42 frames
  // below (2.625 s) are enough to hide the cursor.
  w.Step(100);
  EXPECT_TRUE(w.Visible());
  w.input.mouse().SetButton(1, false);
  w.Step(42);
  EXPECT_FALSE(w.Visible());

  // A gamepad connects: hidden at once and until the mouse really moves.
  w.MoveMouseBy(5);
  w.Step();
  ASSERT_TRUE(w.Visible());
  // Works without a frame in between. The mouse moved just one frame earlier, so the timeout alone
  // would have kept the cursor visible through the three frames below.
  w.cursor->ForceHiddenImmediate();
  EXPECT_FALSE(w.Visible());
  w.Step(3);
  EXPECT_FALSE(w.Visible());
  w.MoveMouseBy(3);
  w.Step();
  EXPECT_TRUE(w.Visible());

  // A gamepad leaves: shown for at least 0.4 s, then the timeout rules again.
  w.Step(42);
  ASSERT_FALSE(w.Visible());
  // Shortened so that the hold can be told from the timeout: at 0.375 s the 0.1 s have long passed
  // and only the 0.4 s hold keeps the cursor. At 0.5 s both are over.
  w.cursor->timeoutWithControllerSec = 0.1f;
  w.cursor->ForceVisibleFor(0.4f);
  EXPECT_TRUE(w.Visible());
  w.Step(6);  // 0.375 s
  EXPECT_TRUE(w.Visible());
  w.Step(2);
  EXPECT_FALSE(w.Visible());
}

TEST(CursorHiding, WithTheMouseDrivingTheMenusTheCursorShows) {
  CursorWorld w(true, false);
  // 6.25 s without any mouse activity: the timeout does not apply while the mouse is the active
  // controller.
  w.Step(100);
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.facts.cursorLock, platform::CursorLockMode::None);
}

TEST(ControlIcons, TheDesktopShowsTheMouseIconUnlessAnAllowedGamepadIsThere) {
  CursorWorld w(true, false);
  engine::SceneObject& pad = w.rt.CreateObject("Pad Icon");
  engine::SceneObject& mouse = w.rt.CreateObject("Mouse Icon");
  auto& icons = w.rt.CreateObject("Icons").AddComponent<game::UISwitchIconByControls>();
  icons.iconForController = &pad;
  icons.iconForKeyboardMouse = &mouse;
  icons.RefreshIcons();
  EXPECT_TRUE(mouse.activeSelf());
  EXPECT_FALSE(pad.activeSelf());
  // From here to the disconnect there is neither a refresh nor a frame, so the icons have to
  // follow the connection events by themselves.
  w.input.ConnectJoystick("uinput-fpc");
  EXPECT_TRUE(mouse.activeSelf());  // built-in hardware is no gamepad
  const platform::Controller& real = w.input.ConnectJoystick("Pad");
  EXPECT_FALSE(mouse.activeSelf());
  EXPECT_TRUE(pad.activeSelf());
  w.input.DisconnectJoystick(real.id());
  EXPECT_TRUE(mouse.activeSelf());
  // The device type still says desktop and no allowed gamepad is connected, so this flag alone
  // turns the choice to the gamepad icon.
  w.data.pcTest = false;
  icons.RefreshIcons();
  EXPECT_TRUE(pad.activeSelf());
}

}  // namespace
