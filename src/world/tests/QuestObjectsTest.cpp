// Levers and their doors, the teleporter, quest givers, shopkeepers, shrines, the blood portal
// and the boss-room trap, played frame by frame on the test hall.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/ThrownProjectiles.h"
#include "engine/physics/Colliders.h"
#include "foundation/AudioManager.h"
#include "items/PlayerEquipment.h"
#include "items/CustomItemGenerator.h"
#include "session/GameManager.h"
#include "types/Difficulty.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/dialogs/UIQuestWindow.h"
#include "world/LevelInteractables.h"
#include "world/NpcAndShrineInteractables.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"
#include "world/Traps.h"
#include "world/tests/WorldTestLevel.h"

namespace game::test {
namespace {

using engine::Vec3;

// Builds a small level for each test, places the objects on it, calls Interact or a trigger
// directly and then steps the runtime in frames of 0.02 seconds. Much of the behaviour is spread
// over time, so the checks stand between the frame runs: what has begun, what still waits, what
// has ended. The first frame after placing an object lets it set itself up, and values read then
// must be assigned before it. Managers and windows are created only where a test needs them.
constexpr float kDelta = 0.02f;
// One door or lever swing in frames. The cast drops any fraction, and the extra three frames cover
// that and the frames around the start and end of the swing.
constexpr int kSwingFrames = static_cast<int>(kOpenSeconds / kDelta) + 3;

class QuestObjects : public testing::Test {
 protected:
  void Frames(int n) { level.rt.StepFrames(n, kDelta); }
  Cell* CellAt(Vec3 p) { return level.grid->GetCellAtPosition(p); }
  WorldLevel level;
};

// ---- Lever ----

TEST_F(QuestObjects, ALeverOpensItsLockedDoorAndCountsAsSwitchedOnlyOnceTheDoorIsOpen) {
  level.AddHero({2, 0, 2});
  auto& door = level.Place<DoorInteractable>("door", {4, 0, 8});
  door.locked = true;
  // Shows that the lever needs no key: it unlocks the door itself.
  door.requiredKeyType = CustomItemType::KEY_GOLD;  // the hero has none
  door.canDeactivate = true;
  door.Init();
  auto& lever = level.Place<ActivatorInteractable>("lever", {2, 0, 6});
  lever.canDeactivate = true;
  // The link must be set before the lever's Init, which is where the door becomes externally
  // operated.
  lever.linkedInteractable = &door;
  lever.Init();
  EXPECT_TRUE(door.externallyOperated);

  lever.Interact();
  Frames(kSwingFrames);  // the lever's own animation has ended
  EXPECT_FALSE(door.locked);
  EXPECT_TRUE(door.interactionInProgress);
  EXPECT_FALSE(lever.activated);
  EXPECT_TRUE(lever.interactionInProgress);
  // The two swings run one after the other: the lever's first, then the door's, with a few frames
  // to spare. Until the door has ended its own, the lever stays in progress and does not count as
  // switched.
  Frames(kSwingFrames + 5);
  EXPECT_TRUE(door.activated);
  EXPECT_TRUE(lever.activated);
  EXPECT_FALSE(lever.interactionInProgress);

  // Pulled back: the lever holds the doorway while the door closes, then the door takes it.
  lever.Interact();
  // Held at once, before the door moves, so that nobody can step into the doorway while it closes.
  // The door takes the cell over when it is shut.
  EXPECT_EQ(CellAt({4, 0, 8})->GetOccupiedEntity(), &lever);
  Frames(2 * kSwingFrames + 10);
  EXPECT_FALSE(door.activated);
  EXPECT_FALSE(lever.activated);
  EXPECT_EQ(CellAt({4, 0, 8})->GetOccupiedEntity(), &door);
}

TEST_F(QuestObjects, ALeverWaitsWhileSomeoneStandsInTheDoorway) {
  level.AddHero({2, 0, 2});
  auto& door = level.Place<DoorInteractable>("door", {4, 0, 8});
  door.canDeactivate = true;
  door.Init();
  auto& lever = level.Place<ActivatorInteractable>("lever", {2, 0, 6});
  lever.canDeactivate = true;
  lever.linkedInteractable = &door;
  lever.Init();
  lever.Interact();
  Frames(2 * kSwingFrames + 10);
  ASSERT_TRUE(lever.activated);
  EnemyCharacter& goblin = level.AddEnemy<IdleEnemyAI>("goblin", {4, 0, 8});
  lever.Interact();
  EXPECT_NE(CellAt({4, 0, 8})->GetOccupiedEntity(), &lever);  // the cell was taken
  // Longer than both swings need, so a door that is still open means the lever is waiting and not
  // merely slow.
  Frames(3 * kSwingFrames);
  EXPECT_TRUE(door.activated);
  EXPECT_TRUE(lever.interactionInProgress);  // still waiting
  // Removes the goblin at once and with it the hold on the cell; the waiting lever then goes on
  // without a second pull.
  level.rt.DestroyImmediate(&goblin.sceneObject());
  Frames(2 * kSwingFrames + 10);
  EXPECT_FALSE(door.activated);
  EXPECT_FALSE(lever.activated);
}

// ---- Teleporter ----

class OpenTeleporter : public Teleporter {
 public:
  using Teleporter::OnTriggerStay;
};

// Gives the character a collider on a child object, so the teleporter has to find the character
// through the parent of whatever touched it. The box moves with the character and belongs to the
// runtime.
engine::Collider& Body(engine::Runtime& rt, CustomCharacter& character) {
  engine::SceneObject& body = rt.CreateObject(character.name + "Body");
  body.transform().SetParent(&character.transform());
  return body.AddComponent<engine::BoxCollider>(Vec3{1, 2, 1});
}

TEST_F(QuestObjects, TheTeleporterMovesTheHeroButNotEnemiesAndEndsCombat) {
  PlayerCharacter& hero = level.AddHero({2, 0, 2}, 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EnemyCharacter& goblin = level.AddEnemy<IdleEnemyAI>("goblin", {2, 0, 4});
  engine::SceneObject& destination = level.rt.CreateObject("destination");
  destination.transform().SetPosition({8, 0, 20});
  auto& teleporter = level.rt.CreateObject("teleporter").AddComponent<OpenTeleporter>();
  teleporter.destinationTransform = &destination.transform();
  // The destination is read from its transform in this frame, so the transform has to be placed
  // and linked before it.
  Frames(1);
  EXPECT_EQ(teleporter.destinationPosition, (Vec3{8, 0, 20}));

  // The trigger is called directly instead of through the physics step, so each condition can be
  // checked on its own.
  teleporter.OnTriggerStay(Body(level.rt, goblin));
  EXPECT_FALSE(goblin.teleportRequested);
  hero.inCombat = true;
  auto* controller = hero.Controller();
  controller->ladderTeleportTransitionActive = true;
  engine::Collider& body = Body(level.rt, hero);
  teleporter.OnTriggerStay(body);
  EXPECT_FALSE(hero.teleportRequested);  // not during a ladder transition
  controller->ladderTeleportTransitionActive = false;
  teleporter.OnTriggerStay(body);
  EXPECT_TRUE(hero.teleportRequested);
  // The request only marks the hero; the move and the end of combat follow in the frames below.
  EXPECT_TRUE(hero.resetCombatAfterTeleport);
  Frames(60);
  EXPECT_FLOAT_EQ(hero.transform().position().z, 20.0f);
  EXPECT_FLOAT_EQ(goblin.transform().position().z, 4.0f);
  EXPECT_FALSE(hero.inCombat);
}

// ---- People ----

TEST_F(QuestObjects, AGiverMarksAQuestFinishedByTalkingAndTalkingFinishesIt) {
  auto& quests = level.rt.CreateObject("QuestManager").AddComponent<QuestManager>();
  auto& gui = level.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  auto& window = level.rt.CreateObject("QuestWindow").AddComponent<UIQuestWindow>();
  // Hidden at the start, so that finding it shown later proves that talking opened it.
  window.sceneObject().SetActive(false);
  gui.questWindow = &window;
  Quest quest;
  quest.id = QuestId::QUEST_01_ACT1_FIRST_VISIT;
  quest.npcReceiver = QuestNPC::INNKEEPER;
  quest.finishByInteraction = true;
  quest.state = QuestState::STARTED;
  quest.endProgress = 2;
  // The list holds a copy: later changes show in quests.quests[0], while the local quest stays as
  // it was and serves only for its id.
  quests.quests.push_back(quest);
  engine::SceneObject& newMark = level.rt.CreateObject("new");
  engine::SceneObject& finishMark = level.rt.CreateObject("finish");
  auto& rect = finishMark.AddComponent<engine::ui::RectTransform>();
  auto& npc = level.Place<QuestNPCInteractable>("innkeeper", {2, 0, 6}, false);
  npc.npc = QuestNPC::INNKEEPER;
  npc.newQuestMark = &newMark;
  npc.finishMark = &finishMark;
  npc.finishMarkTransform = &rect;
  Frames(1);
  // A started quest that ends by talking to this receiver already gets the finish mark, although
  // its progress is still 0 of 2. Interact then fills the progress to 2 in one step.
  npc.RefreshQuest();
  EXPECT_EQ(npc.questId, quest.id);
  EXPECT_TRUE(finishMark.activeSelf());
  EXPECT_FALSE(newMark.activeSelf());
  EXPECT_TRUE(npc.CanTalk());
  Frames(20);
  EXPECT_NE(rect.anchoredPosition().y, 0.0f);  // it bobs

  npc.Interact();
  EXPECT_TRUE(quests.quests[0].IsFinished());
  EXPECT_EQ(quests.quests[0].currentProgress, 2);
  EXPECT_EQ(window.selectedQuestId, quest.id);
  EXPECT_TRUE(window.IsShown());
  EXPECT_EQ(gui.questNPC, QuestNPC::INNKEEPER);
  EXPECT_TRUE(GameManager::IsGamePaused());
  // Read after the game is paused; the frames below must not move the mark from here.
  const float y = rect.anchoredPosition().y;
  Frames(20);
  EXPECT_EQ(rect.anchoredPosition().y, y);  // paused: no bobbing
  quests.quests[0].state = QuestState::COMPLETED;
  // The state was set by hand, which raises nothing, so the event is raised here to let the
  // innkeeper look for a quest again.
  quests.OnQuestCompleted.Raise(&quests.quests[0], QuestEventArgs{&quests.quests[0]});
  EXPECT_FALSE(finishMark.activeSelf());
  EXPECT_EQ(npc.questId, QuestId::NONE);
  // The time scale is global and opening the window has stopped it; left at that, later tests
  // would run without time passing.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(QuestObjects, TheScrollShopkeeperOpensTheShopWithGemPrices) {
  auto& gui = level.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  auto& tabs = level.rt.CreateObject("Tabs").AddComponent<UISwitchMenu>();
  gui.characterTabs = &tabs;
  auto& tips = level.rt.CreateObject("TipManager").AddComponent<TipManager>();
  TipManager::Tip shops;
  shops.id = TipId::CITY__VISIT_SHOPS;
  shops.shown = true;
  tips.tips.push_back(shops);
  auto& shop = level.Place<ShopNPCInteractable>("scrolls", {2, 0, 6}, false);
  shop.shopType = CustomSellingItemType::SCROLLS_OTHER;
  shop.Interact();
  EXPECT_EQ(gui.shopItemTypeToShow, CustomSellingItemType::SCROLLS_OTHER);
  EXPECT_TRUE(gui.showGemPrice);
  EXPECT_EQ(tabs.shopTabShownCount, 1);
  EXPECT_TRUE(tips.tips[0].completed);
}

// ---- Shrines and the portal ----

TEST_F(QuestObjects, OnNormalTheSecondHallsAlwaysBlessWithDamageAndAShrineIsUsedOnce) {
  level.manager->currentDifficulty = Difficulty::NORMAL;
  level.manager->currentFloor = DungeonFloor::HALLS_2;
  level.AddHero({2, 0, 2});
  engine::SceneObject& used = level.rt.CreateObject("used");
  auto& shrine = level.Place<ShrineInteractable>("shrine", {2, 0, 6}, false);
  // Overwritten in the first frame: on this floor and difficulty the shrine picks DAMAGE whatever
  // was set, because randomBuff is left on.
  shrine.buffType = ShrineBuffType::HEALTH;
  shrine.minimapShrineUsed = &used;
  Frames(1);
  EXPECT_EQ(shrine.buffType, ShrineBuffType::DAMAGE);
  EXPECT_FALSE(used.activeSelf());
  shrine.Interact();
  shrine.Interact();  // ignored while it runs
  // 60 frames are 1.2 seconds, enough for the blessing to run to its end. The used mark on the
  // minimap appears with it.
  Frames(60);
  EXPECT_TRUE(shrine.activated);
  EXPECT_TRUE(used.activeSelf());
  EXPECT_FALSE(shrine.IsInteractable());

  auto& fixed = level.Place<ShrineInteractable>("fixed", {4, 0, 6}, false);
  // On the same floor as the first shrine, so this flag alone is why the chosen buff stays.
  fixed.randomBuff = false;
  fixed.buffType = ShrineBuffType::ENERGY;
  Frames(1);
  EXPECT_EQ(fixed.buffType, ShrineBuffType::ENERGY);
}

// A locked chest used without its key plays "LOCKED"; an exit lock adds no message; on the boss
// level of the third molten core an unfinished active quest shows its information instead.
TEST_F(QuestObjects, TheLockedFeedbackSaysWhatTheLockAndTheLevelCallFor) {
  level.AddHero({2, 0, 2});
  auto& audio = level.rt.CreateObject("AudioManager").AddComponent<AudioManager>();
  auto& gui = level.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  gui.infoPanel = &gui.sceneObject().AddComponent<InfoPanelScript>();
  auto& quests = level.rt.CreateObject("QuestManager").AddComponent<QuestManager>();
  int questInfos = 0;
  quests.OnQuestUpdated.Add([&](Quest*, const QuestEventArgs&) { ++questInfos; });
  auto& chest = level.Place<ChestInteractable>("chest", {2, 0, 6}, false);
  chest.locked = true;
  Frames(1);
  struct Case {
    const char* name;
    CustomItemType key;
    bool moltenCoreBoss;
    QuestState quest;
    bool message, questInfo;
  };
  const Case cases[] = {
      {"gold lock", CustomItemType::KEY_GOLD, false, QuestState::STARTED, true, false},
      {"exit lock", CustomItemType::KEY_EXIT, false, QuestState::STARTED, false, false},
      {"boss level, quest running", CustomItemType::KEY_GOLD, true, QuestState::STARTED, false, true},
      {"boss level, quest finished", CustomItemType::KEY_GOLD, true, QuestState::FINISHED, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chest.requiredKeyType = c.key;
    level.manager->currentLocation = c.moltenCoreBoss ? CustomLocation::DUNGEON_BOSS : CustomLocation::DUNGEON;
    level.manager->currentFloor = c.moltenCoreBoss ? DungeonFloor::MOLTEN_CORE_3 : DungeonFloor::MINES_2;
    Quest quest;
    quest.id = QuestId::QUEST_25_ACT7_TEMPLE_EXPLORATION;
    quest.state = c.quest;
    // Replaces the whole list, so the quest of the previous case cannot be taken as the active
    // one.
    quests.quests = {quest};
    // Sounds and quest events add up over the cases, so each case compares with the counts from
    // before its own call. The panel is cleared for the same reason.
    const std::size_t sounds = audio.requestedSounds().size();
    gui.infoPanel->HideText();
    const int infos = questInfos;
    EXPECT_TRUE(chest.TryShowLockedFeedback());
    // Stops here if no sound was requested, so the last entry read below is the one this call
    // made.
    ASSERT_EQ(audio.requestedSounds().size(), sounds + 1);
    EXPECT_EQ(audio.requestedSounds().back(), "LOCKED");
    // Queued for the panel's next frame.
    EXPECT_EQ(gui.infoPanel->HasNextMessage(), c.message);
    EXPECT_EQ(questInfos > infos, c.questInfo);
  }
}

TEST_F(QuestObjects, ThePortalWithoutTheDragonHeartOnlySaysSo) {
  level.AddHero({2, 0, 2});
  auto& gui = level.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  gui.infoPanel = &gui.sceneObject().AddComponent<InfoPanelScript>();
  auto& portal = level.Place<BloodPortalInteractable>("portal", {2, 0, 6}, false);
  Frames(1);
  portal.Interact();
  // The message is the only effect: the portal neither starts nor counts as used, so it can be
  // tried again once the hero has the item.
  ASSERT_TRUE(gui.infoPanel->HasNextMessage());
  EXPECT_FALSE(portal.interactionInProgress);
  EXPECT_FALSE(portal.activated);
}

TEST_F(QuestObjects, QuestObjectsShowOnlyWhileTheirQuestRunsAndHandOverTheirItemOnce) {
  PlayerCharacter& hero = level.AddHero({2, 0, 2});
  auto& gear = hero.sceneObject().AddComponent<PlayerEquipment>();
  hero.equipment = &gear;
  auto& gui = level.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  auto& tabs = level.rt.CreateObject("Tabs").AddComponent<UISwitchMenu>();
  gui.characterTabs = &tabs;
  auto& quests = level.rt.CreateObject("QuestManager").AddComponent<QuestManager>();
  Quest chronicle;
  chronicle.id = QuestId::QUEST_07_ACT2_DWARVEN_CHRONICLE;
  // Offered but not started, which is not enough for the book to be shown; the started temple
  // quest next to it shows its cup.
  chronicle.state = QuestState::AVAILABLE;
  Quest temple;
  temple.id = QuestId::QUEST_25_ACT7_TEMPLE_EXPLORATION;
  temple.state = QuestState::STARTED;
  // Two steps, so the quest is still running after the cup has advanced it to 1.
  temple.endProgress = 2;
  quests.quests = {chronicle, temple};
  engine::SceneObject& book = level.rt.CreateObject("book");
  engine::SceneObject& cup = level.rt.CreateObject("cup");
  auto& stand = level.Place<DwarvenChronicleInteractable>("stand", {2, 0, 6}, false);
  stand.dwarvenChronicle = &book;
  auto& altar = level.Place<CupOfBloodAltarInteractable>("altar", {4, 0, 6}, false);
  altar.cupOfBlood = &cup;
  Frames(1);
  EXPECT_FALSE(book.activeSelf());  // its quest is not started
  EXPECT_TRUE(cup.activeSelf());

  altar.Interact();
  // The second use must give nothing: the loot below holds exactly one cup.
  altar.Interact();
  EXPECT_TRUE(altar.activated);
  EXPECT_FALSE(cup.activeSelf());
  EXPECT_EQ(std::count_if(gear.lootedItems.begin(), gear.lootedItems.end(),
                          [](const auto& item) { return item->itemType == CustomItemType::QUEST_CUP_OF_BLOOD; }),
            1);
  EXPECT_EQ(quests.quests[1].currentProgress, 1);  // the loot list advanced the quest
  EXPECT_EQ(tabs.lootTabShownCount, 1);
}

TEST_F(QuestObjects, TheFireShrineTurnsTheEmptyOrbIntoTheLivingFlame) {
  PlayerCharacter& hero = level.AddHero({2, 0, 2});
  auto& gear = hero.sceneObject().AddComponent<PlayerEquipment>();
  hero.equipment = &gear;
  auto& shrine = level.Place<FireShrineInteractable>("fire shrine", {2, 0, 6}, false);
  Frames(1);
  shrine.Interact();  // no orb: nothing
  EXPECT_FALSE(shrine.interactionInProgress);
  gear.AddLoot(CustomItemGenerator::GenerateQuestItem(CustomItemType::QUEST_ORB_EMPTY));
  shrine.Interact();
  EXPECT_TRUE(shrine.interactionInProgress);
  // Four seconds at 0.02 each are 200 frames, with five more for the frames around the start and
  // end. The orbs are checked only after that.
  Frames(static_cast<int>(4.0f / kDelta) + 5);
  EXPECT_TRUE(shrine.activated);
  EXPECT_FALSE(gear.HasItemType(CustomItemType::QUEST_ORB_EMPTY));
  EXPECT_TRUE(gear.HasItemType(CustomItemType::QUEST_ORB_LIVING_FLAME));
}

TEST_F(QuestObjects, TheProjectileTrapArmsItsShotAlongItsFacing) {
  // The template is an asset to copy from, while the resting spear is only the one seen in the
  // trap. Its trigger is off from the first frame, so it cannot hit anyone before the trap fires.
  engine::SceneObject& shot = level.rt.CreateAsset("spear");
  shot.AddComponent<SpearProjectile>();
  engine::SceneObject& resting = level.rt.CreateObject("resting spear");
  auto& restingSpear = resting.AddComponent<SpearProjectile>();
  engine::SceneObject& spawn = level.rt.CreateObject("spawn");
  spawn.transform().SetPosition({2, 1, 2});
  auto& trap = level.rt.CreateObject("spear trap").AddComponent<ShootProjectileTrapTriggerable>();
  trap.projectileTemplate = &shot;
  trap.visibleProjectile = &resting;
  trap.spawnTransform = &spawn.transform();
  Frames(1);
  EXPECT_FALSE(restingSpear.triggerEnabled);
  trap.Activate();
  EXPECT_FALSE(resting.activeSelf());
  SpearProjectile* fired = nullptr;
  // Two spears can be in play, the resting one and the shot, so the shot is whichever is not the
  // resting one.
  for (SpearProjectile* spear : level.rt.FindAll<SpearProjectile>())
    if (spear != &restingSpear) fired = spear;
  ASSERT_NE(fired, nullptr);
  EXPECT_TRUE(fired->triggerEnabled);
  EXPECT_EQ(fired->damage, 50);
  EXPECT_FLOAT_EQ(fired->projectileSpeed, 25.0f);
  // A trap's shot belongs to no character, so code that reads the source must accept null here.
  EXPECT_EQ(fired->sourceCharacter.Get(), nullptr);
}

// ---- Boss-room trap ----

TEST_F(QuestObjects, TheBossTrapNeverFiresWhileTheBossStaysOutOfCombat) {
  EnemyCharacter& boss = level.AddEnemy<IdleEnemyAI>("boss", {2, 0, 20});
  boss.characterType = CharacterType::BOSS;
  // The trap looks for its boss among the registered enemies in its first frame, so both the type
  // and this entry must be set before that.
  level.registry->enemyCharacters.emplace_back(&boss);
  engine::SceneObject& spell = level.rt.CreateObject("spell");
  auto& trap = level.rt.CreateObject("trap").AddComponent<ActivateTrapRepeatBoss>();
  // Takes away the delay before the first activation, so the frame counts below are exact enough
  // to rely on.
  trap.initDelayMax = 0.0f;
  trap.trapSpell = &spell;
  trap.deactivationTime = 0.5f;
  Frames(1);
  ASSERT_EQ(trap.boss.Get(), &boss);
  // Four seconds, eight times the deactivation time: a trap that ran without the fight would have
  // shown its spell or left a pending Deactivate.
  Frames(200);
  EXPECT_FALSE(spell.activeSelf());
  EXPECT_FALSE(trap.IsInvoking("Deactivate"));  // no hiding calls piled up

  boss.inCombat = true;
  Frames(2);
  EXPECT_TRUE(spell.activeSelf());
  EXPECT_TRUE(trap.IsInvoking("Deactivate"));
  // 30 frames are 0.6 seconds, just past the 0.5 after which the spell is hidden.
  Frames(30);
  EXPECT_FALSE(spell.activeSelf());
  // inCombat stays true, so the boss being dead is what keeps the trap quiet over these 8 seconds.
  boss.isAlive = false;
  Frames(400);
  EXPECT_FALSE(spell.activeSelf());
}

}  // namespace
}  // namespace game::test
