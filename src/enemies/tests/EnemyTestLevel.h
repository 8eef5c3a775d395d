#pragma once
// A small level for the enemy tests: the character test level (registry, grid from a picture,
// wall boxes), frames on a fixed time step, a hero moved by cells and doors on cells.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/CharacterBodyParts.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "characters/tests/CharacterTestLevel.h"
#include "engine/core/Time.h"
#include "foundation/Probability.h"
#include "stats/Health.h"
#include "stats/StatEventArgs.h"
#include "world/AbstractInteractable.h"

namespace game::test {

// 1/32 s is exact in binary: a 0.5 s step is 16 frames, a 0.2 s turn 6.4.
inline constexpr float kFrame = 1.0f / 32.0f;

// Five rows of seven open cells inside walls.
inline constexpr const char* kOpenRoom =
    "#########\n"
    "#.......#\n"
    "#.......#\n"
    "#.......#\n"
    "#.......#\n"
    "#.......#\n"
    "#########\n";

class EnemyLevel : public CharacterLevel {
 public:
  explicit EnemyLevel(const std::string& picture) : CharacterLevel(picture) {
    Probability::rnd().SetSeed(7);
    // Rate-limited searches wait a second after the start of the game: begin past it.
    Run(1.25f);
  }

  void Frame() { rt.Step(kFrame); }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) Frame();
  }
  // Frames until the predicate holds (at most `limit` seconds); whether it held.
  template <class Pred>
  bool RunUntil(Pred pred, float limit) {
    for (float t = 0.0f; t < limit; t += kFrame) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }

  Cell* Mark(char letter) const { return marks.First(letter); }
  Cell* At(int x, int y) const { return grid->CellAt(x, y); }
  static engine::Vec3 Pos(const Cell* cell) { return cell->GetPos(); }

  // Yaw 0 faces EAST (row + 1), 90 SOUTH, 180 WEST, 270 NORTH.
  EnemyCharacter& Monster(const std::string& name, const Cell* cell, float yaw = 0.0f) {
    return AddEnemy(name, Pos(cell), yaw);
  }
  PlayerCharacter& Hero(const Cell* cell, float yaw = 0.0f) { return AddHero(Pos(cell), yaw); }
  // Moves the hero onto another cell at once (the tests drive it by cells).
  static bool MoveHero(PlayerCharacter& hero, const Cell* cell) {
    return hero.SetNewPosition(Pos(cell), hero.transform().rotation());
  }

  // A closed door on the cell, registered as its occupant. Its animation opens on "Activate" and
  // holds there: the tests end the opening themselves (ActivationFinished).
  DoorInteractable& Door(const Cell* cell) {
    engine::SceneObject& o = rt.CreateObject("door");
    o.transform().SetPosition(Pos(cell));
    auto swing = engine::AnimatorController::Create("Door");
    swing->AddTrigger("Activate");
    swing->AddState("Closed").AddTransition("Opening").OnTrigger("Activate");
    swing->AddState("Opening");
    o.AddComponent<engine::Animator>(swing);
    auto& door = o.AddComponent<DoorInteractable>();
    door.Init();
    return door;
  }

  // A hit of the attacker as the health vital announces it to the controller.
  static void Hurt(EnemyCharacter& enemy, CustomCharacter* attacker, AttackType type = AttackType::MELEE_ATTACK) {
    Ai(enemy).OnDamageReceived(nullptr, DamageReceivedEventArgs(attacker, 1, 1.0f, 1.0f, true, false, false, type));
  }

  static float Now() { return engine::Time::time(); }
};

// A hero stand-in that records the times of the hits it takes; every hit lands.
class StruckHero : public PlayerCharacter {
 public:
  std::vector<float> hitTimes;
  AttackResult ReceiveDamage(CustomCharacter*, float, std::int32_t, bool, std::int32_t, AttackType, AttackDamageType,
                             const CustomAttack*, HitEffectType) override {
    hitTimes.push_back(engine::Time::time());
    return AttackResult::HIT;
  }
};

// A struck hero on the cell, with its hit boxes, among the registry's friendly characters.
inline StruckHero& AddStruckHero(EnemyLevel& level, const char* name, const Cell* cell) {
  engine::SceneObject& o = level.rt.CreateObject(name);
  o.SetTag("Player");
  o.transform().SetPosition(CharacterLevel::At(cell));
  auto& t = o.AddComponent<StruckHero>();
  t.name = name;
  t.model = &o.AddComponent<CharacterModel>();
  CharacterBodyParts::Add(o);
  level.registry->friendlyCharacters.emplace_back(&t);
  t.SetSpawnPosition(1);
  return t;
}

}  // namespace game::test
