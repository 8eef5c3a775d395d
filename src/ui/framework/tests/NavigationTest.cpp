// Gamepad focus navigation: dialogs taking and giving back focus, the direction search with its
// weights, the linking rules, the cancel guard, controllers coming and going, and a scripted
// gamepad walking a sheet of tabs and slots through the virtual input source.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/input/ControllerGlyph.h"
#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"
#include "platform/input/UIInputModule.h"
#include "platform/services/DeviceFacts.h"
#include "player/InputManager.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/framework/UITab.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/InfoPanelScript.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "ui/screens/dialogs/UIIngameMenu.h"

namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::EventSystem;
using engine::ui::NavigationMode;
using engine::ui::RectTransform;
using engine::ui::Selectable;
using game::UINavigationButton;
using game::UINavigationDialogParent;
using game::UINavigationManager;
using platform::ControllerType;

// At 1/16 s a run of frames adds up without rounding, so 8 frames make exactly 0.5 s and a test
// can check the very frame in which a delay runs out.
constexpr float kFrame = 0.0625f;  // exact in binary

// A case of the tables that vary one condition and expect one outcome.
struct FlagCase {
  // Goes to SCOPED_TRACE, so a failure names its row.
  const char* name;
  // What this switches differs from test to test: the game being paused, the combat map being
  // active, or the widget being an input field.
  bool given;
  bool expected;
};

// A scene with an event system and the navigation manager, stepped in fixed frames.
struct NavWorld {
  // Has to stay the first member. The references below are initialised in declaration order, and
  // two of them create their objects through it.
  Runtime rt;
  EventSystem& events = rt.CreateObject("EventSystem").AddComponent<EventSystem>();
  UINavigationManager& nav = rt.CreateObject("Navigation").AddComponent<UINavigationManager>();
  platform::InputSystem& input = platform::InputSystem::Get();

  // Runs whole frames of kFrame seconds. Changes made directly by a test show up at once where the
  // code reacts to the call itself; linking and delayed selections need frames.
  void Step(int frames = 1) { rt.StepFrames(frames, kFrame); }
  // Initialisation and its first relink are done.
  void Settle() { Step(4); }
  // Null when nothing has focus, so a test that reads the object's name asserts on it first.
  SceneObject* Focused() const { return events.currentSelectedGameObject(); }
  // For tests that don't need the controller itself. Those that unplug it mostly call
  // ConnectJoystick themselves and keep the reference for its id.
  void Gamepad() { input.ConnectJoystick("Pad"); }

  // An inactive root to build a window under; activate it when built.
  SceneObject& Root(const std::string& name, SceneObject* parent = nullptr) {
    // The object is returned as CreateObject makes it. A test that wants the opening to be an
    // event of its own calls SetActive(false) on it before adding widgets and the dialog.
    SceneObject& o = rt.CreateObject(name);
    if (parent) o.transform().SetParent(&parent->transform(), false);
    o.AddComponent<RectTransform>();
    return o;
  }
  // With the default size of zero a widget is a single point, so distances in the direction search
  // are those between the given positions. The widget component is added last, when parent,
  // position and rect are already in place.
  template <class W = UINavigationButton>
  W& Widget(const std::string& name, SceneObject& parent, Vec2 at = {0, 0}, Vec2 size = {0, 0}) {
    SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetPosition({at.x, at.y, 0});
    o.AddComponent<RectTransform>().SetSize(size);
    return o.AddComponent<W>();
  }
  // The callers deactivate `root` first. The dialog then opens with the later SetActive(true),
  // when initialSelection and whatever the test sets on the returned dialog are already there.
  // `initial` may be null for a dialog that has nothing to focus.
  UINavigationDialogParent& Dialog(SceneObject& root, Selectable* initial) {
    auto& d = root.AddComponent<UINavigationDialogParent>();
    d.initialSelection = initial;
    return d;
  }
};

// ---- Dialogs ----

TEST(DialogFocus, OpeningADialogOverAnotherFocusesItsInitialSelectionAndClosingItReturnsFocus) {
  // Two stacked dialogs, with the pad connected before either opens, since opening gives focus
  // only under a gamepad. Focus and the current dialog change inside SetActive and are checked
  // without a step; navigation modes change in the relink and are checked after one.
  NavWorld w;
  w.Gamepad();
  SceneObject& sheetRoot = w.Root("Sheet");
  sheetRoot.SetActive(false);
  auto& tab = w.Widget("Tab", sheetRoot, {0, 100});
  auto& slot = w.Widget("Slot", sheetRoot, {0, 0});
  auto& sheet = w.Dialog(sheetRoot, &tab);
  SceneObject& confirmRoot = w.Root("Confirm");
  confirmRoot.SetActive(false);
  auto& yes = w.Widget("Yes", confirmRoot, {-50, 0});
  w.Widget("No", confirmRoot, {50, 0});
  auto& confirm = w.Dialog(confirmRoot, &yes);
  w.Settle();

  sheetRoot.SetActive(true);
  EXPECT_EQ(w.Focused(), &tab.sceneObject());
  EXPECT_EQ(w.nav.currentNavigationDialog.Get(), &sheet);
  // Moves focus off the initial selection, so that the return to the slot after closing can only
  // come from the remembered widget and not from the sheet choosing its initial one again.
  w.nav.SetCurrentSelection(&slot, false);
  w.Step(3);

  confirmRoot.SetActive(true);
  EXPECT_EQ(w.Focused(), &yes.sceneObject());
  EXPECT_EQ(w.nav.currentNavigationDialog.Get(), &confirm);
  // Opening records both the dialog below and the widget that had focus. These are the two things
  // that are back in place once the confirmation closes.
  EXPECT_EQ(confirm.originalNavigationParent.Get(), &sheet);
  EXPECT_EQ(confirm.lastSelectedBeforeOpen.Get(), &slot);
  w.Step(3);
  // While the confirmation is open only its own widgets are linked.
  EXPECT_EQ(slot.navigation.mode, NavigationMode::None);
  // The initial selection lies under the open dialog's root, so the relink makes it navigable
  // while the slot of the sheet below is shut out.
  EXPECT_EQ(yes.navigation.mode, NavigationMode::Automatic);

  // Focus is back on the slot immediately, although its mode stays None until the relink in the
  // following frames.
  confirmRoot.SetActive(false);
  EXPECT_EQ(w.Focused(), &slot.sceneObject());
  EXPECT_EQ(w.nav.currentNavigationDialog.Get(), &sheet);
  w.Step(3);
  EXPECT_EQ(slot.navigation.mode, NavigationMode::Automatic);
}

// Here the remembered widget can't take focus back. Closing then only raises a request, and the
// sheet's initial selection follows in a later frame, after the relink has brought the modes up to
// date.
TEST(DialogFocus, AWidgetThatBecameUnusableHandsFocusToTheInitialSelectionAfterTheRelink) {
  NavWorld w;
  w.Gamepad();
  SceneObject& sheetRoot = w.Root("Sheet");
  sheetRoot.SetActive(false);
  auto& tab = w.Widget("Tab", sheetRoot, {0, 100});
  auto& slot = w.Widget("Slot", sheetRoot, {0, 0});
  w.Dialog(sheetRoot, &tab);
  SceneObject& confirmRoot = w.Root("Confirm");
  confirmRoot.SetActive(false);
  auto& yes = w.Widget("Yes", confirmRoot);
  w.Dialog(confirmRoot, &yes);
  w.Settle();
  sheetRoot.SetActive(true);
  w.nav.SetCurrentSelection(&slot, false);
  w.Step(3);
  confirmRoot.SetActive(true);
  w.Step(3);

  slot.interactable = false;  // sold meanwhile
  confirmRoot.SetActive(false);
  // The request is visible straight after closing and is cleared once the initial selection has
  // been made, two frames later.
  EXPECT_TRUE(w.nav.setInitialButtonRequested);
  w.Step(1);  // the relink
  w.Step(1);  // then the initial selection
  EXPECT_EQ(w.Focused(), &tab.sceneObject());
  EXPECT_FALSE(w.nav.setInitialButtonRequested);
}

// The order is initialSelection, fallbackSelection1, fallbackSelection2, and the first active one
// wins. In the third row the first two are inactive, so Fallback2 gets focus. With all three
// inactive the dialog opens without touching focus.
TEST(DialogFocus, InitialSelectionFallsBackInOrderAndKeepsFocusWhenNoneIsUsable) {
  struct Case {
    const char* name;
    bool initialActive, fallback1Active, fallback2Active;
    const char* expected;  // the focused widget, or the one focused before
  };
  const Case cases[] = {
      {"the initial selection", true, true, true, "Initial"},
      {"an inactive initial selection", false, true, true, "Fallback1"},
      {"the second fallback", false, false, true, "Fallback2"},
      {"none usable: focus stays", false, false, false, "Before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row, so no focus or remembered dialog carries over from the row before.
    NavWorld w;
    w.Gamepad();
    SceneObject& outside = w.Root("Outside");
    auto& before = w.Widget("Before", outside);
    SceneObject& root = w.Root("Dialog");
    root.SetActive(false);
    auto& initial = w.Widget("Initial", root);
    auto& fallback1 = w.Widget("Fallback1", root);
    auto& fallback2 = w.Widget("Fallback2", root);
    // Switches the widgets themselves on or off while the root is still inactive. Opening the root
    // then shows just the ones the row allows.
    initial.sceneObject().SetActive(c.initialActive);
    fallback1.sceneObject().SetActive(c.fallback1Active);
    fallback2.sceneObject().SetActive(c.fallback2Active);
    auto& dialog = w.Dialog(root, &initial);
    dialog.fallbackSelection1 = &fallback1;
    dialog.fallbackSelection2 = &fallback2;
    w.Settle();
    // Puts focus on a widget outside the dialog, which gives the last row something to keep.
    w.nav.SetCurrentSelection(&before, false);
    root.SetActive(true);
    // Stops here when nothing is focused, because the next line dereferences the result.
    ASSERT_NE(w.Focused(), nullptr);
    EXPECT_EQ(w.Focused()->GetName(), c.expected);
  }
}

// The parent closes while the main dialog is still open above it. When the main dialog closes in
// turn, there is no active dialog to go back to.
TEST(DialogFocus, ClosingTheMainDialogWhoseParentIsGoneLeavesNoMainDialog) {
  NavWorld w;
  w.Gamepad();
  SceneObject& parentRoot = w.Root("Parent");
  parentRoot.SetActive(false);
  w.Dialog(parentRoot, nullptr);
  SceneObject& mainRoot = w.Root("Main");
  mainRoot.SetActive(false);
  auto& main = w.Dialog(mainRoot, nullptr);
  // Set before the root is activated, as opening is the moment at which the manager takes the
  // dialog as its main one.
  main.navigationMainDialog = true;
  w.Settle();
  parentRoot.SetActive(true);
  mainRoot.SetActive(true);
  EXPECT_EQ(w.nav.mainNavigationDialog.Get(), &main);
  parentRoot.SetActive(false);
  mainRoot.SetActive(false);
  // currentNavigationDialog still points at the dialog that has just closed, so a non-null value
  // doesn't prove that a dialog is open. Only the main dialog is cleared.
  EXPECT_EQ(w.nav.currentNavigationDialog.Get(), &main);
  EXPECT_EQ(w.nav.mainNavigationDialog.Get(), nullptr);
}

// ---- Direction search ----

TEST(DirectionSearch, WeighsDistanceAgainstAngleWithinTheCone) {
  // From a point-sized widget at the origin, searching up: the score is 2 d^2 + 0.5 angle.
  const float rad70 = 70.0f / 57.29578f;
  // The angle is measured from straight up, hence sine for x and cosine for y; 57.29578 is degrees
  // per radian. The tilted point scores 2 * 81 + 0.5 * 70 = 197, just under the 200 of the
  // straight one at distance 10.
  const Vec2 straight10{0, 10}, straight11{0, 11}, tilted9{9 * std::sin(rad70), 9 * std::cos(rad70)};
  // By score alone this point would win easily: 2 * 25 + 0.5 * 76 = 88 against 242 for the
  // straight one at 11. Its row therefore passes only if the cone is applied before scores are
  // compared.
  const Vec2 outsideCone{5 * std::sin(76.0f / 57.29578f), 5 * std::cos(76.0f / 57.29578f)};
  struct Case {
    const char* name;
    // Widgets are created in this order, which decides ties: (3, 4) and (-3, 4) are both 5 away at
    // about 37 degrees and score the same, so index 0 wins.
    std::vector<Vec2> candidates;
    int expected;  // index of the winner; -1: the widget itself
  };
  // Several rows put the winner second, so a search that simply took the first candidate would
  // fail. In the last row the points lie at 180 and 90 degrees from up, both outside the cone.
  const std::vector<Case> cases = {
      {"10 straight (200) beats 11 straight (242)", {straight11, straight10}, 1},
      {"9 at 70 degrees (197) beats 10 straight (200)", {straight10, tilted9}, 1},
      {"a near one outside the 75 degree cone is skipped", {outsideCone, straight11}, 1},
      {"equal scores: the earlier entry wins", {{3, 4}, {-3, 4}}, 0},
      {"nothing above: the widget links to itself", {{0, -5}, {8, 0}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavWorld w;
    SceneObject& root = w.Root("Root");
    // A slider is used because the relink gives it explicit neighbours, where plain buttons get
    // the Automatic mode. The search result can thus be checked both from the direct call and from
    // selectOnUp.
    auto& from = w.Widget<engine::ui::Slider>("From", root);
    std::vector<Selectable*> made;
    for (std::size_t i = 0; i < c.candidates.size(); ++i)
      made.push_back(&w.Widget("C" + std::to_string(i), root, c.candidates[i]));
    // Lets the relink run over all the candidates, which is what fills in the explicit neighbour
    // read below.
    w.Settle();
    Selectable* expected = c.expected < 0 ? static_cast<Selectable*>(&from) : made[c.expected];
    EXPECT_EQ(w.nav.GetClosestElementInDirection(&from, {0, 1}), expected);
    // The relink gave the slider the same explicit neighbour.
    EXPECT_EQ(from.navigation.mode, NavigationMode::Explicit);
    EXPECT_EQ(from.navigation.selectOnUp.Get(), expected);
  }
}

// The rect is 40 by 20 at scale 2, so its edges are 40 to the side and 20 up from the centre at
// (100, 50). With `offset` the point is half of that away: searching up gives y = 50 + 10 = 60,
// without it 50 + 20 = 70.
TEST(DirectionSearch, StartsHalfwayToTheEdgeInTheSearchedDirection) {
  NavWorld w;
  SceneObject& o = w.Root("Panel");
  o.transform().SetPosition({100, 50, 3});
  o.transform().SetLocalScale({2, 2, 1});
  auto& rect = *o.GetComponent<RectTransform>();
  rect.SetSize({40, 20});
  struct Case {
    Vec2 direction;
    bool offset;
    Vec3 expected;
  };
  // The direction (-2, 0) gives x = 100 - 40 = 60, so its length doesn't matter. A zero direction
  // gives the centre, and z stays 3 throughout.
  for (const Case& c : {Case{{0, 1}, true, {100, 60, 3}}, Case{{0, 1}, false, {100, 70, 3}},
                        Case{{1, 0}, true, {120, 50, 3}}, Case{{-2, 0}, false, {60, 50, 3}},
                        Case{{0, 0}, true, {100, 50, 3}}}) {
    const Vec3 p = UINavigationManager::GetEdgePosition(rect, c.direction, c.offset);
    EXPECT_EQ(p, c.expected) << c.direction.x << "," << c.direction.y << " offset " << c.offset;
  }
}

// ---- Linking rules ----

TEST(LinkingRules, HudWidgetsOutsiderAndTabsUnderARestrictingDialog) {
  // Four widgets, one for each rule: under a HUD tag, a tab outside the dialog, a plain button
  // beside that tab, and one inside the dialog. The modes are compared first with no dialog open
  // and then with one open.
  NavWorld w;
  w.Gamepad();
  SceneObject& hud = w.Root("Hud");
  // The tag sits on the root and not on the button, so the rule has to hold for widgets below a
  // tagged object.
  hud.SetTag("HUD");
  auto& hudButton = w.Widget("HudButton", hud);
  SceneObject& bar = w.Root("TabBar");
  auto& tab = w.Widget<game::UITab>("Tab", bar);
  auto& outsider = w.Widget("Outsider", bar);
  SceneObject& root = w.Root("Dialog");
  root.SetActive(false);
  auto& inside = w.Widget("Inside", root);
  auto& dialog = w.Dialog(root, &inside);
  w.Settle();
  EXPECT_EQ(hudButton.navigation.mode, NavigationMode::None);  // never, whatever is open
  EXPECT_EQ(outsider.navigation.mode, NavigationMode::Automatic);

  struct Case {
    bool allowTab;
    NavigationMode tabMode;
  };
  for (Case c : {Case{false, NavigationMode::None}, Case{true, NavigationMode::Automatic}}) {
    // Changed while the dialog is closed; the relink that follows its opening reads it.
    dialog.navigationRestrictionAllowTab = c.allowTab;
    root.SetActive(true);
    w.Step(3);
    EXPECT_EQ(hudButton.navigation.mode, NavigationMode::None);
    // The outsider shares its parent with the tab yet stays unlinked in both rows. The allowance
    // goes by the kind of widget and not by where it sits.
    EXPECT_EQ(outsider.navigation.mode, NavigationMode::None);
    EXPECT_EQ(inside.navigation.mode, NavigationMode::Automatic);
    EXPECT_EQ(tab.navigation.mode, c.tabMode) << "tabs allowed: " << c.allowTab;
    // Closes the dialog and lets the relink finish, so the next row opens it from the same state.
    root.SetActive(false);
    w.Step(3);
  }
}

// Registering gives every widget the manager's colour scheme, and a tab's image the scheme's
// normal, highlighted, pressed and disabled colours as well.
TEST(LinkingRules, RegisteredWidgetsAndTabImagesTakeTheManagersColours) {
  NavWorld w;
  // The four colours all differ, so a colour copied into the wrong slot is noticed. They are set
  // before the widgets exist, because registration is what hands them out.
  w.nav.normalColor = engine::Color(0.1f, 0.2f, 0.3f, 1);
  w.nav.highlightedColor = engine::Color(0.4f, 0.5f, 0.6f, 1);
  w.nav.pressedColor = engine::Color(0.7f, 0.8f, 0.9f, 1);
  w.nav.disabledColor = engine::Color(0.2f, 0.2f, 0.2f, 0.5f);
  SceneObject& bar = w.Root("TabBar");
  auto& tab = w.Widget<game::UITab>("Tab", bar);
  // Set after the tab was created and still expected to be 1 below. The scheme is therefore
  // written while the frames of Settle run, and it replaces the multiplier along with the colours.
  tab.m_ImageColors.colorMultiplier = 3.0f;
  auto& button = w.Widget("Button", bar);
  w.Settle();
  for (const engine::ui::ColorBlock* c : {&tab.colors, &button.colors, &tab.m_ImageColors}) {
    EXPECT_EQ(c->normalColor, w.nav.normalColor);
    EXPECT_EQ(c->highlightedColor, w.nav.highlightedColor);
    EXPECT_EQ(c->pressedColor, w.nav.pressedColor);
    EXPECT_EQ(c->disabledColor, w.nav.disabledColor);
    EXPECT_FLOAT_EQ(c->colorMultiplier, 1.0f);
  }
}

// The None and Automatic setters change the mode alone and leave stored neighbours in place. No
// frame is stepped in this test, so no relink can alter the links between the calls.
TEST(LinkingRules, NoneAndAutomaticKeepTheNeighboursTheExplicitSetterReplaces) {
  NavWorld w;
  SceneObject& root = w.Root("Root");
  auto& a = w.Widget("A", root);
  auto& b = w.Widget("B", root);
  a.navigation.mode = NavigationMode::Explicit;
  a.navigation.selectOnUp = &b;
  UINavigationManager::SetNoneNavigation(&a);
  UINavigationManager::SetAutomaticNavigation(&a);
  EXPECT_EQ(a.navigation.selectOnUp.Get(), &b);
  // For a button this call ends in Automatic and clears the up neighbour, so links set by hand
  // don't survive it.
  w.nav.SetExplicitNavigation(&a, true);
  EXPECT_EQ(a.navigation.mode, NavigationMode::Automatic);
  EXPECT_EQ(a.navigation.selectOnUp.Get(), nullptr);
}

TEST(LinkingRules, TwoRelinkRequestsInOneFrameRelinkOnceAndADestroyedWidgetIsSkipped) {
  NavWorld w;
  SceneObject& root = w.Root("Root");
  auto& doomed = w.Widget("Doomed", root);
  w.Widget("Kept", root);
  w.Settle();
  // Taken after the start-up relink, which has already been counted.
  const int before = w.nav.relinkCount;
  // Destroyed after it was registered and linked, and before the next relink. That relink has to
  // drop it from visibleUiElements and must not read it.
  w.rt.DestroyImmediate(&doomed.sceneObject());
  w.nav.ScheduleUpdateAllNavigationNextFrame();
  w.nav.ScheduleUpdateAllNavigationNextFrame();
  // More frames than one relink needs, so a second one queued by the second request would show in
  // the count.
  w.Step(3);
  EXPECT_EQ(w.nav.relinkCount, before + 1);
  ASSERT_EQ(w.nav.visibleUiElements.size(), 1u);
  EXPECT_EQ(w.nav.visibleUiElements[0]->GetName(), "Kept");
}

// The relink runs bound to the manager's object; a manager removed from a living object (a
// second one of a loaded scene, a scene's teardown) ends its pending relink instead of resuming
// into a destroyed component.
TEST(LinkingRules, AManagerRemovedBeforeItsRelinkEndsTheRelink) {
  NavWorld w;
  SceneObject& root = w.Root("Root");
  w.Widget("Kept", root);
  w.Settle();
  // Fetched while the manager still exists. Once the component is destroyed `w.nav` dangles, and
  // the test goes on through this reference only.
  SceneObject& holder = w.nav.sceneObject();
  w.nav.ScheduleUpdateAllNavigationNextFrame();
  w.rt.DestroyImmediate(&w.nav);
  // The object outlives its component, so the relink can't rely on the object's end to stop it.
  ASSERT_TRUE(holder.IsAlive());
  // The pending relink would resume in these frames; getting through them is the main check.
  w.Step(3);
  EXPECT_EQ(holder.GetComponent<UINavigationManager>(), nullptr);
}

// The test requests no relink itself. Changing `interactable` alone must lead to one, in both
// directions.
TEST(LinkingRules, AStateChangeOfAWidgetRelinksItOneFrameLater) {
  NavWorld w;
  SceneObject& root = w.Root("Root");
  auto& button = w.Widget("Button", root);
  w.Settle();
  EXPECT_EQ(button.navigation.mode, NavigationMode::Automatic);
  button.interactable = false;
  w.Step(3);
  EXPECT_EQ(button.navigation.mode, NavigationMode::None);
  button.interactable = true;
  w.Step(3);
  EXPECT_EQ(button.navigation.mode, NavigationMode::Automatic);
}

// ---- Neighbour lists ----

TEST(NeighbourLists, UsableEntriesTheExplicitDefaultAndTheNoneSetting) {
  NavWorld w;
  SceneObject& root = w.Root("Root");
  auto& button = w.Widget("Button", root);
  auto& toggle = w.Widget<game::UINavigationToggle>("Toggle", root);
  auto& disabled = w.Widget("Disabled", root);
  auto& other = w.Widget("Other", root);
  // Keeps `interactable` true while the component is off. This is the one state in which the two
  // widget kinds differ: the button wants an enabled neighbour, the toggle accepts this one.
  disabled.SetEnabled(false);  // disabled, still interactable
  button.AddUpSelectable(&disabled, false);
  toggle.AddUpSelectable(&disabled, false);
  EXPECT_EQ(button.FindSelectableOnUp(), nullptr);     // the button kind skips it, no default
  EXPECT_EQ(toggle.FindSelectableOnUp(), &disabled);  // the toggle kind takes it

  // All entries unusable: the explicit neighbour, even an unusable one.
  button.navigation.selectOnUp = &disabled;
  // The button skipped this widget as a list entry but returns it as the explicit neighbour, which
  // is handed back without a check.
  EXPECT_EQ(button.FindSelectableOnUp(), &disabled);
  // A prioritised entry comes first.
  button.AddUpSelectable(&other, true);
  // A usable list entry also goes before the explicit neighbour, which still points at the
  // disabled widget.
  EXPECT_EQ(button.FindSelectableOnUp(), &other);
  // None: nothing in any direction.
  button.navigation.mode = NavigationMode::None;
  // The list still holds a usable entry and the explicit neighbour is still set; the mode
  // overrides both.
  EXPECT_EQ(button.FindSelectableOnUp(), nullptr);
}

// ---- Cancel guard and selection mode ----

TEST(CancelGuard, AChangeInTheFrameOfACancelPressWaitsForAFrameWithoutOne) {
  NavWorld w;
  w.Settle();
  // Written straight to the field, which skips the guard and gives the test a known starting
  // value.
  w.nav.dialogCancelForbidden = true;
  w.input.keyboard().SetButton(static_cast<int>(platform::KeyCode::Escape), true);
  w.Step(1);  // Escape went down in this frame
  // Called in the frame of the press, so the new value is held back. Otherwise one press of Escape
  // could be refused by one reader and accepted by another within the same frame.
  w.nav.SetDialogCancelForbidden(false);
  EXPECT_TRUE(w.nav.IsDialogCancelForbidden());  // readers of this frame still see the old value
  w.Step(1);                                      // held, not pressed again: applied
  EXPECT_FALSE(w.nav.IsDialogCancelForbidden());

  // A change made meanwhile wins.
  SceneObject& root = w.Root("Root");
  auto& first = w.Widget("First", root);
  auto& second = w.Widget("Second", root);
  // Released for one frame, so that pressing it again counts as a new press and not as the key
  // still being held.
  w.input.keyboard().SetButton(static_cast<int>(platform::KeyCode::Escape), false);
  w.Step(1);
  w.input.keyboard().SetButton(static_cast<int>(platform::KeyCode::Escape), true);
  w.Step(1);
  // Deferred like the change above, which is why nothing is active on the next line.
  w.nav.SetSelectableActive(&first);
  EXPECT_FALSE(w.nav.IsSelectableActive());
  // Writes the field directly while the first request is still waiting. When that request comes
  // due it must notice the newer value and leave it alone.
  w.nav.selectableActive = &second;
  w.Step(2);
  EXPECT_EQ(w.nav.GetSelectableActive(), &second);

  // Without a cancel press the change is immediate.
  w.Step(1);
  // Escape is still held down here. Only the frame in which it goes down defers a change, so this
  // one applies at once.
  w.nav.SetSelectableActive(nullptr);
  EXPECT_FALSE(w.nav.IsSelectableActive());
}

// The suppression ends by itself with the next frame, and no call is needed to lift it.
TEST(CancelGuard, SuppressingCancelHoldsForTheCurrentFrameOnly) {
  NavWorld w;
  w.Step(1);
  w.nav.SuppressCancelForCurrentFrame();
  EXPECT_TRUE(w.nav.IsDialogCancelForbidden());
  w.Step(1);
  EXPECT_FALSE(w.nav.IsDialogCancelForbidden());
}

// ---- Controllers ----

struct Hud : NavWorld {
  // The base class is complete before these members are built, so the runtime and the navigation
  // manager already exist.
  game::GuiManager& gui = rt.CreateObject("Gui").AddComponent<game::GuiManager>();
  game::InfoPanelScript& important = rt.CreateObject("Important").AddComponent<game::InfoPanelScript>();
  game::UISwitchMenu& tabs = rt.CreateObject("Tabs").AddComponent<game::UISwitchMenu>();
  SceneObject& pauseMenu = rt.CreateObject("PauseMenu");
  Hud() {
    gui.importantInfoPanel = &important;
    gui.characterTabs = &tabs;
    // Deactivated before the menu component is added. Its activeSelf() then tells whether
    // unplugging opened it.
    pauseMenu.SetActive(false);
    tabs.gameMenu = &pauseMenu.AddComponent<game::UIIngameMenu>();
  }
  // The texts on the important line or waiting for it, with their priorities.
  std::vector<std::pair<std::string, game::InfoPanelMessagePriority>> Messages() const {
    // A message may already be on the line or still be queued, depending on what else is showing.
    // Collecting both spares the tests from knowing which.
    std::vector<std::pair<std::string, game::InfoPanelMessagePriority>> out;
    if (important.lastMessage) out.emplace_back(important.lastMessage->text, important.lastMessage->priority);
    for (const auto* q : {&important.highPrioMessageQueue, &important.normalPrioMessageQueue,
                          &important.lowPrioMessageQueue})
      for (const auto& m : *q) out.emplace_back(m.text, m.priority);
    return out;
  }
};

TEST(ControllerConnection, UnpluggingTheGamepadInPlayOpensThePauseMenuWithItsMessage) {
  // `given` is whether the game is already paused, `expected` whether the pause menu opens.
  // Everything is checked right after the disconnect, with no frame stepped, so the manager has to
  // react within the call.
  for (const FlagCase& c : {FlagCase{"in play", false, true}, FlagCase{"already paused", true, false}}) {
    SCOPED_TRACE(c.name);
    Hud w;
    platform::Controller& pad = w.input.ConnectJoystick("Pad");
    w.Settle();
    EXPECT_TRUE(UINavigationManager::IsMenuNavigationPossible());
    EXPECT_EQ(game::GameData::State().lastActiveControllerJoystickName, std::optional<std::string>("Pad"));
    // A time scale of zero is how the manager sees that play is already halted.
    if (c.given) w.rt.SetTimeScale(0.0f);  // paused
    w.input.DisconnectJoystick(pad.id());
    EXPECT_EQ(w.pauseMenu.activeSelf(), c.expected);
    EXPECT_EQ(w.tabs.ingameMenuShownCount, c.expected ? 1 : 0);
    EXPECT_FALSE(UINavigationManager::IsMenuNavigationPossible());
    EXPECT_EQ(game::GameData::State().lastActiveControllerType, ControllerType::Mouse);  // a phone: no keyboard
    EXPECT_FALSE(game::GameData::State().lastActiveControllerJoystickName.has_value());
    // The message is expected in both rows: being paused keeps the menu from opening but doesn't
    // silence the notice.
    bool shown = false;
    for (const auto& [text, priority] : w.Messages())
      shown = shown || (text == "controller_disconnected" && priority == game::InfoPanelMessagePriority::HIGH);
    EXPECT_TRUE(shown);
  }
}

TEST(ControllerConnection, ThePauseMenuOwnerMayOpenItsOwnMenu) {
  Hud w;
  platform::Controller& pad = w.input.ConnectJoystick("Pad");
  w.Settle();
  int opened = 0;
  // With this callback set, unplugging calls it once in place of opening the menu wired up in Hud.
  w.nav.openPauseMenuOnDisconnect = [&opened] { ++opened; };
  w.input.DisconnectJoystick(pad.id());
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(w.pauseMenu.activeSelf());
}

TEST(ControllerConnection, PluggingInFocusesTheOpenDialogUnderTheMenuMapAndClearsFocusInPlay) {
  for (const FlagCase& c : {FlagCase{"menu map", false, true}, FlagCase{"combat map", true, false}}) {
    SCOPED_TRACE(c.name);
    NavWorld w;
    // Decides whether plugging in may give focus: with the combat map active the player is in
    // play, and the open dialog's first widget isn't focused.
    game::InputManager::State().playerControllerCombatMapping = c.given;  // in play
    SceneObject& root = w.Root("Dialog");
    root.SetActive(false);
    auto& first = w.Widget("First", root);
    w.Dialog(root, &first);
    w.Settle();
    root.SetActive(true);  // no gamepad yet: nothing is focused
    EXPECT_EQ(w.Focused(), nullptr);
    w.Gamepad();
    // Compared as a bool so that one line serves both rows; under the combat map some other
    // result, such as no focus, is accepted.
    EXPECT_EQ(w.Focused() == &first.sceneObject(), c.expected);
    w.Step(3);  // the map refresh switches away and back
    EXPECT_EQ(game::InputManager::State().playerControllerCombatMapping, c.given);
  }
}

TEST(ControllerConnection, MouseOrTouchKeepsNoFocusExceptInAnInputField) {
  for (const FlagCase& c : {FlagCase{"a button", false, false}, FlagCase{"an input field", true, true}}) {
    SCOPED_TRACE(c.name);
    NavWorld w;
    SceneObject& root = w.Root("Root");
    // Both branches are cast to the common base, since the conditional needs a single type to
    // yield a reference.
    Selectable& widget = c.given ? static_cast<Selectable&>(w.Widget<game::UINavigationInputField>("Field", root))
                                      : static_cast<Selectable&>(w.Widget("Button", root));
    w.Settle();
    EXPECT_FALSE(UINavigationManager::IsMenuNavigationPossible());
    w.nav.SetCurrentSelection(&widget, false);  // under the mouse this clears focus
    EXPECT_EQ(w.Focused(), nullptr);
    // Goes past the manager, which would refuse the selection under the mouse. The next frame is
    // when the manager takes focus away again, unless the widget is an input field.
    w.events.SetSelectedGameObject(&widget.sceneObject());  // a click takes focus
    w.Step(1);
    EXPECT_EQ(w.Focused() != nullptr, c.expected);
  }
}

// A glyph without flags shows whenever a pad or keyboard is in use, and each flag hides it for one
// of the two. With neither device all three stay hidden.
TEST(ControllerConnection, GlyphsFollowTheControllerInUse) {
  struct Case {
    const char* name;
    bool gamepad, desktop;
    bool plain, notForPads, notForKeys;  // shown
  };
  const Case cases[] = {
      {"a gamepad", true, false, true, false, true},
      {"only the desktop keyboard", false, true, true, true, false},
      {"neither: a phone without a pad", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavWorld w;
    // The desktop case sets both the game's own flag and the device type, so the two agree in each
    // row.
    w.rt.CreateObject("GameData").AddComponent<game::GameData>().pcTest = c.desktop;
    platform::DeviceFacts::StandIn().deviceType = c.desktop ? platform::DeviceType::Desktop : platform::DeviceType::Handheld;
    SceneObject& o = w.rt.CreateObject("Glyphs");
    auto& plain = o.AddComponent<platform::ControllerGlyph>();
    auto& notForPads = o.AddComponent<platform::ControllerGlyph>();
    notForPads.hideForJoystick = true;
    auto& notForKeys = o.AddComponent<platform::ControllerGlyph>();
    notForKeys.hideForKeyboard = true;
    w.Settle();
    if (c.gamepad) w.Gamepad();
    for (auto* glyph : {&plain, &notForPads, &notForKeys}) UINavigationManager::Subscribe(glyph);
    w.Step(2);
    EXPECT_EQ(plain.shown(), c.plain);
    EXPECT_EQ(notForPads.shown(), c.notForPads);
    EXPECT_EQ(notForKeys.shown(), c.notForKeys);
    // A glyph is served once and then leaves the list, so any later change of controller has to
    // put it back there.
    EXPECT_TRUE(w.nav.subscribers.empty());
  }
}

TEST(ControllerConnection, UnpluggingResubscribesEveryGlyph) {
  NavWorld w;
  auto& glyph = w.rt.CreateObject("Glyph").AddComponent<platform::ControllerGlyph>();
  platform::Controller& pad = w.input.ConnectJoystick("Pad");
  w.Settle();
  // The only subscription made by the test. The list is empty again after the steps below, so the
  // glyph can hide later only if unplugging subscribes it anew.
  UINavigationManager::Subscribe(&glyph);
  w.Step(2);
  EXPECT_TRUE(glyph.shown());
  w.input.DisconnectJoystick(pad.id());  // a phone has no keyboard: nothing to show
  w.Step(2);
  EXPECT_FALSE(glyph.shown());
}

// ---- Focus fallbacks ----

// Two buttons under a gamepad, registered and linked.
struct TwoButtons : NavWorld {
  // These initialisers run before the constructor body, so both buttons exist when the pad is
  // connected and the frames are stepped.
  SceneObject& root = Root("Root");
  UINavigationButton& first = Widget("First", root);
  UINavigationButton& second = Widget("Second", root);
  TwoButtons() {
    Gamepad();
    Settle();
  }
};

TEST(FocusFallback, AHiddenWidgetGivesFocusToTheFirstNavigableOneAndCancelsAPendingInitialSelection) {
  TwoButtons w;
  w.second.sceneObject().SetActive(false);
  // Raised by hand to stand for a request still waiting. Left in place, it could move focus away
  // again in a later frame.
  w.nav.setInitialButtonRequested = true;
  w.nav.SetCurrentSelection(&w.second, true);
  EXPECT_EQ(w.Focused(), &w.first.sceneObject());
  EXPECT_FALSE(w.nav.setInitialButtonRequested);
  // The manager remembers the widget that really got focus and not the hidden one that was asked
  // for.
  EXPECT_EQ(w.nav.lastSetCurrentSelection.Get(), &w.first);
}

TEST(FocusFallback, LostFocusReturnsToTheLastSelectionAndADelayedSelectionHoldsOffTheInitialOne) {
  TwoButtons w;
  auto& first = w.first;
  auto& second = w.second;
  w.nav.SetCurrentSelection(&second, false);
  // Cleared on the event system directly, so the manager still remembers `second` and restores it
  // in its next frame.
  w.events.SetSelectedGameObject(nullptr);  // something dropped focus
  w.Step(1);
  EXPECT_EQ(w.Focused(), &second.sceneObject());

  // The flag goes up immediately while focus stays where it was. It keeps a relink in between from
  // choosing an initial selection, and comes down once the delayed one is made.
  w.nav.SetSelectedObjectDelayednAndPreventInitial(&first);
  EXPECT_TRUE(w.nav.preventUpdateNavigationInitialSetting);
  EXPECT_EQ(w.Focused(), &second.sceneObject());
  w.Step(1);  // 0.0625 s of real time: past the 0.02 s wait
  EXPECT_EQ(w.Focused(), &first.sceneObject());
  EXPECT_FALSE(w.nav.preventUpdateNavigationInitialSetting);
}

TEST(FocusFallback, DisablingTheFocusedWidgetDropsFocusAndRelinks) {
  NavWorld w;
  w.Gamepad();
  SceneObject& root = w.Root("Root");
  auto& first = w.Widget("First", root);
  SceneObject& popupRoot = w.Root("Popup", &root);
  popupRoot.SetActive(false);
  auto& second = w.Widget("Second", popupRoot);
  w.Settle();
  popupRoot.SetActive(true);  // shown after start-up: its listener announced the enable
  w.Step(3);
  w.nav.SetCurrentSelection(&second, false);
  // Counted after the popup's opening has been relinked, so the difference below belongs to the
  // closing alone.
  const int relinks = w.nav.relinkCount;
  popupRoot.SetActive(false);
  EXPECT_EQ(w.Focused(), nullptr);
  w.Step(3);
  EXPECT_EQ(w.nav.relinkCount, relinks + 1);
  // The last selection was `second`, which is now hidden, so going back to it isn't possible and
  // the first navigable widget is taken.
  EXPECT_EQ(w.Focused(), &first.sceneObject());  // the per-frame step fell back to the first
}

// ---- Input field ----

TEST(InputFieldNavigation, SpaceStopsSubmittingWhileTheFieldIsFocused) {
  NavWorld w;
  w.Gamepad();
  const int submit = w.input.DefineAction("UISubmit");
  // Binds Space to submit, the binding that has to go while a player types, or a blank in the text
  // would submit the field.
  platform::ActionElementMap space;
  space.actionId = submit;
  space.controllerType = ControllerType::Keyboard;
  space.elementIdentifierId = static_cast<int>(platform::KeyCode::Space);
  space.categoryId = 1;
  platform::InputPlayer& player = *w.input.GetPlayer(0);
  player.AddMap(space);
  SceneObject& root = w.Root("Root");
  auto& field = w.Widget<game::UINavigationInputField>("Field", root);
  auto& other = w.Widget("Other", root);
  w.Settle();
  w.nav.SetCurrentSelection(&field, false);
  EXPECT_TRUE(player.MapsForAction(ControllerType::Keyboard, submit).empty());
  w.nav.SetCurrentSelection(&other, false);
  // Exactly one: the binding comes back when focus leaves, and it isn't added twice.
  EXPECT_EQ(player.MapsForAction(ControllerType::Keyboard, submit).size(), 1u);

  // A gamepad submit opens the on-screen keyboard a frame later: the field turns read-only.
  w.nav.SetCurrentSelection(&field, false);
  w.events.Submit();
  EXPECT_FALSE(field.readOnly);
  w.Step(1);
  EXPECT_TRUE(field.readOnly);
  // Gamepad() didn't hand out the controller, so its id is read from the list, where it is the
  // only one. Losing the pad makes the field editable again at once.
  w.input.DisconnectJoystick(w.input.Joysticks().front()->id());
  EXPECT_FALSE(field.readOnly);
}

// ---- A gamepad walk ----

TEST(GamepadWalk, AScriptedGamepadWalksTabsAndSlotsOfASheet) {
  // Runs the whole path from a virtual axis through the input module and the neighbour lists to
  // the focused widget, and ends with a click.
  NavWorld w;
  platform::UIInputModule& module = w.events.sceneObject().AddComponent<platform::UIInputModule>();
  game::AutoTestVirtualActions::Enable();
  w.Gamepad();
  // Two tabs above a row of two slots; the tab bar lies outside the sheet's pages.
  SceneObject& bar = w.Root("TabBar");
  bar.SetActive(false);
  auto& inventoryTab = w.Widget<game::UITab>("InventoryTab", bar, {0, 100});
  auto& skillsTab = w.Widget<game::UITab>("SkillsTab", bar, {100, 100});
  SceneObject& sheetRoot = w.Root("Sheet");
  sheetRoot.SetActive(false);
  auto& left = w.Widget("LeftSlot", sheetRoot, {0, 0});
  auto& right = w.Widget("RightSlot", sheetRoot, {100, 0});
  // The links form a square: each tab leads to the other and to the slot below it, and the slots
  // lead back. LeftSlot has no left neighbour, which makes it the end of its row.
  inventoryTab.RightSelectables.emplace_back(&skillsTab);
  skillsTab.LeftSelectables.emplace_back(&inventoryTab);
  inventoryTab.DownSelectables.emplace_back(&left);
  skillsTab.DownSelectables.emplace_back(&right);
  left.AddRightSelectable(&right, false);
  right.AddLeftSelectable(&left, false);
  left.AddUpSelectable(&inventoryTab, false);
  right.AddUpSelectable(&skillsTab, false);
  auto& sheet = w.Dialog(sheetRoot, &left);
  // The tabs lie outside the sheet's root. Without this the relink would set them to None while
  // the sheet is open, and the walk has to pass through them.
  sheet.navigationRestrictionAllowTab = true;
  int clicked = 0;
  // Placed on the slot where the walk ends, so the submit at the end must reach the widget that
  // has focus by then.
  right.onClick.Add([&clicked] { ++clicked; });
  bar.SetActive(true);
  sheetRoot.SetActive(true);
  w.Settle();
  ASSERT_EQ(w.Focused(), &left.sceneObject());

  struct Press {
    const char* axis;
    float value;
    const char* focused;
  };
  // Starting at LeftSlot: up, right, down and left go once round the square, the second left has
  // nowhere to go, and the last right ends on RightSlot.
  const Press walk[] = {
      {"UIVertical", 1, "InventoryTab"}, {"UIHorizontal", 1, "SkillsTab"}, {"UIVertical", -1, "RightSlot"},
      {"UIHorizontal", -1, "LeftSlot"},  {"UIHorizontal", -1, "LeftSlot"}, {"UIHorizontal", 1, "RightSlot"},
  };
  for (const Press& p : walk) {
    game::AutoTestVirtualActions::SetAxis(p.axis, p.value);
    w.Step(1);
    // Back to zero for a frame, so the next entry is a new push. Two entries in a row push left,
    // and without the gap the second would count as the first still being held.
    game::AutoTestVirtualActions::SetAxis(p.axis, 0);
    w.Step(1);
    ASSERT_NE(w.Focused(), nullptr);
    EXPECT_EQ(w.Focused()->GetName(), p.focused) << p.axis << " " << p.value;
  }
  EXPECT_EQ(module.moves, 5);  // the push left at the row's end moved nothing
  game::AutoTestVirtualActions::SetButton("UISubmit", true);
  w.Step(1);
  game::AutoTestVirtualActions::SetButton("UISubmit", false);
  w.Step(1);
  EXPECT_EQ(clicked, 1);
  game::AutoTestVirtualActions::Disable();
}

// Pins down the timing of a held direction: one move at once, a pause, then steady repeats.
TEST(GamepadWalk, AHeldDirectionRepeatsAfterTheDelay) {
  NavWorld w;
  platform::UIInputModule& module = w.events.sceneObject().AddComponent<platform::UIInputModule>();
  game::AutoTestVirtualActions::Enable();
  w.Gamepad();
  SceneObject& root = w.Root("Column");
  std::vector<UINavigationButton*> rows;
  for (int i = 0; i < 6; ++i) rows.push_back(&w.Widget("Row" + std::to_string(i), root, {0, -100.0f * i}));
  // Only downward links, and more rows than the three moves need, so the end of the column can't
  // stop a repeat.
  for (int i = 0; i + 1 < 6; ++i) rows[i]->AddDownSelectable(rows[i + 1], false);
  w.Settle();
  w.nav.SetCurrentSelection(rows[0], false);
  game::AutoTestVirtualActions::SetAxis("UIVertical", -1);
  w.Step(1);  // one move at once
  EXPECT_EQ(module.moves, 1);
  w.Step(7);  // 0.4375 s: still within the 0.5 s delay
  EXPECT_EQ(module.moves, 1);
  w.Step(1);  // 0.5 s: the first repeat, then ten per second
  EXPECT_EQ(module.moves, 2);
  // At ten per second the next repeat is due at 0.6 s. The frame at 0.5625 s is too early and the
  // one at 0.625 s makes it, so two frames bring one move.
  w.Step(2);
  EXPECT_EQ(module.moves, 3);
  game::AutoTestVirtualActions::Disable();
}

}  // namespace
