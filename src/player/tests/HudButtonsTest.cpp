// The HUD's action buttons: which attack button shows for what the hero carries and faces, the
// one interaction button for what it faces, and the handlers that forward presses. A release
// build carries none of the developer test actions.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "characters/CharacterManager.h"
#include "characters/tests/CharacterBodies.h"
#include "combat/ClassControllers.h"
#include "combat/WardenCharacter.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CollisionMemoryScript.h"
#include "foundation/CustomUtils.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "player/ButtonController.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "player/tests/InputTestWorld.h"
#include "items/CustomPotion.h"
#ifdef DUNGEON_DEVELOPER_BUILD
#include <limits>

#include "dungeon/LevelManager.h"
#include "foundation/EnumUtils.h"
#include "items/CustomItem.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomLootTypeGenerator.h"
#include "items/ItemManager.h"
#include "session/GameData.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "online/cloud/CloudSaveManager.h"
#include "records/IPlayerData.h"
#include "session/CustomSceneManager.h"
#include "session/GameBoot.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "session/tests/SessionScratch.h"
#include "types/CustomScene.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"
#include "ui/screens/GuiManager.h"
#endif
#include "world/LevelInteractables.h"
#include "world/NpcAndShrineInteractables.h"
#include "world/QuestManager.h"

namespace {

using engine::Vec3;
using game::ButtonController;
using game::CellType;

// Builds the character with the shared helper and marks it as spawned, so the tests can use it at
// once without running a spawn.
template <class T>
T& MakeCharacter(engine::Runtime& rt, const std::string& name, Vec3 at, bool friendly) {
  T& c = chartest::MakeCharacter<T>(rt, name, at, friendly);
  c.spawned = true;
  return c;
}

// A hero with a sword and a bow, its melee-range trigger, and the HUD's buttons.
class HudButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layer masks are cached outside the runtime, while each test builds a runtime of its own,
    // so the cache is dropped before colliders are made.
    game::CustomUtils::ResetCachedLayerMasks();
    rt.CreateObject("registry").AddComponent<game::CharacterManager>();
    hero = &MakeCharacter<game::WardenCharacter>(rt, "Hero", {0, 0, 0}, true);
    hero->sceneObject().SetTag("Player");
    controller = &hero->sceneObject().AddComponent<inputtest::WrapperOnlyController>();
    controls = &hero->sceneObject().AddComponent<game::PlayerControls>();
    controller->controls = controls;
    hero->controller = controller;
    equipment = &hero->sceneObject().AddComponent<game::PlayerEquipment>();
    hero->equipment = equipment;
    auto& range = rt.CreateObject("MeleeRange");
    // The sphere is a child of the hero with radius 3, so it follows the hero. An enemy 2 units
    // away is inside it and one 9 units away is outside.
    range.transform().SetParent(&hero->transform(), false);
    auto& zone = range.AddComponent<engine::SphereCollider>(3.0f);
    zone.SetIsTrigger(true);
    // Remembers what is inside the trigger between physics steps. The controller asks this memory
    // whether an enemy is in melee range.
    range.AddComponent<game::CollisionMemoryScript>();
    controller->meleeButtonRangeCollider = &zone;

    auto& hud = rt.CreateObject("Hud");
    buttons = &hud.AddComponent<ButtonController>();
    // Each button gets an object of its own, because Shown dereferences it and the controller
    // switches it on and off. A button added to the HUD and read by a test belongs in this list
    // too.
    for (auto* slot : {&buttons->meleeButton, &buttons->rangedButton, &buttons->emptyHandButton,
                       &buttons->openChestButton, &buttons->openDoorButton, &buttons->unlockButton,
                       &buttons->lockedButton, &buttons->ladderButton, &buttons->switchLeverButton,
                       &buttons->backToCityButton, &buttons->interactionBox, &buttons->interactionBoxHorizontal,
                       &buttons->shopButton, &buttons->shopGemButton, &buttons->talkButton, &buttons->bloodPortalButton,
                       &buttons->fireOrbButton, &buttons->shrineBuffButton, &buttons->dwarvenChronicleButton,
                       &buttons->cupOfBloodButton})
      *slot = &rt.CreateObject("Button");
    auto& lockedImage = rt.CreateObject("LockedImage");
    buttons->lockedButtonImage = &lockedImage.AddComponent<engine::ui::Image>();
    // The tint for a gold lock is given here, so that a test can compare the locked image's colour
    // with a known value.
    buttons->colorGold = {1, 0.8f, 0};

    sword = std::make_shared<game::CustomWeapon>();
    sword->slotType = game::CustomSlotType::MAIN_WEAPON;
    bow = std::make_shared<game::CustomWeapon>();
    bow->slotType = game::CustomSlotType::RANGED_WEAPON;
    equipment->mainWeapon = sword;
    equipment->rangedWeapon = bow;
    // The bow in the equipment and the ability to shoot are separate settings. Both are on by
    // default and the weapon table below varies them one by one.
    controller->hasRangedAttack = true;
    // One frame lets the controller choose its buttons from the finished setup. With sword and bow
    // and no enemy near, every test starts from "R".
    Frame();
  }

  void Frame() { rt.Step(0.02f); }
  // Reads the button's own switch, which is the one the controller sets, regardless of any
  // parent's state.
  bool Shown(const engine::Ref<engine::SceneObject>& button) const { return button->activeSelf(); }
  // The attack buttons as one picture: M melee, R ranged, E empty hand, - none.
  std::string AttackButtons() const {
    std::string s;
    if (Shown(buttons->meleeButton)) s += 'M';
    if (Shown(buttons->rangedButton)) s += 'R';
    if (Shown(buttons->emptyHandButton)) s += 'E';
    return s.empty() ? "-" : s;
  }
  // The interaction buttons shown, by name; - for none.
  std::string InteractionButtons() const {
    static const std::pair<const char*, engine::Ref<engine::SceneObject> ButtonController::*> kButtons[] = {
        {"shop", &ButtonController::shopButton},
        {"gem shop", &ButtonController::shopGemButton},
        {"talk", &ButtonController::talkButton},
        {"open chest", &ButtonController::openChestButton},
        {"open door", &ButtonController::openDoorButton},
        {"back to city", &ButtonController::backToCityButton},
        {"blood portal", &ButtonController::bloodPortalButton},
        {"unlock", &ButtonController::unlockButton},
        {"locked", &ButtonController::lockedButton},
        {"lever", &ButtonController::switchLeverButton},
        {"ladder", &ButtonController::ladderButton},
        {"fire orb", &ButtonController::fireOrbButton},
        {"shrine", &ButtonController::shrineBuffButton},
        {"chronicle", &ButtonController::dwarvenChronicleButton},
        {"altar", &ButtonController::cupOfBloodButton}};
    std::string s;
    for (const auto& [name, button] : kButtons)
      if (Shown(buttons->*button)) s += (s.empty() ? "" : ", ") + std::string(name);
    return s.empty() ? "-" : s;
  }
  game::EnemyCharacter& EnemyAt(Vec3 at) { return MakeCharacter<game::EnemyCharacter>(rt, "Goblin", at, false); }
  // Sets the hero's faced object directly instead of turning the hero toward a chest. The chest
  // starts unlocked with its loot still inside, and tests change what they need.
  game::ChestInteractable& Chest() {
    auto& chest = rt.CreateObject("Chest").AddComponent<game::ChestInteractable>();
    hero->facingInteractable = &chest;
    return chest;
  }

  engine::Runtime rt;
  game::WardenCharacter* hero = nullptr;
  game::PlayerController* controller = nullptr;
  game::PlayerControls* controls = nullptr;
  game::PlayerEquipment* equipment = nullptr;
  ButtonController* buttons = nullptr;
  std::shared_ptr<game::CustomWeapon> sword, bow;
};

TEST_F(HudButtons, RangedWithoutAnEnemyNearMeleeOnceOneIsInRangeUnlessTheRangedActionIsHeld) {
  EXPECT_EQ(AttackButtons(), "R");
  game::EnemyCharacter& goblin = EnemyAt({2, 0, 0});
  Frame();
  // Checks the trigger first, so a failure in the range detection is not mistaken for a wrong
  // choice of button.
  ASSERT_TRUE(controller->EnemyCharacterInMeleeRange());
  EXPECT_EQ(AttackButtons(), "M");
  controls->rangedAttackActionPressed = true;  // the ranged action held this frame
  Frame();
  EXPECT_EQ(AttackButtons(), "R");
  controls->rangedAttackActionPressed = false;
  // Far outside the radius of 3. Leaving is given two frames before the buttons are read, where
  // one was enough on entering.
  goblin.transform().SetPosition({9, 0, 0});
  Frame();
  Frame();
  EXPECT_EQ(AttackButtons(), "R");
}

// No enemy is near, so this covers the weapons alone: ranged goes first when worn, then melee,
// then the empty hand. The transformed hero shows melee even with a bow.
TEST_F(HudButtons, TheAttackButtonFollowsTheWeaponsWorn) {
  struct Case {
    const char* name;
    bool main, ranged, rangedAttack, transformed;
    const char* expected;
  } cases[] = {
      {"sword and bow", true, true, true, false, "R"},
      {"sword only", true, false, false, false, "M"},
      {"bow only", false, true, true, false, "R"},
      {"bow without its attack", false, true, false, false, "R"},
      {"nothing", false, false, false, false, "E"},
      {"werewolf", true, true, true, true, "M"},
  };
  // Every row sets all four inputs, so nothing carries over from the row before and rows may be
  // added in any order.
  for (const Case& c : cases) {
    equipment->mainWeapon = c.main ? sword : nullptr;
    equipment->rangedWeapon = c.ranged ? bow : nullptr;
    // The row with a bow but no ranged attack still expects "R": the button follows the weapon
    // worn, not the ability.
    controller->hasRangedAttack = c.rangedAttack;
    hero->transformed = c.transformed;
    Frame();
    EXPECT_EQ(AttackButtons(), c.expected) << c.name;
  }
}

TEST_F(HudButtons, AQueuedAttackKeepsTheButtonSet) {
  EXPECT_EQ(AttackButtons(), "R");
  controls->AddNewAttackToQueued(game::InputEntryType::MELEE_ATTACK);
  ASSERT_TRUE(controls->AnyAttackSkillQueued());
  // Without the pending attack this goblin would switch the button to melee, as the first test
  // shows. The set is frozen so that the button does not change under a press already made.
  EnemyAt({2, 0, 0});
  Frame();
  Frame();
  EXPECT_EQ(AttackButtons(), "R");  // unchanged under the pending attack
  // Once the queue is empty, one frame brings the button up to date with the goblin that has been
  // in range all along.
  controls->ClearAttackQueued();
  Frame();
  EXPECT_EQ(AttackButtons(), "M");
}

TEST_F(HudButtons, ALockedChestOffersUnlockWithTheKeyAndATintedLockWithout) {
  game::ChestInteractable& chest = Chest();
  chest.locked = true;
  // The key type decides both which item unlocks the chest and which colour the lock image takes.
  chest.requiredKeyType = game::CustomItemType::KEY_GOLD;
  Frame();
  EXPECT_FALSE(Shown(buttons->unlockButton));
  EXPECT_TRUE(Shown(buttons->lockedButton));
  EXPECT_EQ(buttons->lockedButtonImage->color, buttons->colorGold);
  EXPECT_FALSE(Shown(buttons->openChestButton));
  EXPECT_EQ(AttackButtons(), "-");  // an interaction button hides the attack buttons
  EXPECT_TRUE(Shown(buttons->interactionBox));

  // The same chest with a matching key in the loot: unlock replaces the lock, and the two are not
  // shown together.
  equipment->lootedItems.push_front(std::make_shared<game::CustomItem>(game::CustomItemType::KEY_GOLD, 0));
  Frame();
  EXPECT_TRUE(Shown(buttons->unlockButton));
  EXPECT_FALSE(Shown(buttons->lockedButton));

  // A chest opened by another kind of key shows no locked button.
  equipment->lootedItems.clear();
  chest.requiredKeyType = game::CustomItemType::KEY_EXIT;
  Frame();
  EXPECT_FALSE(Shown(buttons->lockedButton));
}

TEST_F(HudButtons, AChestShowsItsButtonUntilItsLootHasDropped) {
  game::ChestInteractable& chest = Chest();
  Frame();
  EXPECT_TRUE(Shown(buttons->openChestButton));
  // A chest that can be opened uses the horizontal box, while the locked one above uses the other
  // box.
  EXPECT_TRUE(Shown(buttons->interactionBoxHorizontal));
  chest.lootDropped = true;
  Frame();
  EXPECT_FALSE(Shown(buttons->openChestButton));
  EXPECT_FALSE(Shown(buttons->unlockButton));
  EXPECT_FALSE(Shown(buttons->lockedButton));
  // With the loot gone the chest offers nothing, so the attack buttons, hidden while an
  // interaction button is up, come back.
  EXPECT_EQ(AttackButtons(), "R");
  EXPECT_FALSE(Shown(buttons->interactionBoxHorizontal));
}

TEST_F(HudButtons, AtMostOneInteractionButtonAndNoneWhileTheHeroMoves) {
  auto& ladder = rt.CreateObject("Ladder").AddComponent<game::LadderInteractable>();
  hero->facingInteractable = &ladder;
  Frame();
  EXPECT_TRUE(Shown(buttons->ladderButton));
  // The highlight target goes with the button shown. Scheme eight interacts with this target, so
  // it has to follow what the HUD offers.
  EXPECT_EQ(controller->schemeEightInteractionHighlightTarget.Get(), &ladder);
  // Facing the ladder is not enough while a step is under way. The button goes and the highlight
  // target is cleared with it, so nothing can be used in passing.
  hero->movementStarted = true;
  Frame();
  EXPECT_FALSE(Shown(buttons->ladderButton));
  EXPECT_FALSE(controller->schemeEightInteractionHighlightTarget);
  hero->movementStarted = false;
  // The faced object changes without a frame in between where nothing is faced. The ladder's
  // button must still be switched off when the lever's comes on.
  auto& lever = rt.CreateObject("Lever").AddComponent<game::ActivatorInteractable>();
  hero->facingInteractable = &lever;
  Frame();
  EXPECT_FALSE(Shown(buttons->ladderButton));
  EXPECT_TRUE(Shown(buttons->switchLeverButton));
  // A lever that may not be worked by hand offers no button, although the hero still faces it.
  lever.manualInteractionAllowed = false;
  Frame();
  EXPECT_FALSE(Shown(buttons->switchLeverButton));
}

TEST_F(HudButtons, HandlersForwardPressesAndTheCityTurnsAttackIntoInteract) {
  buttons->AttackUIButtonDown();
  EXPECT_TRUE(controls->attackUIButtonPressed);
  buttons->AttackUIButtonUp();
  // The arrow works as a held key: the flag is set from start to end, not just for the frame of
  // the touch.
  buttons->ArrowUpStart();
  EXPECT_TRUE(controls->moveForwardUIButtonPressed);
  buttons->ArrowUpEnd();
  EXPECT_FALSE(controls->moveForwardUIButtonPressed);
  engine::ui::PointerEventData right;
  right.button = engine::ui::PointerButton::Right;
  buttons->InteractUIButtonDown(&right);  // a right mouse button does nothing
  EXPECT_FALSE(controls->IsInteractUIButtonPressed());
  // Stands for the city, where fighting is off. The attack button now sets the interact press
  // instead of the attack press, and the defence button does nothing at all.
  buttons->locationEnabled = false;
  buttons->RangedAttackUIButtonDown();
  EXPECT_TRUE(controls->IsInteractUIButtonPressed());
  EXPECT_FALSE(controls->rangedAttackUIButtonPressed);
  buttons->DefenseUIButtonDown();
  EXPECT_FALSE(controls->defenseUIButtonPressed);
}

// Every interaction button against the object the hero faces: the one button its rule offers,
// and none when the rule's further condition fails.
TEST_F(HudButtons, EachInteractionButtonForTheObjectItsRuleNames) {
  using game::AbstractInteractable;
  using QS = game::QuestState;
  using Q = game::QuestId;
  using Sell = game::CustomSellingItemType;
  auto& quests = rt.CreateObject("Quests").AddComponent<game::QuestManager>();
  // Replaces the whole list with a single quest. Later rows therefore do not see the quest of an
  // earlier one, and the state asked for is the only one in play.
  auto quest = [&quests](Q id, QS state, bool byTalking = false) {
    game::Quest q;
    q.id = id;
    q.state = state;
    q.finishByInteraction = byTalking;
    quests.quests.assign(1, q);
  };
  auto shop = [this](Sell type) -> AbstractInteractable& {
    auto& keeper = rt.CreateObject("Shop").AddComponent<game::ShopNPCInteractable>();
    keeper.shopType = type;
    return keeper;
  };
  // The quest is put in place before its giver is created, so the giver finds its quest from the
  // start. The giver is linked to the quest by id alone.
  auto giver = [this, &quest](QS state, bool byTalking) -> AbstractInteractable& {
    quest(Q::QUEST_01_ACT1_FIRST_VISIT, state, byTalking);
    auto& npc = rt.CreateObject("Giver").AddComponent<game::QuestNPCInteractable>();
    npc.questId = Q::QUEST_01_ACT1_FIRST_VISIT;
    return npc;
  };
  // The type travels as an empty type_identity argument, because a lambda's template parameter
  // cannot be named in an ordinary call. The compiler deduces T from it.
  auto make = [this]<class T>(std::type_identity<T>) -> AbstractInteractable& {
    return rt.CreateObject("Object").AddComponent<T>();
  };
  auto questObject = [&]<class T>(std::type_identity<T> kind, Q id, QS state) -> AbstractInteractable& {
    quest(id, state);
    return make(kind);
  };
  auto door = [&](bool locked) -> AbstractInteractable& {
    auto& d = rt.CreateObject("Door").AddComponent<game::DoorInteractable>();
    d.locked = locked;
    return d;
  };
  struct Case {
    const char* name;
    // A function and not an object: the quest list is shared, so building every object up front
    // would leave all rows with the quest of the last one.
    std::function<AbstractInteractable&()> object;
    const char* expected;
  };
  const Case cases[] = {
      {"weapon shop", [&]() -> AbstractInteractable& { return shop(Sell::WEAPON_OR_SHIELD_ITEM); }, "shop"},
      {"gem shop", [&]() -> AbstractInteractable& { return shop(Sell::SCROLLS_OTHER); }, "gem shop"},
      {"giver with a quest on offer", [&]() -> AbstractInteractable& { return giver(QS::AVAILABLE, false); },
       "talk"},
      {"giver of a quest to hand in", [&]() -> AbstractInteractable& { return giver(QS::FINISHED, false); },
       "talk"},
      {"giver of a quest finished by talking", [&]() -> AbstractInteractable& { return giver(QS::STARTED, true); },
       "talk"},
      {"giver of a started quest", [&]() -> AbstractInteractable& { return giver(QS::STARTED, false); }, "-"},
      {"stash", [&]() -> AbstractInteractable& { return make(std::type_identity<game::StashInteractable>{}); },
       "open chest"},
      {"city entrance", [&]() -> AbstractInteractable& { return make(std::type_identity<game::CityEntryInteractable>{}); },
       "open door"},
      {"closed door", [&]() -> AbstractInteractable& { return door(false); }, "open door"},
      {"locked door, no key", [&]() -> AbstractInteractable& { return door(true); }, "locked"},
      // An open exit that is still locked cannot be used: neither the unlock nor the lock shows.
      {"open exit, still locked",
       [&]() -> AbstractInteractable& {
         auto& exit = rt.CreateObject("Exit").AddComponent<game::ExitDoorInteractable>();
         // Activated and locked at the same time, with a key type set, so that both the unlock and
         // the lock button would have a reason to appear.
         exit.locked = true;
         exit.activated = true;
         exit.requiredKeyType = game::CustomItemType::KEY_GOLD;
         return exit;
       },
       "-"},
      {"way back to the city", [&]() -> AbstractInteractable& { return make(std::type_identity<game::EntryInteractable>{}); },
       "back to city"},
      {"blood portal", [&]() -> AbstractInteractable& { return make(std::type_identity<game::BloodPortalInteractable>{}); },
       "blood portal"},
      {"shrine", [&]() -> AbstractInteractable& { return make(std::type_identity<game::ShrineInteractable>{}); },
       "shrine"},
      {"fire shrine, its quest started",
       [&]() -> AbstractInteractable& {
         return questObject(std::type_identity<game::FireShrineInteractable>{}, Q::QUEST_13_ACT4_LIVING_FLAME, QS::STARTED);
       },
       "fire orb"},
      {"fire shrine, its quest finished",
       [&]() -> AbstractInteractable& {
         return questObject(std::type_identity<game::FireShrineInteractable>{}, Q::QUEST_13_ACT4_LIVING_FLAME, QS::FINISHED);
       },
       "-"},
      {"chronicle, its quest started",
       [&]() -> AbstractInteractable& {
         return questObject(std::type_identity<game::DwarvenChronicleInteractable>{}, Q::QUEST_07_ACT2_DWARVEN_CHRONICLE,
                            QS::STARTED);
       },
       "chronicle"},
      {"altar, its quest started",
       [&]() -> AbstractInteractable& {
         return questObject(std::type_identity<game::CupOfBloodAltarInteractable>{}, Q::QUEST_25_ACT7_TEMPLE_EXPLORATION,
                            QS::STARTED);
       },
       "altar"},
      {"altar, another quest started",
       [&]() -> AbstractInteractable& {
         return questObject(std::type_identity<game::CupOfBloodAltarInteractable>{}, Q::QUEST_13_ACT4_LIVING_FLAME,
                            QS::STARTED);
       },
       "-"},
  };
  // The object is built, faced, given one frame and compared as text. The text also holds any
  // further button, so each row checks that the others stay off.
  for (const Case& c : cases) {
    AbstractInteractable& object = c.object();
    hero->facingInteractable = &object;
    Frame();
    EXPECT_EQ(InteractionButtons(), c.expected) << c.name;
    // Switches the used object off, so it does not stay active in the scene while the next row is
    // tested.
    object.sceneObject().SetActive(false);
  }
}

// An object that counts the uses the HUD makes of it.
class CountingStash : public game::StashInteractable {
 public:
  // The three overrides count and do not call the base class, so none of the stash's own effects
  // run and the HUD's calls can be counted on their own.
  int interacts = 0, activates = 0, deactivates = 0;
  void Interact() override { ++interacts; }
  void Activate() override { ++activates; }
  void Deactivate() override { ++deactivates; }
};

TEST_F(HudButtons, AnInteractionUsesTheFacedObjectAndSpendsEveryPress) {
  auto& stash = rt.CreateObject("Stash").AddComponent<CountingStash>();
  hero->facingInteractable = &stash;
  // Three kinds of press are pending at once. One interaction has to use up all of them, or a
  // leftover would attack or interact again right after.
  controls->SetAttackUIButtonPressed(true);
  controls->SetInteractUIButtonPressed(true);
  controls->AddNewAttackToQueued(game::InputEntryType::MELEE_ATTACK);
  // A null argument means the object the hero faces. Naming an object works only when it is that
  // same one, as the refusal of `other` shows below.
  EXPECT_TRUE(buttons->InteractInternal(nullptr));
  EXPECT_EQ(stash.interacts, 1);
  // The latch holds back the attack key until it is let go, so the press that opened the stash
  // does not turn into a swing.
  EXPECT_TRUE(controls->attackPressDisableUntilNoAttack);
  EXPECT_FALSE(controls->attackUIButtonPressed);
  EXPECT_FALSE(controls->IsInteractUIButtonPressed());
  EXPECT_FALSE(controls->AnyAttackSkillQueued());

  // Another object than the one asked for, an object in use, a ladder transition: no use.
  auto& other = rt.CreateObject("Other").AddComponent<CountingStash>();
  EXPECT_FALSE(buttons->InteractInternal(&other));
  stash.interactionInProgress = true;
  EXPECT_FALSE(buttons->InteractInternal(nullptr));
  stash.interactionInProgress = false;
  controller->ladderTeleportTransitionActive = true;
  EXPECT_FALSE(buttons->InteractInternal(nullptr));
  // The ladder transition also stops the activation, not just the interaction. Both counters are
  // unchanged after the whole block of refusals.
  buttons->InteractActivate();
  EXPECT_EQ(stash.activates, 0);
  controller->ladderTeleportTransitionActive = false;
  EXPECT_EQ(stash.interacts, 1);

  // Activation and deactivation are a pair of their own, for objects worked by holding: they raise
  // their own counters and leave `interacts` at 1.
  buttons->InteractActivate();
  buttons->InteractDeactivate();
  EXPECT_EQ(stash.activates, 1);
  EXPECT_EQ(stash.deactivates, 1);
  buttons->Interact();  // grid schemes: the faced object
  EXPECT_EQ(stash.interacts, 2);
}

TEST_F(HudButtons, AnInteractionWithNothingToUseDropsThePressOrWaitsForTheObjectTheHeroTurnsTo) {
  controls->SetInteractUIButtonPressed(true);
  // Sets both the press and the queued flag, so that the call has something to drop when there is
  // no object to use.
  controls->interactQueued = true;
  EXPECT_FALSE(buttons->InteractInternal(nullptr));  // nothing in reach to attack either
  EXPECT_FALSE(controls->interactQueued);
  EXPECT_FALSE(controls->IsInteractUIButtonPressed());

  auto& next = rt.CreateObject("Next").AddComponent<CountingStash>();
  // The object the hero will face after its current turn. It cannot be used yet, but it is a
  // reason to keep the press and not to drop it.
  hero->nextFacingInteractable = &next;
  controls->SetInteractUIButtonPressed(true);
  EXPECT_FALSE(buttons->InteractInternal(nullptr));
  EXPECT_TRUE(controls->interactQueued);  // the press waits for the object ahead
  EXPECT_EQ(next.interacts, 0);

  // Scheme eight never queues: the press is dropped.
  controls->controlScheme = game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  // The queued flag and the press are still set from the call above. Under scheme eight this call
  // clears both, although the same next object is there.
  EXPECT_FALSE(buttons->InteractInternal(nullptr));
  EXPECT_FALSE(controls->interactQueued);
  EXPECT_FALSE(controls->IsInteractUIButtonPressed());
}

TEST_F(HudButtons, SchemeEightInteractsOnlyWithTheHighlightedObject) {
  controls->controlScheme = game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  auto& stash = rt.CreateObject("Stash").AddComponent<CountingStash>();
  // One unit ahead of the hero, within view. Position, camera and pointer target are all prepared,
  // so the missing highlight is the one thing left that can stop the first call.
  stash.transform().SetPosition(hero->transform().position() + engine::Vec3{0, 0, 1});
  hero->facingInteractable = &stash;
  // Scheme eight offers what its scan finds: here the stash a tap picked, seen by the hero's camera.
  engine::SceneObject& rig = rt.CreateObject("Camera rig");
  rig.AddComponent<engine::Camera>();
  hero->cameraBack = &rig;
  controller->schemeEightPointerInteractable = &stash;
  buttons->Interact();
  // Facing the stash is enough in the grid schemes but not here: scheme eight acts on the
  // highlight target alone.
  EXPECT_EQ(stash.interacts, 0);  // no highlight yet
  controller->SetSchemeEightInteractionHighlightTarget(&stash);
  buttons->Interact();
  EXPECT_EQ(stash.interacts, 1);
}

TEST_F(HudButtons, TheButtonIconsFollowTheEquippedItems) {
  // Creates an image on an object of its own. The icon checks need real images, since the fixture
  // leaves these fields unset.
  auto image = [this](const char* name) { return &rt.CreateObject(name).AddComponent<engine::ui::Image>(); };
  buttons->meleeButtonImage = image("Melee");
  buttons->rangedButtonImage = image("Ranged");
  buttons->shieldButtonImage = image("Shield");
  buttons->shieldButtonImageGrayScale = image("ShieldGrey");
  buttons->potionButtonImage = image("Potion");
  sword->icon = "sword_icon";
  bow->icon = "bow_icon";
  auto shield = std::make_shared<game::CustomArmor>();
  shield->icon = "shield_icon";
  equipment->offHand = shield;
  auto potion = std::make_shared<game::CustomPotion>();
  potion->icon = "potion_icon";
  equipment->potion = potion;
  Frame();
  // Gives a dash for an image without a sprite, so a missing icon shows as a plain mismatch and
  // not as a null dereference.
  auto icon = [](const engine::Ref<engine::ui::Image>& i) { return i->sprite ? i->sprite->GetName() : std::string("-"); };
  EXPECT_EQ(icon(buttons->meleeButtonImage), "sword_icon");
  EXPECT_EQ(icon(buttons->rangedButtonImage), "bow_icon");
  EXPECT_EQ(icon(buttons->shieldButtonImage), "shield_icon");
  EXPECT_EQ(icon(buttons->shieldButtonImageGrayScale), "shield_icon");
  EXPECT_EQ(icon(buttons->potionButtonImage), "potion_icon");
  EXPECT_TRUE(buttons->shieldButtonImage->enabled());

  // An unchanged item keeps its sprite; a two-handed weapon takes the shield's button.
  const engine::SpritePtr kept = buttons->meleeButtonImage->sprite;
  // The shield is still in the off hand, yet its button now shows the sword: a two-handed weapon
  // takes precedence there.
  sword->twoHanded = true;
  Frame();
  EXPECT_EQ(buttons->meleeButtonImage->sprite, kept);
  EXPECT_EQ(icon(buttons->shieldButtonImage), "sword_icon");

  // The werewolf form fights with its claws: its controller's icon, and the weapon's again after.
  auto& wolfObject = rt.CreateObject("Werewolf controller");
  // The object is switched off before the controller is added, so a second controller does not run
  // beside the hero's own on any frame.
  wolfObject.SetActive(false);  // the form's controller, switched in by the transformation
  auto& wolf = wolfObject.AddComponent<game::WerewolfController>();
  wolf.controls = controls;
  wolf.meleeIcon = engine::Sprite::Create("claw_icon", nullptr);
  // The form consists of two changes, the controller and the transformed flag, and both are undone
  // below. The sword is never unequipped, so its icon has to return by itself.
  hero->controller = &wolf;
  hero->transformed = true;
  Frame();
  EXPECT_EQ(icon(buttons->meleeButtonImage), "claw_icon");
  hero->controller = controller;
  hero->transformed = false;
  Frame();
  EXPECT_EQ(icon(buttons->meleeButtonImage), "sword_icon");
}

TEST(HeroTargetTouches, OnlySchemeEightKeepsTheJoysticksTouches) {
  engine::Runtime rt;
  auto& heroObject = rt.CreateObject("Hero");
  auto& controller = heroObject.AddComponent<inputtest::WrapperOnlyController>();
  auto& controls = heroObject.AddComponent<game::PlayerControls>();
  controller.controls = &controls;
  engine::ui::PointerEventData touch;
  touch.pointerId = 3;
  touch.position = {100, 200};
  // The default scheme is not scheme eight, so the touch is not recorded at all.
  controller.BeginTargetTouch(&touch, false);
  EXPECT_TRUE(controller.targetTouches.empty());

  controls.controlScheme = game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  // The second argument says whether the finger came down in the turning zone. It is kept with the
  // touch, which is stored under its pointer id, 3.
  controller.BeginTargetTouch(&touch, true);
  touch.position = {106, 200};  // within the slop
  controller.MoveTargetTouch(&touch);
  ASSERT_EQ(controller.targetTouches.size(), 1u);
  EXPECT_TRUE(controller.targetTouches.at(3).fromTurnZone);
  EXPECT_TRUE(controller.targetTouches.at(3).isTouch);
  // The start stays at the first contact, (100, 200), while the finger has moved 6 units.
  // Measuring from the start lets a small slip still count as a tap.
  EXPECT_EQ(controller.targetTouches.at(3).start, (engine::Vec2{100, 200}));
  engine::ui::PointerEventData other;
  other.pointerId = 4;
  controller.BeginTargetTouch(&other, false);
  // Ends only the finger it is given: pointer 4 stays in the map. Lifting without having moved
  // beyond the slop counts as a tap and raises the attack flag.
  controller.EndTargetTouch(&touch);
  ASSERT_EQ(controller.targetTouches.size(), 1u);
  EXPECT_TRUE(controller.targetTouches.contains(4));
  EXPECT_TRUE(controls.schemeEightTouchAttackActive);  // the tap, until the next frame's upkeep
  // Cancelling clears the remaining touch and the tap's attack flag, so no attack comes out of a
  // gesture that was broken off.
  controller.CancelAllTargetTouches();
  EXPECT_TRUE(controller.targetTouches.empty());
  EXPECT_FALSE(controls.schemeEightTouchAttackActive);
}

#ifdef DUNGEON_DEVELOPER_BUILD
TEST_F(HudButtons, TheDeveloperTestLoadCyclesFloorLocationAndDifficulty) {
  using game::CustomLocation;
  // Starts one before the last floor, so two steps cover both cases: the ordinary advance to
  // TEMPLE_3 and the wrap back to the tutorial.
  buttons->cheatFloorNumber = game::DungeonFloor::TEMPLE_2;
  buttons->TestSetNextLevelNumber();
  EXPECT_EQ(buttons->cheatFloorNumber, game::DungeonFloor::TEMPLE_3);
  buttons->TestSetNextLevelNumber();
  EXPECT_EQ(buttons->cheatFloorNumber, game::DungeonFloor::TUTORIAL);
  buttons->cheatLocation = CustomLocation::DUNGEON;
  std::string seen;
  // Three steps make one full round, so the last entry has to be the location the test began with.
  for (int i = 0; i < 3; ++i) {
    buttons->TestSetNextLocation();
    seen += game::ToString(buttons->cheatLocation) + " ";
  }
  EXPECT_EQ(seen, "DUNGEON_BOSS CITY DUNGEON ");
  // The last difficulty wraps to the first, so repeated presses keep to valid values.
  buttons->cheatDifficulty = game::Difficulty::HELL_10;
  buttons->TestSetNextDifficulty();
  EXPECT_EQ(buttons->cheatDifficulty, game::Difficulty::NORMAL);
}

// The warden of the HUD fixture with its stats, on a floor of the dungeon.
class DeveloperTestPanel : public HudButtons {
 protected:
  void SetUp() override {
    // The base goes first, since it makes the hero and the equipment that everything below is
    // attached to.
    HudButtons::SetUp();
    stats = &hero->sceneObject().AddComponent<game::PlayerStats>();
    hero->characterClass = game::CharacterClass::WARDEN;
    levels = &rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
    levels->currentLocation = game::CustomLocation::DUNGEON;
    levels->currentFloor = game::DungeonFloor::TUTORIAL;
    // The hero has to find the component just added. If it answered with other stats, the tests
    // would read one set of values while the buttons changed another.
    ASSERT_EQ(hero->Stats(), stats);
    auto& data = rt.CreateObject("GameData").AddComponent<game::GameData>();
    data.loadCharacterClass = game::CharacterClass::WARDEN;
    auto& items = rt.CreateObject("ItemManager").AddComponent<game::ItemManager>();
    auto& generator = items.sceneObject().AddComponent<game::CustomItemGenerator>();
    auto& loot = items.sceneObject().AddComponent<game::CustomLootTypeGenerator>();
    // The manager is handed its two generators by reference. The drop and equip tests create items
    // through it, so these links must stand before a button is pressed.
    items.generator = &generator;
    items.lootGenerator = &loot;
  }
  // Reads the base value, which is what spent points raise, without any bonus from equipment or
  // effects.
  std::int32_t Base(game::RPGStatType type) { return stats->GetStat<game::RPGAttribute>(type)->StatBaseValue(); }
  game::PlayerStats* stats = nullptr;
  game::LevelManager* levels = nullptr;
};

TEST_F(DeveloperTestPanel, FreeStatPointsGoToTheClassAttributesInItsOrder) {
  using game::CharacterClass;
  using S = game::RPGStatType;
  // The points go round in the class's order until none are left. A warden at level 1 with 7 gives
  // strength, dexterity and vitality 1 each, twice, and the last to strength: 3, 2, 2.
  struct Case {
    CharacterClass cls;
    int level, points;
    int strength, dexterity, vitality, intelligence;
  };
  // One point per attribute and round below level 10, two from level 10.
  const Case cases[] = {{CharacterClass::WARDEN, 1, 7, 3, 2, 2, 0},
                        {CharacterClass::RANGER, 1, 4, 1, 2, 1, 0},
                        {CharacterClass::MAGE, 1, 7, 2, 1, 2, 2},
                        {CharacterClass::WARDEN, 10, 7, 3, 2, 2, 0},
                        {CharacterClass::WARDEN, 10, 5, 2, 2, 1, 0}};
  // Five points at level 10 show the larger step: two to strength, two to dexterity, and vitality
  // gets the one left over. The remainder is handed out and not lost.
  for (const Case& c : cases) {
    SCOPED_TRACE("class " + std::to_string(static_cast<int>(c.cls)) + " level " + std::to_string(c.level));
    hero->characterClass = c.cls;
    stats->level->SetLevelValue(c.level);
    // The rows share one hero, so attributes keep growing through the table. Taking the values
    // before each press lets a row count its own gain.
    const int before[] = {Base(S::Strength), Base(S::Dexterity), Base(S::Vitality), Base(S::Intelligence)};
    stats->pointsToSpent = c.points;
    buttons->CheatDistributeRemainingStatPoints();
    EXPECT_EQ(stats->pointsToSpent, 0);
    EXPECT_EQ(Base(S::Strength) - before[0], c.strength);
    EXPECT_EQ(Base(S::Dexterity) - before[1], c.dexterity);
    EXPECT_EQ(Base(S::Vitality) - before[2], c.vitality);
    EXPECT_EQ(Base(S::Intelligence) - before[3], c.intelligence);
  }
}

TEST_F(DeveloperTestPanel, TheDropTestGivesGoldWithinTheIntRangeAndItsItems) {
  rt.CreateObject("CloudSaveManager").AddComponent<game::CloudSaveManager>();  // its backup check runs too
  equipment->money = 100;
  buttons->TestDropItem();
  // One press adds 5,000,000 to the 100 the hero had.
  EXPECT_EQ(equipment->money, 5000100);
  // A list of type and rarity for each item, printed with a failure, since a bare count would not
  // tell which item is missing.
  std::string loot;
  for (const auto& item : equipment->lootedItems)
    loot += std::to_string(static_cast<int>(item->itemType)) + ":" + game::ToString(item->GetRarity()) + " ";
  // Eight items in three groups, counted in the loop below: three two-handed weapons, four elixirs
  // and one unique scroll.
  EXPECT_EQ(equipment->lootedItems.size(), 8u) << loot;
  int twoHanded = 0, elixirs = 0, uniqueScrolls = 0;
  for (const auto& item : equipment->lootedItems) {
    const auto type = item->itemType;
    if (type == game::CustomItemType::TWO_HANDED_SWORD || type == game::CustomItemType::TWO_HANDED_AXE ||
        type == game::CustomItemType::TWO_HANDED_HAMMER) {
      ++twoHanded;
      EXPECT_EQ(item->GetRarity(), game::CustomRarity::UNCOMMON);
    }
    elixirs += game::CustomPermanentStatElixir::IsElixirType(type) ? 1 : 0;
    uniqueScrolls += type == game::CustomItemType::ENCHANT_SCROLL && item->GetRarity() == game::CustomRarity::UNIQUE;
  }
  EXPECT_EQ(twoHanded, 3) << loot;
  EXPECT_EQ(elixirs, 4) << loot;
  EXPECT_EQ(uniqueScrolls, 1) << loot;
  // Near the top of the range only the room below it is added.
  equipment->money = std::numeric_limits<std::int32_t>::max() - 10;
  buttons->TestDropItem();
  EXPECT_EQ(equipment->money, std::numeric_limits<std::int32_t>::max());
  buttons->TestDropItem();
  EXPECT_EQ(equipment->money, std::numeric_limits<std::int32_t>::max());
}

TEST_F(DeveloperTestPanel, TheFloorsExperienceIsLessOnAFloorWithABossRoomAndNoneInTheCity) {
  using game::DungeonFloor;
  // Depends on the hero's current level, so it has to be called before the press: the experience
  // granted may raise the level and change the answer.
  const auto experienceOf = [&] {
    return game::RPGEnemyStatCalculator::CalculateTotalExperienceForFloor(levels->currentDifficulty, levels->currentFloor,
                                                                         stats->CurrentLevel());
  };
  // ExpCurrent counts from the start of the present level, so the cost of the levels passed is
  // added. At level 3 that is the cost of levels 1 and 2 plus the current value.
  const auto collected = [&] {
    std::int64_t total = stats->level->ExpCurrent();
    for (int l = 1; l < stats->level->Level(); ++l) total += game::PlayerLevel::GetExpRequiredForNextLevel(l);
    return total;
  };
  // The tutorial pays its whole experience.
  std::int64_t expected = experienceOf();
  ASSERT_GT(expected, 0);
  buttons->IncreaseExpToNextFloor();
  EXPECT_EQ(collected(), expected);
  // A floor with a boss room pays 0.6 of it before the room, rounded up to tens, and 0.4 inside.
  DungeonFloor bossFloor = DungeonFloor::NONE;
  // Searches for the first floor with a boss room instead of naming one, so the test keeps working
  // when the rooms are assigned differently.
  for (int f = 1; f <= 14 && bossFloor == DungeonFloor::NONE; ++f)
    if (game::EnumUtils::HasBossLevel(static_cast<DungeonFloor>(f))) bossFloor = static_cast<DungeonFloor>(f);
  ASSERT_NE(bossFloor, DungeonFloor::NONE);
  levels->currentFloor = bossFloor;
  // The location tells the two shares apart: the floor itself pays 0.6 and its boss room 0.4.
  for (const auto& [location, share] : {std::pair{game::CustomLocation::DUNGEON, 0.6f},
                                        std::pair{game::CustomLocation::DUNGEON_BOSS, 0.4f}}) {
    levels->currentLocation = location;
    const std::int64_t before = collected();
    const int full = experienceOf();
    buttons->IncreaseExpToNextFloor();
    const std::int64_t gained = collected() - before;
    // For a full value of 1238, a share of 0.6 is 742 after truncation. The result must be a
    // multiple of ten from 742 to 751, which leaves 750.
    EXPECT_EQ(gained % 10, 0) << gained;
    EXPECT_GE(gained, static_cast<std::int64_t>(static_cast<float>(full) * share));
    EXPECT_LT(gained, static_cast<std::int64_t>(static_cast<float>(full) * share) + 10);
  }
  // In the city neither experience nor money may change, although the floor number still names a
  // floor that would pay.
  levels->currentLocation = game::CustomLocation::CITY;
  const std::int64_t inCity = collected();
  const std::int64_t money = equipment->money;
  buttons->IncreaseExpToNextFloor();
  EXPECT_EQ(collected(), inCity);
  EXPECT_EQ(equipment->money, money);
}

TEST_F(DeveloperTestPanel, TheFloorsExperienceAndMoneyAddThePreviousFloorsQuestRewards) {
  using game::DungeonFloor;
  DungeonFloor floor = DungeonFloor::NONE;  // a floor without a boss room: its whole share
  // Starts at 2 because the test also needs the floor before it. A floor with a boss room would
  // pay only a share and blur the sums below.
  for (int f = 2; f <= 14 && floor == DungeonFloor::NONE; ++f)
    if (!game::EnumUtils::HasBossLevel(static_cast<DungeonFloor>(f))) floor = static_cast<DungeonFloor>(f);
  ASSERT_NE(floor, DungeonFloor::NONE);
  const auto previous = static_cast<DungeonFloor>(static_cast<int>(floor) - 1);
  levels->currentFloor = floor;
  auto& quests = rt.CreateObject("QuestManager").AddComponent<game::QuestManager>();
  // Each quest differs in the three things the reward depends on: the floor it belongs to, whether
  // it pays gold, and whether it is finished by interaction.
  const auto quest = [&](game::QuestId id, DungeonFloor at, bool gold, bool byInteraction) {
    game::Quest q;
    q.id = id;
    q.availableAtFloor = at;
    q.receiveMoney = gold;
    q.finishByInteraction = byInteraction;
    quests.quests.push_back(q);
  };
  quest(game::QuestId::QUEST_01_ACT1_FIRST_VISIT, previous, true, false);
  // No gold but experience: this quest enters the experience sum with its interaction flag set,
  // and adds nothing to the money.
  quest(game::QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT, previous, false, true);
  quest(game::QuestId::QUEST_03_ACT1_JUSTIFIED_REVENGE, floor, true, false);  // this floor's: not paid
  // Level and difficulty are taken before the press, for the same reason as above: the reward is
  // computed from the level the hero had, not the one it reaches.
  const int level = stats->CurrentLevel();
  const auto difficulty = levels->currentDifficulty;
  const std::int32_t staticMoney = game::RPGConst::GetStaticMoneyCount(nullptr);
  // A quest pays 0.8 of the floor's money, rounded up to tens. From 123, for example, 98 remains
  // after truncation and 100 is paid.
  const std::int32_t questMoney = game::CustomUtils::ToNearestMultiple(
      static_cast<int>(static_cast<float>(staticMoney) * 0.8f), 10, game::CustomUtils::ROUNDING::UP);
  const std::int64_t experience =
      game::RPGEnemyStatCalculator::CalculateTotalExperienceForFloor(difficulty, floor, level) +
      game::RPGEnemyStatCalculator::CalculateSingleQuestExperience(difficulty, previous, level, false) +
      game::RPGEnemyStatCalculator::CalculateSingleQuestExperience(difficulty, previous, level, true);
  // Makes sure the quest's share is not zero, since the money check at the end would then pass
  // without the quest being paid.
  ASSERT_GT(questMoney, 0);
  const std::int64_t money = equipment->money;
  buttons->IncreaseExpToNextFloor();
  std::int64_t collected = stats->level->ExpCurrent();
  for (int l = 1; l < stats->level->Level(); ++l) collected += game::PlayerLevel::GetExpRequiredForNextLevel(l);
  EXPECT_EQ(collected, experience);
  // The floor counts twice and the one quest with gold once. This floor's own quest would add a
  // second questMoney if it were paid by mistake.
  EXPECT_EQ(equipment->money - money, 2 * staticMoney + questMoney);
}

TEST_F(DeveloperTestPanel, TheEquipTestSpendsThePointsAndDressesTheHeroInTheTestKit) {
  stats->pointsToSpent = 6;
  // Both weapons are taken away first, so a weapon in the hand afterwards must come from the test
  // kit.
  equipment->mainWeapon = nullptr;
  equipment->rangedWeapon = nullptr;
  buttons->TestEquip();
  EXPECT_EQ(stats->pointsToSpent, 0);
  ASSERT_NE(equipment->mainWeapon, nullptr);
  EXPECT_NE(equipment->offHand, nullptr);
  EXPECT_NE(equipment->helmet, nullptr);
}

TEST_F(DeveloperTestPanel, TheFullTestHeroHasTheExperienceOfEveryFloorBeforeThisOne) {
  levels->currentFloor = game::DungeonFloor::HALLS_1;
  // Taken before the press, at the hero's starting level, because the call depends on the level
  // and the press raises it.
  const std::int64_t total = game::RPGEnemyStatCalculator::CalculateTotalExperienceForDifficulty(
      game::Difficulty::NORMAL, levels->currentFloor, stats->CurrentLevel());
  ASSERT_GT(total, 0);
  buttons->TestStandardFull();
  std::int64_t collected = stats->level->ExpCurrent();
  for (int l = 1; l < stats->level->Level(); ++l) collected += game::PlayerLevel::GetExpRequiredForNextLevel(l);
  // A lower bound and not an exact sum: the hero must have at least the experience of the floors
  // before this one.
  EXPECT_GE(collected, total);
  EXPECT_GT(stats->CurrentLevel(), 1);
  EXPECT_EQ(stats->pointsToSpent, 0);
  EXPECT_NE(equipment->helmet, nullptr);
  // The standard form leaves the cheat mode off. This is checked before the next press, which
  // turns it on.
  EXPECT_FALSE(game::GameData::Instance().cheatsEnabled);
  // The immortal form toggles both switches and turns the cheat mode on.
  buttons->TestImmortalFull();
  EXPECT_TRUE(game::GameData::Instance().immortal);
  EXPECT_TRUE(game::GameData::Instance().instaKill);
  EXPECT_TRUE(game::GameData::Instance().cheatsEnabled);
}

// A booted game: a new warden playing the tutorial floor (or `startFloor`), with the HUD's
// buttons of its scene.
class DeveloperTestPanelInPlay : public ::testing::Test {
 protected:
  static constexpr float kDelta = 0.02f;
  void SetUp() override {
    // Boots the real session into a scratch folder, then runs a few frames before the settings and
    // the save data are touched.
    game::BootGame(rt);
    rt.StepFrames(3, kDelta);
    game::GamePrefs::SaveBool(game::GamePrefKey::DEBUG_LOGGING, true);  // the phases are read from the log
    // The call returns a reason for refusing, so an empty optional means that the character was
    // created.
    ASSERT_EQ(game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::WARDEN, false),
              std::nullopt);
    // Must come after the character is selected and before the scene is requested, because the
    // scene reads both values while loading.
    game::GameData::Instance().loadFloorNumber = startFloor;
    game::GameData::Instance().cheatEquipOnStart = equipOnStart;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    // Both conditions are needed: the manager exists before its level has finished loading, and
    // the buttons are looked up in the finished scene.
    StepUntil([] { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; });
    ASSERT_TRUE(game::GuiManager::IsInstanceSet());
    buttons = game::GuiManager::Instance().buttonController.Get();
    ASSERT_NE(buttons, nullptr);
    hero = game::CharacterManager::GetPlayerCharacter();
    ASSERT_NE(hero, nullptr);
  }
  // Waits until the save worker has written everything. The scratch folder is destroyed with the
  // fixture after this, and a late write would miss it.
  void TearDown() override { EXPECT_TRUE(game::SaveIoWorker::Flush(30000)); }
  // Stops at the condition or after 3000 frames, which are 60 s of game time. It does not report
  // running out, so callers check the condition again themselves.
  void StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) rt.Step(kDelta);
  }
  // Leaves the level-complete scene for the gameplay scene, as its dialog does, and waits until
  // the character is loaded and its level scene requested.
  void PlayOn() {
    StepUntil([&] { return rt.GetActiveScene().name() == game::CustomScene::UI_LEVEL_COMPLETE; });
    ASSERT_EQ(rt.GetActiveScene().name(), game::CustomScene::UI_LEVEL_COMPLETE);
    // The gameplay scene loads the character from its record, so the completion's save has to be
    // finished before the scene is requested.
    ASSERT_TRUE(game::SaveIoWorker::Flush(30000));
    // Clears the log, so the message waited for below belongs to this load and not to the one made
    // during setup.
    log.Clear();
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    StepUntil([&] { return log.ContainsSubstring(engine::LogLevel::Info, "Loading selected scene asynchronously: "); });
  }
  std::int64_t CollectedExperience() const {
    const game::PlayerLevel& level = *hero->Stats()->level;
    std::int64_t total = level.ExpCurrent();
    for (int l = 1; l < level.Level(); ++l) total += game::PlayerLevel::GetExpRequiredForNextLevel(l);
    return total;
  }
  // Stays above the runtime, whose initializer asks it for the path. It is also destroyed after
  // the runtime, so the folder outlives whatever uses it.
  session_test::Scratch scratch;
  engine::Runtime rt{[this] {
    engine::RuntimeOptions options;
    options.persistentDataPath = scratch.path();
    return options;
  }()};
  engine::LogCapture log;
  // A derived fixture assigns this and equipOnStart before it calls the base SetUp, which reads
  // both while it starts the game.
  game::DungeonFloor startFloor = game::DungeonFloor::TUTORIAL;
  bool equipOnStart = false;
  game::ButtonController* buttons = nullptr;
  game::PlayerCharacter* hero = nullptr;
};

// The tutorial saves once more on its own after its start; a later floor saves only on the way out.
class DeveloperTestPanelOnAFloor : public DeveloperTestPanelInPlay {
 protected:
  void SetUp() override {
    // Set before the base call, since the base loads the floor. Assigned afterwards it would have
    // no effect.
    startFloor = game::DungeonFloor::MINES_1;
    DeveloperTestPanelInPlay::SetUp();
  }
};

// The developer's equip-on-start makes the full test hero of the panel, then clears its switch.
class DeveloperTestPanelEquippedOnStart : public DeveloperTestPanelInPlay {
 protected:
  void SetUp() override {
    startFloor = game::DungeonFloor::HALLS_1;
    equipOnStart = true;
    DeveloperTestPanelInPlay::SetUp();
  }
};

TEST_F(DeveloperTestPanelEquippedOnStart, TheHeroStartsAsThePanelsFullTestHero) {
  // Half a second of play after loading gives the start-up equipment time to be applied before the
  // hero is examined.
  rt.StepSeconds(0.5f, kDelta);
  const game::GameData& data = game::GameData::Instance();
  // The switch is cleared by its use, so the next level does not build the hero a second time.
  EXPECT_FALSE(data.cheatEquipOnStart);
  EXPECT_TRUE(data.cheatsEnabled);
  EXPECT_GT(hero->Stats()->CurrentLevel(), 1);
  EXPECT_EQ(hero->Stats()->pointsToSpent, 0);
  EXPECT_NE(hero->equipment->mainWeapon, nullptr);
}

// The floor's experience is granted before the level is completed, so the completion's save
// carries it; the scene changes only after the completion.
TEST_F(DeveloperTestPanelInPlay, TheLoadTestGrantsTheFloorsExperienceThenCompletesTheLevel) {
  const std::int64_t before = CollectedExperience();
  const game::LevelManager& levels = game::LevelManager::Instance();
  // Computed before the press, from the level the hero still has. The difference afterwards has to
  // match it exactly.
  const std::int64_t floorExperience = game::RPGEnemyStatCalculator::CalculateTotalExperienceForFloor(
      levels.currentDifficulty, levels.currentFloor, hero->Stats()->CurrentLevel());
  ASSERT_GT(floorExperience, 0);
  buttons->TestLoad();
  EXPECT_EQ(CollectedExperience() - before, floorExperience);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PHASE: Level completed: TUTORIAL - DUNGEON on NORMAL"));
  EXPECT_TRUE(levels.levelFinished);
  // Right after the press the level counts as finished, but the gameplay scene is still the active
  // one. The experience was therefore granted before any scene change.
  EXPECT_EQ(rt.GetActiveScene().name(), game::CustomScene::GAME_MAIN);
  const game::IPlayerData* record = game::GameData::Instance().GetCurrentPlayerData();
  ASSERT_NE(record, nullptr);
  // The completion has already moved the saved record on to the floor after the tutorial, and
  // loading picks that floor up once play goes on.
  EXPECT_EQ(record->GetFloorLevel(), game::DungeonFloor::MINES_1);
  PlayOn();
  EXPECT_EQ(game::GameData::Instance().loadFloorNumber, game::DungeonFloor::MINES_1);
  // The plain load test does not keep the panel. The test of the chosen floor below expects the
  // opposite.
  EXPECT_FALSE(game::GameData::Instance().keepCheatGuiAfterLoad);
}

// The floor chosen on the panel is the one the next gameplay scene loads, whatever the completion
// would have led to; the panel stays for that scene.
TEST_F(DeveloperTestPanelOnAFloor, TheNextDungeonTestLoadsTheChosenFloorThroughTheCompletion) {
  // The choice differs from where the completion of MINES_1 on normal would lead, both in floor
  // and in difficulty, so the two sources cannot be confused.
  buttons->cheatLocation = game::CustomLocation::DUNGEON;
  buttons->cheatFloorNumber = game::DungeonFloor::HALLS_1;
  buttons->cheatDifficulty = game::Difficulty::NIGHTMARE;
  buttons->TestLoadNextDungeon();
  // The completion still reports the floor and difficulty actually played. The panel's choice
  // applies to the next load and does not rewrite the finished level.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PHASE: Level completed: MINES_1 - DUNGEON on NORMAL"));
  EXPECT_EQ(rt.GetActiveScene().name(), game::CustomScene::GAME_MAIN);
  PlayOn();
  const game::GameData& data = game::GameData::Instance();
  EXPECT_TRUE(data.keepCheatGuiAfterLoad);
  EXPECT_EQ(data.loadLocation, game::CustomLocation::DUNGEON);
  EXPECT_EQ(data.loadFloorNumber, game::DungeonFloor::HALLS_1);
  EXPECT_EQ(data.loadDifficulty, game::Difficulty::NIGHTMARE);
  // The level manager of the new scene has the chosen floor too, so the choice arrived in play and
  // not just in the load settings.
  EXPECT_EQ(game::LevelManager::Instance().currentFloor, game::DungeonFloor::HALLS_1);
}

TEST_F(HudButtons, TheDeveloperQuestActionSuppliesTheRequiredItemAndAdvancesTheActiveQuest) {
  auto& quests = rt.CreateObject("Quests").AddComponent<game::QuestManager>();
  game::Quest quest;
  quest.id = game::QuestId::QUEST_09_ACT3_CRYSTAL_CAVE;
  quest.state = game::QuestState::STARTED;
  // Three steps are needed, which leaves room to see the progress of two presses and also sets the
  // upper limit for the last check.
  quest.endProgress = 3;
  quest.requiresItem = game::CustomItemType::QUEST_POWER_CRYSTAL;
  quests.quests.push_back(quest);
  buttons->TestQuest();
  EXPECT_TRUE(equipment->HasItemType(game::CustomItemType::QUEST_POWER_CRYSTAL));
  // The looted crystal is a step of its own; the action adds one more.
  const int progress = quests.quests[0].currentProgress;
  EXPECT_GE(progress, 1);
  const std::size_t loot = equipment->lootedItems.size();
  buttons->TestQuest();  // the hero holds the crystal now: no second one
  EXPECT_EQ(equipment->lootedItems.size(), loot);
  // One step more than before, but not past the quest's three. If the first press already finished
  // it, the progress simply stays there.
  EXPECT_EQ(quests.quests[0].currentProgress, std::min(progress + 1, 3));
}
#endif

// The developer test actions are absent from a release build; nothing there can call them.
template <class T>
constexpr bool HasDeveloperActions = requires(T& b) {
  // A requires-expression asks whether the call would compile and gives false for a missing method
  // instead of an error. The parts are joined with "or", so a single action left in a release
  // build makes the whole true.
  b.TestIncreaseHp();
} || requires(T& b) { b.TestFastRun(); } || requires(T& b) { b.TestInstaKill(); } || requires(T& b) {
  b.TestSave();
} || requires(T& b) { b.TestCycleAgeTier(); } || requires(T& b) { b.TestLoad(); } ||
    requires(T& b) { b.IncreaseExpToNextFloor(); } || requires(T& b) { b.TestDropItem(); } ||
    requires(T& b) { b.TestEquip(); } || requires(T& b) { b.CheatDistributeRemainingStatPoints(); } ||
    requires(T& b) { b.TestFull(true); } || requires(T& b) { b.TestStandardFull(); } ||
    requires(T& b) { b.TestImmortalFull(); } || requires(T& b) { b.TestLoadNextDungeon(); };

TEST(HudDeveloperActions, OnlyADeveloperBuildHasThem) {
#ifdef DUNGEON_DEVELOPER_BUILD
  EXPECT_TRUE(HasDeveloperActions<ButtonController>);
#else
  // Stops a release build at compile time, before any test runs. The branches are chosen by the
  // same macro that guards the developer tests above.
  static_assert(!HasDeveloperActions<ButtonController>, "a release build carries developer actions");
  EXPECT_FALSE(HasDeveloperActions<ButtonController>);
#endif
}

}  // namespace
