#include "selfchecks/AutoPlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomSkill.h"
#include "combat/PlayerSkills.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "platform/input/InputMapping.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"
#include "ui/frontend/FrontEndDriver.h"
#include "ui/screens/hud/UIButtonAction.h"
#include "selfchecks/AutoPlayGoals.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/PlayerStats.h"
#include "types/CustomScene.h"
#include "world/LevelInteractables.h"
#include "world/FireballBurningGround.h"
#include "world/QuestManager.h"
#include "world/StepTriggers.h"
#include "world/Traps.h"

namespace game {

namespace {

// The whole grid of a floor fits in one search.
constexpr int kSearchLimit = 4096;
// Frames to leave the game after a press before deciding again: the press is taken in the frame
// after it and the action it starts shows in the hero's state by then.
constexpr int kFramesAfterPress = 2;
// A worn potion is drunk in a fight below this share of the hero's health.
constexpr std::int32_t kDrinkBelowPercent = 40;
// Beside a boss or an elite a grid hero drinks below this share instead: their blows (and their
// helpers') take more than the potion gives back within its cooldown, and a drink held back to 40%
// came too late for the next one (the Warden fell to seed 1's necromancer with 135 of its 854
// health left, and to the mines' elite orc with 27 of its 198).
constexpr std::int32_t kDrinkAtStrongBelowPercent = 60;
// A grid hero turns to fight an enemy that goes for it within this many steps, before any chest
// or bag: one that walks on to a far chest is caught there from behind.
constexpr std::size_t kChaserSteps = 6;
// A grid hero who shoots looses its shots at an enemy on its row or column this many cells away at
// most, with nothing between (five cells: the ten units of scheme eight's shots).
constexpr int kShotCells = 5;
// Shots at one enemy that take no health for this long (five seconds; a grid shot takes about one)
// give it up as one fought from afar: something the cells do not hold stops them.
constexpr int kGridShotStallFrames = 720;
// A grid hero who shoots lets an enemy going for it come onto its row or column for this long (a
// second) before it takes a step towards it: one that steps as the hero steps never lines up.
constexpr int kLineUpFrames = 144;
constexpr int kLineUpLookFrames = 6;
// A freezing shot waits until the boss or the elite stands this near: loosed as it comes, its
// three seconds ran out on the walk.
constexpr int kFreezeCells = 1;
// A grid hero before a fire grate whose flames are up looks again this often until they go out.
constexpr int kFireLookFrames = 6;
// A grid Mage starts the lightning of its hands only at this share of its health or more: the
// lightning holds it for three seconds, with no drink.
constexpr std::int32_t kHandsFromPercent = 70;
// The cells a grid blink carries the hero forward.
constexpr int kBlinkCells = 3;
// A blink away lands this many cells (walked straight) from every enemy at least.
constexpr std::size_t kBlinkLandingClearCells = 3;
constexpr const char* kSkillActions[] = {PlayerControls::ACTION_USE_SKILL_1, PlayerControls::ACTION_USE_SKILL_2,
                                         PlayerControls::ACTION_USE_SKILL_3, PlayerControls::ACTION_USE_SKILL_4,
                                         PlayerControls::ACTION_USE_SKILL_5};

const Cell* CellOf(const CustomCharacter& character) { return AutoPlayCellOf(character); }

bool Fighting(const EnemyCharacter& enemy) {
  return enemy.isAlive && !enemy.deathStarted && enemy.spawned && !enemy.friendly &&
         enemy.sceneObject().activeInHierarchy() && CellOf(enemy);
}

std::vector<const EnemyCharacter*> LivingEnemies() {
  std::vector<const EnemyCharacter*> enemies;
  if (!CharacterManager::IsInstanceSet()) return enemies;
  for (const auto& ref : CharacterManager::Instance().enemyCharacters)
    if (const EnemyCharacter* enemy = ref.Get(); enemy && Fighting(*enemy)) enemies.push_back(enemy);
  return enemies;
}

// The hero wears neither a main nor a ranged weapon (a new hero before the tutorial's chests),
// under scheme eight, whose free walk passes an enemy standing beside it.
bool FreeHeroUnarmed() {
  const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  const PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr;
  const PlayerController* controller = hero ? hero->Controller() : nullptr;
  const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  return gear && gear->HasNoWeapon() && controls && controls->IsSchemeEight();
}

// The cell next to `cell` (no diagonal) in one of the four directions, or none.
bool NextTo(const Cell* a, const Cell* b) {
  const int dx = a->dataX - b->dataX, dy = a->dataY - b->dataY;
  return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
}

bool Strong(const EnemyCharacter& enemy) { return enemy.IsBossEnemy() || enemy.IsEliteEnemy(); }

// A boss or an elite stands beside the hero.
bool StrongEnemyBeside(const CustomCharacter& hero) {
  const Cell* here = CellOf(hero);
  for (const EnemyCharacter* enemy : LivingEnemies())
    if (Strong(*enemy) && here && NextTo(here, CellOf(*enemy))) return true;
  return false;
}

// A grid Mage may start the lightning of its hands, which holds it for three seconds with no drink:
// at 70% of its health or more and with one enemy beside it at most. Started at 106 of its 247
// health (and before, at 193, between the two) with an undead swordsman and a skeleton on either
// side on seed 1's crypts' third floor, the lightning ended at 34 and the Mage fell.
bool StandsTheHandsLightning(const CustomCharacter& hero) {
  CharacterStats* stats = hero.stats.Get();
  const Cell* here = CellOf(hero);
  if (!stats || !here || stats->CurrentHealth() * 100 < stats->MaxHealth() * kHandsFromPercent) return false;
  int beside = 0;
  for (const EnemyCharacter* enemy : LivingEnemies())
    if (NextTo(here, CellOf(*enemy))) ++beside;
  return beside < 2;
}

// A Mage that has learned no skill yet: its fireball is the first it learns.
bool GridMageWithoutSkill(PlayerCharacter& hero) {
  if (!hero.IsCharacterClass(CharacterClass::MAGE)) return false;
  PlayerSkills* tree = hero.skills.Get();
  const CustomSkill* fireball = tree ? tree->GetSkill(Skill::MAGE__FIREBALL) : nullptr;
  return fireball && !fireball->IsLearned();
}

using Goal = AutoPlayGoal;
using Plan = AutoPlayPlan;

// No walk of straight cell steps from `a` to `b` is shorter than this.
std::size_t StepsAtLeast(const Cell* a, const Cell* b) {
  if (!a || !b) return 0;
  return static_cast<std::size_t>(std::abs(a->dataX - b->dataX) + std::abs(a->dataY - b->dataY));
}

}  // namespace

bool AutoPlayNearestWalk(Cell* start, const std::vector<const Cell*>& goals, bool beside, Plan& plan, bool freeWalk) {
  DataModel* grid = DataModel::InstanceIfSet();
  if (!grid || !start) return false;
  for (const Cell* goal : goals)
    if (beside && NextTo(start, goal)) {
      plan.path.clear();
      plan.face = plan.target = goal;
      plan.reached = true;
      return true;
    }
  // The goals by the least walk they may have, ties in the list's order: one that cannot come
  // nearer than the walk found so far (or as near, listed after it) is not searched for.
  std::vector<std::pair<std::size_t, std::size_t>> order;
  order.reserve(goals.size());
  for (std::size_t i = 0; i < goals.size(); ++i) order.emplace_back(StepsAtLeast(start, goals[i]), i);
  std::sort(order.begin(), order.end());
  const auto beats = [](std::size_t steps, std::size_t index, std::size_t bestSteps, std::size_t bestIndex) {
    return steps < bestSteps || (steps == bestSteps && index < bestIndex);
  };
  for (const bool useLinks : {freeWalk, false}) {
    bool found = false;
    std::size_t bestSteps = 0, bestIndex = 0;
    for (const auto& [least, index] : order) {
      if (found && !beats(least, index, bestSteps, bestIndex)) {
        if (least > bestSteps) break;  // so is every goal after it
        continue;
      }
      const Cell* goal = goals[index];
      if (Cell::Same(start, goal)) continue;
      const CardinalSearch::Path& path = AutoPlayFindWalk(*grid, start, goal, useLinks, kSearchLimit);
      if (path.empty() || (found && !beats(path.size(), index, bestSteps, bestIndex))) continue;
      found = true;
      bestSteps = path.size();
      bestIndex = index;
      plan.path.assign(path.begin(), path.end() - (beside ? 1 : 0));
      plan.face = beside ? goal : nullptr;
      plan.target = goal;
      plan.reached = plan.path.empty();
    }
    if (found || !useLinks) return found;
  }
  return false;
}

namespace {

// An enemy going for the hero: attacking it, or in a fight with it.
bool ChasesHero(const EnemyCharacter& enemy, const CustomCharacter& hero) {
  const EnemyAIController* ai = enemy.Controller();
  const bool attacking = ai && ai->getState() == EnemyAIController::State::ATTACKING;
  return (attacking || enemy.inCombat) && ai && ai->targetCharacter.Get() == &hero;
}

// The grid hero's fight with the nearest enemy going for it within a few steps, beside it and
// facing it; none for an unarmed hero, whose weapon waits in a chest.
bool PlanFightWithChaser(PlayerCharacter& hero, Plan& plan) {
  const PlayerEquipment* gear = hero.equipment.Get();
  Cell* here = const_cast<Cell*>(CellOf(hero));
  if (!gear || gear->HasNoWeapon() || !here) return false;
  std::vector<const Cell*> goals;
  for (const EnemyCharacter* enemy : LivingEnemies())
    if (ChasesHero(*enemy, hero)) goals.push_back(CellOf(*enemy));
  Plan fight;
  if (goals.empty() || !AutoPlayNearestWalk(here, goals, true, fight, false) || fight.path.size() > kChaserSteps) return false;
  fight.goal = Goal::Enemy;
  plan = std::move(fight);
  return true;
}

// A grid Warden beside two enemies or more fights the one with the least health left (the plan's
// own on a tie): the walk goes to the one the game lists first, and seed 1's crypts' necromancer,
// coming up beside a skeleton the Warden had brought to 98 of its 265 health, drew the Warden's
// blows while the skeleton struck on beside it to the end. (Tried for the Ranger, who shoots, it
// was left out.)
void FightTheWeakestBeside(const PlayerCharacter& hero, Plan& plan) {
  const Cell* here = CellOf(hero);
  if (!hero.IsCharacterClass(CharacterClass::WARDEN) || plan.goal != Goal::Enemy || !plan.reached || !here) return;
  const auto health = [](const EnemyCharacter* enemy) {
    CharacterStats* stats = enemy->stats.Get();
    return stats ? stats->CurrentHealth() : std::numeric_limits<std::int32_t>::max();
  };
  const EnemyCharacter* weakest = nullptr;
  for (const EnemyCharacter* enemy : LivingEnemies())
    if (CellOf(*enemy) == plan.face) weakest = enemy;
  for (const EnemyCharacter* enemy : LivingEnemies())
    if (NextTo(here, CellOf(*enemy)) && (!weakest || health(enemy) < health(weakest))) weakest = enemy;
  if (weakest) plan.face = plan.target = CellOf(*weakest);
}

// The enemy nearest the hero on its row or column within a shot's reach with nothing between
// (every cell between walkable and free), and how many cells away; only those `wanted` says.
template <class Wanted>
std::pair<const EnemyCharacter*, int> EnemyOnTheLine(const Cell* here, Wanted&& wanted) {
  std::pair<const EnemyCharacter*, int> nearest{nullptr, kShotCells + 1};
  DataModel* grid = DataModel::InstanceIfSet();
  if (!grid || !here) return nearest;
  for (const EnemyCharacter* enemy : LivingEnemies()) {
    const Cell* there = CellOf(*enemy);
    const int dx = there->dataX - here->dataX, dy = there->dataY - here->dataY;
    const int cells = std::abs(dx) + std::abs(dy);
    if ((dx != 0 && dy != 0) || cells == 0 || cells >= nearest.second || !wanted(*enemy)) continue;
    const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    bool open = true;
    // (the enemy's own step onto the next cell holds it too)
    for (int k = 1; k < cells && open; ++k) {
      const Cell* between = grid->CellAt(here->dataX + sx * k, here->dataY + sy * k);
      open = between && between->walkable && !DataModel::IsCellOccupiedByAnotherEntity(between, enemy);
    }
    if (open) nearest = {enemy, cells};
  }
  return nearest;
}

}  // namespace

std::optional<std::array<engine::Vec3, 2>> AutoPlayWaysOutOfTheLine(engine::Vec3 caster, engine::Vec3 forward,
                                                                    engine::Vec3 hero, float reach) {
  // The line is a cell wide (cells are 2 units apart); a body half a unit wide is out of it
  // beyond this far from its middle, and a step of a cell and a half clears it from anywhere on it.
  constexpr float kHalfWidth = 1.6f;
  constexpr float kStep = 3.0f;
  forward.y = 0.0f;
  if (forward.SqrMagnitude() <= 1e-8f) return std::nullopt;
  forward = forward.Normalized();
  const engine::Vec3 right{forward.z, 0.0f, -forward.x};
  const engine::Vec3 offset{hero.x - caster.x, 0.0f, hero.z - caster.z};
  const float along = engine::Vec3::Dot(offset, forward), side = engine::Vec3::Dot(offset, right);
  if (along <= 0.0f || along > reach || std::fabs(side) >= kHalfWidth) return std::nullopt;
  const engine::Vec3 lean = side >= 0.0f ? right : -right;
  return std::array<engine::Vec3, 2>{hero + lean * kStep, hero - lean * kStep};
}

const CardinalSearch::Path& AutoPlayFindWalk(DataModel& grid, Cell* start, const Cell* goal, bool linked, int limit) {
  if (!linked) return grid.FindPath(start, const_cast<Cell*>(goal), true, limit);
  // The hero may leave its own cell every way (it stands off the centre), and the goal itself may
  // be entered even while it is occupied.
  const CardinalSearch::TraversePredicate links = [start, goal](const Cell* from, const Cell* to) {
    return Cell::Same(from, start) || Cell::Same(to, goal) ||
           from->HasSchemeEightConnection(DataModel::GetCellDirection(from, to));
  };
  return grid.FindPath(start, const_cast<Cell*>(goal), true, limit, false, links, nullptr);
}

// The grid's own cell under a character.
const Cell* AutoPlayCellOf(const CustomCharacter& character) {
  return character.lastOccupiedCell ? character.lastOccupiedCell : character.lastCellPosition;
}

bool AutoPlayGridHeroBusy(const CustomCharacter& hero) {
  return hero.movementStarted || hero.turning || !hero.idle || hero.attackStarted || hero.rangedAttackStarted ||
         hero.teleportInProgress || hero.teleportRequested;
}

const Cell* AutoPlayStepAcross(DataModel& grid, Cell* here, const Plan& plan) {
  const Cell* next = plan.path.empty() ? nullptr : plan.path.front();
  const Cell* there = plan.target;
  if (!here || !next || !there) return next;
  const int dx = there->dataX - here->dataX, dy = there->dataY - here->dataY;
  const Cell* toward = std::abs(dx) >= std::abs(dy) ? grid.CellAt(here->dataX + (dx > 0) - (dx < 0), here->dataY)
                                                    : grid.CellAt(here->dataX, here->dataY + (dy > 0) - (dy < 0));
  Cell* straight = toward ? grid.GetNeighbourCell(here, DataModel::GetCellDirection(here, toward)) : nullptr;
  Plan onward;
  if (!straight || Cell::Same(straight, next) || !DataModel::IsAvailable(straight) ||
      !AutoPlayNearestWalk(straight, {there}, true, onward, false) || onward.path.size() + 1 > plan.path.size())
    return next;
  return straight;
}

bool PlanAutoPlayGoal(Cell* here, Plan& plan, const std::vector<const Cell*>& skippedChests,
                      const std::vector<const Cell*>& skippedBags, bool freeWalk) {
  plan = Plan{};
  if (!here) return false;
  std::vector<const Cell*> goals;
  // The nearest enemy, by the walk to a cell beside it.
  for (const EnemyCharacter* enemy : LivingEnemies()) goals.push_back(CellOf(*enemy));
  if (AutoPlayNearestWalk(here, goals, true, plan, freeWalk)) plan.goal = Goal::Enemy;
  // Closed chests the hero may open come first (the first one holds the weapon), unless an enemy
  // stands beside the hero already and the hero has a weapon to fight it with: bare hands do not
  // win that fight, so an unarmed free-moving hero walks on to the chest.
  const CustomLevel* level = LevelManager::IsInstanceSet() ? LevelManager::Instance().dungeonLevel.Get() : nullptr;
  // The level's interactables, listed once a plan: the searches below change none of them.
  std::optional<std::vector<CustomInteractable*>> listed;
  const auto interactables = [&]() -> const std::vector<CustomInteractable*>& {
    if (!listed) listed = level->Interactables();
    return *listed;
  };
  if (level && (!(plan.goal == Goal::Enemy && plan.reached) || FreeHeroUnarmed())) {
    goals.clear();
    for (CustomInteractable* i : interactables())
      if (auto* chest = dynamic_cast<ChestInteractable*>(i);
          chest && chest->cell && !chest->activated && !chest->lootDropped && !chest->interactionInProgress &&
          (!chest->locked || chest->HasKey()) &&
          std::find(skippedChests.begin(), skippedChests.end(), chest->cell) == skippedChests.end())
        goals.push_back(chest->cell);
    if (Plan chestPlan; AutoPlayNearestWalk(here, goals, true, chestPlan, freeWalk)) {
      plan = std::move(chestPlan);
      plan.goal = Goal::Chest;
    }
  }
  // Loot bags on the floor are walked over, but for those given up.
  DataModel* grid = DataModel::InstanceIfSet();
  if (plan.goal == Goal::None && grid && engine::Runtime::HasCurrent()) {
    goals.clear();
    for (const LootDropTrigger* bag : LootDropTrigger::FindOnFloor())
      if (const Cell* c = bag->lootCollected ? nullptr : grid->GetCellAtPosition(bag->transform().position());
          c && std::find(skippedBags.begin(), skippedBags.end(), c) == skippedBags.end())
        goals.push_back(c);
    if (AutoPlayNearestWalk(here, goals, false, plan, freeWalk)) plan.goal = Goal::Bag;
  }
  // Then the open exit. A player learns that it opens from the level's message, while its door
  // may still be shut on a tile switched off far from the hero: it swings open once the hero nears.
  if (plan.goal == Goal::None && level) {
    goals.clear();
    // (the level's opened exits)
    for (CustomInteractable* i : interactables())
      if (const auto* exit = dynamic_cast<ExitDoorInteractable*>(i);
          exit && (exit->activated || exit->shouldOpen) && exit->cell && !exit->locked && !exit->interactionInProgress)
        goals.push_back(exit->cell);
    if (AutoPlayNearestWalk(here, goals, false, plan, freeWalk)) plan.goal = Goal::Exit;
  }
  // In the city the gate leads down: the hero uses it from beside, as a chest.
  if (plan.goal == Goal::None && level) {
    goals.clear();
    for (CustomInteractable* i : interactables())
      if (const auto* gate = dynamic_cast<CityEntryInteractable*>(i); gate && gate->cell) goals.push_back(gate->cell);
    if (AutoPlayNearestWalk(here, goals, true, plan, freeWalk)) plan.goal = Goal::Gate;
  }
  return plan.goal != Goal::None;
}

// The events the tally listens to; each handler holds the tally, so it may outlive the driver.
struct AutoPlayDriver::Watched {
  std::vector<engine::Ref<EnemyCharacter>> enemies;
};

struct AutoPlayDriver::FireGrates {
  bool found = false;
  std::vector<engine::Ref<FireTrapRepeat>> grates;
};

AutoPlayDriver::AutoPlayDriver()
    : tally_(std::make_shared<AutoPlayTally>()),
      watched_(std::make_unique<Watched>()),
      fireGrates_(std::make_unique<FireGrates>()) {}

AutoPlayDriver::~AutoPlayDriver() = default;

void AutoPlayDriver::Begin() {
  AutoTestVirtualActions::Enable();
  // The driver plays as a gamepad: the screens take focus and walk it by the UI actions.
  if (platform::InputSystem* input = platform::InputSystem::Find(); input && input->Joysticks().empty())
    input->ConnectJoystick("AutoPlay");
  held_.clear();
  wait_ = 0;
}

void AutoPlayDriver::End() {
  if (!held_.empty()) AutoTestVirtualActions::SetButton(held_, false);
  held_.clear();
  AutoTestVirtualActions::Disable();
}

void AutoPlayDriver::Tap(const std::string& action) {
  AutoTestVirtualActions::SetButton(action, true);
  held_ = action;
  lastAction_ = action;
  wait_ = kFramesAfterPress;
}

void AutoPlayDriver::Watch(PlayerCharacter& hero) {
  std::shared_ptr<AutoPlayTally> tally = tally_;
  if (watchedHero_ != &hero) {
    watchedHero_ = &hero;
    if (CharacterStats* stats = hero.stats.Get())
      if (Health* health = stats->HealthStat())
        health->OnDamageReceived.Add(
            [tally](Health*, const DamageReceivedEventArgs& e) { tally->damageTaken += e.DamageReceived; });
    if (PlayerEquipment* equipment = hero.equipment.Get())
      equipment->OnLootedItemsChange.Add([tally](PlayerEquipment*, const ItemDropEventArgs* e) {
        if (e && e->Item) ++tally->itemsPickedUp;
      });
  }
  if (!CharacterManager::IsInstanceSet()) return;
  auto& watched = watched_->enemies;
  std::erase_if(watched, [](const engine::Ref<EnemyCharacter>& e) { return !e.Get(); });
  for (const auto& ref : CharacterManager::Instance().enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    if (!enemy || !enemy->isAlive) continue;
    bool known = false;
    for (const auto& w : watched) known = known || w.Get() == enemy;
    if (known) continue;
    watched.push_back(enemy);
    CharacterStats* stats = enemy->stats.Get();
    Health* health = stats ? stats->HealthStat() : nullptr;
    if (!health) continue;
    const CustomCharacter* heroCharacter = &hero;
    health->OnDamageReceived.Add([tally, heroCharacter](Health*, const DamageReceivedEventArgs& e) {
      if (e.Attacker.Get() != heroCharacter) return;
      tally->damageDealt += e.DamageReceived;
      if (!e.IsAlive) ++tally->kills;
    });
  }
}

void AutoPlayDriver::Tick() {
  if (!held_.empty()) {
    AutoTestVirtualActions::SetButton(held_, false);
    held_.clear();
  }
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  if (!hero) return;
  Watch(*hero);
  if (heroHealthCap)
    if (CharacterStats* stats = hero->stats.Get())
      if (Health* health = stats->HealthStat(); health && health->StatCurrentValue() > *heroHealthCap)
        health->SetStatCurrentValue(*heroHealthCap);
  if (TickEntryCityDialog()) return;
  if (TickCity(*hero) || TickPoints(*hero)) return;
  if (TickLoot(*hero)) return;
  if (PlayerController* controller = hero->Controller())
    if (const PlayerControls* controls = controller->controls.Get(); controls && controls->IsSchemeEight()) {
      TickSchemeEight(*hero);
      return;
    }
  CountStep(CellOf(*hero));
  if (wait_ > 0) {
    --wait_;
    return;
  }
  if (!hero->isAlive || !hero->spawned || GameManager::IsGamePaused()) return;
  if (AutoPlayGridHeroBusy(*hero)) return;
  Decide(*hero);
}

void AutoPlayDriver::CountStep(const Cell* here) {
  if (!here || (here->dataX == lastCellX_ && here->dataY == lastCellY_)) return;
  if (lastCellX_ >= 0) ++tally_->cellsWalked;
  lastCellX_ = here->dataX;
  lastCellY_ = here->dataY;
}

bool AutoPlayDriver::Decide(PlayerCharacter& hero) {
  Plan plan;
  // No rest while an enemy is on the hero's heels.
  const bool chased = PlanFightWithChaser(hero, plan);
  if (!chased && !PlanAutoPlayGoal(const_cast<Cell*>(CellOf(hero)), plan)) return false;
  if (FightOnTheLine(hero, plan, chased)) return true;
  if (!chased && RestOnGrid(hero, plan)) return true;
  if (!plan.reached) return StepTowards(hero, StepOnTheLine(hero, plan));
  FightTheWeakestBeside(hero, plan);
  if (Face(hero, plan.face)) return true;
  const std::int32_t drinkBelow = StrongEnemyBeside(hero) ? kDrinkAtStrongBelowPercent : kDrinkBelowPercent;
  if (plan.goal == Goal::Enemy && (DrinkBelow(hero, drinkBelow) || UseReadySkill(hero))) return true;
  Tap(PlayerControls::ACTION_ATTACK_INTERACT);
  return true;
}

bool AutoPlayDriver::FightOnTheLine(PlayerCharacter& hero, const Plan& plan, bool chased) {
  // Shot at: an enemy going for the hero, or, while the hero goes for an enemy and does not rest,
  // any it may shoot; not one its shots were found not to hurt.
  const auto wanted = [&](const EnemyCharacter& enemy) {
    return AutoPlayShootsFromAfar(hero, enemy) &&
           std::find(notFromAfar_.begin(), notFromAfar_.end(), &enemy) == notFromAfar_.end() &&
           (ChasesHero(enemy, hero) || (plan.goal == Goal::Enemy && !resting_));
  };
  const Cell* here = CellOf(hero);
  const auto [enemy, cells] = EnemyOnTheLine(here, wanted);
  const int frame = engine::Runtime::Current().frameCount();
  if (!enemy) {
    shotAt_ = nullptr;
    // The enemy on its heels is let come onto the line for a while, then stepped towards once.
    const EnemyCharacter* chaser = nullptr;
    for (const EnemyCharacter* e : LivingEnemies())
      if (chased && CellOf(*e) == plan.target) chaser = e;
    if (chaser && wanted(*chaser)) {
      if (lineUpSince_ < 0) lineUpSince_ = frame;
      if (frame - lineUpSince_ <= kLineUpFrames) {
        wait_ = kLineUpLookFrames;
        return true;
      }
    }
    lineUpSince_ = -1;
    return false;
  }
  lineUpSince_ = -1;
  if (ShotsStalled(enemy, frame, kGridShotStallFrames)) return false;
  if (cells == 1 && BlinkAway(hero, CellOf(*enemy))) return true;
  if (FreezeTheStrongest(hero, wanted)) return true;
  if (Face(hero, CellOf(*enemy))) return true;
  // A Mage with no skill yet has its wand alone: seed 1's fell to the tutorial's elite orc with the
  // orc at 25 of its 198, the potion drunk at 40 % too late to carry it through.
  const std::int32_t drinkBelow =
      GridMageWithoutSkill(hero) && StrongEnemyBeside(hero) ? kDrinkAtStrongBelowPercent : kDrinkBelowPercent;
  if (DrinkBelow(hero, drinkBelow) || UseReadySkill(hero, false, FreezeReserve(hero), cells)) return true;
  Tap(PlayerControls::ACTION_ATTACK_INTERACT);
  return true;
}

std::int32_t AutoPlayDriver::FreezeReserve(PlayerCharacter& hero) {
  PlayerSkills* tree = hero.skills.Get();
  const CustomSkill* freeze = tree ? tree->GetSkill(Skill::RANGER__FREEZING_SHOT) : nullptr;
  if (!freeze || !freeze->IsLearned() || freeze->slot < 0) return 0;
  for (const EnemyCharacter* enemy : LivingEnemies())
    if (Strong(*enemy) && ChasesHero(*enemy, hero)) return freeze->energyRequired;
  return 0;
}

bool AutoPlayDriver::FreezeTheStrongest(PlayerCharacter& hero,
                                        const std::function<bool(const EnemyCharacter&)>& wanted) {
  const int slot = ReadySkillSlot(hero, Skill::RANGER__FREEZING_SHOT);
  if (slot == 0) return false;
  const auto strong = [&](const EnemyCharacter& enemy) {
    return wanted(enemy) && Strong(enemy) && !enemy.frozen;
  };
  const auto [enemy, cells] = EnemyOnTheLine(CellOf(hero), strong);
  if (!enemy || cells > kFreezeCells) return false;
  if (Face(hero, CellOf(*enemy))) return true;
  Tap(kSkillActions[slot - 1]);
  return true;
}

bool AutoPlayDriver::BlinkAway(PlayerCharacter& hero, const Cell* enemy) {
  DataModel* grid = DataModel::InstanceIfSet();
  const Cell* here = CellOf(hero);
  // Ready but for the way the hero faces: the blink goes forward, and the turn away passes a side
  // it may not blink to. Asked only of the whole blink, the turn there was given up halfway for a
  // turn back to the enemy, and seed 1's Mage turned between the two on the halls' first floor
  // until a blue hobgoblin beside it killed it.
  const int slot = ReadySkillSlot(hero, Skill::MAGE__BLINK, false);
  if (!grid || !here || slot == 0 || Cell::Same(here, blinkRefusedAt_)) return false;
  // Only along free cells, the blink's reach of them.
  const Orientation away = OrientationMethods::GetOpposite(DataModel::GetCellDirection(here, enemy));
  const Cell* cell = here;
  for (int k = 0; k < kBlinkCells; ++k) {
    cell = grid->GetNeighbourCell(cell, away);
    if (!DataModel::IsAvailable(cell)) return false;
  }
  // Not into another enemy's reach: blinking from a goblin, seed 1's Mage landed beside the halls'
  // elite hobgoblin and fell there.
  for (const EnemyCharacter* other : LivingEnemies())
    if (StepsAtLeast(cell, CellOf(*other)) < kBlinkLandingClearCells) return false;
  if (Face(hero, grid->GetNeighbourCell(here, away))) return true;
  // Facing away, the game may still refuse it: then not from this cell again.
  if (ReadySkillSlot(hero, Skill::MAGE__BLINK) != slot) {
    blinkRefusedAt_ = here;
    return false;
  }
  Tap(kSkillActions[slot - 1]);
  return true;
}

const Cell* AutoPlayDriver::StepOnTheLine(PlayerCharacter& hero, const Plan& plan) {
  const Cell* next = plan.path.front();
  Cell* here = const_cast<Cell*>(CellOf(hero));
  if (!Cell::Same(here, steppedTo_)) {
    steppedFrom_ = steppedTo_;
    steppedTo_ = here;
  }
  // Only a step back onto the cell just left is put aside.
  if (!Cell::Same(next, steppedFrom_)) return next;
  const EnemyCharacter* enemy = nullptr;
  for (const EnemyCharacter* e : LivingEnemies())
    if (plan.goal == Goal::Enemy && CellOf(*e) == plan.target) enemy = e;
  DataModel* grid = DataModel::InstanceIfSet();
  // The Ranger's: for the Mage, whose blink and bolts keep it on other ways, it cost a floor.
  if (!enemy || !grid || !here || !hero.IsCharacterClass(CharacterClass::RANGER) || !AutoPlayShootsFromAfar(hero, *enemy))
    return next;
  return AutoPlayStepAcross(*grid, here, plan);
}

bool AutoPlayDriver::StepTowards(PlayerCharacter& hero, const Cell* next) {
  // Forward steps are the quick ones: the hero turns the way it goes first.
  if (Face(hero, next)) return true;
  // Flames ahead are waited out, as a player waits before a burning grate; out of them, the grate
  // stays cold for three seconds, time enough to cross it. Where they reach the hero already, it
  // walks on: standing still there burns it for as long as it waits.
  if (FlamesReach(hero, next) && !FlamesReach(hero, CellOf(hero))) {
    wait_ = kFireLookFrames;
    return true;
  }
  Tap(PlayerControls::ACTION_MOVE_FORWARD);
  return true;
}

bool AutoPlayDriver::FlamesReach(const PlayerCharacter& hero, const Cell* cell) {
  if (!cell) return false;
  FireGrates& fire = *fireGrates_;
  if (!fire.found) {
    if (!engine::Runtime::HasCurrent()) return false;
    fire.found = true;
    for (FireTrapRepeat* grate : engine::Runtime::Current().FindAll<FireTrapRepeat>())
      // (a fireball's burning ground comes and goes; only the level's grates stay)
      if (!dynamic_cast<FireballBurningGround*>(grate)) fire.grates.emplace_back(grate);
  }
  // The hero's body as it would stand on the cell: a grate's flames fill its block, which is wider
  // than a cell, so they burn the cells beside the grate's own too.
  const PlayerController* controller = hero.Controller();
  const engine::Collider* body = controller ? controller->characterCollider.Get() : nullptr;
  engine::Bounds there = body ? body->bounds() : engine::Bounds{};
  const engine::Vec3 shift = cell->GetPos() - hero.transform().position();
  there.center.x += shift.x;
  there.center.z += shift.z;
  if (!body) there.center.y = cell->GetPos().y;
  for (const engine::Ref<FireTrapRepeat>& ref : fire.grates) {
    const FireTrapRepeat* grate = ref.Get();
    const engine::ParticleSystem* flames = grate ? grate->fireParticles.Get() : nullptr;
    const engine::Collider* burning = grate ? grate->fireCollider.Get() : nullptr;
    if (burning && ((flames && flames->isPlaying()) || burning->enabled()) && burning->bounds().Intersects(there))
      return true;
  }
  return false;
}

bool AutoPlayDriver::Face(PlayerCharacter& hero, const Cell* target) {
  if (!target) return false;
  const Orientation way = DataModel::GetCellDirection(CellOf(hero), target);
  if (way == hero.orientation || way == Orientation::CENTER) return false;
  Tap(way == OrientationMethods::GetPrevious(hero.orientation) ? PlayerControls::ACTION_TURN_LEFT
                                                               : PlayerControls::ACTION_TURN_RIGHT);
  return true;
}

const UIButtonAction* AutoPlayDriver::SkillButton(PlayerCharacter& hero, int slot, bool possibleHere) {
  PlayerController* controller = hero.Controller();
  PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  if (!controls) return nullptr;
  const engine::Ref<UIButtonAction>* buttons[] = {&controls->slot1Button, &controls->slot2Button,
                                                  &controls->slot3Button, &controls->slot4Button,
                                                  &controls->slot5Button};
  const UIButtonAction* button = buttons[slot - 1]->Get();
  CustomSkill* skill = button ? button->skill.Get() : nullptr;
  if (!button || !button->IsWaitingForReadiness() ||
      !(possibleHere ? button->CanPeformIfIdle() : button->CanPerformSoon()) || !skill ||
      !skill->HasEnoughEnergyToUse() || (possibleHere && !skill->SkillPossible()))
    return nullptr;
  return button;
}

int AutoPlayDriver::ReadySkillSlot(PlayerCharacter& hero, Skill id, bool possibleHere) {
  for (int n = 1; n <= 5; ++n)
    if (const UIButtonAction* button = SkillButton(hero, n, possibleHere); button && button->skill.Get()->id == id) return n;
  return 0;
}

namespace {

// The cells along the line a grid skill reaches an enemy at: the frost nova's ring takes the cells
// around the hero, the lightning of the Mage's hands its facing cell and the one beyond.
int GridSkillReachCells(Skill id) {
  if (id == Skill::MAGE__FROST_NOVA) return 1;
  if (id == Skill::MAGE__LIGHTNING_HANDS) return 2;
  return std::numeric_limits<int>::max();
}

}  // namespace

bool AutoPlayDriver::UseReadySkill(PlayerCharacter& hero, bool blink, std::int32_t keepEnergy, int cells) {
  CharacterStats* stats = hero.stats.Get();
  const Energy* energy = stats ? stats->EnergyStat() : nullptr;
  const std::int32_t spare = energy ? energy->CurrentEnergy() - keepEnergy : 0;
  // Round the slots, so that every ready skill gets its turn.
  for (int k = 0; k < 5; ++k) {
    const int n = (nextSkill_ - 1 + k) % 5 + 1;
    const UIButtonAction* button = SkillButton(hero, n);
    const CustomSkill* skill = button ? button->skill.Get() : nullptr;
    if (!skill || (!blink && skill->id == Skill::MAGE__BLINK)) continue;
    // Cast at an enemy beyond its reach, the hands' lightning held the Mage for three seconds and
    // hit nothing, and the frost nova froze nothing.
    if (cells > GridSkillReachCells(skill->id)) continue;
    if (gridClass_ == CharacterClass::MAGE && skill->id == Skill::MAGE__LIGHTNING_HANDS && !StandsTheHandsLightning(hero)) continue;
    if (keepEnergy > 0 && (skill->id == Skill::RANGER__FREEZING_SHOT || skill->energyRequired > spare)) continue;
    nextSkill_ = n % 5 + 1;
    Tap(kSkillActions[n - 1]);
    return true;
  }
  return false;
}

bool AutoPlayDriver::DrinkWhenLow(PlayerCharacter& hero) { return DrinkBelow(hero, kDrinkBelowPercent); }

bool AutoPlayDriver::DrinkBelow(PlayerCharacter& hero, std::int32_t percent) {
  CharacterStats* stats = hero.stats.Get();
  PlayerController* controller = hero.Controller();
  PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  if (!stats || !controls || stats->CurrentHealth() * 100 >= stats->MaxHealth() * percent) return false;
  const UIButtonAction* button = controls->healingButton.Get();
  CustomSkill* potion = button ? button->skill.Get() : nullptr;
  if (!button || !button->ButtonShown() || !button->IsWaitingForReadiness() || !button->CanPeformIfIdle() || !potion ||
      !potion->SkillPossible())
    return false;
  Tap(PlayerControls::ACTION_DRINK_POTION);
  return true;
}

const char* ToString(AutoPlayOutcome outcome) {
  switch (outcome) {
    case AutoPlayOutcome::Completed: return "completed";
    case AutoPlayOutcome::Died: return "died";
    case AutoPlayOutcome::FrameCap: return "frame cap";
    case AutoPlayOutcome::NotStarted: return "not started";
    case AutoPlayOutcome::Interrupted: return "interrupted";
    case AutoPlayOutcome::ActCompleted: return "act completed";
    case AutoPlayOutcome::SaveFailed: return "save failed";
  }
  return "unknown";
}

namespace {

void Note(PlayerCharacter& hero, AutoPlayResult& result) {
  if (const PlayerStats* stats = hero.Stats()) result.heroLevel = stats->CurrentLevel();
  result.deaths = hero.charDeaths;
  if (const PlayerEquipment* equipment = hero.equipment.Get()) result.gold = equipment->money;
  // Counted in place: this runs every frame.
  if (const QuestManager* quests = QuestManager::InstanceIfSet())
    result.questsCompleted = static_cast<int>(std::count_if(quests->quests.begin(), quests->quests.end(),
                                                            [](const auto& q) { return q.state == QuestState::COMPLETED; }));
}

// Plays the loaded scene with the driver until it is left (the game manager goes with it), the
// hero dies or `more` says no.
AutoPlayOutcome PlayScene(AutoPlayDriver& driver, AutoPlayResult& result, const std::function<bool()>& more,
                          const std::function<void()>& frame) {
  while (more()) {
    if (!GameManager::IsInstanceSet()) return AutoPlayOutcome::Completed;
    if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter()) {
      Note(*hero, result);
      if (!hero->isAlive) return AutoPlayOutcome::Died;
    }
    driver.Tick();
    frame();
  }
  return AutoPlayOutcome::FrameCap;
}

engine::SceneObject* Shown(const char* name) {
  engine::SceneObject* object = engine::Runtime::Current().FindByName(name);
  return object && object->activeInHierarchy() ? object : nullptr;
}

// The act whose end picture is up in the level-end scene (0: none).
int ActEndShown() {
  if (Shown("EndDialogAct1")) return 1;
  if (Shown("EndDialogAct2")) return 2;
  return 0;
}

// From a left level to the next one played, as a player goes on: the level-end screen's plain
// reward, then the loading screen's Continue. False when the frames ran out first. An act's end
// picture, when it comes, is passed by its button and ends the way there (`act` tells which).
bool PassScreens(const std::function<bool()>& more, const std::function<void()>& frame, int& act) {
  AutoTestVirtualActions::Enable();
  while (more()) {
    if (GameManager::IsInstanceSet() && GameManager::Instance().levelLoaded) return true;
    const std::string scene = engine::Runtime::Current().GetActiveScene().name();
    engine::SceneObject* button = nullptr;
    if (scene == CustomScene::UI_LEVEL_COMPLETE) {
      if (const int ended = ActEndShown(); ended && (button = Shown("EndDialogContinueButton"))) {
        PressUiButton(*button, frame, more);
        // The press saves the hero in the city and leaves for the loading screen.
        while (more() && engine::Runtime::Current().GetActiveScene().name() == CustomScene::UI_LEVEL_COMPLETE) frame();
        act = ended;
        return true;
      }
      button = Shown("SingleBonusMoneyButton");
      if (!button) button = Shown("BonusMoneyButton");
    } else if (scene == CustomScene::UI_LOADING_SCREEN) {
      button = Shown("ContinueButton");
    }
    if (button)
      PressUiButton(*button, frame, more);
    else
      frame();
  }
  return false;
}

bool InCity() {
  return LevelManager::IsInstanceSet() && LevelManager::Instance().currentLocation == CustomLocation::CITY;
}

// A death the game restarts the level after (not a hardcore hero's), and the run has deaths left.
bool MayPlayOnAfterDeath(const AutoPlayResult& result, const AutoPlaySettings& settings) {
  const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  return hero && !hero->hardcore && result.deaths < settings.deathsToEnd;
}

void Add(AutoPlayTally& sum, const AutoPlayTally& leg) {
  sum.cellsWalked += leg.cellsWalked;
  sum.kills += leg.kills;
  sum.damageDealt += leg.damageDealt;
  sum.damageTaken += leg.damageTaken;
  sum.itemsPickedUp += leg.itemsPickedUp;
}

}  // namespace

AutoPlayResult RunAutoPlay(engine::Runtime& runtime, const std::function<void()>& step, int maxFrames,
                           const std::function<bool()>& stop, const AutoPlaySettings& settings) {
  AutoPlayResult result;
  CustomSceneManager::LoadScene(CustomScene::GAME_MAIN);
  bool interrupted = false;
  // A save that did not reach the disk ends the run: the floors after it could not be kept.
  const auto saveFailed = [&] {
    if (!result.saveFailure.empty()) return true;
    GameData* data = GameData::InstanceIfSet();
    if (!data) return false;
    data->TellSaveFailure();
    if (data->lastFailedSave) result.saveFailure = *data->lastFailedSave;
    return data->lastFailedSave.has_value();
  };
  auto more = [&] {
    if (result.frames >= maxFrames) return false;
    if (stop && stop()) interrupted = true;
    return !interrupted && !saveFailed();
  };
  auto frame = [&] {
    step();
    ++result.frames;
  };
  auto loaded = [] { return GameManager::IsInstanceSet() && GameManager::Instance().levelLoaded; };
  while (more() && !loaded()) frame();
  if (!loaded()) {
    result.outcome = interrupted                     ? AutoPlayOutcome::Interrupted
                     : !result.saveFailure.empty()   ? AutoPlayOutcome::SaveFailed
                                                     : AutoPlayOutcome::NotStarted;
    result.runFrames = runtime.frameCount();
    return result;
  }
  if (LevelManager::IsInstanceSet())
    if (const DungeonCreator* creator = LevelManager::Instance().dungeonCreator.Get())
      result.layoutSeed = creator->generatedSeed;
  // One driver a level: what it learnt of a level (its chests, where it rests) ends with it.
  for (bool first = true;; first = false) {
    if (!first && !PassScreens(more, frame, result.actCompleted)) {
      result.outcome = AutoPlayOutcome::FrameCap;
      break;
    }
    if (result.actCompleted) {
      result.outcome = AutoPlayOutcome::ActCompleted;
      break;
    }
    const bool city = InCity();
    AutoPlayDriver driver;
    driver.heroHealthCap = settings.heroHealthCap;
    driver.Begin();
    const int levelStart = result.frames;
    const auto moreOnLevel = [&] {
      return (settings.levelFrameCap <= 0 || result.frames - levelStart < settings.levelFrameCap) && more();
    };
    result.outcome = PlayScene(driver, result, moreOnLevel, frame);
    driver.End();
    Add(result.tally, driver.tally());
    if (result.outcome == AutoPlayOutcome::Died && MayPlayOnAfterDeath(result, settings)) {
      // The death sequence restarts the level: its scene goes, and the loading screen leads back.
      while (more() && GameManager::IsInstanceSet()) frame();
      continue;
    }
    if (result.outcome != AutoPlayOutcome::Completed) break;
    if (!city) ++result.floorsCompleted;
    if (result.floorsCompleted >= settings.floors) break;
  }
  if (interrupted) result.outcome = AutoPlayOutcome::Interrupted;
  else if (!result.saveFailure.empty()) result.outcome = AutoPlayOutcome::SaveFailed;
  // The death's own work (its saves, a hardcore hero's removal) plays out before the run ends.
  if (result.outcome == AutoPlayOutcome::Died)
    for (int i = 0; i < settings.framesAfterDeath && !(stop && stop()); ++i) frame();
  result.runFrames = runtime.frameCount();
  return result;
}

namespace {

std::string OutcomeText(const AutoPlayResult& r) {
  if (r.outcome == AutoPlayOutcome::ActCompleted) return "act " + std::to_string(r.actCompleted) + " completed";
  if (r.outcome == AutoPlayOutcome::SaveFailed) return "save failed: " + r.saveFailure;
  return ToString(r.outcome);
}

}  // namespace

std::string AutoPlaySummary(std::uint32_t seed, const AutoPlayResult& r) {
  return "autoplay: seed " + std::to_string(seed) + ", layout " + (r.layoutSeed.empty() ? "-" : r.layoutSeed) + ", " +
         std::to_string(r.runFrames) + " frames, " + std::to_string(r.tally.cellsWalked) + " cells walked, " +
         std::to_string(r.tally.kills) + (r.tally.kills == 1 ? " kill, " : " kills, ") + std::to_string(r.tally.damageDealt) + " damage dealt, " +
         std::to_string(r.tally.damageTaken) + " damage taken, " + std::to_string(r.tally.itemsPickedUp) +
         " items picked up: " + OutcomeText(r);
}

std::string AutoPlayRunSummary(int floors, const AutoPlayResult& r) {
  return "autoplay run: " + std::to_string(r.floorsCompleted) + " of " + std::to_string(floors) +
         (floors == 1 ? " floor completed, hero level " : " floors completed, hero level ") +
         std::to_string(r.heroLevel) + ", " + std::to_string(r.tally.kills) + (r.tally.kills == 1 ? " kill, " : " kills, ") +
         std::to_string(r.deaths) + (r.deaths == 1 ? " death, " : " deaths, ") + std::to_string(r.gold) + " gold, " +
         std::to_string(r.questsCompleted) + (r.questsCompleted == 1 ? " quest completed, " : " quests completed, ") +
         std::to_string(r.runFrames) + " frames: " + OutcomeText(r);
}

}  // namespace game
