// The monsters with a script of their own, as the game's enemy content builds them: each kind
// takes its controller, character and parts, a copy takes its own parts, every event its clips
// fire is taken by a component of the kind, and the special attacks play through the clips the
// decision logic starts: the troll's crack and wave, the dragon's breath, the hobgoblin's heal.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "characters/CharacterAnimations.h"
#include "characters/CharacterBodyParts.h"
#include "characters/CharacterModel.h"
#include "combat/CustomAttack.h"
#include "combat/FlameAction.h"
#include "enemies/EnemyAbilityComponents.h"
#include "enemies/EnemyContent.h"
#include "enemies/MonsterBehaviours.h"
#include "enemies/tests/EnemyTestLevel.h"
#include "engine/animation/AnimatorContent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/render/BeamEffect.h"
#include "engine/render/Light.h"
#include "engine/services/tests/ScratchFolder.h"

namespace game::test {
namespace {

// One row of the table below: a kind, the parts it must have in words, and the check that finds
// them. The words only feed the failure messages; `carries` alone decides.
struct ScriptCase {
  EnemyId id;
  const char* name;
  // A std::function, so that a row can hold either a plain Has<T> or a lambda that joins several
  // of them with &&.
  std::function<bool(const engine::SceneObject&)> carries;
};

// Turns a component type into a yes or no function, so a table row can name the type without
// writing a lambda. The object is taken const because the templates are handed out const.
template <class T>
bool Has(const engine::SceneObject& o) {
  return o.GetComponent<T>() != nullptr;
}

// Looks at the templates themselves, with no level and no copy, so it tells a kind that was built
// without its script apart from a copy that lost it, which the later tests would show.
TEST(EnemyContentScripts, EachScriptedKindOfTheGameCarriesItsOwnParts) {
  // Stands before the first ForRuntime call and lives to the end of the test, so the content is
  // asked for while a runtime exists.
  engine::Runtime rt;
  const ScriptCase cases[] = {
      {EnemyId::GOBLIN_GREEN, "GoblinController", Has<GoblinController>},
      {EnemyId::GOBLIN_RED, "GoblinController", Has<GoblinController>},
      {EnemyId::GOBLIN_BLUE, "GoblinController", Has<GoblinController>},
      {EnemyId::RATKIN_SHAMAN, "RatkinScript", Has<RatkinScript>},
      {EnemyId::HOBGOBLIN_BLUE, "HobgoblinScript and a heal",
       [](const engine::SceneObject& o) { return Has<HobgoblinScript>(o) && Has<EnemyHealSpellAction>(o); }},
      {EnemyId::HOBGOBLIN_RED, "HobgoblinScript and a heal",
       [](const engine::SceneObject& o) { return Has<HobgoblinScript>(o) && Has<EnemyHealSpellAction>(o); }},
      {EnemyId::NECROMANCER, "NecromancerSkills and its cast",
       [](const engine::SceneObject& o) { return Has<NecromancerSkills>(o) && Has<EnemyCastSpellAction>(o); }},
      {EnemyId::CAVE_TROLL, "CaveTrollController and its wave",
       [](const engine::SceneObject& o) { return Has<CaveTrollController>(o) && Has<EnemyShockwaveAction>(o); }},
      {EnemyId::DRAGON_RED, "DragonController and DragonCharacter",
       [](const engine::SceneObject& o) { return Has<DragonController>(o) && Has<DragonCharacter>(o); }},
      {EnemyId::GOBLIN_BOMBER, "GoblinBomberController, GoblinBomberCharacter and its fuse",
       [](const engine::SceneObject& o) {
         // The bomber needs three parts together: the controller and the character of its own, and
         // the fuse that the blast test further down reads its explosion from.
         return Has<GoblinBomberController>(o) && Has<GoblinBomberCharacter>(o) && Has<SelfDestruct>(o);
       }},
      {EnemyId::WRAITH, "WraithController and WraithCharacter",
       [](const engine::SceneObject& o) { return Has<WraithController>(o) && Has<WraithCharacter>(o); }},
      {EnemyId::FLYING_EYE, "FlyingEyeController", Has<FlyingEyeController>},
      {EnemyId::CYCLOPS, "CyclopsScript", Has<CyclopsScript>},
      {EnemyId::MANTICORA_BOSS, "ManticoraScript", Has<ManticoraScript>},
      {EnemyId::ENT_BOSS, "EntScript and its throw",
       [](const engine::SceneObject& o) { return Has<EntScript>(o) && Has<EnemyShootProjectileAction>(o); }},
      {EnemyId::BREATHER, "FlameAction and its cast",
       [](const engine::SceneObject& o) { return Has<FlameAction>(o) && Has<EnemyCastSpellAction>(o); }},
      {EnemyId::RATKIN_ROGUE, "RatkinScript and its throw",
       [](const engine::SceneObject& o) { return Has<RatkinScript>(o) && Has<EnemySkillAction>(o); }},
  };
  for (const ScriptCase& c : cases) {
    const engine::SceneObject* enemy = EnemyContent::ForRuntime().Template(c.id);
    // An ASSERT, because the lines after it dereference the template; the checks that follow are
    // EXPECTs, so one faulty kind does not hide the others.
    ASSERT_NE(enemy, nullptr) << c.name;
    EXPECT_TRUE(c.carries(*enemy)) << enemy->GetName() << " lacks " << c.name;
    // Exactly one controller and one character. A plain one left beside the scripted one would
    // make the count two, and a lookup for a single component could then return either.
    EXPECT_EQ(enemy->GetComponents<EnemyAIController>().size(), 1u) << enemy->GetName();
    EXPECT_EQ(enemy->GetComponents<EnemyCharacter>().size(), 1u) << enemy->GetName();
  }
  // The bosses with a script have a special attack the decision logic starts.
  for (EnemyId boss : {EnemyId::CAVE_TROLL, EnemyId::DRAGON_RED, EnemyId::CYCLOPS, EnemyId::MANTICORA_BOSS, EnemyId::FLYING_EYE})
    EXPECT_FALSE(EnemyContent::ForRuntime().Template(boss)->GetComponent<EnemyAIController>()->specialAttacks.empty());
}

// Every event of the clips of the scripted kinds' own controllers is taken by a component of the
// kind (the engine logs an event nobody takes as an error): a copy plays each state of its
// controller. The common frames' states that a kind never plays (abilities it lacks) are not its.
TEST(EnemyContentScripts, EveryEventOfAKindsClipsIsTaken) {
  EnemyLevel level("#########\n"
                   "#.......#\n"
                   "#.......#\n"
                   "#########\n");
  // Counts the states actually played, so that the test cannot pass by skipping everything; the
  // check at the end reads it.
  int played = 0;
  // Goes through the definitions and not through the controllers: two kinds may share a controller
  // and still carry different components, so the shared clips are played again for each kind.
  for (const EnemyDefinition& def : EnemyContent::ForRuntime().Definitions()) {
    static const std::set<std::string> kScripted{"EnemyHobgoblin", "EnemyTroll",   "EnemyDragon",    "EnemyNecromancer",
                                                 "EnemyBomber",    "EnemyCyclops", "EnemyManticora", "EnemyEnt",
                                                 "EnemyFlyingEye", "EnemyBreather"};
    if (!kScripted.count(def.controller)) continue;
    // The controller is fetched by the name in the definition, to list its layers and states; the
    // copy's own Animator then plays them.
    const engine::AnimatorControllerPtr controller = CharacterAnimations::ForRuntime().controller(def.controller);
    ASSERT_TRUE(controller) << def.name;
    engine::SceneObject& copy =
        level.rt.Instantiate(*def.object, CharacterLevel::At(level.At(1, 1)), engine::Quat::Euler(0, 0, 0));
    // With the decision logic on, it could start an attack of its own in the middle of a state and
    // cut the clip short before its later events fire.
    copy.GetComponent<EnemyAIController>()->SetEnabled(false);
    level.Frame();
    auto* animator = copy.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr) << def.name;
    for (const auto& layer : controller->layers())
      for (const auto& state : layer.states) {
        // A state without a clip or without events has nothing to prove, so it is neither played
        // nor counted.
        if (!state.clip || state.clip->events().empty()) continue;
        // A new capture for each state, so an error found below belongs to this state and the
        // message can name it.
        engine::LogCapture log;
        // Play is used in place of the controller's triggers, so a state is reached without
        // meeting the conditions of the transitions that lead to it.
        animator->Play(state.name, 0, 0.0f);
        // Runs a tenth of a second past the clip, so an event on its very last moment still fires:
        // a clip of 1.2 s is run for 1.3 s.
        level.Run(state.clip->length() + 0.1f);
        // Only errors whose text holds the word "event" fail the test. Other errors a lone monster
        // may log in an empty hall are passed over, so a change to the engine's wording would have
        // to be followed here.
        for (const std::string& error : log.Texts(engine::LogLevel::Error))
          EXPECT_EQ(error.find("event"), std::string::npos) << def.name << " in " << state.name << ": " << error;
        ++played;
      }
    // The next kind is placed on the same cell, so this copy is destroyed and a frame run before
    // the loop goes on.
    level.rt.Destroy(&copy);
    level.Frame();
  }
  // A floor and not an exact count: new states with events may be added freely, but a renamed
  // controller that no longer matches the set above would lower the sum and show here.
  EXPECT_GE(played, 31);
}

// The hero only has to stand there and be struck: the tests read the number and the times of the
// hits from its hitTimes.
StruckHero& Target(EnemyLevel& level, const Cell* cell) { return AddStruckHero(level, "hero", cell); }

// A copy of the game's kind on the hall's first cell, facing EAST, its decisions switched off so
// that only the attack started runs.
engine::SceneObject& Copy(EnemyLevel& level, EnemyId id) {
  const engine::SceneObject* enemy = EnemyContent::ForRuntime().Template(id);
  engine::SceneObject& copy = level.rt.Instantiate(*enemy, CharacterLevel::At(level.At(1, 1)), engine::Quat::Euler(0, 0, 0));
  // One frame runs with the controller still on, and only then is it switched off. Switching it
  // off ends its own updates but not direct calls, which is why the tests can still call
  // SpecialAttack on it.
  level.Frame();
  copy.GetComponent<EnemyAIController>()->SetEnabled(false);
  return copy;
}

// Rows and columns count from 0 and the outer ones are wall, so the floor is rows 1 and 2, columns
// 1 to 7. A copy on (1, 1) facing east has (1, 2) directly before it and (1, 4) three cells away.
constexpr const char* kHall =
    "#########\n"
    "#.......#\n"
    "#.......#\n"
    "#########\n";

// Follows one smash by the clock: the call, the crack about 0.8 s later, the wave's single hit
// shortly after that, and the removal of the crack.
TEST(EnemyContentScripts, TheTrollsSpecialSmashCracksTheGroundAndSendsItsWave) {
  EnemyLevel level(kHall);
  engine::SceneObject& copy = Copy(level, EnemyId::CAVE_TROLL);
  auto* troll = copy.GetComponent<CaveTrollController>();
  ASSERT_NE(troll->crackSpawnTransform.Get(), nullptr);
  // If the copy had kept the template's spawn point, the parent here would be the template and the
  // crack would appear in the wrong place.
  EXPECT_EQ(troll->crackSpawnTransform->parent(), &copy.transform()) << "the copy cracks at its own feet";
  StruckHero& hero = Target(level, level.At(1, 2));
  level.Frame();
  troll->SpecialAttack();
  const float started = engine::Time::time();
  const engine::SceneObject* crack = nullptr;
  ASSERT_TRUE(level.RunUntil(
      [&] {
        // The crack is an object of its own without a parent, so it cannot be found through the
        // copy; it is looked up by the name made from the copy's name.
        crack = level.rt.FindByName(copy.GetName() + ".crack");
        return crack != nullptr;
      },
      2.0f))
      << "no crack";
  const float cracked = engine::Time::time();
  // Time moves in whole frames and the search above looks once a frame, so the moment is only
  // known to within a frame or two.
  EXPECT_NEAR(cracked - started, 0.8f, 2 * kFrame);
  EXPECT_EQ(crack->transform().parent(), nullptr) << "the crack stays where it fell";
  EXPECT_NEAR(crack->transform().eulerAngles().x, 90.0f, 0.5f) << "the crack lies flat";
  // Long enough to cover the whole window checked below, which closes 0.6 s after the crack, and
  // to show a second hit if there were one.
  level.Run(1.0f);
  ASSERT_EQ(hero.hitTimes.size(), 1u) << "the wave hits the cell before the troll once";
  // The wave's first zone arms 0.1 s after it leaves with the crack.
  EXPECT_GE(hero.hitTimes[0], cracked + 0.1f - kFrame);
  // With the crack at 0.8 s, the hit has to fall between about 0.9 s and 1.4 s after the attack
  // started.
  EXPECT_LE(hero.hitTimes[0], cracked + 0.6f);
  // A second has already passed since the crack appeared, so a full lifetime on top of it ends
  // well after the crack is due to go.
  level.Run(CaveTrollController::CRACK_LIFETIME_SECONDS);
  EXPECT_EQ(level.rt.FindByName(copy.GetName() + ".crack"), nullptr) << "the crack is cleared";
}

// Two breaths in one level: the first burns to its end and its hits are counted, the second is cut
// off by a wound.
TEST(EnemyContentScripts, TheDragonsBreathBurnsTheCellsBeforeItFourTimes) {
  EnemyLevel level(kHall);
  engine::SceneObject& copy = Copy(level, EnemyId::DRAGON_RED);
  auto* dragon = copy.GetComponent<DragonController>();
  ASSERT_NE(dragon->flameCollider.Get(), nullptr);
  EXPECT_EQ(dragon->flameCollider->sceneObject().transform().parent(), &copy.transform());
  // The zone exists from the start but is switched off, so standing before a dragon that is not
  // breathing does not burn.
  EXPECT_FALSE(dragon->flameCollider->enabled());
  StruckHero& near = Target(level, level.At(1, 2));
  level.Frame();
  dragon->SpecialAttack();
  // Has to outlast the whole breath, since the lines below check both the final number of hits and
  // that the flame is gone.
  level.Run(2.5f);
  EXPECT_EQ(near.hitTimes.size(), 4u);
  EXPECT_EQ(dragon->lastFlameThrowerInstance.Get(), nullptr) << "the flame burnt out";
  // A wound puts the breath out at once.
  dragon->specialAttackRefreshTime = 0.0f;
  // With the refresh time and the last use both at zero, the breath just finished does not hold
  // back the next one.
  dragon->lastUsedTime = 0.0f;
  dragon->SpecialAttack();
  // Long enough for the flame to light and far shorter than a full breath, so the wound lands
  // while it burns. The ASSERT below makes sure of that; otherwise the last two checks would pass
  // with no flame at all.
  level.Run(0.4f);
  ASSERT_NE(dragon->lastFlameThrowerInstance.Get(), nullptr) << "the breath did not light";
  // No frame runs between the wound and the checks, so the flame must be put out within the Wound
  // call itself and not at a later update. The null stands for a wound with no one behind it.
  copy.GetComponent<DragonCharacter>()->Wound(nullptr);
  EXPECT_FALSE(dragon->flameCollider->enabled());
  EXPECT_EQ(dragon->lastFlameThrowerInstance.Get(), nullptr);
}

// The heal is refused at full health, allowed once hurt, and then followed through: the glow comes
// on, health rises, the glow goes out and the hobgoblin is idle again.
TEST(EnemyContentScripts, AHurtHobgoblinHealsInAGlow) {
  EnemyLevel level(kHall);
  engine::SceneObject& copy = Copy(level, EnemyId::HOBGOBLIN_BLUE);
  auto* hob = copy.GetComponent<EnemyCharacter>();
  auto* script = copy.GetComponent<HobgoblinScript>();
  ASSERT_NE(script->healParticle.Get(), nullptr);
  EXPECT_EQ(script->healParticle->transform().parent(), &copy.transform());
  auto* heal = copy.GetComponent<EnemyHealSpellAction>();
  Health* health = hob->Stats()->HealthStat();
  EXPECT_FALSE(heal->CanUse(false)) << "heals only once hurt";
  // Brings current health down to a third of the stat, so a value of 90 leaves 30, low enough for
  // the heal to be allowed.
  health->SetStatCurrentValue(health->StatValue() / 3);
  // Read back after the change and not computed, so rounding in the stat cannot upset the
  // comparison that detects the heal.
  const std::int32_t wounded = hob->Stats()->CurrentHealth();
  ASSERT_TRUE(heal->CanUse(false));
  heal->StartAction();
  level.Run(0.3f);
  EXPECT_TRUE(script->healParticle->activeSelf()) << "no glow while it heals";
  // The glow is checked first, at 0.3 s; the heal itself may then come at any frame of the
  // following second.
  ASSERT_TRUE(level.RunUntil([&] { return hob->Stats()->CurrentHealth() > wounded; }, 1.0f)) << "never healed";
  level.Run(0.8f);
  EXPECT_FALSE(script->healParticle->activeSelf());
  EXPECT_TRUE(hob->idle);
}

TEST(EnemyContentScripts, TheNecromancersLifeLeechStrikesAlongItsBeamThreeTimes) {
  EnemyLevel level(kHall);
  engine::SceneObject& copy = Copy(level, EnemyId::NECROMANCER);
  auto* skills = copy.GetComponent<NecromancerSkills>();
  ASSERT_NE(skills->lifeLeachSpell.Get(), nullptr);
  EXPECT_EQ(skills->lifeLeachSpell->transform().parent(), &copy.transform()) << "the copy leeches with its own beam";
  EXPECT_EQ(skills->character.Get(), copy.GetComponent<EnemyCharacter>());
  // The cast is picked by the name of its attack, because a lookup by type alone would not say
  // which one it returned if the kind carried several.
  EnemyCastSpellAction* leech = nullptr;
  for (auto* cast : copy.GetComponents<EnemyCastSpellAction>())
    if (cast->attack->name == "LifeLeech") leech = cast;
  ASSERT_NE(leech, nullptr);
  // Three cells from the necromancer, so the hits must come along the beam and not from a blow at
  // the next cell.
  StruckHero& hero = Target(level, level.At(1, 4));
  level.Frame();
  ASSERT_TRUE(leech->CanUse(false));
  leech->StartAction();
  // Stops after the third strike while the beam is still on, which the stun below needs: it has to
  // have something to put out.
  level.Run(1.6f);
  EXPECT_EQ(hero.hitTimes.size(), 3u);
  EXPECT_TRUE(skills->lifeLeachSpell->beamActive);
  EXPECT_GT(leech->lastUsedTime, 0.0f) << "the leech refreshes";
  // Stunned, it puts the beam out.
  copy.GetComponent<EnemyCharacter>()->Stun(2.0f, true, true);
  // Checked with no frame in between, so the stun itself must switch the beam off.
  EXPECT_FALSE(skills->lifeLeachSpell->beamActive);
}

// The bosses' and the flying eye's special attacks through their own clips: the hero standing where
// each reaches is struck as often as its clip strikes, and the effects it lit are out at its end.
struct SpecialCase {
  EnemyId id;
  int heroColumn;  // the hall's row 1; the enemy stands on column 1 facing it
  std::size_t hits;
  // Returns true when the kind's effects are off again. It takes the object because each kind
  // keeps its effects in a different script.
  std::function<bool(engine::SceneObject&)> effectsOut;
};

TEST(EnemyContentScripts, EachSpecialAttackStrikesThroughItsClip) {
  // The cyclops is tried at four cells (column 5 from column 1), the other two against the cell
  // directly before them.
  const SpecialCase cases[] = {
      {EnemyId::CYCLOPS, 5, 2,
       [](engine::SceneObject& o) {
         auto* s = o.GetComponent<CyclopsScript>();
         return !s->weaponParticle1->activeSelf() && !s->weaponParticle2->activeSelf();
       }},
      {EnemyId::FLYING_EYE, 2, 3,
       [](engine::SceneObject& o) {
         auto* eye = o.GetComponent<FlyingEyeController>();
         // The flag, the burning zone and the light are separate switches; one left on would keep
         // hurting or shining after the clip, so the three are checked together.
         return !eye->flameActive && !eye->flameCollider->enabled() && !eye->flameLight->enabled();
       }},
      {EnemyId::MANTICORA_BOSS, 2, 1,
       [](engine::SceneObject& o) { return !o.GetComponent<ManticoraScript>()->tailParticle->activeSelf(); }},
  };
  for (const SpecialCase& c : cases) {
    // A fresh level for each kind, so neither hits nor leftover objects of one case reach the
    // next.
    EnemyLevel level(kHall);
    engine::SceneObject& copy = Copy(level, c.id);
    StruckHero& hero = Target(level, level.At(1, c.heroColumn));
    level.Frame();
    auto* ai = copy.GetComponent<EnemyAIController>();
    ASSERT_FALSE(ai->specialAttacks.empty()) << copy.GetName();
    // Called through the common controller type, so one loop serves kinds whose special attacks
    // are written in different scripts.
    ai->SpecialAttack();
    // One time for the three kinds, so it must outlast the longest clip: the checks below expect
    // the effects out and the enemy idle.
    level.Run(2.5f);
    EXPECT_EQ(hero.hitTimes.size(), c.hits) << copy.GetName();
    EXPECT_TRUE(c.effectsOut(copy)) << copy.GetName() << " left an effect on";
    EXPECT_TRUE(copy.GetComponent<EnemyCharacter>()->idle) << copy.GetName();
  }
}

TEST(EnemyContentScripts, TheCyclopsAndTheFlyingEyeUseTheirOwnParts) {
  EnemyLevel level(kHall);
  engine::SceneObject& cyclops = Copy(level, EnemyId::CYCLOPS);
  auto* laser = cyclops.GetComponent<CyclopsScript>();
  // Guards the references a copy holds. One still pointing at the template would show the template
  // as parent, and the copy would then light effects on an object that is not in the hall.
  EXPECT_EQ(laser->redLaserSpell->transform().parent(), &cyclops.transform());
  EXPECT_EQ(laser->weaponParticle1->transform().parent(), &cyclops.transform());
  EXPECT_EQ(laser->character.Get(), cyclops.GetComponent<EnemyCharacter>());
  // Placed on row 2 to keep clear of the cyclops, and made by hand because Copy puts its monster
  // on (1, 1).
  engine::SceneObject& eyeObject = level.rt.Instantiate(*EnemyContent::ForRuntime().Template(EnemyId::FLYING_EYE),
                                                        CharacterLevel::At(level.At(2, 1)), engine::Quat::Euler(0, 0, 0));
  level.Frame();
  auto* eye = eyeObject.GetComponent<FlyingEyeController>();
  EXPECT_EQ(eye->flameEmitterTransform->parent(), &eyeObject.transform());
  // Two steps deep: the zone hangs under the emitter and the emitter under the eye, so the flame
  // follows both.
  EXPECT_EQ(eye->flameCollider->transform().parent(), eye->flameEmitterTransform.Get());
  // Stunned mid-breath, the eye puts its flame out at its next frame.
  eye->SetEnabled(false);
  eye->SpecialAttack();
  level.Run(0.3f);
  ASSERT_TRUE(eye->flameActive);
  // The controller is still off here, so the stun alone changes nothing yet; it is switched on
  // again and its next update notices the stun and ends the flame.
  eyeObject.GetComponent<EnemyCharacter>()->Stun(2.0f, true, true);
  eye->SetEnabled(true);
  level.Frame();
  EXPECT_FALSE(eye->flameActive);
}

TEST(EnemyContentScripts, TheEntLiftsItsRockAndThrowsIt) {
  EnemyLevel level(kHall);
  engine::SceneObject& copy = Copy(level, EnemyId::ENT_BOSS);
  auto* ent = copy.GetComponent<EntScript>();
  ASSERT_EQ(ent->throwingRockInHands->transform().parent(), &copy.transform());
  auto* throwRock = copy.GetComponent<EnemyShootProjectileAction>();
  ASSERT_TRUE(throwRock->CanUse());
  throwRock->StartAction();
  // The throw is sampled at three times: at 0.3 s the rock is held, at 0.7 s it has left the
  // hands, and at 1.4 s the ent is idle.
  level.Run(0.3f);
  EXPECT_TRUE(ent->throwingRockInHands->activeSelf()) << "the rock is not in its hands";
  level.Run(0.4f);
  EXPECT_FALSE(ent->throwingRockInHands->activeSelf()) << "the rock stayed in its hands";
  EXPECT_GT(throwRock->lastUsedTime, 0.0f) << "the throw refreshes";
  level.Run(0.7f);
  EXPECT_TRUE(copy.GetComponent<EnemyCharacter>()->idle) << "the ent stands ready again";
}

TEST(EnemyContentScripts, TheBombersLungeLightsItsFuseAndTheBlastHurtsAroundIt) {
  EnemyLevel level(kHall);
  engine::SceneObject& copy = Copy(level, EnemyId::GOBLIN_BOMBER);
  auto* fuse = copy.GetComponent<SelfDestruct>();
  // The blast is a part of the bomber that waits switched off until the fuse runs out, so it can
  // be checked before anything is lit.
  engine::SceneObject* blast = fuse->selfDestructExplosion.Get();
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->transform().parent(), &copy.transform()) << "the copy carries its own blast";
  EXPECT_FALSE(blast->activeSelf());
  StruckHero& hero = Target(level, level.At(1, 2));
  level.Frame();
  engine::LogCapture log;
  // The trigger plays the lunge without the decision logic; the fuse must then be lit by the clip,
  // with no direct call from the test.
  copy.GetComponent<engine::Animator>()->SetTrigger("Attack1");
  level.Run(0.5f);
  // The log line is the sign that the fuse was lit, since nothing else has changed yet: the bomber
  // is still alive.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "StartExplosion"));
  auto* bomber = copy.GetComponent<EnemyCharacter>();
  EXPECT_TRUE(bomber->isAlive) << "the fuse is still burning";
  // The fuse was lit at some moment of the half second already run, so its full time plus 0.2 s is
  // sure to reach the explosion.
  level.Run(SelfDestruct::FUSE_SECONDS + 0.2f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Explode"));
  EXPECT_FALSE(bomber->isAlive) << "the bomber dies by its own blast";
  EXPECT_EQ(hero.hitTimes.size(), 1u) << "the blast hurts the hero beside it once";
  // Counted from after the explosion, so the blast's lifetime has run out by the end; the
  // reference then reads null because its object is gone.
  level.Run(SelfDestruct::EXPLOSION_LIFETIME_SECONDS);
  EXPECT_EQ(fuse->selfDestructExplosion.Get(), nullptr) << "the blast is cleared";
}

TEST(EnemyContentScripts, ADyingWraithsSmokeThinsOut) {
  EnemyLevel level(kHall);
  engine::SceneObject& copy = Copy(level, EnemyId::WRAITH);
  auto* wraith = copy.GetComponent<WraithCharacter>();
  ASSERT_NE(wraith->smokeParticle.Get(), nullptr);
  EXPECT_EQ(wraith->smokeParticle->transform().parent(), &copy.transform()) << "the copy trails its own smoke";
  // Death is called directly, with the killer's name, so no fight is needed; the smoke must
  // outlive the call and be removed after its set time.
  wraith->Death("hero");
  level.Run(WraithCharacter::SMOKE_REMOVAL_SECONDS + 0.1f);
  EXPECT_EQ(wraith->smokeParticle.Get(), nullptr);
}

}  // namespace
}  // namespace game::test
