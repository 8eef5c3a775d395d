// The hero's input wrapper and its gates, driven frame by frame on a fixed step: queue lifetimes
// and overflow, held presses, press memories, the city and HUD rules, scheme eight's latch,
// movement-direction capture and dropping everything on focus loss or pause.
#include <gtest/gtest.h>

#include "dungeon/LevelManager.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "player/Joystick.h"
#include "player/tests/InputTestWorld.h"
#include "types/CustomLocation.h"

namespace {

using game::ControlScheme;
using game::InputEntryType;
using game::Orientation;
using game::PlayerControls;
using inputtest::InputWorld;
using inputtest::kDt;
using platform::KeyCode;

// Joins the test base with the input world. The world's controller does nothing in its frame, so a
// gate is evaluated only where a test calls it, and queued entries stay until a test removes them
// or they expire.
class ControlsTest : public ::testing::Test, public InputWorld {
 protected:
  PlayerControls& c() { return *controls; }
  // Frames until the head entry of that type is gone.
  int FramesAlive(bool attackQueue, InputEntryType type) {
    int frames = 0;
    // The limit of 1000 turns an entry that never ages into a failed comparison instead of an
    // endless loop. An entry that is not queued at all gives 0.
    while ((attackQueue ? c().IsAttackQueued(type) : c().IsTurnQueued(type)) && frames < 1000) {
      Frame();
      ++frames;
    }
    return frames;
  }
};

// Expected lives at 32 frames per second: 8 frames are 0.25 s for an attack, 16 are 0.5 s for a
// turn and 24 are 0.75 s for a skill.
TEST_F(ControlsTest, EntriesLiveTheirPressTimeInScaledFrames) {
  struct Case {
    InputEntryType type;
    bool attackQueue;
    int frames;  // life / (1/32 s)
  };
  const Case cases[] = {{InputEntryType::MELEE_ATTACK, true, 8},
                        {InputEntryType::RANGED_ATTACK, true, 8},
                        {InputEntryType::SKILL_3, true, 24},
                        {InputEntryType::TURN_LEFT, false, 16}};
  for (const Case& k : cases) {
    k.attackQueue ? c().AddNewAttackToQueued(k.type) : c().AddNewTurnToQueued(k.type);
    EXPECT_EQ(FramesAlive(k.attackQueue, k.type), k.frames) << static_cast<int>(k.type);
  }
  // Paused, nothing ages.
  c().AddNewAttackToQueued(InputEntryType::MELEE_ATTACK);
  // 100 frames would be more than 3 s, far past the 0.25 s of a melee entry, but at time scale 0
  // they add no scaled time.
  rt.SetTimeScale(0.0f);
  Frame(100);
  EXPECT_TRUE(c().IsAttackQueued(InputEntryType::MELEE_ATTACK));
}

// Which state holds which queue matters: walking stops both, while turning or attacking stops only
// the turn queue. 40 frames are 1.25 s, longer than either entry would live when idle.
TEST_F(ControlsTest, BusyHeroKeepsEntriesFromAgeing) {
  c().AddNewAttackToQueued(InputEntryType::MELEE_ATTACK);
  c().AddNewTurnToQueued(InputEntryType::TURN_LEFT);
  hero->movementStarted = true;  // walking: neither queue ages
  Frame(40);
  EXPECT_TRUE(c().IsAttackQueued(InputEntryType::MELEE_ATTACK));
  EXPECT_TRUE(c().IsTurnLeftQueued());
  hero->movementStarted = false;
  for (bool* busy : {&hero->turning, &hero->attackStarted, &hero->rangedAttackStarted}) {
    *busy = true;  // turn entries wait, attack entries age
    Frame(40);
    EXPECT_TRUE(c().IsTurnLeftQueued());
    *busy = false;
  }
  EXPECT_FALSE(c().IsAnyAttackQueued());
  // The turn entry still has its full 16 frames, so the waiting above cost it nothing.
  EXPECT_EQ(FramesAlive(false, InputEntryType::TURN_LEFT), 16);
}

// The hero is kept turning, so no entry ages and only overflow can remove one. The world's
// constructor has already run frame 1, so the five presses fall in frames 2 to 6.
TEST_F(ControlsTest, FiveQuickTurnPressesKeepTheLastFourInOrder) {
  hero->turning = true;
  for (int i = 0; i < 5; ++i) {
    // Pressed and released before the frame runs: the press has to be remembered until the gate is
    // next asked, or a quick tap would be lost.
    c().SetTurnLeftUIButtonPressed(true);
    c().SetTurnLeftUIButtonPressed(false);
    Frame();
    EXPECT_TRUE(c().CanPerformTurnLeft());
  }
  EXPECT_EQ(c().turnQueueCount, 4);
  EXPECT_FLOAT_EQ(c().turnQueue[0].pressedTime, 3 * kDt);  // the first press (frame 2) was dropped
  // Despite its name this field follows the oldest left turn still waiting, not the newest press,
  // which came in frame 6.
  EXPECT_FLOAT_EQ(c().turnLeftLastTimePressed, 3 * kDt);
  // Holding adds nothing: each press makes one entry.
  c().SetTurnLeftUIButtonPressed(true);
  Frame();
  c().CanPerformTurnLeft();
  Frame();
  c().CanPerformTurnLeft();
  EXPECT_EQ(c().turnQueueCount, 4);
}

// The queue holds left, right, right. Only its head counts as queued, so a right turn can neither
// be seen nor removed until the left one in front has gone.
TEST_F(ControlsTest, TurnsRunInPressOrder) {
  c().AddNewTurnLeftQueued();
  c().AddNewTurnRightQueued();
  c().AddNewTurnRightQueued();
  EXPECT_FALSE(c().IsTurnRightQueued());
  EXPECT_FALSE(c().RemoveFirstTurnRightQueued());
  EXPECT_TRUE(c().RemoveFirstTurnLeftQueued());
  EXPECT_TRUE(c().IsTurnRightQueued());
  // With no left turn waiting, its time falls back to 0.
  EXPECT_FLOAT_EQ(c().turnLeftLastTimePressed, 0.0f);
  EXPECT_GT(c().turnRightLastTimePressed, 0.0f);
  // Two right turns are left, so two more lefts fill the queue to four. Under this policy the
  // third is refused with false and the waiting entries are kept, whereas the five-press test
  // drops the oldest.
  c().turnOverflowPolicy = PlayerControls::OverflowPolicy::IgnoreNew;
  c().AddNewTurnLeftQueued();
  c().AddNewTurnLeftQueued();
  EXPECT_FALSE(c().AddNewTurnLeftQueued());
  EXPECT_EQ(c().turnQueueCount, 4);
}

// Repeated melee presses share one entry, so mashing the button stores one further blow at most. A
// skill pressed afterwards takes that entry's place instead of queueing behind it.
TEST_F(ControlsTest, QuickAttackPressesCollapseAndASkillReplacesThem) {
  hero->attackStarted = true;  // still busy with the last blow
  for (int i = 0; i < 2; ++i) {
    c().SetAttackUIButtonPressed(true);
    c().SetAttackUIButtonPressed(false);
    Frame();
    EXPECT_TRUE(c().CanPerformAttack(false));
  }
  EXPECT_EQ(c().attackQueueCount, 1);
  c().SetSlot1SkillUIButtonPressed(true);
  c().SetSlot1SkillUIButtonPressed(false);
  Frame();
  EXPECT_TRUE(c().CanPerformSlot1Skill());
  EXPECT_FALSE(c().IsAttackQueued(InputEntryType::MELEE_ATTACK));
  EXPECT_EQ(c().attackQueueCount, 1);
  EXPECT_EQ(c().attackQueue[0].inputEntryType, InputEntryType::SKILL_1);
}

// A skill needs a fresh press for each use, while the attack key queues again as long as it is
// held. Removing the entry by hand plays the part of the controller running the action.
TEST_F(ControlsTest, HeldSkillQueuesOnceHeldAttackRepeats) {
  Key(KeyCode::Alpha1, true);
  Frame();
  EXPECT_TRUE(c().CanPerformSlot1Skill());
  EXPECT_TRUE(c().RemoveFirstAttackQueued(InputEntryType::SKILL_1));  // the skill ran
  // The key stays down through these ten frames, so a gate that read the held state would open
  // here.
  for (int i = 0; i < 10; ++i) {
    Frame();
    EXPECT_FALSE(c().CanPerformSlot1Skill()) << i;
  }
  Key(KeyCode::Alpha1, false);
  Key(KeyCode::Space, true);
  for (int blow = 0; blow < 3; ++blow) {
    Frame();
    EXPECT_TRUE(c().CanPerformAttack(false)) << blow;
    EXPECT_TRUE(c().RemoveFirstAttackQueued(InputEntryType::MELEE_ATTACK));
  }
}

// The tap is over before the frame starts: the wrapper sees the press but no held button. The gate
// then stays open on the press memory alone.
TEST_F(ControlsTest, OnScreenTapBetweenFramesGivesOneStepThroughTheMemory) {
  c().SetMoveForwardUIButtonPressed(true);
  c().SetMoveForwardUIButtonPressed(false);
  Frame();
  EXPECT_TRUE(c().CanPerformMoveForward());
  EXPECT_TRUE(c().moveForwardActionDown);
  EXPECT_FALSE(c().moveForwardActionPressed);
  int frames = 0;
  while (c().CanPerformMoveForward()) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 16);  // pressTime 0.5 s
  // A set joystick source replaces the press-down with its own.
  auto& stick = rt.CreateObject("Stick").AddComponent<game::GridJoystick>();
  // With a joystick scheme and a stick attached, the same tap no longer opens the gate, since the
  // stick itself is not pushed.
  c().controlScheme = ControlScheme::JOYSTICK_STRAFING_LEFT;
  c().joystick = &stick;
  c().SetMoveForwardUIButtonPressed(true);
  c().SetMoveForwardUIButtonPressed(false);
  Frame();
  EXPECT_FALSE(c().CanPerformMoveForward());
}

TEST_F(ControlsTest, HeldDefenceAndHealingKeepTheirGatesOpen) {
  Key(KeyCode::LeftAlt, true);
  Key(KeyCode::Alpha5, true);
  Frame();
  EXPECT_TRUE(c().CanPerformDefend(false));
  EXPECT_TRUE(c().CanPerformHealing());
  // 20 frames are 0.625 s, longer than the 0.5 s of a press memory, so what keeps the gates open
  // now is the held key.
  Frame(20);
  EXPECT_TRUE(c().CanPerformDefend(false));
  EXPECT_TRUE(c().CanPerformHealing());
  // Defence refreshes its memory on the press only; the held key keeps the gate open.
  EXPECT_LT(c().defensePressRemember, 0.5f);
  EXPECT_FLOAT_EQ(c().healingPressRemember, 0.5f);
  // The key is still held, but hiding the HUD button shuts the gate at once, without a frame in
  // between.
  defendButton->SetActive(false);
  EXPECT_FALSE(c().CanPerformDefend(false));
}

TEST_F(ControlsTest, InTheCityNoAttackRangedOrDefenceAndDefenceIsDiscarded) {
  auto& level = rt.CreateObject("Level").AddComponent<game::LevelManager>();
  level.currentLocation = game::CustomLocation::CITY;
  // The world starts with the ranged button hidden. It is shown here so that the city, and not the
  // missing button, is what shuts the ranged gate.
  rangedButton->SetActive(true);
  Key(KeyCode::Space, true);
  c().SetDefenseUIButtonPressed(true);
  Frame();
  EXPECT_FALSE(c().CanPerformAttack(false));
  EXPECT_FALSE(c().CanPerformRangedAttack(false));
  EXPECT_FALSE(c().CanPerformDefend(false));
  // Only the location changes, with no frame and no release between. The gate call made in the
  // city has already discarded the defence press, so it cannot fire on arrival in the dungeon.
  level.currentLocation = game::CustomLocation::DUNGEON;
  EXPECT_FALSE(c().CanPerformDefend(false));  // the city press is gone
  EXPECT_FALSE(c().IsDefenseUIButtonPressedDown());
}

// The press must also leave no queue entry behind, or the blow would follow as soon as the gate
// reopened.
TEST_F(ControlsTest, AttackKeyThatClosedAMenuStaysShutUntilReleased) {
  c().attackPressDisableUntilNoAttack = true;
  Key(KeyCode::Space, true);
  Frame();
  EXPECT_FALSE(c().CanPerformAttack(false));
  EXPECT_FALSE(c().IsAnyAttackQueued());
}

// The world already hides the ranged button and gives the hero no weapon, so no attack button is
// visible at all and the key must still work.
TEST_F(ControlsTest, HiddenMeleeButtonWithEmptyHandsStillAttacks) {
  meleeButton->SetActive(false);
  Key(KeyCode::Space, true);
  Frame();
  EXPECT_TRUE(c().CanPerformAttack(false));
}

// Mouse button 0 and Space are bound to the same action, so the gate has to look at the source of
// the press. The mouse is released first, so that the second press comes from the keyboard alone.
TEST_F(ControlsTest, MouseClickIsNoAttackOutsideTheDesktopCursor) {
  MouseButton(0, true);
  Frame();
  EXPECT_TRUE(c().WasActionFromMouseNotUI(PlayerControls::ACTION_ATTACK_INTERACT));
  EXPECT_FALSE(c().CanPerformAttack(false));
  MouseButton(0, false);
  Key(KeyCode::Space, true);
  Frame();
  EXPECT_TRUE(c().CanPerformAttack(false));
}

TEST_F(ControlsTest, SchemeEightLatchRequeuesAndARangedTargetShutsMelee) {
  c().controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  Key(KeyCode::Space, true);
  Frame();
  EXPECT_TRUE(c().CanPerformAttack(false));
  EXPECT_TRUE(c().IsSchemeEightMeleeAttackInputLatched());
  // Takes the entry out so that a later open gate has to come from a newly queued blow and not
  // from this one.
  EXPECT_TRUE(c().RemoveFirstAttackQueued(InputEntryType::MELEE_ATTACK));
  hero->attackStarted = true;
  Frame();
  EXPECT_FALSE(c().CanPerformAttack(false));  // busy: nothing re-queued
  hero->attackStarted = false;
  Frame();
  EXPECT_TRUE(c().CanPerformAttack(false));  // free again: the held input queues the next blow
  EXPECT_FALSE(c().CanPerformRangedAttack(false));  // the latch shuts the ranged gate

  auto& enemy = rt.CreateObject("Enemy").AddComponent<game::CustomCharacter>();
  // The pointer now marks a ranged target. Space is still held, yet the melee gate shuts and the
  // latch is dropped, so the held key cannot go on queueing melee blows.
  c().SetSchemeEightPointerAttackTarget(&enemy, true);
  EXPECT_TRUE(c().IsSchemeEightRangedTarget(&enemy));
  Frame();
  EXPECT_FALSE(c().CanPerformAttack(false));
  EXPECT_FALSE(c().IsSchemeEightMeleeAttackInputLatched());
  // Free movement: the grid gates stay shut and the turn queue empties.
  c().AddNewTurnLeftQueued();
  // No frame runs after the turn is queued, so it is the gate calls themselves that empty the
  // queue.
  EXPECT_FALSE(c().CanPerformMoveForward());
  EXPECT_FALSE(c().CanPerformTurnLeft());
  EXPECT_EQ(c().turnQueueCount, 0);
}

// A skill entry stores the direction held when it is created, so a later change of keys cannot
// redirect it. With two keys down the later press wins, whichever key it is.
TEST_F(ControlsTest, SkillEntryCapturesTheLatestHeldDirection) {
  struct Case {
    const char* name;
    KeyCode first, second;  // pressed in that order, one frame apart; None = nothing
    bool hasDirection;
    Orientation expected;
  };
  const Case cases[] = {
      {"strafe after forward", KeyCode::W, KeyCode::A, true, Orientation::WEST},
      {"forward after strafe", KeyCode::A, KeyCode::W, true, Orientation::NORTH},
      {"backward alone", KeyCode::S, KeyCode::None, true, Orientation::SOUTH},
      {"nothing held", KeyCode::None, KeyCode::None, false, Orientation::NORTH},
  };
  hero->orientation = Orientation::NORTH;
  for (const Case& k : cases) {
    // Keys, presses and memories from the case before are dropped and one frame is run, so each
    // case starts with nothing held.
    c().ClearAllPressedButtons();
    for (KeyCode key : {KeyCode::W, KeyCode::A, KeyCode::S}) Key(key, false);
    Frame();
    if (k.first != KeyCode::None) Key(k.first, true);
    Frame();
    // The result is not used; the gate is asked for its effect on the wrapper, once after each
    // press, so that the order of the two keys can be told apart.
    c().CanPerformMoveForward();
    if (k.second != KeyCode::None) Key(k.second, true);
    Frame();
    c().CanPerformMoveForward();
    const PlayerControls::AttackEntry e = c().CreateAttackEntry(InputEntryType::SKILL_2);
    EXPECT_TRUE(e.movementDirectionCaptured) << k.name;
    EXPECT_EQ(e.hasMovementDirection, k.hasDirection) << k.name;
    EXPECT_EQ(e.movementOrientation, k.expected) << k.name;
  }
  // Melee entries carry no captured direction.
  EXPECT_FALSE(c().CreateAttackEntry(InputEntryType::MELEE_ATTACK).movementDirectionCaptured);
}

TEST_F(ControlsTest, StrafeSidesOfEveryFacing) {
  using O = Orientation;
  // The three arrays run in parallel: facing NORTHEAST, for instance, has NORTHWEST on its left
  // and SOUTHEAST on its right. CENTER has no sides and maps to itself.
  const O facing[] = {O::NORTH, O::EAST, O::WEST, O::SOUTH, O::NORTHWEST, O::NORTHEAST, O::SOUTHEAST, O::SOUTHWEST, O::CENTER};
  const O left[] = {O::WEST, O::NORTH, O::SOUTH, O::EAST, O::SOUTHWEST, O::NORTHWEST, O::NORTHEAST, O::SOUTHEAST, O::CENTER};
  const O right[] = {O::EAST, O::SOUTH, O::NORTH, O::WEST, O::NORTHEAST, O::SOUTHEAST, O::SOUTHWEST, O::NORTHWEST, O::CENTER};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(PlayerControls::GetStrafeLeftOrientation(facing[i]), left[i]) << i;
    EXPECT_EQ(PlayerControls::GetStrafeRightOrientation(facing[i]), right[i]) << i;
  }
}

// The parameter picks the event: true sends a focus loss, false a pause. Both must leave the same
// empty state.
class DropEverythingTest : public ControlsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DropEverythingTest, FocusLossOrPauseDropsEveryPendingPress) {
  c().SetMoveForwardUIButtonPressed(true);
  c().SetAttackUIButtonPressed(true);
  c().SetDefenseUIButtonPressed(true);
  c().SetHealingUIButtonPressed(true);
  c().SetInteractUIButtonPressed(true);
  Key(KeyCode::LeftAlt, true);
  Frame();
  // The two gate calls turn the raw presses into press memories, so the test also covers what is
  // stored behind the button flags.
  c().CanPerformMoveForward();
  c().CanPerformDefend(false);
  c().AddNewTurnLeftQueued();
  c().AddNewAttackToQueued(InputEntryType::SKILL_1);
  // No frame follows the event. The checks below therefore require the presses to be dropped
  // inside the event itself.
  if (GetParam()) rt.SendFocus(false);
  else rt.SendPause(true);
  EXPECT_EQ(c().attackQueueCount, 0);
  EXPECT_EQ(c().turnQueueCount, 0);
  EXPECT_FALSE(c().moveForwardUIButtonPressed);
  EXPECT_FALSE(c().IsMoveForwardUIButtonPressedDown());
  EXPECT_FLOAT_EQ(c().moveForwardPressRemember, 0.0f);
  EXPECT_FALSE(c().attackUIButtonPressed);
  EXPECT_FALSE(c().IsAttackUIButtonPressedDown());
  EXPECT_FLOAT_EQ(c().defensePressRemember, 0.0f);
  EXPECT_FALSE(c().healingUIButtonPressed);
  EXPECT_FALSE(c().interactQueued);
  EXPECT_FALSE(c().interactUIButtonPressed);
}

INSTANTIATE_TEST_SUITE_P(FocusAndPause, DropEverythingTest, ::testing::Values(true, false));

// Teleporting is a partial clear: movement and queued turns carry on at the destination, while
// attacks and skill presses are dropped.
TEST_F(ControlsTest, TeleportKeepsMovementAndTurns) {
  c().SetMoveForwardUIButtonPressed(true);
  c().AddNewTurnRightQueued();
  c().AddNewAttackToQueued(InputEntryType::MELEE_ATTACK);
  c().SetSlot2SkillUIButtonPressed(true);
  c().ClearPressedButtonsForTeleport();
  EXPECT_TRUE(c().moveForwardUIButtonPressed);
  EXPECT_TRUE(c().IsTurnRightQueued());
  EXPECT_FALSE(c().IsAnyAttackQueued());
  EXPECT_FALSE(c().slot2SkillUIButtonPressed);
}

TEST_F(ControlsTest, ActionIdsAreLookedUpOncePerName) {
  Frame();
  // The first read may still have to look the id up. The counter is taken after it, so the five
  // reads below must all be served from the cache.
  c().GetKey(PlayerControls::ACTION_BLOCK);
  const int lookups = input.actionIdLookups();
  for (int i = 0; i < 5; ++i) c().GetKey(PlayerControls::ACTION_BLOCK);
  EXPECT_EQ(input.actionIdLookups(), lookups);
  EXPECT_EQ(PlayerControls::GetCachedActionId(""), -1);
  // The id was cached above, but while the package is not ready the answer is still -1.
  input.SetReady(false);
  EXPECT_EQ(PlayerControls::GetCachedActionId(PlayerControls::ACTION_BLOCK), -1);
}

// Uses a plain runtime and not the input world, whose constructor defines actions in the package.
// The package is marked not ready before the component exists, so its first frame cannot
// initialise it; EnsureInputInitialized catches up later.
TEST(ControlsNotReady, EveryReadAnswersNothingUntilThePackageIsReady) {
  engine::Runtime rt;
  platform::InputSystem::Get().SetReady(false);
  auto& controls = rt.CreateObject("Controls").AddComponent<PlayerControls>();
  rt.Step(kDt);
  EXPECT_FALSE(controls.initialized);
  EXPECT_FALSE(controls.GetKey(PlayerControls::ACTION_BLOCK));
  EXPECT_FLOAT_EQ(controls.GetAxis(PlayerControls::ACTION_MOVE_HORIZONTAL), 0.0f);
  platform::InputSystem::Get().SetReady(true);
  EXPECT_TRUE(controls.EnsureInputInitialized());
}

}  // namespace

namespace {

using game::AutoTestVirtualActions;

// The queue fills with left, right, left during frames 3 to 5 while the hero turns. Only the head
// shows, so the right turn queued in frame 4 appears as R in frame 7. Q stays down after frame 5
// and adds nothing more, hence the final dash.
TEST_F(ControlsTest, ScriptedKeysDriveTheTurnQueueFrameByFrame) {
  // Q goes down in frames 3 and 5, E in frame 4; the hero turns from frame 6 on.
  platform::ScriptedInputSource script(input);
  const int start = rt.frameCount();
  script.Key(start + 3, platform::KeyId(KeyCode::Q), true)
      .Key(start + 4, platform::KeyId(KeyCode::Q), false)
      .Key(start + 4, platform::KeyId(KeyCode::E), true)
      .Key(start + 5, platform::KeyId(KeyCode::E), false)
      .Key(start + 5, platform::KeyId(KeyCode::Q), true);
  std::string turns;
  hero->turning = true;
  for (int frame = 1; frame <= 9; ++frame) {
    Frame();
    if (frame == 6) hero->turning = false;
    // Both gates are asked in each frame, before any removal, so a press of either side enters the
    // queue even while the other side is at its head.
    const bool left = c().CanPerformTurnLeft();
    const bool right = c().CanPerformTurnRight();
    turns += left ? 'L' : right ? 'R' : '-';
    // The controller turns once per frame and removes the head it ran.
    if (frame >= 6 && left) c().RemoveFirstTurnLeftQueued();
    if (frame >= 6 && !left && right) c().RemoveFirstTurnRightQueued();
  }
  EXPECT_EQ(turns, "--LLLLRL-");
}

TEST_F(ControlsTest, TheVirtualSourceReplacesTheDevicesWhileOn) {
  Key(KeyCode::Space, true);
  Frame();
  EXPECT_TRUE(c().GetKey(PlayerControls::ACTION_ATTACK_INTERACT));
  AutoTestVirtualActions::Enable();
  // Space is still held and no frame has run since Enable, so the switch takes effect on the very
  // next read.
  EXPECT_FALSE(c().GetKey(PlayerControls::ACTION_ATTACK_INTERACT));  // the keyboard is ignored
  AutoTestVirtualActions::SetButton("Use skill 1", true);
  AutoTestVirtualActions::SetAxis("Move Horizontal", 0.5f);
  Frame();
  EXPECT_TRUE(c().GetKeyDown(PlayerControls::ACTION_USE_SKILL_1));
  EXPECT_FLOAT_EQ(c().GetAxis(PlayerControls::ACTION_MOVE_HORIZONTAL), 0.5f);
  EXPECT_TRUE(c().CanPerformSlot1Skill());
  // Scheme 8 takes the virtual press as an interaction even without window focus.
  c().controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  rt.SetForeground(false);
  AutoTestVirtualActions::SetButton("Attack/Interact", true);
  EXPECT_TRUE(c().CanPerformInteract());
  // Space is still down on the keyboard, but with the window in the background the real device
  // does not open the gate once the virtual source is off.
  AutoTestVirtualActions::Disable();
  EXPECT_FALSE(c().CanPerformInteract());
}

// No frame is stepped here: the gate answers directly from the HUD, the queued press, the hero's
// state and the time scale.
TEST_F(ControlsTest, GridInteractionFollowsTheHudAndTheQueuedPress) {
  c().SetInteractUIButtonPressed(true);
  EXPECT_FALSE(c().CanPerformInteract());  // the attack button interacts while shown
  meleeButton->SetActive(false);
  EXPECT_TRUE(c().CanPerformInteract());   // held on screen
  // Releasing the button leaves the press queued. It waits while the hero turns and is still there
  // when the hero is idle again.
  c().SetInteractUIButtonPressed(false);
  EXPECT_TRUE(c().interactQueued);
  hero->turning = true;
  EXPECT_FALSE(c().CanPerformInteract());
  hero->turning = false;
  EXPECT_TRUE(c().CanPerformInteract());   // queued, hero idle
  rt.SetTimeScale(0.0f);
  EXPECT_FALSE(c().CanPerformInteract());  // never while paused
}

}  // namespace
