// The floor played by itself under scheme eight. The goals and the walk in cells are the grid
// driver's; the hero is moved the way a player on scheme eight moves it: the movement stick is
// held towards the next cell of the walk, measured against the camera's heading as the player sees
// it on screen, and let go where the hero acts. Attacks and openings are taps of "Attack/Interact"
// and the skill actions; the scheme's own targeting turns the hero to what it attacks, and a chest
// is opened once the game offers it.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "dungeon/Cell.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/AutoPlayGoals.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"

namespace game {

namespace {

// Decisions are taken every few frames while the stick is held; it stays as it is in between.
constexpr int kFramesBetweenDecisions = 4;
// A cell of the walk counts as passed this close to its centre (cells are 2 units apart).
constexpr float kPassedCellDistance = 0.6f;
// The small push that turns the hero towards what it opens.
constexpr float kNudge = 0.3f;
// Decisions spent beside a chest the game does not offer before the hero passes it over.
constexpr int kChestPatience = 36;
// An enemy beside the hero (cells are 2 units apart) stands at most this far from it.
constexpr float kEnemyReach = 2.6f;
// Below this share of its health, with no enemy beside it, the hero walks back to where it
// started the floor and rests until it is nearly whole again: health comes back only out of combat.
constexpr std::int32_t kRestBelowPercent = 70;
constexpr std::int32_t kRestedPercent = 95;
// A rest that gives no health for this long (an enemy keeps the hero in combat) is given up
// until the hero is hurt further.
constexpr int kRestStallFrames = 4320;
constexpr int kRestSearchLimit = 4096;
// A rest in combat that gives nothing for this long (a second) drinks the worn potion.
constexpr int kRestInCombatDrinkFrames = 144;
// A resting hero under a grid scheme looks again after this many frames.
constexpr int kGridRestLookFrames = 30;
// A walk counts as stuck after this many decisions (about four seconds) within this distance of
// where they began (a hero pushed back and forth by what it bumps into stays within it).
constexpr int kStuckDecisions = 120;
// The walking decisions a loot bag may take before it is given up (about 40 s of walking; a walk
// across the largest floor takes under 20): a bag the walk never reaches (dropped where the
// hero's body does not fit, or the grid's way there is blocked by what it does not hold) would
// hold the hero for the rest of the run.
constexpr int kBagPatience = 600;
constexpr float kStuckDistance = 0.5f;

// A hero who fights with a bow or a wand shoots an enemy it sees this close (five cells) instead
// of walking up to it, and backs off from one that comes nearer than this.
constexpr float kShootRange = 10.0f;
constexpr float kBackOffDistance = 4.0f;
// A back-off lasts this many frames (half a second at 144 frames a second), then the hero turns
// and shoots: a quarter of a second left the cave troll at the Mage's heels.
constexpr int kBackOffFrames = 72;
// The cells of the way in remembered to back off along.
constexpr std::size_t kCameByCells = 64;
// Shots and back-offs that take no health for this long (three seconds) give the enemy up as one
// fought from afar.
constexpr int kShotStallFrames = 432;
// A telegraphed blow reaches this far along the line before its caster (the troll's wave runs
// three cells, a breath two), and the hero steps out of it for at most this long (the wind-up
// and the wave's sweep).
constexpr float kTelegraphedReach = 7.5f;
constexpr int kSidestepFrames = 216;

engine::Vec3 Flat(engine::Vec3 v) {
  v.y = 0.0f;
  return v.SqrMagnitude() > 1e-8f ? v.Normalized() : engine::Vec3{};
}

float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The cell a free-moving hero stands on: the nearest walkable one the game tracks for it.
const Cell* HeroCell(const PlayerCharacter& hero) {
  return hero.lastCellPosition ? hero.lastCellPosition : AutoPlayCellOf(hero);
}

// The living enemy on the cell, if any.
const EnemyCharacter* EnemyOn(const Cell* cell) {
  if (cell && CharacterManager::IsInstanceSet())
    for (const auto& ref : CharacterManager::Instance().enemyCharacters)
      if (const EnemyCharacter* enemy = ref.Get(); enemy && enemy->isAlive && AutoPlayCellOf(*enemy) == cell)
        return enemy;
  return nullptr;
}

// Where the enemy on the cell stands (the cell's centre without one).
engine::Vec3 EnemyPositionOn(const Cell* cell) {
  const EnemyCharacter* enemy = EnemyOn(cell);
  return enemy ? enemy->transform().position() : cell->position;
}

// The enemy has begun one of its special attacks (its wind-up plays before the blow lands).
bool WindsUpASpecialAttack(const EnemyCharacter& enemy) {
  const CustomController* controller = enemy.controller.Get();
  if (!enemy.isAlive || !enemy.attackStarted || !enemy.usedAttack || !controller) return false;
  return std::any_of(controller->specialAttacks.begin(), controller->specialAttacks.end(),
                     [&](const auto& special) { return special && special->name == enemy.usedAttack->name; });
}

// The nearest living enemy within a blow's reach of the hero, wherever its cell lies.
const EnemyCharacter* EnemyAtTheHerosSide(const PlayerCharacter& hero) {
  const EnemyCharacter* nearest = nullptr;
  float best = kEnemyReach;
  if (CharacterManager::IsInstanceSet())
    for (const auto& ref : CharacterManager::Instance().enemyCharacters)
      if (const EnemyCharacter* enemy = ref.Get(); enemy && enemy->isAlive)
        if (const float d = FlatDistance(hero.transform().position(), enemy->transform().position()); d <= best) {
          best = d;
          nearest = enemy;
        }
  return nearest;
}

bool Busy(const PlayerCharacter& hero) {
  return hero.attackStarted || hero.rangedAttackStarted || hero.teleportInProgress || hero.teleportRequested;
}

}  // namespace

bool AutoPlayShootsFromAfar(const PlayerCharacter& hero, const EnemyCharacter& enemy) {
  const PlayerEquipment* equipment = hero.equipment.Get();
  const PlayerController* controller = hero.Controller();
  const bool keepsAway =
      !equipment || !equipment->mainWeapon || enemy.IsBossEnemy() || hero.characterClass == CharacterClass::RANGER;
  return equipment && equipment->rangedWeapon && keepsAway && controller && controller->hasRangedAttack;
}

void AutoPlayDriver::Steer(PlayerCharacter& hero, engine::Vec3 towards, float magnitude) {
  engine::Vec2 stick{};
  const engine::Vec3 way = Flat(towards - hero.transform().position());
  if (magnitude > 0.0f && way.SqrMagnitude() > 0.0f) {
    // Up on the stick is the camera's heading on screen (the hero's own without a camera).
    const engine::SceneObject* rig = hero.cameraBack.Get();
    engine::Vec3 forward = Flat(rig ? rig->transform().forward() : hero.transform().forward());
    if (forward.SqrMagnitude() <= 0.0f) forward = Flat(hero.transform().forward());
    const engine::Vec3 right{forward.z, 0.0f, -forward.x};
    stick = engine::Vec2{engine::Vec3::Dot(way, right), engine::Vec3::Dot(way, forward)} * magnitude;
  }
  if (stick.x == stick_.x && stick.y == stick_.y) return;
  stick_ = stick;
  AutoTestVirtualActions::SetAxis(PlayerControls::ACTION_MOVE_HORIZONTAL, stick.x);
  AutoTestVirtualActions::SetAxis(PlayerControls::ACTION_MOVE_VERTICAL, stick.y);
}

void AutoPlayDriver::TickSchemeEight(PlayerCharacter& hero) {
  CountStep(HeroCell(hero));
  if (!hero.isAlive || !hero.spawned || GameManager::IsGamePaused()) {
    Steer(hero, {}, 0.0f);
    return;
  }
  if (wait_ > 0) --wait_;
  // Standing with nothing pressed, the hero gets its next decision at once.
  const bool standingIdle = wait_ == 0 && stick_.SqrMagnitude() <= 0.0f;
  if (thinkIn_ > 0 && !standingIdle) {
    --thinkIn_;
    return;
  }
  thinkIn_ = kFramesBetweenDecisions;
  AutoPlayPlan plan;
  if (!PlanAutoPlayGoal(const_cast<Cell*>(HeroCell(hero)), plan, unopenedChests_, skippedBags_, walkLinks_)) {
    Steer(hero, {}, 0.0f);
    return;
  }
  FightWhatStandsAtTheSide(hero, plan);
  if (StepOutOfTelegraphedBlow(hero)) return;
  if (Rest(hero, plan)) return;
  ActSchemeEight(hero, plan);
}

void AutoPlayDriver::FightWhatStandsAtTheSide(const PlayerCharacter& hero, AutoPlayPlan& plan) {
  // The walk's cells take an enemy on the hero's own cell, or on a cell across a corner, for one
  // not beside it: the plan turned the hero's back to it for a chest, or home to rest, and back
  // again as either stepped over a cell's edge, while its blows landed. An armed hero fights an
  // enemy within a blow's reach, as a player does (an unarmed one goes on for the chest's weapon).
  if (plan.goal == AutoPlayGoal::Enemy && plan.reached) return;
  const PlayerEquipment* gear = hero.equipment.Get();
  const EnemyCharacter* enemy = gear && !gear->HasNoWeapon() ? EnemyAtTheHerosSide(hero) : nullptr;
  const Cell* at = enemy ? AutoPlayCellOf(*enemy) : nullptr;
  if (!at) return;
  plan.goal = AutoPlayGoal::Enemy;
  plan.face = plan.target = at;
  plan.path.clear();
  plan.reached = true;
}

bool AutoPlayDriver::StepOutOfTelegraphedBlow(PlayerCharacter& hero) {
  const int frame = engine::Runtime::Current().frameCount();
  const engine::Vec3 at = hero.transform().position();
  const EnemyCharacter* caster = nullptr;
  std::optional<std::array<engine::Vec3, 2>> ways;
  if (CharacterManager::IsInstanceSet())
    for (const auto& ref : CharacterManager::Instance().enemyCharacters)
      if (const EnemyCharacter* enemy = ref.Get(); enemy && WindsUpASpecialAttack(*enemy)) {
        const engine::Vec3 from = enemy->transform().position();
        ways = AutoPlayWaysOutOfTheLine(from, enemy->transform().forward(), at, kTelegraphedReach);
        if (ways) {
          caster = enemy;
          break;
        }
      }
  // Out of the line, or the blow is over: the step ends.
  if (!caster) {
    if (frame < sidestepUntil_) {
      const EnemyCharacter* last = nullptr;
      if (CharacterManager::IsInstanceSet())
        for (const auto& ref : CharacterManager::Instance().enemyCharacters)
          if (ref.Get() == sidestepFrom_) last = ref.Get();
      // Still on the way out while the caster's blow lasts.
      if (last && WindsUpASpecialAttack(*last) && FlatDistance(at, sidestepTo_) > kPassedCellDistance) {
        Steer(hero, sidestepTo_, 1.0f);
        return true;
      }
      sidestepUntil_ = 0;
      Steer(hero, {}, 0.0f);
    }
    return false;
  }
  if (sidestepFrom_ != caster || frame >= sidestepUntil_) {
    // The first way out onto free ground (the other one beside a wall), else straight back.
    // (the grid's cell next to the hero's on that side: cells stand 2 units apart on the axes)
    DataModel* grid = DataModel::InstanceIfSet();
    const Cell* here = HeroCell(hero);
    auto free = [&](engine::Vec3 p) {
      if (!grid || !here) return false;
      const engine::Vec3 way = p - at;
      const bool alongX = std::fabs(way.x) >= std::fabs(way.z);
      const engine::Vec3 next = here->position + engine::Vec3{alongX ? (way.x > 0.0f ? 2.0f : -2.0f) : 0.0f, 0.0f,
                                                              alongX ? 0.0f : (way.z > 0.0f ? 2.0f : -2.0f)};
      const Cell* cell = grid->GetCellAtPosition(next);
      return cell && cell->walkable && !cell->blocked;
    };
    sidestepTo_ = free((*ways)[0])   ? (*ways)[0]
                  : free((*ways)[1]) ? (*ways)[1]
                                     : at + Flat(at - caster->transform().position()) * 3.0f;
    sidestepFrom_ = caster;
    sidestepUntil_ = frame + kSidestepFrames;
  }
  Steer(hero, sidestepTo_, 1.0f);
  return true;
}

bool AutoPlayDriver::Resting(PlayerCharacter& hero, const AutoPlayPlan& plan, const Cell* here) {
  CharacterStats* stats = hero.stats.Get();
  // A weakened hero's health is held down: a rest would never end.
  if (!stats || !here || heroHealthCap) return false;
  if (!restHome_) restHome_ = here;
  const std::int32_t hp = stats->CurrentHealth(), max = stats->MaxHealth();
  const int frame = engine::Runtime::Current().frameCount();
  // It rests before the next fight, and before it walks on to a chest or a bag where the next
  // fight may find it (an unarmed hero goes on for the chest's weapon).
  const PlayerEquipment* gear = hero.equipment.Get();
  const bool armed = gear && !gear->HasNoWeapon();
  const bool before = (plan.goal == AutoPlayGoal::Enemy && !plan.reached) ||
                      (armed && (plan.goal == AutoPlayGoal::Chest || plan.goal == AutoPlayGoal::Bag));
  if (!resting_ && hp * 100 < max * kRestBelowPercent && hp < restRefusedAbove_ && before) {
    resting_ = true;
    restHp_ = hp;
    restSince_ = frame;
  }
  if (resting_ && hp * 100 >= max * kRestedPercent) {
    resting_ = false;
    restRefusedAbove_ = std::numeric_limits<std::int32_t>::max();
  }
  if (resting_ && hp != restHp_) {
    restHp_ = hp;
    restSince_ = frame;
  }
  if (resting_ && frame - restSince_ > kRestStallFrames) {
    resting_ = false;
    restRefusedAbove_ = hp;
  }
  // Caught: it fights.
  return resting_ && !(plan.goal == AutoPlayGoal::Enemy && plan.reached);
}

bool AutoPlayDriver::Rest(PlayerCharacter& hero, const AutoPlayPlan& plan) {
  const Cell* here = HeroCell(hero);
  if (!Resting(hero, plan, here)) return false;
  const int frame = engine::Runtime::Current().frameCount();
  DataModel* grid = DataModel::InstanceIfSet();
  if (grid && !Cell::Same(here, restHome_)) {
    // Home as every walk of the hero: along the links of free movement, once a walk stuck.
    Cell* from = const_cast<Cell*>(here);
    const CardinalSearch::Path* walk = &AutoPlayFindWalk(*grid, from, restHome_, walkLinks_, kRestSearchLimit);
    if (walk->empty()) walk = &AutoPlayFindWalk(*grid, from, restHome_, false, kRestSearchLimit);
    const CardinalSearch::Path& path = *walk;
    if (!path.empty()) {
      std::size_t next = 0;
      const engine::Vec3 at = hero.transform().position();
      while (next + 1 < path.size() && FlatDistance(at, path[next]->position) < kPassedCellDistance) ++next;
      Steer(hero, path[next]->position, 1.0f);
      restSince_ = frame;  // the stall is counted only once the hero stands still
      return true;
    }
  }
  Steer(hero, {}, 0.0f);
  // Standing there while an enemy that does not come holds the hero in combat, no health comes
  // back: the worn potion does it instead.
  if (hero.inCombat && frame - restSince_ > kRestInCombatDrinkFrames && wait_ == 0 && !Busy(hero))
    DrinkBelow(hero, kRestBelowPercent);
  return true;
}

bool AutoPlayDriver::RestOnGrid(PlayerCharacter& hero, const AutoPlayPlan& plan) {
  const Cell* here = AutoPlayCellOf(hero);
  if (!Resting(hero, plan, here)) return false;
  // Back to where the floor began by steps, then standing there, looking again now and then.
  DataModel* grid = DataModel::InstanceIfSet();
  if (grid && !Cell::Same(here, restHome_)) {
    const CardinalSearch::Path& path =
        grid->FindPath(const_cast<Cell*>(here), const_cast<Cell*>(restHome_), true, kRestSearchLimit);
    if (!path.empty()) {
      restSince_ = engine::Runtime::Current().frameCount();
      return StepTowards(hero, path.front());
    }
  }
  wait_ = kGridRestLookFrames;
  return true;
}

bool AutoPlayDriver::FightFromAfar(PlayerCharacter& hero, const AutoPlayPlan& plan) {
  const Cell* here = HeroCell(hero);
  if (here && (cameBy_.empty() || !Cell::Same(cameBy_.back(), here))) {
    // A cell walked back onto ends the remembered way there; the way stays short.
    for (std::size_t i = 0; i < cameBy_.size(); ++i)
      if (Cell::Same(cameBy_[i], here)) {
        cameBy_.resize(i);
        break;
      }
    cameBy_.push_back(here);
    if (cameBy_.size() > kCameByCells) cameBy_.erase(cameBy_.begin());
  }
  if (plan.goal != AutoPlayGoal::Enemy) return false;
  const EnemyCharacter* enemy = EnemyOn(plan.reached ? plan.face : plan.target);
  if (!enemy || !AutoPlayShootsFromAfar(hero, *enemy) ||
      std::find(notFromAfar_.begin(), notFromAfar_.end(), enemy) != notFromAfar_.end())
    return false;
  const engine::Vec3 at = hero.transform().position();
  const float distance = FlatDistance(at, enemy->transform().position());
  const int frame = engine::Runtime::Current().frameCount();
  // Too near: back along the way in, while there is one, then turn and shoot again.
  if (distance < kBackOffDistance && kiteUntil_ < frame - kBackOffFrames && cameBy_.size() > 1 && !Busy(hero))
    kiteUntil_ = frame + kBackOffFrames;
  const bool backingOff = frame < kiteUntil_ && cameBy_.size() > 1;
  if (!backingOff && (distance > kShootRange || !CustomUtils::CanSeeEnemy(&hero, enemy, kShootRange))) {
    shotAt_ = nullptr;
    return false;
  }
  if (ShotsStalled(enemy, frame, kShotStallFrames)) {
    kiteUntil_ = 0;
    return false;
  }
  if (backingOff) {
    Steer(hero, cameBy_[cameBy_.size() - 2]->position, 1.0f);
    return true;
  }
  Steer(hero, {}, 0.0f);
  if (wait_ > 0 || Busy(hero)) return true;
  if (DrinkWhenLow(hero) || UseReadySkill(hero)) return true;
  Tap(PlayerControls::ACTION_ATTACK_INTERACT);
  return true;
}

bool AutoPlayDriver::ShotsStalled(const void* enemy, int frame, int stallFrames) {
  // The stall counts from the first shot at the enemy, or the last one that hurt anything.
  if (shotAt_ != enemy || tally_->damageDealt != shotDamage_) {
    shotAt_ = enemy;
    shotDamage_ = tally_->damageDealt;
    shotSince_ = frame;
    return false;
  }
  if (frame - shotSince_ <= stallFrames) return false;
  notFromAfar_.push_back(enemy);
  shotAt_ = nullptr;
  return true;
}

bool AutoPlayDriver::GiveUpBag(const Cell* bag) {
  auto tries = std::find_if(bagTries_.begin(), bagTries_.end(), [&](const auto& t) { return t.first == bag; });
  if (tries == bagTries_.end()) {
    bagTries_.emplace_back(bag, 0);
    return false;
  }
  if (++tries->second <= kBagPatience) return false;
  skippedBags_.push_back(bag);
  bagTries_.erase(tries);
  return true;
}

void AutoPlayDriver::ActSchemeEight(PlayerCharacter& hero, const AutoPlayPlan& plan) {
  const engine::Vec3 at = hero.transform().position();
  if (FightFromAfar(hero, plan)) return;
  if (plan.goal == AutoPlayGoal::Bag && GiveUpBag(plan.target)) return;
  if (!plan.reached) {
    // A walk that does not move the hero (something the grid does not hold stands in the way) is
    // given up for a chest; for anything else a blow clears what breaks or opens.
    if (stick_.SqrMagnitude() > 0.0f && FlatDistance(at, walkedFrom_) < kStuckDistance) {
      if (++stuckDecisions_ > kStuckDecisions) {
        stuckDecisions_ = 0;
        // The cells may lead where a free body does not fit (beside a jutting wall): from now on
        // this level's walks keep to the links the grid builds for free movement.
        walkLinks_ = true;
        if (plan.goal == AutoPlayGoal::Chest) {
          unopenedChests_.push_back(plan.target);
        } else if (wait_ == 0 && !Busy(hero)) {
          Steer(hero, {}, 0.0f);
          Tap(PlayerControls::ACTION_ATTACK_INTERACT);
        }
        return;
      }
    } else {
      stuckDecisions_ = 0;
      walkedFrom_ = at;
    }
    // Towards the next cell of the walk; past it, on to the one after, so that the hero runs
    // through the walk instead of stopping on every centre.
    std::size_t next = 0;
    while (next + 1 < plan.path.size() && FlatDistance(at, plan.path[next]->position) < kPassedCellDistance) ++next;
    Steer(hero, plan.path[next]->position, 1.0f);
    return;
  }
  switch (plan.goal) {
    case AutoPlayGoal::Bag:
    case AutoPlayGoal::Exit:
      // Onto the goal itself: a bag is taken and the exit entered where the hero steps on it.
      Steer(hero, plan.target->position, 1.0f);
      return;
    case AutoPlayGoal::Chest:
    case AutoPlayGoal::Gate: {
      PlayerController* controller = hero.Controller();
      if (controller && controller->GetInteractionTarget() && wait_ == 0 && !Busy(hero)) {
        chestWaits_ = 0;
        Steer(hero, {}, 0.0f);
        Tap(PlayerControls::ACTION_ATTACK_INTERACT);
        return;
      }
      // Not offered yet: turn to it, and pass a chest over when the offer does not come.
      if (plan.goal == AutoPlayGoal::Chest && ++chestWaits_ > kChestPatience) {
        chestWaits_ = 0;
        unopenedChests_.push_back(plan.face);
      }
      Steer(hero, plan.face->position, kNudge);
      return;
    }
    case AutoPlayGoal::Enemy:
      // Beside it by the cells, yet farther than a blow reaches (it stands off its cell's
      // centre, or the hero stopped short): the hero closes in on where it stands.
      if (const engine::Vec3 enemy = EnemyPositionOn(plan.face); FlatDistance(at, enemy) > kEnemyReach) {
        Steer(hero, enemy, 1.0f);
        return;
      }
      Steer(hero, {}, 0.0f);
      if (wait_ > 0 || Busy(hero)) return;
      if (DrinkWhenLow(hero)) return;
      if (UseReadySkill(hero)) return;
      Tap(PlayerControls::ACTION_ATTACK_INTERACT);
      return;
    case AutoPlayGoal::None:
      Steer(hero, {}, 0.0f);
      return;
  }
}

}  // namespace game
