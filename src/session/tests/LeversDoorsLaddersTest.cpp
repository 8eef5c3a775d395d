// The ways and gates of the running game's floors: a hero beside a door, a lever or a ladder uses
// it with the Attack/Interact press, a teleporter sends the hero on when stepped on, a web holds
// its cell until a blow tears it, a pit bars walkers but not shots, prop spots scatter props, and
// the cities hold the stash, and the boss rooms their quest objects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/Spawners.h"
#include "dungeon/tests/StandBeside.h"
#include "enemies/EnemyCharacter.h"
#include "engine/render/Renderer.h"
#include "items/CustomItemGenerator.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/tests/NewHeroVisit.h"
#include "types/ControlScheme.h"
#include "types/DungeonFloor.h"
#include "ui/framework/ControlSettingsService.h"
#include "world/AbstractDestructable.h"
#include "world/LevelInteractables.h"
#include "world/NpcAndShrineInteractables.h"
#include "world/QuestManager.h"
#include "world/Traps.h"

namespace {

// Seven of the tests get a running floor from TrappedFloorWith, which plays one floor after
// another until it meets the wanted object and then fells the enemies there. The boss-room, city
// and enemy tests play a given floor through Play instead. Where the hero has to act, the test
// moves the hero with UseFromBeside or by setting a position, steps the runtime for a fixed number
// of frames, and reads the object's flags and its cell. Hero() looks the player up afresh on each
// call, so it needs a Visit that has already been played. Virtual input is switched on just for a
// press and off again after it.
constexpr float kDelta = session_test::NewHeroVisit::kDelta;

// The pointer is dereferenced as it comes, so a player character must exist. The tests meet this
// by asserting Play, or the visit from TrappedFloorWith, before the first call.
game::PlayerCharacter& Hero() { return *game::CharacterManager::GetPlayerCharacter(); }

// Measured on the ground plane, with y left out: (0, 5, 0) to (3, 0, 4) gives 5. A landing at
// another height therefore counts as reached once x and z agree.
float Distance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Adds two steps to the inherited visit, which supplies Play and the runtime rt. Both steps reach
// for the hero, so both come after a successful Play.
struct Visit : session_test::NewHeroVisit {
  // Each living enemy takes one blow of ten million with the hero as its source, so it falls
  // through ReceiveDamage instead of having isAlive flipped from outside. References that resolve
  // to null and enemies already dead are passed over.
  void ClearEnemies() {
    for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
      if (game::EnemyCharacter* enemy = ref.Get(); enemy && enemy->isAlive)
        enemy->ReceiveDamage(&Hero(), 1.0e7f, 0, false, 0, game::AttackType::MELEE_ATTACK,
                             game::AttackDamageType::PHYSICAL, nullptr, game::HitEffectType::RED);
    rt.StepFrames(120, kDelta);
    // Cleared after the 120 frames, so whatever the fight did to the flag during them does not
    // reach the test.
    Hero().inCombat = false;
  }
  // The hero beside `target`'s cell and facing it presses Attack/Interact once.
  bool UseFromBeside(const game::Cell& target) {
    // False means that no place beside the cell was found and no press was made. True tells only
    // that the press was made, not that anything answered it; the lever test relies on that when
    // it presses at a gate that must stay shut.
    if (!dungeon_test::StandBesideFacing(rt, Hero(), target, kDelta)) return false;
    rt.StepFrames(10, kDelta);
    game::AutoTestVirtualActions::Enable();
    // The button is down for one step and up for the next, both with virtual input still on. The
    // game thus sees a press and its release, not a button that is held.
    game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, true);
    rt.Step(kDelta);
    game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, false);
    rt.Step(kDelta);
    // The switch is static and does not belong to the visit, so leaving it on would carry virtual
    // input into the tests that run later.
    game::AutoTestVirtualActions::Disable();
    return true;
  }
};

// A trapped floor of the first act that holds at least one of `T` (the side rooms are drawn at
// random from the tile set), with its enemies fallen so that nothing fights the hero.
template <class T>
std::unique_ptr<Visit> TrappedFloorWith() {
  // Ownership passes to the caller, who keeps the visit for the whole test: the objects FindAll
  // returns live in this visit's runtime.
  std::unique_ptr<Visit> visit;
  // The first floor with a match wins. If CAVES_2 were the first to hold a ladder, MINES_2 and
  // HALLS_3 would be played and dropped before it.
  for (game::DungeonFloor floor :
       {game::DungeonFloor::MINES_2, game::DungeonFloor::HALLS_3, game::DungeonFloor::CAVES_2,
        game::DungeonFloor::CRYPTS_2, game::DungeonFloor::MOLTEN_CORE_2}) {
    // The assignment below builds the new visit before it lets go of the old one, so without this
    // reset two of them would exist for a moment.
    visit.reset();  // one runtime at a time
    visit = std::make_unique<Visit>();
    // A floor that fails to play ends the search with null and the remaining floors are not tried.
    // The caller then reports it in the same words as an object found nowhere.
    if (!visit->Play(game::CustomLocation::DUNGEON, floor, game::Difficulty::NORMAL, 10)) return nullptr;
    if (!visit->rt.FindAll<T>(true).empty()) {
      // Enemies are felled only on the floor that is kept, so the rejected floors do not cost the
      // extra 120 frames.
      visit->ClearEnemies();
      return visit;
    }
  }
  return nullptr;
}

TEST(LeversDoorsLadders, ThePressBesideADoorOpensItAndFreesItsCell) {
  // The floor is picked by its lever, and the plain door is then looked for on the same floor.
  const std::unique_ptr<Visit> held = TrappedFloorWith<game::ActivatorInteractable>();
  ASSERT_TRUE(held) << "no trapped floor holds a door";
  Visit& visit = *held;
  game::DoorInteractable* door = nullptr;
  // Doors that refuse the hero's hand and exit doors are left out, the latter by the cast because
  // they are doors too. The loop has no break, so with several matches the last one is used.
  for (game::DoorInteractable* d : visit.rt.FindAll<game::DoorInteractable>(true))
    if (d->manualInteractionAllowed && !dynamic_cast<game::ExitDoorInteractable*>(d)) door = d;
  ASSERT_NE(door, nullptr) << "the side room's plain door";
  ASSERT_NE(door->cell, nullptr);
  EXPECT_EQ(door->cell->cellType, game::CellType::DOOR);
  // Asked before the press as well as after it. Without this first answer, a door that never
  // barred its cell would pass the final check.
  EXPECT_TRUE(door->IsCellOccupied(door->cell)) << "a closed door lets walkers through";
  ASSERT_TRUE(visit.UseFromBeside(*door->cell)) << "no free cell beside the door";
  visit.rt.StepFrames(150, kDelta);
  EXPECT_TRUE(door->activated) << "the press did not open the door";
  EXPECT_FALSE(door->IsCellOccupied(door->cell)) << "the open door still bars its cell";
}

// The order of the two halves matters: once the lever has opened the gate, a press at the gate
// could no longer show that the hand does nothing.
TEST(LeversDoorsLadders, ThePressBesideALeverOpensItsGateWhichTheHeroCannotOpenByHand) {
  const std::unique_ptr<Visit> held = TrappedFloorWith<game::ActivatorInteractable>();
  ASSERT_TRUE(held) << "no trapped floor holds a lever";
  Visit& visit = *held;
  game::ActivatorInteractable& lever = *visit.rt.FindAll<game::ActivatorInteractable>(true).front();
  // The cast gives null both for a lever without a link and for one linked to something other than
  // a door, and the assertion below catches either.
  auto* gate = dynamic_cast<game::DoorInteractable*>(lever.linkedInteractable.Get());
  ASSERT_NE(gate, nullptr) << "the lever operates no gate";
  ASSERT_TRUE(gate->sceneObject().IsInScene()) << "the lever of a tile's copy operates the template's gate";
  ASSERT_TRUE(gate->cell && lever.cell);
  // By hand the gate stays shut.
  ASSERT_TRUE(visit.UseFromBeside(*gate->cell)) << "no free cell beside the gate";
  // The same 150 frames in which the plain door opens in the test above, so a gate still shut
  // after them is not merely slow.
  visit.rt.StepFrames(150, kDelta);
  EXPECT_FALSE(gate->activated) << "the hero opened the lever's gate by hand";
  // The lever opens it.
  ASSERT_TRUE(visit.UseFromBeside(*lever.cell)) << "no free cell beside the lever";
  // Two things have to happen within these frames, the lever switching and its gate opening.
  visit.rt.StepFrames(250, kDelta);
  EXPECT_TRUE(lever.activated) << "the lever did not switch";
  EXPECT_TRUE(gate->activated) << "the lever did not open its gate";
  EXPECT_FALSE(gate->IsCellOccupied(gate->cell));
}

TEST(LeversDoorsLadders, ALadderTakesTheHeroToItsOtherEndAndBack) {
  const std::unique_ptr<Visit> held = TrappedFloorWith<game::LadderInteractable>();
  ASSERT_TRUE(held) << "no trapped floor holds a ladder";
  Visit& visit = *held;
  game::LadderInteractable& ladder = *visit.rt.FindAll<game::LadderInteractable>(true).front();
  ASSERT_TRUE(ladder.destinationTransform && ladder.destinationTransform->sceneObject().IsInScene())
      << "the ladder of a tile's copy leads to the template's landing";
  ASSERT_NE(ladder.cell, nullptr);
  // Taken by value before the press, so the comparison at the end uses the landing as it was when
  // the hero set out.
  const engine::Vec3 landing = ladder.destinationTransform->position();
  ASSERT_NE(game::DataModel::Instance().GetCellAtPosition(landing), nullptr) << "the landing is off the grid";
  ASSERT_TRUE(visit.UseFromBeside(*ladder.cell)) << "no free cell beside the ladder";
  visit.rt.StepFrames(200, kDelta);
  // An offset of 1 along both x and z is about 1.41 and still counts as arrived; 2 along one axis
  // does not.
  EXPECT_LT(Distance(Hero().transform().position(), landing), 1.5f) << "the hero did not arrive at the landing";
  const game::PlayerController* controller = Hero().Controller();
  ASSERT_NE(controller, nullptr);
  // Arriving is not enough. The controller's transition and the ladder's own flag must both have
  // ended, or the hero would stand at the landing still held by the ladder.
  EXPECT_FALSE(controller->ladderTeleportTransitionActive) << "the ladder keeps hold of the hero";
  EXPECT_FALSE(ladder.interactionInProgress);
}

TEST(LeversDoorsLadders, ATeleporterSendsTheHeroSteppingOnItToItsSpot) {
  const std::unique_ptr<Visit> held = TrappedFloorWith<game::Teleporter>();
  ASSERT_TRUE(held) << "no trapped floor holds a teleporter";
  Visit& visit = *held;
  game::Teleporter& teleporter = *visit.rt.FindAll<game::Teleporter>(true).front();
  ASSERT_TRUE(teleporter.destinationTransform && teleporter.destinationTransform->sceneObject().IsInScene());
  const engine::Vec3 spot = teleporter.destinationTransform->position();
  // Keeps the last check meaningful: with the spot more than 4 away, a hero left standing on the
  // teleporter cannot be within 1.5 of it.
  ASSERT_GT(Distance(spot, teleporter.transform().position()), 4.0f);
  const game::Cell* on = game::DataModel::Instance().GetCellAtPosition(teleporter.transform().position());
  ASSERT_NE(on, nullptr);
  // No press here: the hero is put straight onto the teleporter's cell, and being there has to set
  // it off.
  ASSERT_TRUE(Hero().SetNewPosition(on->GetPos(), Hero().transform().rotation()));
  visit.rt.StepFrames(120, kDelta);
  EXPECT_LT(Distance(Hero().transform().position(), spot), 1.5f) << "the teleporter did not send the hero on";
}

TEST(LeversDoorsLadders, AWebHoldsItsCellUntilABlowTearsIt) {
  const std::unique_ptr<Visit> held = TrappedFloorWith<game::WebDestructable>();
  ASSERT_TRUE(held) << "no trapped floor holds a web";
  Visit& visit = *held;
  game::WebDestructable& web = *visit.rt.FindAll<game::WebDestructable>(true).front();
  ASSERT_NE(web.cell, nullptr);
  // Held apart from web.cell, so the check after the blow asks this same cell whatever the web
  // does with its own field.
  game::Cell* cell = web.cell;
  EXPECT_EQ(cell->GetOccupiedEntity(), &web) << "the web does not hold its cell";
  // Damage is called directly, so neither the hero's position nor the aim of an attack plays a
  // part.
  web.Damage(&Hero().transform(), &Hero(), game::HitEffectType::RED);
  visit.rt.StepFrames(10, kDelta);
  EXPECT_TRUE(web.IsDestroyed());
  EXPECT_EQ(cell->GetOccupiedEntity(), nullptr) << "the torn web keeps its cell";
  ASSERT_TRUE(web.modelToHide && web.modelToHide->IsInScene()) << "the copy hides the template's web";
  EXPECT_FALSE(web.modelToHide->activeSelf());
}

TEST(LeversDoorsLadders, APitHoldsItsCellForWalkersAndLetsShotsOver) {
  const std::unique_ptr<Visit> held = TrappedFloorWith<game::ShootTroughScript>();
  ASSERT_TRUE(held) << "no trapped floor holds a pit";
  Visit& visit = *held;
  // TrappedFloorWith has already found at least one pit, so this loop cannot pass by having
  // nothing to check.
  for (game::ShootTroughScript* pit : visit.rt.FindAll<game::ShootTroughScript>(true)) {
    ASSERT_NE(pit->cell, nullptr) << pit->sceneObject().GetName();
    // Two separate facts of the cell are at work: walkable stays true for the shots, while the pit
    // as the occupant keeps walkers out.
    EXPECT_TRUE(pit->cell->walkable) << "shots cannot cross the pit";
    EXPECT_EQ(pit->cell->GetOccupiedEntity(), pit) << "walkers may enter the pit";
  }
}

// The prop spots of a trapped floor scatter their props into their tiles' props, some of them.
TEST(LeversDoorsLadders, PropSpotsScatterPropsIntoTheirTiles) {
  const std::unique_ptr<Visit> held = TrappedFloorWith<game::ObjectSpawner>();
  ASSERT_TRUE(held) << "no trapped floor holds a prop spot";
  Visit& visit = *held;
  const std::size_t spots = visit.rt.FindAll<game::ObjectSpawner>(true).size();
  std::size_t props = 0;
  for (engine::Renderer* r : visit.rt.FindAll<engine::MeshRenderer>(true)) {
    const std::string name = r->sceneObject().GetName();
    // Props are known only by how their names begin, so a prop named in another way would be
    // neither counted nor checked for its parent.
    if (name.starts_with("bones") || name.starts_with("rubble") || name.starts_with("broken_cart")) {
      ++props;
      const engine::Transform* parent = r->transform().parent();
      ASSERT_NE(parent, nullptr);
      EXPECT_EQ(parent->sceneObject().GetName(), "Props") << name << " lies outside its tile's props";
    }
  }
  EXPECT_GT(props, 0u) << "no spot of " << spots << " scattered a prop";
  // A spot yields one prop at most and may yield none. With 6 spots, 1 to 6 props pass, while 0 or
  // 7 fail.
  EXPECT_LE(props, spots);
}

// The quest objects of the boss rooms: each stands once on a cell of its kind, showing its own part.
struct StandCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and made of
  // characters that GoogleTest accepts there.
  const char* name;
  game::DungeonFloor floor;
  game::CellType cellType;
};

class BossRoomStand : public testing::TestWithParam<StandCase> {};

TEST_P(BossRoomStand, StandsOnACellOfItsKindWithItsOwnPart) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON_BOSS, GetParam().floor, game::Difficulty::NORMAL, 10));
  std::vector<game::OneUseInteractable*> stands;
  // The buff shrine is a one-use object as well and is filtered out, or it would spoil the count
  // of one.
  for (game::OneUseInteractable* o : visit.rt.FindAll<game::OneUseInteractable>(true))
    if (!dynamic_cast<game::ShrineInteractable*>(o)) stands.push_back(o);
  ASSERT_EQ(stands.size(), 1u);
  ASSERT_NE(stands[0]->cell, nullptr);
  EXPECT_EQ(stands[0]->cell->cellType, GetParam().cellType);
  EXPECT_EQ(stands[0]->cell->GetOccupiedEntity(), stands[0]);
  // Each kind keeps its part in a field of its own. A stand that is none of the three leaves this
  // null and fails below.
  engine::SceneObject* part = nullptr;
  if (auto* fire = dynamic_cast<game::FireShrineInteractable*>(stands[0])) part = fire->fireOrbObject.Get();
  if (auto* portal = dynamic_cast<game::BloodPortalInteractable*>(stands[0])) part = portal->portalPlane.Get();
  if (auto* cup = dynamic_cast<game::CupOfBloodAltarInteractable*>(stands[0])) part = cup->cupOfBlood.Get();
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->IsInScene()) << "the stand shows its template's part";
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, BossRoomStand,
    testing::Values(StandCase{"FireShrine", game::DungeonFloor::CRYPTS_3, game::CellType::FIRE_SHRINE},
                    StandCase{"BloodPortal", game::DungeonFloor::MOLTEN_CORE_3, game::CellType::BLOOD_PORTAL},
                    StandCase{"CupAltar", game::DungeonFloor::TEMPLE_3, game::CellType::CUP_OF_BLOOD_ALTAR}),
    [](const auto& info) { return std::string(info.param.name); });

// The living-flame quest's hero, holding the empty orb, fills it at the crypts' fire shrine with
// the press beside it.
TEST(LeversDoorsLadders, TheFireShrineFillsTheEmptyOrbOfTheLivingFlameQuest) {
  Visit visit;
  ASSERT_TRUE(
      visit.Play(game::CustomLocation::DUNGEON_BOSS, game::DungeonFloor::CRYPTS_3, game::Difficulty::NORMAL, 10));
  visit.ClearEnemies();
  game::Quest* quest = game::QuestManager::Instance().GetQuest(game::QuestId::QUEST_13_ACT4_LIVING_FLAME);
  ASSERT_NE(quest, nullptr);
  // Made available first and started second, with the result of the start asserted, so that the
  // shrine is used with the quest running.
  quest->MakeAvailable();
  ASSERT_TRUE(quest->StartQuest());
  game::PlayerEquipment& equipment = *Hero().equipment;
  // Starting the quest may already have handed over the orb. Adding another regardless could leave
  // an empty one behind after the filling and fail the last check on the orb.
  if (!equipment.HasItemType(game::CustomItemType::QUEST_ORB_EMPTY))
    equipment.AddLoot(game::CustomItemGenerator::GenerateQuestItem(game::CustomItemType::QUEST_ORB_EMPTY));
  game::FireShrineInteractable& shrine = *visit.rt.FindAll<game::FireShrineInteractable>(true).front();
  ASSERT_NE(shrine.cell, nullptr);
  ASSERT_TRUE(visit.UseFromBeside(*shrine.cell)) << "no free cell beside the shrine";
  visit.rt.StepFrames(300, kDelta);
  EXPECT_TRUE(equipment.HasItemType(game::CustomItemType::QUEST_ORB_LIVING_FLAME)) << "the orb was not filled";
  EXPECT_FALSE(equipment.HasItemType(game::CustomItemType::QUEST_ORB_EMPTY)) << "the empty orb stays";
  EXPECT_TRUE(shrine.activated);
}

// Each city holds one stash on its own cell.
class CityStash : public testing::TestWithParam<game::DungeonFloor> {};

// The stash must be the only one, and the link must hold both ways: the stash knows its cell, and
// the cell names the stash as its occupant.
TEST_P(CityStash, TheCityHoldsTheStashOnItsCell) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::CustomLocation::CITY, GetParam(), game::Difficulty::NORMAL, 10));
  const std::vector<game::StashInteractable*> stashes = visit.rt.FindAll<game::StashInteractable>(true);
  ASSERT_EQ(stashes.size(), 1u);
  ASSERT_NE(stashes[0]->cell, nullptr);
  EXPECT_EQ(stashes[0]->cell->cellType, game::CellType::STASH);
  EXPECT_EQ(stashes[0]->cell->GetOccupiedEntity(), stashes[0]);
}

INSTANTIATE_TEST_SUITE_P(Cities, CityStash,
                         testing::Values(game::DungeonFloor::MINES_1, game::DungeonFloor::ROCKY_HILLS_1),
                         [](const auto& info) { return "Floor" + std::to_string(static_cast<int>(info.param)); });

// Under a grid scheme the tiles far from the hero, behind the closed doors, are switched off before
// their enemies are placed: they are placed all the same, the exit tile's elite with them, whose
// fall opens the way down.
class TrappedFloorEnemies : public testing::TestWithParam<game::DungeonFloor> {};

TEST_P(TrappedFloorEnemies, SwitchedOffTilesGetTheirEnemiesAndTheElite) {
  Visit visit;
  // Committed ahead of Play because the scheme decides which tiles are switched off while the
  // floor is being set up.
  game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(game::ControlScheme::BUTTONS_STRAFING_BOTTOM));
  ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON, GetParam(), game::Difficulty::NORMAL, 10));
  ASSERT_FALSE(visit.rt.FindAll<game::EnemySpawner>(true).empty()) << "the floor has no enemy spots";
  int enemies = 0, elites = 0;
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
    if (const game::EnemyCharacter* enemy = ref.Get(); enemy && enemy->isAlive) {
      ++enemies;
      if (enemy->IsEliteEnemy()) ++elites;
    }
  // More than one, so an elite standing alone on the floor does not pass.
  EXPECT_GT(enemies, 1) << "the floor holds no enemies";
  EXPECT_GE(elites, 1) << "no elite guards the exit, so the exit never opens";
}

INSTANTIATE_TEST_SUITE_P(Floors, TrappedFloorEnemies,
                         testing::Values(game::DungeonFloor::MINES_2, game::DungeonFloor::HALLS_3),
                         [](const auto& info) { return "Floor" + std::to_string(static_cast<int>(info.param)); });

}  // namespace
