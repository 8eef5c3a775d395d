// The triggers the running game's levels stand: the first floor's tips follow the hero through the
// floor, the quests' step spots and the city advance and hand in what was taken, and the trapped
// floors' and boss rooms' plates and traps act on the hero stepping onto them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/ThrownProjectiles.h"
#include "dungeon/CustomLevel.h"
#include "enemies/EnemyCharacter.h"
#include "items/PlayerEquipment.h"
#include "items/tests/EquipmentTestItems.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/tests/NewHeroVisit.h"
#include "stats/CharacterStats.h"
#include "types/DungeonFloor.h"
#include "world/NpcAndShrineInteractables.h"
#include "world/QuestAndTipTriggers.h"
#include "world/QuestManager.h"
#include "world/StepTriggers.h"
#include "world/TipManager.h"
#include "world/Traps.h"

namespace {

constexpr float kDelta = session_test::NewHeroVisit::kDelta;
// More than the second after which the level hands its triggers out.
constexpr int kLateStartFrames = 80;
constexpr int kStepFrames = 10;

using game::TipId;

struct Visit : session_test::NewHeroVisit {
  bool Play(game::CustomLocation location, game::DungeonFloor floor) {
    if (!NewHeroVisit::Play(location, floor, game::Difficulty::NORMAL, kLateStartFrames)) return false;
    start = Hero().transform().position();
    game::TipManager::Instance().OnTipShown.Add([this](game::TipManager::Tip* tip, const auto&) { shown.push_back(tip->id); }, this);
    return true;
  }
  static game::PlayerCharacter& Hero() { return *game::CharacterManager::GetPlayerCharacter(); }
  static game::TipManager::Tip& TipOf(TipId id) { return *game::TipManager::Instance().GetTip(id); }
  static game::Quest& QuestOf(game::QuestId id) { return *game::QuestManager::Instance().GetQuest(id); }
  static void Fell(game::EnemyCharacter& enemy) {
    enemy.ReceiveDamage(&Hero(), 1.0e7f, 0, false, 0, game::AttackType::MELEE_ATTACK, game::AttackDamageType::PHYSICAL,
                        nullptr, game::HitEffectType::RED);
  }
  // The hero walks onto the spot (leaving it first when standing there) and the frames run.
  void StepOnto(engine::Vec3 at) {
    Hero().transform().SetPosition(start);
    rt.StepFrames(kStepFrames, kDelta);
    Hero().transform().SetPosition(at);
    rt.StepFrames(kStepFrames, kDelta);
  }
  // The spot whose activator fires a trigger of the kind that `fits`.
  template <class T, class Fits>
  game::StepCustomTriggerActivator* SpotOf(Fits fits) {
    for (game::StepCustomTriggerActivator* spot : rt.FindAll<game::StepCustomTriggerActivator>(true))
      if (auto* trigger = dynamic_cast<T*>(spot->trigger.Get()); trigger && fits(*trigger)) return spot;
    return nullptr;
  }
  game::EnemyCharacter* Elite() {
    for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
      if (game::EnemyCharacter* enemy = ref.Get(); enemy && enemy->isAlive && enemy->IsEliteEnemy()) return enemy;
    return nullptr;
  }
  // Plays a new Warden's level with its record as `record` leaves the quests, in place before the
  // level is built (as a saved record is loaded then).
  template <class Record>
  bool PlayWithRecord(game::CustomLocation location, game::DungeonFloor floor, Record record) {
    game::GameData& data = game::GameData::Instance();
    if (game::SelectNewCharacter(data, "Hero", game::CharacterClass::WARDEN, false)) return false;
    data.loadLocation = location;
    data.loadFloorNumber = floor;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    for (int i = 0; i < 2000 && !game::QuestManager::InstanceIfSet(); ++i) rt.Step(kDelta);
    if (!game::QuestManager::InstanceIfSet()) return false;
    EXPECT_EQ(rt.FindFirst<game::CustomLevel>(), nullptr) << "the level was built before its record was in place";
    record();
    for (int i = 0; i < 2000 && !Playing(); ++i) rt.Step(kDelta);
    rt.StepFrames(kLateStartFrames, kDelta);
    return Playing();
  }
  engine::Vec3 start{};
  std::vector<TipId> shown;
};

bool Shown(const std::vector<TipId>& shown, TipId id) { return std::find(shown.begin(), shown.end(), id) != shown.end(); }

TEST(TriggerFloor, TheFirstFloorsTipsFollowTheHeroThroughTheFloor) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON, game::DungeonFloor::TUTORIAL));
  game::PlayerEquipment& equipment = *Visit::Hero().equipment;
  ASSERT_EQ(equipment.EquippedItem(game::CustomSlotType::MAIN_WEAPON), nullptr) << "a new hero starts bare-handed";
  ASSERT_EQ(equipment.EquippedItem(game::CustomSlotType::OFFHAND), nullptr);
  EXPECT_TRUE(Visit::TipOf(TipId::TUTORIAL__LEARN_RUNNING).shown) << "the running tip did not show at the start";

  // On the way out of the entry hall: the weapon, done once one is worn.
  auto* weaponSpot = visit.SpotOf<game::EquippedItemShowTipTrigger>([](auto& t) { return t.tipId == TipId::TUTORIAL__EQUIP_WEAPON; });
  ASSERT_NE(weaponSpot, nullptr) << "no step spot shows the weapon tip";
  visit.StepOnto(weaponSpot->transform().position());
  EXPECT_TRUE(Shown(visit.shown, TipId::TUTORIAL__EQUIP_WEAPON));
  equipment.EquipItem(game::test::items::Weapon(game::CustomSlotType::MAIN_WEAPON, false, 3, 5, 0, {}));
  EXPECT_TRUE(Visit::TipOf(TipId::TUTORIAL__EQUIP_WEAPON).completed) << "wearing a weapon did not complete its tip";

  // On the way into the exit: the shield, then how to use it once one is worn.
  auto* shieldSpot = visit.SpotOf<game::EquippedItemShowTipTrigger>([](auto& t) { return t.tipId == TipId::TUTORIAL__EQUIP_SHIELD; });
  ASSERT_NE(shieldSpot, nullptr);
  const engine::Vec3 exitSpot = shieldSpot->transform().position();
  visit.StepOnto(exitSpot);
  EXPECT_TRUE(Shown(visit.shown, TipId::TUTORIAL__EQUIP_SHIELD));
  EXPECT_FALSE(Shown(visit.shown, TipId::TUTORIAL__LEARN_SHIELD)) << "the shield's use showed before a shield was worn";
  equipment.EquipItem(game::test::items::Shield(10, 5, {}));
  EXPECT_TRUE(Visit::TipOf(TipId::TUTORIAL__EQUIP_SHIELD).completed);
  visit.StepOnto(exitSpot);
  EXPECT_TRUE(Shown(visit.shown, TipId::TUTORIAL__LEARN_SHIELD)) << "the step spot did not show the shield's use";

  // The running tip is done with the elite.
  game::EnemyCharacter* elite = visit.Elite();
  ASSERT_NE(elite, nullptr);
  Visit::Fell(*elite);
  visit.rt.StepFrames(kStepFrames, kDelta);
  EXPECT_TRUE(Visit::TipOf(TipId::TUTORIAL__LEARN_RUNNING).completed);
}

// A fight on the first floor offers the potion only to a hurt hero; a hero at full health never
// gets it.
TEST(TriggerFloor, AFallenEnemyOffersThePotionOnlyToAHurtHero) {
  for (const bool hurt : {true, false}) {
    SCOPED_TRACE(hurt ? "hurt" : "at full health");
    Visit visit;
    ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON, game::DungeonFloor::TUTORIAL));
    if (hurt) Visit::Hero().ReceiveTrapDamage(&Visit::Hero().transform(), game::HitEffectType::RED, 0.3f);
    ASSERT_EQ(Visit::Hero().Stats()->IsAtFullHealth(), !hurt);
    game::EnemyCharacter* enemy = nullptr;
    for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
      if (game::EnemyCharacter* e = ref.Get(); e && e->isAlive && e->IsNormalEnemy()) enemy = e;
    ASSERT_NE(enemy, nullptr);
    Visit::Fell(*enemy);
    visit.rt.StepFrames(kStepFrames, kDelta);
    EXPECT_EQ(Shown(visit.shown, TipId::TUTORIAL__USE_POTION), hurt);
    EXPECT_TRUE(Visit::TipOf(TipId::TUTORIAL__USE_POTION).shown) << "the tip stays to be shown later";
  }
}

// The quests' step spots: reaching one advances its taken quest by what its line says.
TEST(TriggerFloor, AQuestsStepSpotAdvancesItsTakenQuest) {
  struct Case {
    const char* name;
    game::DungeonFloor floor;
    game::QuestId quest;
    bool armed;
    int progress;
  };
  const Case cases[] = {
      {"the dwarven secret is found at the exit", game::DungeonFloor::HALLS_1, game::QuestId::QUEST_04_ACT2_DWARVEN_SECRET, false, 1},
      {"an armed hero reaching the exit takes revenge", game::DungeonFloor::MINES_2, game::QuestId::QUEST_03_ACT1_JUSTIFIED_REVENGE, true, 1},
      {"a bare-handed one does not", game::DungeonFloor::MINES_2, game::QuestId::QUEST_03_ACT1_JUSTIFIED_REVENGE, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Visit visit;
    ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON, c.floor));
    game::Quest& quest = Visit::QuestOf(c.quest);
    quest.state = game::QuestState::STARTED;  // taken in the city
    if (c.armed) Visit::Hero().equipment->EquipItem(game::test::items::Weapon(game::CustomSlotType::MAIN_WEAPON, false, 3, 5, 0, {}));
    auto* spot = visit.SpotOf<game::QuestTrigger>([&](auto& t) { return t.questId == c.quest; });
    ASSERT_NE(spot, nullptr) << "no step spot holds the quest's trigger";
    const int before = quest.currentProgress;
    visit.StepOnto(spot->transform().position());
    EXPECT_EQ(quest.currentProgress - before, c.progress);
  }
}

// The city's start hands the first visit in once it is finished: it holds no reward to choose.
TEST(TriggerFloor, TheCityHandsInTheFinishedFirstVisitAndOnlyThat) {
  for (const bool finished : {true, false}) {
    SCOPED_TRACE(finished ? "finished on the floor" : "taken, not finished");
    Visit visit;
    // The next floor is the first: the quest has not failed yet.
    ASSERT_TRUE(visit.PlayWithRecord(game::CustomLocation::CITY, game::DungeonFloor::MINES_1, [&] {
      game::Quest& quest = Visit::QuestOf(game::QuestId::QUEST_01_ACT1_FIRST_VISIT);
      quest.state = game::QuestState::STARTED;
      if (finished) quest.IncreaseProgress();
    }));
    EXPECT_EQ(Visit::QuestOf(game::QuestId::QUEST_01_ACT1_FIRST_VISIT).state,
              finished ? game::QuestState::COMPLETED : game::QuestState::STARTED);
  }
}

// The dwarven chronicle's stand stands in its boss room only while its quest is taken; using it
// gives the book.
TEST(TriggerFloor, TheChroniclesStandStandsOnlyForItsTakenQuestAndGivesTheBook) {
  for (const bool taken : {true, false}) {
    SCOPED_TRACE(taken ? "taken" : "not taken");
    Visit visit;
    ASSERT_TRUE(visit.PlayWithRecord(game::CustomLocation::DUNGEON_BOSS, game::DungeonFloor::HALLS_3, [&] {
      if (taken) Visit::QuestOf(game::QuestId::QUEST_07_ACT2_DWARVEN_CHRONICLE).state = game::QuestState::STARTED;
    }));
    const std::vector<game::DwarvenChronicleInteractable*> stands = visit.rt.FindAll<game::DwarvenChronicleInteractable>(true);
    ASSERT_EQ(stands.size(), taken ? 1u : 0u);
    if (!taken) continue;
    game::DwarvenChronicleInteractable& stand = *stands.front();
    ASSERT_TRUE(stand.dwarvenChronicle && stand.dwarvenChronicle->IsInScene()) << "the copy shows the template's book";
    EXPECT_TRUE(stand.dwarvenChronicle->activeSelf());
    stand.Interact();
    visit.rt.StepFrames(300, kDelta);
    EXPECT_TRUE(Visit::Hero().equipment->HasItemType(game::CustomItemType::QUEST_DWARVEN_CHRONICLE)) << "no book was given";
    EXPECT_FALSE(stand.dwarvenChronicle->activeSelf()) << "the book stays on the stand";
  }
}

// A spear trap's plate shoots at whoever stands on it.
TEST(TriggerFloor, ASpearTrapShootsTheHeroOnItsPlate) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_2));
  game::ShootProjectileTrapTriggerable* spear = nullptr;
  for (game::ShootProjectileTrapTriggerable* trap : visit.rt.FindAll<game::ShootProjectileTrapTriggerable>(true)) spear = trap;
  ASSERT_NE(spear, nullptr) << "the trapped keep's exit holds a spear trap";
  ASSERT_TRUE(spear->visibleProjectile && spear->visibleProjectile->IsInScene()) << "the copy shows the template's spear";
  const std::int32_t health = Visit::Hero().Stats()->CurrentHealth();
  Visit::Hero().transform().SetPosition(spear->transform().parent()->position());
  bool flying = false;
  for (int i = 0; i < 120; ++i) {
    visit.rt.Step(kDelta);
    flying = flying || !visit.rt.FindAll<game::SpearProjectile>(false).empty();
  }
  EXPECT_TRUE(flying) << "no spear was shot";
  EXPECT_FALSE(spear->visibleProjectile->activeSelf()) << "the resting spear stays after the shot";
  EXPECT_LT(Visit::Hero().Stats()->CurrentHealth(), health) << "the spear missed the hero on the plate";
}

// The boss room's traps burn while the boss fights and go out with it.
TEST(TriggerFloor, ABossRoomsTrapsBurnWhileTheBossFightsAndGoOutWithIt) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON_BOSS, game::DungeonFloor::MINES_2));
  const std::vector<game::ActivateTrapRepeatBoss*> traps = visit.rt.FindAll<game::ActivateTrapRepeatBoss>(false);
  ASSERT_EQ(traps.size(), 4u);
  game::EnemyCharacter* boss = game::CharacterManager::Instance().GetBoss();
  ASSERT_NE(boss, nullptr);
  game::ActivateTrapRepeatBoss& trap = *traps.front();
  ASSERT_TRUE(trap.trapSpell && trap.trapSpell->IsInScene()) << "the copy shows the template's flames";
  boss->inCombat = true;
  const std::int32_t health = Visit::Hero().Stats()->CurrentHealth();
  Visit::Hero().transform().SetPosition(trap.transform().position());
  bool burned = false;
  for (int i = 0; i < 800 && !burned; ++i) {
    visit.rt.Step(kDelta);
    burned = Visit::Hero().Stats()->CurrentHealth() < health;
  }
  EXPECT_TRUE(burned) << "the flames never burned the hero in them";
  Visit::Fell(*boss);
  visit.rt.StepFrames(kStepFrames, kDelta);
  for (game::ActivateTrapRepeatBoss* t : traps) EXPECT_FALSE(t->sceneObject().activeInHierarchy()) << "a trap outlived its boss";
}

// The plate on the way to the boss starts the fight's music.
TEST(TriggerFloor, ThePlateOnTheWayToTheBossIsPressed) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON_BOSS, game::DungeonFloor::MINES_2));
  game::TrapStepTrigger* musicPlate = nullptr;
  for (game::TrapStepTrigger* plate : visit.rt.FindAll<game::TrapStepTrigger>(false))
    if (plate->trigger && plate->trigger->GetComponent<game::MusicStepTriggerable>()) musicPlate = plate;
  ASSERT_NE(musicPlate, nullptr);
  ASSERT_TRUE(musicPlate->trigger->IsInScene()) << "the plate fires the template's music object";
  Visit::Hero().transform().SetPosition(musicPlate->transform().position());
  visit.rt.StepFrames(60, kDelta);
  EXPECT_TRUE(musicPlate->triggered);
}

}  // namespace
