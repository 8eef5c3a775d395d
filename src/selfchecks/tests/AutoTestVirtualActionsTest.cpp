// The virtual input source: frame windows of presses and releases, case rules, clamping, the
// off state, pointer movement and scroll, the player-or-virtual getters, and the pointer as the
// UI's mouse (a press, a move and a release over another rectangle drop there).
#include "selfchecks/AutoTestVirtualActions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace {

using game::AutoTestVirtualActions;
using V = AutoTestVirtualActions;
using platform::KeyCode;

// Sets keys, buttons, axes, pointer and scroll on the virtual input source, steps a runtime and
// reads the getters back. A setter shows at once and an edge lasts for its own frame and the next,
// so where a test calls Step decides which part of that window it sees. The source's state is
// static and outlives a test object; the fixture turns it on, and the end of a runtime turns it
// off again. Later tests follow the same state into the player's keyboard maps and into the UI's
// pointer events.
class VirtualActionsTest : public ::testing::Test {
 protected:
  // The runtime member is built before this body runs, so Enable already has a live runtime whose
  // frames it can count.
  VirtualActionsTest() { V::Enable(); }
  // Runs one frame; the driver's calls after it belong to that frame's number.
  int Step() {
    runtime.Step(0.02f);
    return runtime.frameCount();
  }
  engine::Runtime runtime;
};

TEST_F(VirtualActionsTest, PressWindowIsItsFrameAndTheNext) {
  Step();
  V::SetButton("Attack/Interact", true);  // frame N
  EXPECT_TRUE(V::GetButton("Attack/Interact"));
  EXPECT_TRUE(V::GetButtonDown("Attack/Interact"));
  Step();  // N + 1
  EXPECT_TRUE(V::GetButtonDown("Attack/Interact"));
  // The button is still held here. Were this repeat stamped as a new press at N + 1, the down
  // window would reach N + 2 and the last check would fail.
  V::SetButton("Attack/Interact", true);  // a repeat stamps nothing
  Step();  // N + 2
  EXPECT_TRUE(V::GetButton("Attack/Interact"));
  EXPECT_FALSE(V::GetButtonDown("Attack/Interact"));
}

TEST_F(VirtualActionsTest, ReleaseWindowAndPressReleaseInOneFrame) {
  Step();
  V::SetButton("Block", true);  // N
  Step();                       // N + 1
  // The press window of frame N is still open at N + 1, but a button's down getter also asks that
  // it be held, so the release ends it early. The release has its own window, N + 1 and N + 2, and
  // is gone at N + 3.
  V::SetButton("Block", false);
  EXPECT_FALSE(V::GetButtonDown("Block"));
  EXPECT_TRUE(V::GetButtonUp("Block"));
  Step();  // N + 2
  EXPECT_TRUE(V::GetButtonUp("Block"));
  Step();
  EXPECT_FALSE(V::GetButtonUp("Block"));

  // Press and release fall in one frame, with no Step between. The key then reports its release
  // alone, while the pointer button reports both edges, so a click made within a frame is not
  // lost.
  V::SetKey(KeyCode::Escape, true);
  V::SetKey(KeyCode::Escape, false);
  V::SetPointerButton(0, true);
  V::SetPointerButton(0, false);
  EXPECT_FALSE(V::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(V::GetKeyUp(KeyCode::Escape));
  EXPECT_TRUE(V::GetPointerButtonDown(0));  // pointer presses do not ask for the held state
  EXPECT_TRUE(V::GetPointerButtonUp(0));
  Step();
  EXPECT_TRUE(V::GetKeyUp(KeyCode::Escape));
  EXPECT_TRUE(V::GetPointerButtonDown(0));
  EXPECT_TRUE(V::GetPointerButtonUp(0));
  Step();
  EXPECT_FALSE(V::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(V::GetPointerButtonDown(0));
}

TEST_F(VirtualActionsTest, NamesIgnoreCaseKeysAndIndicesDoNot) {
  V::SetButton("UISubmit", true);
  EXPECT_TRUE(V::GetButtonDown("uisubmit"));
  EXPECT_TRUE(V::GetButton("UISUBMIT"));
  V::SetKey(KeyCode::A, true);
  EXPECT_TRUE(V::GetKey(KeyCode::A));
  EXPECT_FALSE(V::GetKey(KeyCode::Q));
  // KeyCode::None and a negative pointer index are ignored: setting them raises nothing and
  // reading them gives false.
  V::SetKey(KeyCode::None, true);
  EXPECT_FALSE(V::GetKey(KeyCode::None));
  V::SetPointerButton(-1, true);
  EXPECT_FALSE(V::GetPointerButton(-1));
  V::SetButton("", true);
  EXPECT_FALSE(V::GetButton(""));
}

TEST_F(VirtualActionsTest, AxesClampToUnitRange) {
  struct Case { float set, stored; };
  // 5 is stored as 1 and -3 as -1, while 0.25 lies within the range and stays as it is. Reading
  // under a lower-case name shows that axis names ignore case too.
  for (Case c : {Case{5, 1}, Case{-3, -1}, Case{0.25f, 0.25f}}) {
    V::SetAxis("Move Vertical", c.set);
    EXPECT_FLOAT_EQ(V::GetAxis("move vertical"), c.stored) << c.set;
  }
  // An axis nobody has set reads as rest, not as an error.
  EXPECT_FLOAT_EQ(V::GetAxis("Never Set"), 0.0f);
}

TEST_F(VirtualActionsTest, OffIgnoresSettersAndEnableStartsEmpty) {
  V::SetKey(KeyCode::Space, true);
  V::SetButton("Block", true);
  V::Disable();
  EXPECT_FALSE(V::IsEnabled());
  // These setters run while the source is off and must leave no trace, neither now nor after the
  // next Enable.
  V::SetButton("Attack/Interact", true);
  V::SetAxis("Move Vertical", 1);
  V::SetPointerPosition({5, 5});
  V::SetScrollDelta({0, 1});
  EXPECT_FALSE(V::GetButton("Attack/Interact"));
  EXPECT_EQ(V::GetPointerPosition(), (engine::Vec2{}));
  V::Enable();
  EXPECT_FALSE(V::GetButton("Attack/Interact"));
  EXPECT_FALSE(V::GetButton("Block"));
  EXPECT_FLOAT_EQ(V::GetAxis("Move Vertical"), 0.0f);
  // The next test shows that Enable on a source already on keeps its keys, so the clearing of this
  // one is Disable's work.
  EXPECT_FALSE(V::GetKey(KeyCode::Space));  // Disable cleared the keys too
}

TEST_F(VirtualActionsTest, EnableAgainKeepsKeysPointerAndScroll) {
  V::SetKey(KeyCode::Space, true);
  V::SetButton("Block", true);
  V::SetPointerPosition({10, 10});
  // With no Disable before it, this Enable drops the named button but keeps the held key and the
  // pointer's position.
  V::Enable();
  EXPECT_TRUE(V::GetKey(KeyCode::Space));
  EXPECT_FALSE(V::GetButton("Block"));
  EXPECT_EQ(V::GetPointerPosition(), (engine::Vec2{10, 10}));
}

TEST_F(VirtualActionsTest, PointerMovesCountAfterClearAndBeyondATenth) {
  V::SetPointerPosition({0, 0});
  // Turning the source off and on forgets that a pointer was ever placed, so the next position
  // counts as a move whatever its distance. The two steps after it take the test past the window
  // of the first placement.
  V::Disable();
  V::Enable();
  Step();
  Step();
  V::SetPointerPosition({0, 0});  // first after Clear, even at the stored position
  EXPECT_TRUE(V::GetPointerMoved());
  // Two steps close the window of the last move; otherwise the check below would still see it.
  Step();
  Step();
  // 0.05 from the stored 0 is under a tenth: the position is stored, but no move is reported. The
  // next position, 0.25, is 0.2 away from that 0.05 and does count.
  V::SetPointerPosition({0.05f, 0});
  EXPECT_FALSE(V::GetPointerMoved());
  EXPECT_EQ(V::GetPointerPosition(), (engine::Vec2{0.05f, 0}));
  V::SetPointerPosition({0.25f, 0});
  EXPECT_TRUE(V::GetPointerMoved());
}

TEST_F(VirtualActionsTest, ScrollDeltaLastsTwoFrames) {
  Step();
  // Set in frame N, the delta reads the same in N and N + 1 and is zero from N + 2, without anyone
  // resetting it.
  V::SetScrollDelta({0, 2});
  EXPECT_EQ(V::GetScrollDelta(), (engine::Vec2{0, 2}));
  Step();
  EXPECT_EQ(V::GetScrollDelta(), (engine::Vec2{0, 2}));
  Step();
  EXPECT_EQ(V::GetScrollDelta(), (engine::Vec2{}));
}

TEST_F(VirtualActionsTest, PlayerGettersAskThePlayerOnlyWhileOff) {
  auto& input = platform::InputSystem::Get();
  const int axis = input.DefineAction("Move Horizontal", platform::InputActionType::Axis);
  platform::InputPlayer* player = input.GetPlayer(0);
  player->AddMap({axis, platform::ControllerType::Joystick, -1, 0, platform::ControllerElementType::Axis});
  input.ConnectJoystick("Pad").SetAxis(0, 0.5f);
  Step();
  // The pad holds 0.5 all the while. With the source on, its -1 replaces the pad's value and is
  // not added to it; once off, the pad's 0.5 comes through.
  V::SetAxis("Move Horizontal", -1);
  EXPECT_FLOAT_EQ(V::GetAxis(player, "Move Horizontal"), -1.0f);
  V::Disable();
  EXPECT_FLOAT_EQ(V::GetAxis(player, "Move Horizontal"), 0.5f);
  // Off and without a player there is nobody to ask, so the getters fall back to 0 and false.
  EXPECT_FLOAT_EQ(V::GetAxis(nullptr, "Move Horizontal"), 0.0f);
  EXPECT_FALSE(V::GetButton(nullptr, "Move Horizontal"));
}

// The player's keyboard maps turn the source's keys into actions: a key fires what a map in force
// binds to it, in its frame and the next, and the keyboard's own listeners see it too.
TEST_F(VirtualActionsTest, AKeyFiresTheActionsThePlayersKeyboardMapsInForceBindToIt) {
  auto& input = platform::InputSystem::Get();
  const int map = input.DefineAction("Open Map");
  const int journal = input.DefineAction("Quest Journal");
  const int menuMap = input.DefineAction("Menu Map");
  platform::InputPlayer* player = input.GetPlayer(0);
  player->AddMap({map, platform::ControllerType::Keyboard, -1, 'n'});
  player->AddMap({journal, platform::ControllerType::Joystick, -1, 'n'});  // a pad's button of that number
  // This map is the sole one binding 'm', and SetMapsEnabled below turns its group off, so
  // pressing 'm' must fire nothing.
  player->AddMap({menuMap, platform::ControllerType::Keyboard, -1, 'm', platform::ControllerElementType::Button, 1, 1});
  player->SetMapsEnabled(false, 1);
  Step();
  V::SetKey(static_cast<KeyCode>('n'), true);
  V::SetKey(static_cast<KeyCode>('m'), true);
  EXPECT_TRUE(V::GetButtonDown("Open Map"));
  EXPECT_TRUE(V::GetButton("Open Map"));
  EXPECT_FALSE(V::GetButton("Quest Journal"));
  EXPECT_FALSE(V::GetButton("Menu Map"));  // its maps are off
  Step();
  EXPECT_TRUE(V::GetButtonDown("Open Map"));
  // The keyboard device itself reports the key as down, so code that listens to it directly sees
  // the virtual key as well.
  EXPECT_TRUE(input.keyboard().GetButtonDownById('n'));
  Step();
  EXPECT_FALSE(V::GetButtonDown("Open Map"));
  EXPECT_TRUE(V::GetButton("Open Map"));
  // The action follows its key: letting the key go ends the held state and opens the release
  // window in the same frame.
  V::SetKey(static_cast<KeyCode>('n'), false);
  EXPECT_TRUE(V::GetButtonUp("Open Map"));
  EXPECT_FALSE(V::GetButton("Open Map"));
  // Off, the source's keys fire nothing.
  V::SetKey(static_cast<KeyCode>('n'), true);
  V::Disable();
  EXPECT_FALSE(V::GetButton("Open Map"));
}

TEST(VirtualActionsLifetime, EndsWithItsRuntime) {
  {
    // The inner scope destroys this runtime with the source still on and a button held. If that
    // state survived, it would leak into the next runtime, and so into the next test.
    engine::Runtime first;
    V::Enable();
    V::SetButton("Block", true);
    EXPECT_TRUE(V::IsEnabled());
  }
  engine::Runtime second;
  EXPECT_FALSE(V::IsEnabled());
  EXPECT_FALSE(V::GetButton("Block"));
}

// A rectangle noting its pointer events: D down, B begin of drag, P a drop (and from where),
// N end of drag, U up.
class PointerNotes : public engine::Component,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IEndDragHandler,
                     public engine::ui::IDropHandler {
 public:
  std::string log;
  // The object being dragged at the moment of the drop; null until a drop arrives. The test resets
  // it between cases.
  engine::SceneObject* droppedFrom = nullptr;
  void OnPointerDown(engine::ui::PointerEventData*) override { log += 'D'; }
  void OnPointerUp(engine::ui::PointerEventData*) override { log += 'U'; }
  void OnBeginDrag(engine::ui::PointerEventData*) override { log += 'B'; }
  void OnEndDrag(engine::ui::PointerEventData*) override { log += 'N'; }
  void OnDrop(engine::ui::PointerEventData* e) override {
    log += 'P';
    droppedFrom = e->pointerDrag.Get();
  }
};

TEST_F(VirtualActionsTest, ThePointerIsTheUisMouseItsDragDropsWhereItIsReleased) {
  engine::SceneObject& canvas = runtime.CreateObject("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  canvas.AddComponent<engine::ui::RectTransform>().SetSize({1000, 600});
  // Positions are offsets from the canvas centre, pixel (500, 300): -300 puts the box's middle at
  // x = 200, and its size of 100 spans 150 to 250.
  const auto box = [&](const char* name, engine::Vec2 at) -> PointerNotes& {
    engine::SceneObject& o = runtime.CreateObject(name);
    o.transform().SetParent(&canvas.transform(), false);
    auto& rect = o.AddComponent<engine::ui::RectTransform>();
    rect.SetSize({100, 100});
    rect.SetAnchoredPosition(at);
    return o.AddComponent<PointerNotes>();
  };
  PointerNotes& scroll = box("Scroll", {-300, 0});  // pixels 150..250, 250..350
  PointerNotes& weapon = box("Weapon", {300, 0});   // pixels 750..850
  // The logs give the order of events on each box. A moved press gives down, begin, up, end on the
  // scroll, and the weapon gets the drop if the release is over it; (500, 300) lies between the
  // boxes. Without a move no drag begins, so there is no drop either.
  struct Case {
    const char* name;
    engine::Vec2 release;
    bool moved;
    const char* scrollLog;
    const char* weaponLog;
  };
  const Case cases[] = {
      {"dragged onto the weapon", {800, 300}, true, "DBUN", "P"},
      {"dragged onto nothing", {500, 300}, true, "DBUN", ""},
      {"pressed and released in place", {200, 300}, false, "DU", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scroll.log.clear();
    weapon.log.clear();
    weapon.droppedFrom = nullptr;
    // The position is set before the button so that the press lands on the scroll. The Step
    // between press, move and release lets the UI handle them one after another; the logs depend
    // on that order.
    V::SetPointerPosition({200, 300});
    V::SetPointerButton(0, true);
    V::SetPointerButton(0, true);  // held: no second press
    Step();
    if (c.moved) V::SetPointerPosition(c.release);
    Step();
    V::SetPointerButton(0, false);
    Step();
    EXPECT_EQ(scroll.log, c.scrollLog);
    EXPECT_EQ(weapon.log, c.weaponLog);
    // A drop must name the scroll as its source; a case whose weapon log is empty must leave the
    // pointer null.
    EXPECT_EQ(weapon.droppedFrom, c.weaponLog[0] ? &scroll.sceneObject() : nullptr);
  }
  // Off, the source moves no pointer.
  V::Disable();
  V::SetPointerPosition({200, 300});
  V::SetPointerButton(0, true);
  // The log still holds the last case's events, so an unchanged "DU" means that no further press
  // reached the scroll.
  EXPECT_EQ(scroll.log, "DU");
  EXPECT_FALSE(engine::ui::PointerInput::Current().IsPressed(-1));
}

}  // namespace
