/*
 * Picks the hero that fits the loaded class and answers questions about the characters held in its
 * lists: who can be targeted, who stands where, which corpses are in view and how far the level is
 * cleared. InitializeSingleton has to run before characters are registered, since it empties the
 * lists and the kill count. The lists hold references that may stop resolving, so the queries test
 * each one before use. Combat questions are mostly answered from the state and target of each
 * enemy's AI controller. Enemy levels are fixed on first use and shared by later enemies of the
 * same id.
 */
#include "characters/CharacterManager.h"

#include <algorithm>

#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/TileInfo.h"
#include "engine/render/Camera.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "session/GameData.h"
#include "stats/PlayerStats.h"
#include "stats/RPGEnemyStatCalculator.h"

namespace game {

namespace {

template <class T>
bool Exists(const T* object) {
  return engine::IsAlive(object);
}

// Friendliness bars a pair only when both sides have it, so two hostile characters pass, and so
// would a hostile one paired with itself. The visibility queries therefore compare each candidate
// with the observer as well.
bool IsAttackable(const CustomCharacter* source, const CustomCharacter* target) {
  return Exists(source) && Exists(target) && target->isAlive && !(source->friendly && target->friendly);
}

// The result can be null, for instance for a null character, so callers test it before reading the
// state.
EnemyAIController* AiOf(const CustomCharacter* character) {
  return character ? CustomController::EnemyAIOf(character->controller.Get()) : nullptr;
}

// Instance() is reached only when an instance is set or the current runtime holds a registry
// object. Otherwise the answer is null, which lets GetPlayerObject fall back to searching the
// scenes.
CharacterManager* FindRegistry() {
  if (CharacterManager::IsInstanceSet()) return &CharacterManager::Instance();
  if (!engine::Runtime::HasCurrent() || !engine::Runtime::Current().FindFirst<CharacterManager>()) return nullptr;
  return &CharacterManager::Instance();
}

// Without game data the class is NONE, which matches no case in the switches below: no class
// object is chosen and none is destroyed.
CharacterClass LoadedClass() {
  if (!GameData::IsInstanceSet() &&
      (!engine::Runtime::HasCurrent() || !engine::Runtime::Current().FindFirst<GameData>()))
    return CharacterClass::NONE;
  return GameData::Instance().loadCharacterClass;
}

// Without a registry (tools, tests of other parts) the hero is the tagged object or the first
// hero in the scenes.
engine::SceneObject* FindHeroObject() {
  if (!engine::Runtime::HasCurrent()) return nullptr;
  engine::Runtime& rt = engine::Runtime::Current();
  if (engine::SceneObject* tagged = CustomUtils::GetSceneObjectByTag("Player")) return tagged;
  PlayerCharacter* hero = rt.FindFirst<PlayerCharacter>();
  return hero ? &hero->sceneObject() : nullptr;
}

}  // namespace

// ---- The hero ----

engine::SceneObject* CharacterManager::ChoosePlayerObject() {
  // The first choice sticks for as long as its reference resolves, even if the loaded class
  // changes afterwards.
  if (engine::SceneObject* chosen = player.Get()) return chosen;
  switch (LoadedClass()) {
    case CharacterClass::WARDEN: player = warden; break;
    case CharacterClass::RANGER: player = ranger; break;
    case CharacterClass::MAGE: player = mage; break;
    default: break;
  }
  // A scene without the three class objects keeps its one tagged hero.
  if (!player.Get()) player = FindHeroObject();
  return player.Get();
}

// The hero is settled before the other class objects are destroyed. With RANGER loaded, for
// example, the warden and mage objects go at once and the ranger is then activated. When no class
// is loaded, nothing is destroyed and the tagged hero is the one activated.
void CharacterManager::InitializeSingleton() {
  const CharacterClass cls = LoadedClass();
  ChoosePlayerObject();
  auto destroy = [](engine::Ref<engine::SceneObject>& object) {
    if (engine::SceneObject* o = object.Get()) engine::Runtime::Current().DestroyImmediate(o);
  };
  switch (cls) {
    case CharacterClass::WARDEN: destroy(ranger); destroy(mage); break;
    case CharacterClass::RANGER: destroy(warden); destroy(mage); break;
    case CharacterClass::MAGE: destroy(warden); destroy(ranger); break;
    default: break;
  }
  if (engine::SceneObject* hero = player.Get()) hero->SetActive(true);
  // Anything registered before this point is forgotten, so registration belongs after the setup.
  friendlyCharacters.clear();
  enemyCharacters.clear();
  allNonPlayerCharacters.clear();
  corpseCharacters.clear();
  levelCountedKills = 0;
}

// Going through the registry caches the choice, while without one the scenes are searched on every
// call. Null is a normal answer when there is no hero.
engine::SceneObject* CharacterManager::GetPlayerObject() {
  if (CharacterManager* registry = FindRegistry()) return registry->ChoosePlayerObject();
  return FindHeroObject();
}

PlayerCharacter* CharacterManager::GetPlayerCharacter() {
  engine::SceneObject* object = GetPlayerObject();
  return object ? object->GetComponent<PlayerCharacter>() : nullptr;
}

std::int32_t CharacterManager::GetPlayerCharacterLevel() {
  PlayerCharacter* hero = GetPlayerCharacter();
  PlayerStats* stats = hero ? hero->Stats() : nullptr;
  return stats ? stats->CurrentLevel() : 0;
}

// ---- Registration and upkeep ----

void CharacterManager::RemoveCharacter(const CustomCharacter* character) {
  auto removeFrom = [character](auto& list) {
    // Walking from the back keeps the indices still to be visited valid after an erase, and
    // removes duplicates too. Passing null clears out the entries whose references no longer
    // resolve.
    for (std::size_t i = list.size(); i-- > 0;)
      if (list[i].Get() == character || (!list[i].Get() && !character)) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  };
  removeFrom(allNonPlayerCharacters);
  removeFrom(friendlyCharacters);
  removeFrom(enemyCharacters);
  removeFrom(corpseCharacters);
}

// Restarts the level by loading the active scene again under its own name; the hero object itself
// is not touched here.
void CharacterManager::KillPlayer() {
  engine::Runtime& rt = engine::Runtime::Current();
  rt.LoadScene(rt.GetActiveScene().name());
}

void CharacterManager::RecalculateAIPathfinding() {
  // Only raises a flag on controllers that are attacking; no path is computed here. An enemy whose
  // death has started is passed over even if isAlive still holds.
  auto flag = [](CustomCharacter* character) {
    auto* enemy = CustomCharacter::EnemyOf(character);
    if (!Exists(enemy) || !enemy->isAlive || enemy->deathStarted || !enemy->characterEnabled) return;
    if (EnemyAIController* ai = AiOf(enemy); ai && ai->currentState == EnemyAIController::State::ATTACKING)
      ai->recalculatePath = true;
  };
  for (const auto& ref : enemyCharacters) flag(ref.Get());
  for (const auto& ref : friendlyCharacters) flag(ref.Get());
}

void CharacterManager::ResetEnemyCombatStates() {
  // Works in two passes. The first drops the target and sends attacking or searching enemies back;
  // the second clears the combat flag of every living enemy, including those without an AI
  // controller or in another state. No flag is cleared until the whole list has been sent back.
  for (const auto& ref : enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    if (!enemy || !enemy->isAlive) continue;
    if (EnemyAIController* ai = AiOf(enemy);
        ai && (ai->currentState == EnemyAIController::State::ATTACKING ||
               ai->currentState == EnemyAIController::State::SEARCHING)) {
      ai->targetCharacter.Reset();
      ai->setCurrentState(EnemyAIController::State::RETURNING);
    }
  }
  for (const auto& ref : enemyCharacters)
    if (EnemyCharacter* enemy = ref.Get(); enemy && enemy->isAlive) enemy->SetInCombat(false);
}

// ---- Queries ----

bool CharacterManager::CanTargetOpponent(CustomCharacter* character, CustomCharacter* opponent) {
  // Sight is tested first, so reach is only worked out for an opponent that is seen. A character
  // without an enemy AI needs sight alone. Both the character and its opponent are expected to be
  // valid already.
  if (!character->CanSee(opponent)) return false;
  EnemyAIController* ai = AiOf(character);
  return !ai || ai->CanReachOpponent(opponent);
}

CustomCharacter* CharacterManager::GetOpponentCharacter(CustomCharacter* character) {
  if (!Exists(character)) return nullptr;
  const engine::Vec3 from = character->transform().position();
  // Opponents normally stand on different sides, but confusion in either one lifts that rule. The
  // sight and reach test comes last, after the cheap checks have thinned out the candidates.
  auto valid = [character](CustomCharacter* candidate) {
    return Exists(candidate) && candidate != character && candidate->isAlive &&
           (candidate->friendly != character->friendly || candidate->confused || character->confused) &&
           CanTargetOpponent(character, candidate);
  };
  auto distance = [from](CustomCharacter* c) { return engine::Vec3::Distance(from, c->transform().position()); };
  CustomCharacter* best = nullptr;
  float bestDistance = 0.0f;
  for (const auto& ref : enemyCharacters) {
    CustomCharacter* candidate = ref.Get();
    if (!valid(candidate)) continue;
    const float d = distance(candidate);
    // bestDistance means nothing until best is set, hence the test on best first. The strict
    // comparison keeps the earlier entry on a tie. The friendly list carries on from this result:
    // with a confused enemy at 4 and a pet at 3, an unconfused hostile asker gets the pet.
    if (!best || d < bestDistance) best = candidate, bestDistance = d;
  }
  for (const auto& ref : friendlyCharacters) {
    CustomCharacter* candidate = ref.Get();
    if (!valid(candidate)) continue;
    const float d = distance(candidate);
    // A confused asker never turns on the hero or a pet.
    if ((!best || d < bestDistance) && !character->confused) best = candidate, bestDistance = d;
  }
  return best;
}

EnemyCharacter* CharacterManager::GetClosestEnemyTargetingPlayer(CustomCharacter* observer) {
  PlayerCharacter* hero = GetPlayerCharacter();
  if (!Exists(observer) || !Exists(hero) || !hero->isAlive) return nullptr;
  const engine::Vec3 from = observer->transform().position();
  EnemyCharacter* best = nullptr;
  float bestDistance = 0.0f;
  for (const auto& ref : enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    if (!enemy || !enemy->isAlive || enemy->deathStarted) continue;
    EnemyAIController* ai = AiOf(enemy);
    // The enemy must be after the hero, yet the distance is measured from the observer, so the
    // result is the hero's pursuer nearest to the observer.
    if (!ai || ai->targetCharacter.Get() != hero || !ai->IsAttackingOrSearchForPlayer() || !IsAttackable(observer, enemy))
      continue;
    const float d = engine::Vec3::Distance(from, enemy->transform().position());
    if (!best || d < bestDistance) best = enemy, bestDistance = d;
  }
  return best;
}

std::vector<EnemyCharacter*> CharacterManager::GetVisibleEnemies(CustomCharacter* observer, bool frontOnly) {
  std::vector<EnemyCharacter*> result;
  for (const auto& ref : enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    // IsAttackable confirms that the observer exists before CanSee is called on it, so these
    // conditions must keep their order. The result follows the order of the list, not distance.
    if (enemy && enemy != observer && enemy->isAlive && enemy->characterEnabled && IsAttackable(observer, enemy) &&
        observer->CanSee(enemy, frontOnly))
      result.push_back(enemy);
  }
  return result;
}

std::vector<CustomCharacter*> CharacterManager::GetVisibleFriendlies(CustomCharacter* observer, bool frontOnly) {
  std::vector<CustomCharacter*> result;
  for (const auto& ref : friendlyCharacters) {
    CustomCharacter* friendlyOne = ref.Get();
    // A friendly observer gets an empty result, because IsAttackable refuses friendly pairs; the
    // query serves hostile observers.
    if (friendlyOne && friendlyOne != observer && friendlyOne->isAlive && IsAttackable(observer, friendlyOne) &&
        observer->CanSee(friendlyOne, frontOnly))
      result.push_back(friendlyOne);
  }
  return result;
}

EnemyCharacter* CharacterManager::GetClosestVisibleEnemy(CustomCharacter* observer, bool frontOnly,
                                                         const std::vector<CustomCharacter*>* alreadyHitTargets) {
  EnemyCharacter* best = nullptr;
  float bestDistance = 0.0f;
  for (EnemyCharacter* enemy : GetVisibleEnemies(observer, frontOnly)) {
    // A null list excludes nobody. With a list, a caller can move from target to target, adding
    // each one it gets, until null says that no fresh enemy is in view.
    if (alreadyHitTargets &&
        std::find(alreadyHitTargets->begin(), alreadyHitTargets->end(), enemy) != alreadyHitTargets->end())
      continue;
    const float d = CustomUtils::Distance(observer, enemy);
    if (!best || d < bestDistance) best = enemy, bestDistance = d;
  }
  return best;
}

bool CharacterManager::IsEligibleDeadEnemyCorpse(const CustomCharacter* observer, const CustomCharacter* corpse) {
  const auto* enemy = CustomCharacter::EnemyOf(corpse);
  return Exists(observer) && Exists(enemy) && !enemy->isAlive && enemy->characterEnabled && enemy != observer &&
         !enemy->friendly;
}

std::vector<EnemyCharacter*> CharacterManager::GetVisibleDeadEnemyCorpses(CustomCharacter* observer) {
  std::vector<EnemyCharacter*> result;
  if (!Exists(observer)) return result;
  auto* hero = CustomCharacter::HeroOf(observer);
  // A freely moving hero gets the corpses on screen, ordered by how near they are to the middle of
  // the view. Any other observer gets those it can see, in list order.
  if (hero && CustomUtils::IsFreeMovement(hero)) {
    engine::Camera* camera = nullptr;
    // The hero's own back camera is preferred and the main camera stands in for it. With neither
    // there is no view to judge by, so the result is empty.
    if (engine::SceneObject* back = hero->cameraBack.Get()) camera = back->GetComponentInChildren<engine::Camera>();
    if (!camera) camera = engine::Camera::main();
    if (!camera) return result;
    const engine::Vec3 cameraPosition = camera->transform().position();
    std::vector<CorpseCameraCandidate> candidates;
    for (const auto& ref : corpseCharacters) {
      auto* corpse = CustomCharacter::EnemyOf(ref.Get());
      if (!corpse || !IsEligibleDeadEnemyCorpse(observer, corpse) ||
          !observer->CanSeeWithoutFacing(corpse, cameraPosition))
        continue;
      // The tested point lies 1.5 above the corpse's position. It counts as on screen when x and y
      // are within 0 to 1 and z is positive, which means in front of the camera.
      const engine::Vec3 v = camera->WorldToViewportPoint(corpse->transform().position() + engine::Vec3::up() * 1.5f);
      if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1 || v.z <= 0) continue;
      // Squared distance from the view's centre is enough, since scores are only compared: a
      // corpse at (0.7, 0.5) scores 0.04 and comes before one at (0.5, 0.9) with 0.16.
      const float score = (v.x - 0.5f) * (v.x - 0.5f) + (v.y - 0.5f) * (v.y - 0.5f);
      const float distance = engine::Vec3::Distance(observer->transform().position(), corpse->transform().position());
      candidates.emplace_back(corpse, score, distance, static_cast<std::int32_t>(candidates.size()));
    }
    std::sort(candidates.begin(), candidates.end(), [](const CorpseCameraCandidate& a, const CorpseCameraCandidate& b) {
      if (a.cameraCenterScore != b.cameraCenterScore) return a.cameraCenterScore < b.cameraCenterScore;
      if (a.distance != b.distance) return a.distance < b.distance;
      // std::sort does not keep equal elements in order, so the running number settles full ties
      // and the result stays the same from call to call.
      return a.order < b.order;
    });
    for (const CorpseCameraCandidate& c : candidates) result.push_back(c.corpse);
    return result;
  }
  for (const auto& ref : corpseCharacters) {
    auto* corpse = CustomCharacter::EnemyOf(ref.Get());
    if (corpse && IsEligibleDeadEnemyCorpse(observer, corpse) && observer->CanSee(corpse)) result.push_back(corpse);
  }
  return result;
}

std::vector<EnemyCharacter*> CharacterManager::GetVisibleRessurectableEnemyCorpses(CustomCharacter* observer,
                                                                                   CustomCharacter* player) {
  std::vector<EnemyCharacter*> result;
  if (corpseCharacters.empty() || !Exists(observer)) return result;
  DataModel* grid = DataModel::InstanceIfSet();
  for (const auto& ref : corpseCharacters) {
    auto* corpse = CustomCharacter::EnemyOf(ref.Get());
    if (!corpse || corpse->isAlive || !corpse->IsRessurectable() || !corpse->characterEnabled || corpse == observer ||
        corpse->friendly || !observer->CanSee(corpse))
      continue;
    // The cell comes from the stored lastVectorPosition, not from the transform, and a corpse
    // whose cell is occupied is left out.
    const Cell* cell = grid ? grid->GetCellAtPosition(corpse->lastVectorPosition) : nullptr;
    if (DataModel::IsCellOccupied(cell)) continue;
    // Two views are needed: the observer's, tested above, and the player's with the front-only
    // flag. Without an existing player the result is empty.
    if (!Exists(player) || !player->CanSee(corpse, true)) continue;
    result.push_back(corpse);
  }
  return result;
}

std::vector<CustomCharacter*>& CharacterManager::GetCharactersOnTile(const TileInfo* tile, bool includePlayer) {
  // The returned reference is to a member that every call clears and refills. Copy the result if
  // it has to outlast the next call. Dead characters are included, as isAlive is not tested.
  charactersOnTile.clear();
  if (!Exists(tile)) return charactersOnTile;
  if (includePlayer)
    if (PlayerCharacter* hero = GetPlayerCharacter(); hero && tile->IsPositionInTile(hero->transform().position()))
      charactersOnTile.push_back(hero);
  for (const auto& ref : allNonPlayerCharacters)
    if (CustomCharacter* c = ref.Get(); c && tile->IsPositionInTile(c->transform().position()))
      charactersOnTile.push_back(c);
  return charactersOnTile;
}

CustomCharacter* CharacterManager::GetCharacterAtPosition(const Cell* cell) {
  if (!cell) return nullptr;
  if (PlayerCharacter* hero = GetPlayerCharacter(); hero && hero->isAlive) {
    // A character on the move holds two cells, the one it stands on and the one it is heading for.
    // Walking from A to B, the hero is found at both, so neither looks free. The hero is tried
    // first, then friendly characters, then enemies.
    if (Cell::Same(hero->GetCellPosition(), cell) || Cell::Same(hero->targetCellPosition, cell)) return hero;
  }
  auto standsOn = [cell](CustomCharacter* c) {
    return c && ((c->isAlive && Cell::Same(c->GetCellPosition(), cell)) ||
                 Cell::Same(c->targetCellPosition, cell));
  };
  for (const auto& ref : friendlyCharacters)
    if (standsOn(ref.Get())) return ref.Get();
  for (const auto& ref : enemyCharacters)
    if (standsOn(ref.Get())) return ref.Get();
  return nullptr;
}

EnemyCharacter* CharacterManager::GetBoss() {
  // The boss is returned dead or alive, as long as it is still in the enemy list.
  for (const auto& ref : enemyCharacters)
    if (EnemyCharacter* enemy = ref.Get(); enemy && enemy->IsBossEnemy()) return enemy;
  return nullptr;
}

// Needs a dead boss that is still listed. A level without a boss, or one whose boss has been
// removed from the list, answers false.
bool CharacterManager::IsBossDefeated() {
  for (const auto& ref : enemyCharacters)
    if (EnemyCharacter* enemy = ref.Get(); enemy && enemy->IsBossEnemy() && !enemy->isAlive) return true;
  return false;
}

// Dead enemies count as well while they remain listed, so this is not the number left to fight.
std::int32_t CharacterManager::GetNumberOfCommonEnemies() const {
  std::int32_t count = 0;
  for (const auto& ref : enemyCharacters)
    if (const EnemyCharacter* enemy = ref.Get(); enemy && !enemy->IsEliteEnemy() && !enemy->IsBossEnemy()) ++count;
  return count;
}

bool CharacterManager::HasHostileEnemyTargeting(const CustomCharacter* target,
                                                const std::function<bool(EnemyCharacter*)>& counts) {
  for (const auto& ref : enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    if (!enemy || !enemy->isAlive || enemy->deathStarted || enemy->friendly || enemy->confused) continue;
    EnemyAIController* ai = AiOf(enemy);
    // An enemy on its way back is not a threat even if it still holds the target.
    if (!ai || ai->targetCharacter.Get() != target || ai->currentState == EnemyAIController::State::RETURNING) continue;
    // An empty filter accepts every enemy. A given one runs only for enemies that passed the tests
    // above, and the search ends at the first it accepts.
    if (!counts || counts(enemy)) return true;
  }
  return false;
}

bool CharacterManager::TryGetPlayerPetFightTarget(const CustomCharacter* player, std::vector<EnemyCharacter*>* output) {
  if (!Exists(player)) return false;
  bool found = false;
  for (std::size_t i = 0; i < friendlyCharacters.size(); ++i) {
    // Pets are enemy characters with the friendly flag set, so the cast succeeds for them. The
    // owner check keeps out pets summoned by someone else.
    auto* pet = CustomCharacter::EnemyOf(friendlyCharacters[i].Get());
    if (!pet || !pet->isAlive || !pet->friendly || pet->summonOwner.Get() != player) continue;
    EnemyAIController* ai = AiOf(pet);
    if (!ai || ai->currentState != EnemyAIController::State::ATTACKING) continue;
    auto* target = CustomCharacter::EnemyOf(ai->targetCharacter.Get());
    if (!target || !target->isAlive || target->deathStarted || target->friendly) continue;
    // Without an output list the question is yes or no and the first fight settles it. With one,
    // targets are appended to what the caller already has, each once: two pets on the same enemy
    // add one entry. A target that was already there still makes the answer true.
    if (!output) return true;
    if (std::find(output->begin(), output->end(), target) == output->end()) output->push_back(target);
    found = true;
  }
  return found;
}

bool CharacterManager::AreEnemiesAttackingOrSearchingForPlayer() {
  // A pet's fight counts as combat for the hero, even when no enemy is after the hero.
  if (TryGetPlayerPetFightTarget(GetPlayerCharacter(), nullptr)) return true;
  for (const auto& ref : enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    if (!enemy || !enemy->isAlive) continue;
    if (EnemyAIController* ai = AiOf(enemy); ai && ai->IsAttackingOrSearchForPlayer()) return true;
  }
  return false;
}

// ---- Enemy levels, stats and the kill ratio ----

namespace {
bool IsSummonedSkeleton(EnemyId id) { return id == EnemyId::SKELETON_SUMMON || id == EnemyId::SKELETON_SUMMON_BARREL; }
bool InTable(EnemyId id) {
  // Guards the level array: a negative id, or one from MAX_NUMBER_OF_ENEMIES upward, must never be
  // used as an index.
  const auto index = static_cast<std::int32_t>(id);
  return index >= 0 && index < CharacterManager::MAX_NUMBER_OF_ENEMIES;
}
}  // namespace

std::int32_t CharacterManager::GetEnemyLevel(EnemyId id) const {
  // Zero means that no level is fixed; CalculateEnemyLevel relies on that reading.
  if (IsSummonedSkeleton(id) || !InTable(id)) return 0;
  return enemyLevels[static_cast<std::size_t>(id)];
}

std::int32_t CharacterManager::CalculateEnemyLevel(EnemyId id) {
  // The first request fixes the level for the id. If the hero is level 7 then and 9 later, enemies
  // of that id stay at 7 until the levels are reset. With no hero the stored level is 0, which
  // reads as unset, so the next call tries again.
  if (const std::int32_t fixed = GetEnemyLevel(id); fixed != 0) return fixed;
  if (!InTable(id)) return 0;
  const std::int32_t level = GetPlayerCharacterLevel();
  // Summoned skeletons take the hero's level each time; the 0 they keep is never read.
  if (!IsSummonedSkeleton(id)) enemyLevels[static_cast<std::size_t>(id)] = level;
  return level;
}

void CharacterManager::ReloadEnemyStats() {
  // The reset comes before the rebuild, so that stats which look up a level while being
  // reconfigured do not meet the old one.
  ResetEnemyLevels();
  for (const auto& ref : enemyCharacters)
    if (EnemyCharacter* enemy = ref.Get(); enemy && enemy->isAlive)
      if (CharacterStats* stats = enemy->stats.Get()) stats->ReconfigureStats();
}

void CharacterManager::ReloadEnemyPowerLevelStats() {
  if (!enemyPowerLevelReloadRequired) return;
  auto reload = [this](CustomCharacter* character) {
    auto* enemy = CustomCharacter::EnemyOf(character);
    if (!enemy || !enemy->isAlive) return;
    if (CharacterStats* stats = enemy->stats.Get()) stats->OnEnemyPowerLevelChange(this);
  };
  for (const auto& ref : friendlyCharacters) reload(ref.Get());
  for (const auto& ref : enemyCharacters) reload(ref.Get());
  // Lowered only after both lists are done; further calls return at once until the flag is raised
  // again. Friendly characters are included because pets are enemy characters too.
  enemyPowerLevelReloadRequired = false;
}

RPGEnemyStatCalculator* CharacterManager::GetEnemyStatCalculator() {
  RPGEnemyStatCalculator* calculator = statCalculator.Get();
  // The averages are worked out on first use, while configured is still false. Callers must allow
  // for null when no calculator is set.
  if (calculator && !calculator->configured) calculator->PrecalculatePLayerAverageStats();
  return calculator;
}

bool CharacterManager::IsCountedForKillRatio(const EnemyCharacter* enemy) {
  // Summoned skeletons are also ruled out by id, so they stay uncounted when their owner's
  // reference no longer resolves.
  return Exists(enemy) && !enemy->friendly && !enemy->summonOwner.Get() && !IsSummonedSkeleton(enemy->id);
}

void CharacterManager::RegisterCountedKill(const EnemyCharacter* enemy) {
  // Each call adds one, with no check for repeats, so a death must be reported exactly once.
  if (IsCountedForKillRatio(enemy)) ++levelCountedKills;
}

float CharacterManager::GetLevelKillRatio() const {
  std::int32_t alive = 0;
  for (const auto& ref : enemyCharacters)
    if (const EnemyCharacter* enemy = ref.Get(); enemy && enemy->isAlive && IsCountedForKillRatio(enemy)) ++alive;
  // Dead enemies still in the list are not added to alive, so a reported kill is counted once.
  // Three kills with nine enemies left give 3 / 12 = 0.25, and new arrivals lower the ratio again.
  const std::int32_t total = alive + levelCountedKills;
  // With nothing to kill the level counts as fully cleared, which also avoids dividing by zero.
  if (total < 1) return 1.0f;
  return std::clamp(static_cast<float>(levelCountedKills) / static_cast<float>(total), 0.0f, 1.0f);
}

}  // namespace game
