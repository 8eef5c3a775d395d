// Health::ReceiveDamage, one hit per row: who strikes whom, in which state, and what the hit
// leaves behind (result, both healths, the events in order).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "session/GameData.h"
#include "stats/tests/StatTestScene.h"
#include "world/CustomCameraShaker.h"

namespace game {
namespace {

using test::StatScene;

// Picks which character class the Arena constructor creates. It is fixed per row because the hero
// has to exist before the row's setup runs.
enum class HeroClass { Warden, Ranger, Mage };
// Symbolic names for the participants, so that a static row can refer to characters that exist
// only once an Arena is built. Arena::Get turns them into pointers, and None becomes nullptr.
enum class Who { None, Hero, Enemy, Boss, Elite, Wolf };

// Everything one row may touch: the hero, three hostile enemies and the Ranger's wolf.
struct Arena {
  // Declared first, so it is constructed before and destroyed after the other members. The raw
  // pointers below refer to characters obtained from it and own nothing.
  StatScene scene;
  PlayerCharacter* hero = nullptr;
  EnemyCharacter* enemy = nullptr;
  EnemyCharacter* boss = nullptr;
  EnemyCharacter* elite = nullptr;
  EnemyCharacter* wolf = nullptr;
  // Stays null unless a row's setup fills it. RunHit hands the raw pointer to ReceiveDamage, so
  // this member is what keeps the attack alive during the hit.
  std::shared_ptr<CustomAttack> attack;

  // Builds the same cast for every hero class, the wolf included, so rows differ only in their own
  // data and setup. The rows count on three enemies and a wolf with 1000 health each and on a hero
  // with 100.
  explicit Arena(HeroClass cls) {
    switch (cls) {
      case HeroClass::Warden: hero = &scene.AddHero<WardenCharacter>(); break;
      case HeroClass::Ranger: hero = &scene.AddHero<RangerCharacter>(); break;
      case HeroClass::Mage: hero = &scene.AddHero<MageCharacter>(); break;
    }
    // Returns the configuration callback for one enemy. The inner lambda outlives this call, so it
    // must capture the type by value; a reference would dangle.
    auto hostile = [](CharacterType type) {
      return [type](EnemyCharacter& e, EnemyStats& s) {
        e.characterType = type;
        s.experience = 10;
        // Facing the hero (who faces north): a heading of 90 degrees is south.
        e.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
      };
    };
    enemy = &scene.AddEnemy("Goblin", 1000, hostile(CharacterType::NORMAL));
    boss = &scene.AddEnemy("Troll", 1000, hostile(CharacterType::BOSS));
    elite = &scene.AddEnemy("Orc", 1000, hostile(CharacterType::ELITE));
    // Unlike the hostile enemies, the wolf is given neither a character type nor a heading here.
    // It is marked as friendly, and the cap on damage over time covers it as it does the hero.
    wolf = &scene.AddEnemy("Wolf", 1000, [](EnemyCharacter& e, EnemyStats&) {
      e.friendly = true;
      e.id = EnemyId::WOLF;
    });
    // Both basic attacks are separate objects and are in place before the first step. Only the
    // ranged one gets a name.
    hero->controller->basicAttack = std::make_shared<CustomAttack>();
    hero->controller->basicRangedAttack = std::make_shared<CustomAttack>();
    hero->controller->basicRangedAttack->name = "Basic Ranged Attack";
    // The one step of the scene's life. RunHit does not step again, so whatever a row expects must
    // happen inside ReceiveDamage itself and not on a later frame.
    scene.rt.Step(0.02f);
  }

  // Every enumerator returns from within the switch. The last return is reached only by a value
  // outside the enum and satisfies the compiler.
  CustomCharacter* Get(Who who) const {
    switch (who) {
      case Who::None: return nullptr;
      case Who::Hero: return hero;
      case Who::Enemy: return enemy;
      case Who::Boss: return boss;
      case Who::Elite: return elite;
      case Who::Wolf: return wolf;
    }
    return nullptr;
  }
  // Dereferences without a test, so it must not be called with Who::None. RunHit substitutes the
  // enemy in that case.
  Health& HealthOf(Who who) const { return *Get(who)->Stats()->HealthStat(); }
  Absorb& HeroAbsorb() const { return *hero->Stats()->AbsorbStat(); }
  PlayerController& Controller() const { return *hero->Controller(); }
  // Raises the maximum first and then fills up to it; in the other order the current value would
  // be filled to the old maximum. After GiveAbsorb(50), a fully paid block of 30 leaves 20.
  void GiveAbsorb(int amount) const {
    HeroAbsorb().AddModifierBaseAdd(static_cast<float>(amount));
    HeroAbsorb().SetCurrentValueToMax();
  }
  // Marks a block as started in either case; guardUp says whether the guard is already raised.
  // Started but not raised is the state in which a block breaks. It acts on the hero, so a row
  // with a blocking enemy sets that enemy's fields itself.
  void Block(bool guardUp) const {
    hero->blockStarted = true;
    hero->blocking = guardUp;
  }
  // Sets both halves of the condition: the touch flag and a start time 0.1 seconds in the past.
  // The time is relative to the engine clock at the moment of the call, so call it from setup,
  // right before the hit.
  void PerfectBlockWindow() const {
    Controller().perfectBlockManualTouch = true;
    Controller().perfectBlockTime = engine::Time::time() - 0.1f;
  }
  void Wear(CustomItemEffect effect, CustomSlotType slot = CustomSlotType::RING) const {
    hero->equipment->EquipItem(StatScene::EnchantedWith(effect, slot));
  }
  // Sets the attack remembered on the character, which is separate from Arena::attack, the one
  // passed along in the damage request. Rows whose effect depends on the skill used need this one.
  void UseAttack(CustomCharacter* character, Skill skill) {
    character->usedAttack = std::make_shared<CustomAttack>();
    character->usedAttack->skill = skill;
  }
};

// One hit and all that is expected of it. The defaults describe a plain physical melee hit that
// can be neither avoided, blocked nor critical, so a row names just what differs. Designated
// initialisers must follow the declaration order, so a new field has to be placed where the rows
// can keep that order.
struct HitRow {
  const char* name;
  HeroClass heroClass;
  Who attacker;
  Who target;
  int amount;
  AttackType attackType = AttackType::MELEE_ATTACK;
  AttackDamageType damageType = AttackDamageType::PHYSICAL;
  bool canCrit = false;
  // Added to the attacker's own chance. With a chance of 2, a bonus of 100 makes 102, which the
  // rows expect as a roll of 75 and a second-tier roll of 27 for the remainder. A total of 32
  // stays below 75 and makes one roll.
  int critBonus = 0;
  bool canAvoid = false;
  bool canBlock = false;
  // Runs on the finished arena, before the listeners are attached and the rolls are seeded. Events
  // and random draws caused by setup therefore do not count towards the row.
  std::function<void(Arena&)> setup = {};
  // Percent rolls the hit makes, in order, with the outcome each must have.
  std::vector<std::pair<int, bool>> rolls = {};
  // What a row without an explicit result expects: the damage landed with nothing special about
  // it.
  AttackResult result = AttackResult::HIT;
  // For a row without a target this is the health of the enemy, whose Health component receives
  // the call.
  int targetHealth = -1;  // -1: not checked
  // May be set only in a row that has an attacker, because the comparison dereferences it.
  int attackerHealth = -1;
  // Compared in full for every row, in order and number. Leaving it out therefore asserts that no
  // event is raised.
  std::vector<std::string> events = {};
  // For effects that the result, the health values and the events cannot show, such as absorb,
  // stuns or buffs.
  std::function<void(Arena&)> check = {};
};

// Turns the event into one comparable line. The multipliers appear as applied/rolled when either
// differs from 1. For instance 40 damage with a rolled 1.5 and an item raising it to 1.875 gives
// "damage 75 x1.875/1.5". The text is cut, not rounded: to_string yields "1.875000", of which five
// characters stay for the applied value and three for the rolled one.
std::string Describe(const DamageReceivedEventArgs& a) {
  std::string text = "damage " + std::to_string(a.DamageReceived);
  if (a.CriticalHitModifier != 1.0f || a.RolledCriticalHitModifier != 1.0f)
    text += " x" + std::to_string(a.CriticalHitModifier).substr(0, 5) + "/" +
            std::to_string(a.RolledCriticalHitModifier).substr(0, 3);
  // The suffixes come in a fixed order, weak, strong, dead, and the expected strings in the rows
  // depend on it.
  if (a.Weak) text += " weak";
  if (a.Strong) text += " strong";
  if (!a.IsAlive) text += " dead";
  return text;
}

// Plays one row in a fresh arena, so rows cannot influence each other through the characters. The
// order matters: setup, listeners, seeding, the hit, then the comparisons.
void RunHit(const HitRow& row) {
  // Adds the row's name to each failure reported below, including those from the row's own check.
  SCOPED_TRACE(row.name);
  Arena arena(row.heroClass);
  if (row.setup) row.setup(arena);
  CustomCharacter* attacker = arena.Get(row.attacker);
  CustomCharacter* target = arena.Get(row.target);
  std::vector<std::string> events;
  // ReceiveDamage is a method of Health, so even a hit without a target needs one to be called on.
  // The enemy's serves then, and its unchanged 1000 shows that nothing was damaged.
  Health* health = target ? &arena.HealthOf(row.target) : &arena.HealthOf(Who::Enemy);
  // Listens to the struck character only. Damage returned to the attacker does not appear among
  // the events; rows verify it through attackerHealth.
  health->OnDamageReceived.Add([&](Health*, const DamageReceivedEventArgs& a) { events.push_back(Describe(a)); });
  // Every avoid type other than Block is recorded as a dodge.
  health->OnAvoidDamage.Add([&](Health*, const AvoidDamageEventArgs& a) {
    events.push_back(a.AvoidType == AvoidType::Block ? "avoid Block" : "avoid Dodge");
  });
  // A trap has no attacker, hence the test. When the target strikes back in the attacker's own
  // name, the same listener fires again, which is why the row on the wolf's fur expects
  // "performed" twice.
  if (attacker)
    attacker->OnAttackPerformed.Add([&](Health*, const AttackPerformedEventArgs&) { events.push_back("performed"); });
  // Comes after setup and directly before the hit, so that no other draw can use up the outcomes
  // meant for it.
  test::SeedRolls(row.rolls);
  // Derived from the attack type, so a row cannot state a contradictory pair. Damage over time
  // counts as ranged here, along with spells and projectiles.
  const bool isRanged = row.attackType == AttackType::RANGED_SPELL ||
                        row.attackType == AttackType::RANGED_SPELL_PENETRATION ||
                        row.attackType == AttackType::RANGED_PROJECTILE || row.attackType == AttackType::DAMAGE_OVER_TIME;

  // The attack pointer is read only now, after setup had its chance to create one; in most rows it
  // is null.
  const AttackResult result = health->ReceiveDamage({.sourceCharacter = attacker,
                                                     .targetCharacter = target,
                                                     .amount = row.amount,
                                                     .canCrit = row.canCrit,
                                                     .critBonus = row.critBonus,
                                                     .canAvoid = row.canAvoid,
                                                     .canBlock = row.canBlock,
                                                     .isRanged = isRanged,
                                                     .damageType = row.damageType,
                                                     .attackType = row.attackType,
                                                     .attack = arena.attack.get()});

  // Compared as integers so that a failure prints readable numbers.
  EXPECT_EQ(static_cast<int>(result), static_cast<int>(row.result));
  // Zero is a real expectation, that of a killed target, so the test is for negative values and
  // not for zero.
  if (row.targetHealth >= 0) {
    EXPECT_EQ(health->CurrentHealth(), row.targetHealth);
  }
  if (row.attackerHealth >= 0) {
    EXPECT_EQ(attacker->Stats()->CurrentHealth(), row.attackerHealth);
  }
  // Checks the sequence too: the damage or avoid event has to come before "performed".
  EXPECT_EQ(events, row.events);
  // An ASSERT inside a check leaves only that lambda, and a failed comparison above does not keep
  // the check from running.
  if (row.check) row.check(arena);
}

// The lambdas capture nothing and work on the Arena they are handed, so the table holds no state
// between runs. Rows are independent and may be reordered. Many amounts are picked so that just
// one rule applies; before changing one, see whether it then crosses a cap or the 5 % death
// threshold.
const HitRow kHits[] = {
    // ---- Who and whether ----
    {.name = "a dead target takes nothing and nothing is raised", .heroClass = HeroClass::Warden,
     .attacker = Who::Hero, .target = Who::Enemy, .amount = 40,
     .setup = [](Arena& a) { a.enemy->isAlive = false; }, .result = AttackResult::NONE, .targetHealth = 1000},
    {.name = "no target: nothing, but the attack is performed", .heroClass = HeroClass::Warden, .attacker = Who::Hero,
     .target = Who::None, .amount = 40, .result = AttackResult::NONE, .targetHealth = 1000, .events = {"performed"}},
    {.name = "plain melee hit on an enemy", .heroClass = HeroClass::Warden, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 40, .targetHealth = 960, .events = {"damage 40", "performed"},
     .check = [](Arena& a) {
       // One hit draws both sides into combat, and the target is also marked as attacked.
       EXPECT_TRUE(a.enemy->characterAttacked);
       EXPECT_TRUE(a.enemy->inCombat);
       EXPECT_TRUE(a.hero->inCombat);
     }},
    {.name = "a trap without attacker", .heroClass = HeroClass::Warden, .attacker = Who::None, .target = Who::Hero,
     .amount = 25, .attackType = AttackType::MELEE_ATTACK_PENETRATION, .targetHealth = 75, .events = {"damage 25"}},

    // ---- Defences ----
    {.name = "armour halves physical damage on the hero", .heroClass = HeroClass::Warden, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 30, .setup = [](Arena& a) { a.hero->Stats()->ArmorStat()->SetRealBaseValue(867); },
     .targetHealth = 85, .events = {"damage 15", "performed"}},
    {.name = "enemies take no armour reduction", .heroClass = HeroClass::Warden, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 30,
     .setup = [](Arena& a) { a.enemy->Stats()->ArmorStat()->SetRealBaseValue(867); }, .targetHealth = 970,
     .events = {"damage 30", "performed"}},
    {.name = "resisted fire is weak", .heroClass = HeroClass::Mage, .attacker = Who::Hero, .target = Who::Enemy,
     .amount = 40, .attackType = AttackType::RANGED_SPELL, .damageType = AttackDamageType::FIRE,
     .setup = [](Arena& a) { a.enemy->Stats()->magicResistantAgainst = AttackDamageType::FIRE; },
     .targetHealth = 970, .events = {"damage 30 weak", "performed"}},
    {.name = "elemental mastery eases a resisted Mage hit", .heroClass = HeroClass::Mage, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 40, .attackType = AttackType::RANGED_SPELL, .damageType = AttackDamageType::FIRE,
     .setup = [](Arena& a) {
       // Resistance alone leaves 75 %, so 40 becomes 30. Mastery adds 0.15 to that factor: 40 x
       // 0.90 = 36, which still counts as weak.
       a.enemy->Stats()->magicResistantAgainst = AttackDamageType::FIRE;
       a.scene.AddSkill<ElementalMasterySkill>(*a.hero, Skill::MAGE__ELEMENTAL_MASTERY, 5);  // +0.15
     },
     .targetHealth = 964, .events = {"damage 36 weak", "performed"}},
    {.name = "a weakness is strong", .heroClass = HeroClass::Ranger, .attacker = Who::Hero, .target = Who::Enemy,
     .amount = 40, .damageType = AttackDamageType::LIGHTNING,
     .setup = [](Arena& a) { a.enemy->Stats()->magicWeaknessAgainst = AttackDamageType::LIGHTNING; },
     .targetHealth = 950, .events = {"damage 50 strong", "performed"}},

    // ---- Block ----
    {.name = "a raised guard with absorb blocks at full cost", .heroClass = HeroClass::Warden, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 30, .canBlock = true,
     .setup = [](Arena& a) {
       // The block costs the full amount: 50 - 30 leaves 20 absorb, and health stays at 100.
       a.GiveAbsorb(50);
       a.Block(true);
     },
     .result = AttackResult::BLOCKED, .targetHealth = 100, .events = {"avoid Block", "performed"},
     .check = [](Arena& a) {
       EXPECT_EQ(a.HeroAbsorb().CurrentAbsorb(), 20);
       // The size is asserted first, because the next line indexes the list and must not run on an
       // empty one.
       ASSERT_EQ(a.hero->shownHitEffects().size(), 1u);
       EXPECT_EQ(a.hero->shownHitEffects()[0].type, HitEffectType::WHITE);
     }},
    {.name = "a block started but not up breaks: full absorb cost, two thirds damage", .heroClass = HeroClass::Warden,
     .attacker = Who::Enemy, .target = Who::Hero, .amount = 30, .canBlock = true,
     .setup = [](Arena& a) {
       // The broken block still costs 30 absorb, 50 down to 20, yet lets two thirds of 30 through,
       // so health drops from 100 to 80.
       a.GiveAbsorb(50);
       a.Block(false);
       // Set without a matching time, so the hit does not count as perfect. The check expects the
       // hit to clear the flag.
       a.Controller().perfectBlockManualTouch = true;
     },
     .result = AttackResult::BLOCK_BROKEN, .targetHealth = 80, .events = {"damage 20", "performed"},
     .check = [](Arena& a) {
       EXPECT_EQ(a.HeroAbsorb().CurrentAbsorb(), 20);
       EXPECT_FALSE(a.Controller().perfectBlockManualTouch);
     }},
    {.name = "no absorb left breaks the block outside the perfect frame", .heroClass = HeroClass::Warden,
     .attacker = Who::Enemy, .target = Who::Hero, .amount = 30, .canBlock = true,
     .setup = [](Arena& a) { a.Block(true); }, .result = AttackResult::BLOCK_BROKEN, .targetHealth = 80,
     .events = {"damage 20", "performed"}},
    {.name = "a perfect block costs a third and stuns the attacker", .heroClass = HeroClass::Warden,
     .attacker = Who::Enemy, .target = Who::Hero, .amount = 30, .canBlock = true,
     .setup = [](Arena& a) {
       // A third of 30 is 10, so 40 of the 50 absorb remains. An ordinary block would leave 20.
       a.GiveAbsorb(50);
       a.Block(true);
       a.PerfectBlockWindow();
     },
     .result = AttackResult::BLOCKED, .targetHealth = 100, .events = {"avoid Block", "performed"},
     .check = [](Arena& a) {
       EXPECT_EQ(a.HeroAbsorb().CurrentAbsorb(), 40);
       EXPECT_TRUE(a.enemy->stunned);
       // The yellow effect marks the perfect block; an ordinary one shows white.
       EXPECT_EQ(a.hero->shownHitEffects()[0].type, HitEffectType::YELLOW);
     }},
    {.name = "a boss's special attack met perfectly: a third, no stun", .heroClass = HeroClass::Warden,
     .attacker = Who::Boss, .target = Who::Hero, .amount = 30, .attackType = AttackType::MELEE_ATTACK_SPECIAL,
     .canBlock = true,
     .setup = [](Arena& a) {
       // Same guard and timing as in the row above. The boss's special attack still gets the
       // reduced cost of 10, but the boss is not stunned and the effect is white.
       a.GiveAbsorb(50);
       a.Block(true);
       a.PerfectBlockWindow();
     },
     .result = AttackResult::BLOCKED, .targetHealth = 100, .events = {"avoid Block", "performed"},
     .check = [](Arena& a) {
       EXPECT_EQ(a.HeroAbsorb().CurrentAbsorb(), 40);
       EXPECT_FALSE(a.boss->stunned);
       EXPECT_EQ(a.hero->shownHitEffects()[0].type, HitEffectType::WHITE);
     }},
    {.name = "a boss's plain blow met perfectly is stunned", .heroClass = HeroClass::Warden, .attacker = Who::Boss,
     .target = Who::Hero, .amount = 30, .canBlock = true,
     .setup = [](Arena& a) {
       // No absorb is given here. Outside the perfect window that would break the block; within it
       // the block holds and the boss is stunned, since this is not a special attack.
       a.Block(true);
       a.PerfectBlockWindow();
     },
     .result = AttackResult::BLOCKED, .targetHealth = 100, .events = {"avoid Block", "performed"},
     .check = [](Arena& a) { EXPECT_TRUE(a.boss->stunned); }},
    {.name = "a two-handed hero cannot block a shot: no absorb lost, full damage", .heroClass = HeroClass::Warden,
     .attacker = Who::Enemy, .target = Who::Hero, .amount = 30, .attackType = AttackType::RANGED_PROJECTILE,
     .canBlock = true,
     .setup = [](Arena& a) {
       // The absorb is there to show that it is not touched. The result is a broken block, but
       // without the two thirds reduction: 100 - 30 = 70.
       a.GiveAbsorb(50);
       a.Block(true);
       a.hero->equipment->EquipItem(StatScene::Weapon(CustomSlotType::MAIN_WEAPON, true));
     },
     .result = AttackResult::BLOCK_BROKEN, .targetHealth = 70, .events = {"damage 30", "performed"},
     .check = [](Arena& a) { EXPECT_EQ(a.HeroAbsorb().CurrentAbsorb(), 50); }},
    {.name = "an unblockable special breaks a raised guard", .heroClass = HeroClass::Warden, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 30, .attackType = AttackType::MELEE_ATTACK_SPECIAL_BLOCK_BREAK,
     .setup = [](Arena& a) {
       // The row leaves canBlock false, and the result is still a broken block and not a plain
       // hit. The guard softens the blow to two thirds of 30, which is 20.
       a.GiveAbsorb(50);
       a.Block(true);
     },
     .result = AttackResult::BLOCK_BROKEN, .targetHealth = 80, .events = {"damage 20", "performed"}},
    {.name = "damage over time is never blocked", .heroClass = HeroClass::Warden, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 10, .attackType = AttackType::DAMAGE_OVER_TIME, .canBlock = true,
     .setup = [](Arena& a) {
       // Guard, absorb and canBlock are all in place, so only the attack type can explain the full
       // damage. The amount of 10 stays below the cap of a seventh of 100, which would otherwise
       // interfere.
       a.GiveAbsorb(50);
       a.Block(true);
     },
     .targetHealth = 90, .events = {"damage 10", "performed"}},
    {.name = "an enemy blocks a physical blow", .heroClass = HeroClass::Warden, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 30, .canBlock = true,
     .setup = [](Arena& a) {
       // Set by hand because Arena::Block acts on the hero. The row gives the enemy no absorb, yet
       // the block holds.
       a.enemy->blockStarted = true;
       a.enemy->blocking = true;
       // The two headings are 180 degrees apart, so attacker and target face each other and the
       // guard covers the blow.
       a.enemy->transform().SetEulerAngles({0.0f, 270.0f, 0.0f});
       a.hero->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
     },
     .result = AttackResult::BLOCKED, .targetHealth = 1000, .events = {"avoid Block", "performed"}},
    {.name = "a guard does not cover a blow from behind", .heroClass = HeroClass::Warden, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 30, .canBlock = true,
     .setup = [](Arena& a) {
       // Absorb and a raised guard are present to prove that they do not matter here: absorb stays
       // at 50, the full 30 lands, and the result is a plain hit, not a broken block.
       a.GiveAbsorb(50);
       a.Block(true);
       a.enemy->transform().SetEulerAngles({0.0f, 270.0f, 0.0f});  // north, as the hero faces
     },
     .targetHealth = 70, .events = {"damage 30", "performed"},
     .check = [](Arena& a) { EXPECT_EQ(a.HeroAbsorb().CurrentAbsorb(), 50); }},
    {.name = "a Mage's guard covers every side", .heroClass = HeroClass::Mage, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 30, .canBlock = true,
     .setup = [](Arena& a) {
       // The same attack from behind that passes a Warden's guard. Here it is blocked at the full
       // cost, 50 - 30 = 20.
       a.GiveAbsorb(50);
       a.Block(true);
       a.enemy->transform().SetEulerAngles({0.0f, 270.0f, 0.0f});
     },
     .result = AttackResult::BLOCKED, .targetHealth = 100, .events = {"avoid Block", "performed"},
     .check = [](Arena& a) { EXPECT_EQ(a.HeroAbsorb().CurrentAbsorb(), 20); }},

    // ---- Dodge ----
    {.name = "a dodge", .heroClass = HeroClass::Warden, .attacker = Who::Enemy, .target = Who::Hero, .amount = 30,
     .canAvoid = true, .rolls = {{2, true}}, .result = AttackResult::DODGED, .targetHealth = 100,
     .events = {"avoid Dodge", "performed"}},
    {.name = "a failed dodge roll", .heroClass = HeroClass::Warden, .attacker = Who::Enemy, .target = Who::Hero,
     .amount = 30, .canAvoid = true, .rolls = {{2, false}}, .targetHealth = 70, .events = {"damage 30", "performed"}},

    // ---- Critical hits ----
    {.name = "a critical hit of the first tier", .heroClass = HeroClass::Warden, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 40, .canCrit = true, .critBonus = 100, .rolls = {{75, true}, {27, false}},
     .result = AttackResult::CRITICAL_HIT, .targetHealth = 940, .events = {"damage 60 x1.500/1.5", "performed"},
     .check = [](Arena&) { EXPECT_EQ(CustomCameraShaker::Shakes().size(), 1u); }},
    {.name = "the critical-damage item raises the applied multiplier only", .heroClass = HeroClass::Warden,
     .attacker = Who::Hero, .target = Who::Enemy, .amount = 40, .canCrit = true, .critBonus = 100,
     .setup = [](Arena& a) { a.Wear(CustomItemEffect::CRITICAL_DAMAGE); }, .rolls = {{75, true}, {27, false}},
     .result = AttackResult::CRITICAL_HIT, .targetHealth = 925, .events = {"damage 75 x1.875/1.5", "performed"}},
    {.name = "no critical without the flag", .heroClass = HeroClass::Warden, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 40, .critBonus = 100, .targetHealth = 960,
     .events = {"damage 40", "performed"}},
    {.name = "a frozen target shatters under a lightning arrow", .heroClass = HeroClass::Ranger,
     .attacker = Who::Hero, .target = Who::Enemy, .amount = 40, .canCrit = true,
     .setup = [](Arena& a) {
       // The row's single roll, at 2 %, is made to fail, so the critical hit must come from the
       // frozen state. No second-tier roll follows: 40 x 1.5 = 60.
       a.enemy->frozen = true;
       a.UseAttack(a.hero, Skill::RANGER__LIGHTNING_ARROW);
     },
     .rolls = {{2, false}}, .result = AttackResult::CRITICAL_HIT, .targetHealth = 940,
     .events = {"damage 60 x1.500/1.5", "performed"}},
    {.name = "easy prey against a rooted target", .heroClass = HeroClass::Ranger, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 40, .canCrit = true,
     .setup = [](Arena& a) {
       // The skill's 30 is added to the base chance of 2, hence the roll of 32. Rolling 2 here
       // would mean that the rooted state was not taken into account.
       a.enemy->rooted = true;
       a.scene.AddSkill<EasyPreySkill>(*a.hero, Skill::RANGER__EASY_PREY, 5);  // +30
     },
     .rolls = {{32, true}}, .result = AttackResult::CRITICAL_HIT, .targetHealth = 940,
     .events = {"damage 60 x1.500/1.5", "performed"}},
    {.name = "faster refresh cuts the cooldown of the Mage skill behind a critical hit", .heroClass = HeroClass::Mage,
     .attacker = Who::Hero, .target = Who::Enemy, .amount = 40, .canCrit = true, .critBonus = 100,
     .setup = [](Arena& a) {
       // 42 % of the 10 second cooldown is 4.2, which the check finds as elapsed time.
       a.scene.AddSkill<FasterRefreshSkill>(*a.hero, Skill::MAGE__FASTER_REFRESH, 5);  // 42 %
       auto& fireball = a.scene.AddSkill<CustomSkill>(*a.hero, Skill::MAGE__FIREBALL, 1);
       fireball.cooldown = 10.0f;
       // The fireball has to be on cooldown for there to be anything to shorten, and it must be
       // the attack in use, which UseAttack sets below.
       fireball.reloadingInProgress = true;
       a.UseAttack(a.hero, Skill::MAGE__FIREBALL);
     },
     .rolls = {{75, true}, {27, false}}, .result = AttackResult::CRITICAL_HIT, .targetHealth = 940,
     .events = {"damage 60 x1.500/1.5", "performed"},
     .check = [](Arena& a) {
       EXPECT_FLOAT_EQ(a.hero->skills->GetSkill(Skill::MAGE__FIREBALL)->elapsedCooldownTime, 4.2f);
     }},

    // ---- Attacker bonuses ----
    {.name = "the enemy power level raises enemy damage", .heroClass = HeroClass::Warden, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 10, .setup = [](Arena& a) { a.hero->enemyPowerLevelIndex = 17; },
     .targetHealth = 50, .events = {"damage 50", "performed"}},
    {.name = "a power-level index from a corrupt save adds nothing", .heroClass = HeroClass::Warden,
     .attacker = Who::Enemy, .target = Who::Hero, .amount = 10, .setup = [](Arena& a) { a.hero->enemyPowerLevelIndex = 99; },
     .targetHealth = 90, .events = {"damage 10", "performed"}},
    {.name = "overpower on a weakened target", .heroClass = HeroClass::Warden, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 100,
     .setup = [](Arena& a) {
       // 100 x 1.1 = 110, and 400 - 110 leaves 290.
       a.scene.AddSkill<OverpowerSkill>(*a.hero, Skill::WARDEN__OVERPOWER, 1);  // x1.1
       a.UseAttack(a.hero, Skill::BASIC_ATTACK);
       a.Controller().energyUsed = 10;
       // Puts the target at 400 of 1000 health, the weakened state this row is about.
       a.HealthOf(Who::Enemy).SetStatCurrentValue(400);
     },
     .targetHealth = 290, .events = {"damage 110", "performed"}},
    {.name = "skill damage item on a skill attack", .heroClass = HeroClass::Warden, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 100,
     .setup = [](Arena& a) {
       // The item adds 30 %: 100 becomes 130. This attack travels in the request through
       // Arena::attack, not through the hero's usedAttack.
       a.Wear(CustomItemEffect::SKILL_DAMAGE);
       a.attack = std::make_shared<CustomAttack>();
       a.attack->name = "Shockwave";
     },
     .targetHealth = 870, .events = {"damage 130", "performed"}},
    {.name = "insta kill", .heroClass = HeroClass::Warden, .attacker = Who::Hero, .target = Who::Enemy, .amount = 20,
     .setup = [](Arena& a) { a.scene.rt.CreateObject("GameData").AddComponent<GameData>().instaKill = true; },
     .result = AttackResult::KILLING_BLOW, .targetHealth = 0, .events = {"damage 2000 dead", "performed"}},

    // ---- Caps ----
    {.name = "a hit above full health is cut to 60 %", .heroClass = HeroClass::Warden, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 200, .targetHealth = 40, .events = {"damage 60", "performed"}},
    {.name = "a hit of exactly full health is not cut", .heroClass = HeroClass::Warden, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 100, .result = AttackResult::KILLING_BLOW, .targetHealth = 0,
     .events = {"damage 100 dead", "performed"}, .check = [](Arena& a) { EXPECT_FALSE(a.hero->isAlive); }},
    {.name = "damage over time on the hero is capped at a seventh", .heroClass = HeroClass::Warden,
     .attacker = Who::Enemy, .target = Who::Hero, .amount = 20, .attackType = AttackType::DAMAGE_OVER_TIME,
     .targetHealth = 86, .events = {"damage 14", "performed"}},
    {.name = "damage over time on a pet is capped too", .heroClass = HeroClass::Ranger, .attacker = Who::Enemy,
     .target = Who::Wolf, .amount = 500, .attackType = AttackType::DAMAGE_OVER_TIME, .targetHealth = 858,
     .events = {"damage 142", "performed"}},
    {.name = "hostile enemies are not capped", .heroClass = HeroClass::Warden, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 1500, .result = AttackResult::KILLING_BLOW, .targetHealth = 0,
     .events = {"damage 1500 dead", "performed"}},
    {.name = "a non-boss enemy's shot takes at most half minus one", .heroClass = HeroClass::Warden,
     .attacker = Who::Enemy, .target = Who::Hero, .amount = 70, .attackType = AttackType::RANGED_PROJECTILE,
     .targetHealth = 51, .events = {"damage 49", "performed"}},
    {.name = "a boss's shot is not capped at half", .heroClass = HeroClass::Warden, .attacker = Who::Boss,
     .target = Who::Hero, .amount = 70, .attackType = AttackType::RANGED_PROJECTILE, .targetHealth = 30,
     .events = {"damage 70", "performed"}},
    {.name = "the damage-decrease item at low health", .heroClass = HeroClass::Warden, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 40,
     .setup = [](Arena& a) {
       // At 50 of 100 health the item takes a quarter off: 40 becomes 30, leaving 20.
       a.Wear(CustomItemEffect::DAMAGE_DECREASE);
       a.HealthOf(Who::Hero).SetStatCurrentValue(50);
     },
     .targetHealth = 20, .events = {"damage 30", "performed"}},
    {.name = "retaliation from rank 5 caps the incoming hit and strikes back", .heroClass = HeroClass::Warden,
     .attacker = Who::Enemy, .target = Who::Hero, .amount = 90,
     .setup = [](Arena& a) {
       // The skill is passed to the buff by address, so it has to outlive the buff; the scene
       // holds it. The shared pointer is a temporary, so anything that keeps the buff alive must
       // be taken inside ApplyEffect.
       auto& skill = a.scene.AddSkill<RetaliationSkill>(*a.hero, Skill::WARDEN__RETALIATION, 5, 10.0f);
       std::make_shared<RetaliationDurationBuff>(a.hero, &skill)->ApplyEffect();
     },
     // 15 % of 100; the 99 returned (1.1 x 90) is limited to 1000 / 20.
     .targetHealth = 85, .attackerHealth = 950, .events = {"damage 15", "performed"}},

    // ---- Applying the damage ----
    {.name = "a non-boss enemy left below 5 % dies", .heroClass = HeroClass::Warden, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 16, .setup = [](Arena& a) {
       // The maximum is lowered before the current value is set. 20 - 16 leaves 4 of 100, below
       // the 5 % limit, so the enemy dies. The event still reports the 16 dealt, not the 20 lost.
       // A normal enemy adds one entry to the kill list, an elite three.
       a.enemy->Stats()->HealthStat()->SetStatBaseValue(100);
       a.HealthOf(Who::Enemy).SetStatCurrentValue(20);
     },
     .result = AttackResult::KILLING_BLOW, .targetHealth = 0, .events = {"damage 16 dead", "performed"},
     .check = [](Arena& a) { EXPECT_EQ(a.hero->enemyPowerLevelIndexesOnKill, std::vector<int>{2}); }},
    {.name = "a boss keeps its last 4 %", .heroClass = HeroClass::Warden, .attacker = Who::Hero, .target = Who::Boss,
     .amount = 16, .setup = [](Arena& a) {
       // The same numbers as for the normal enemy above. The boss survives with 4, and the result
       // remains a plain hit.
       a.boss->Stats()->HealthStat()->SetStatBaseValue(100);
       a.HealthOf(Who::Boss).SetStatCurrentValue(20);
     },
     .targetHealth = 4, .events = {"damage 16", "performed"}},
    {.name = "an elite kill counts three times", .heroClass = HeroClass::Warden, .attacker = Who::Hero,
     .target = Who::Elite, .amount = 1000, .setup = [](Arena& a) { a.hero->enemyPowerLevelIndex = 5; },
     .result = AttackResult::KILLING_BLOW, .targetHealth = 0, .events = {"damage 1000 dead", "performed"},
     .check = [](Arena& a) { EXPECT_EQ(a.hero->enemyPowerLevelIndexesOnKill, (std::vector<int>{5, 5, 5})); }},
    {.name = "cheat death saves the hero once", .heroClass = HeroClass::Warden, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 100, .setup = [](Arena& a) { a.Wear(CustomItemEffect::CHEAT_DEATH); },
     .targetHealth = 1, .events = {"damage 100", "performed"},
     .check = [](Arena& a) { EXPECT_FALSE(a.hero->cheatDeathAllowed); }},
    {.name = "the immortal switch keeps the hero at 1", .heroClass = HeroClass::Warden, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 100,
     .setup = [](Arena& a) { a.scene.rt.CreateObject("GameData").AddComponent<GameData>().immortal = true; },
     .targetHealth = 1, .events = {"damage 100", "performed"}},

    // ---- Attacker rewards ----
    {.name = "lifesteal of 1 % on 30 heals 1", .heroClass = HeroClass::Warden, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 30,
     .setup = [](Arena& a) {
       // 1 % of 30 is 0.3, yet 1 is healed, so a small heal is lifted to at least 1.
       a.hero->equipment->EquipItem(StatScene::Weapon(CustomSlotType::MAIN_WEAPON, false, 1));
       // Leaves room for healing; at full health the gain could not be seen.
       a.HealthOf(Who::Hero).SetStatCurrentValue(50);
     },
     .targetHealth = 970, .attackerHealth = 51, .events = {"damage 30", "performed"}},
    {.name = "blood lust adds lifesteal to a critical Warden hit", .heroClass = HeroClass::Warden,
     .attacker = Who::Hero, .target = Who::Enemy, .amount = 100, .canCrit = true, .critBonus = 100,
     .setup = [](Arena& a) {
       // Lifesteal works on the damage after the critical multiplier: 9 % of 150 is 13.5, of which
       // 13 is healed, 50 to 63. The fraction is dropped, so the 1 healed in the row above is a
       // minimum and not the effect of rounding up.
       a.scene.AddSkill<BloodLustSkill>(*a.hero, Skill::WARDEN__BLOOD_LUST, 5);  // 9 %
       a.HealthOf(Who::Hero).SetStatCurrentValue(50);
     },
     .rolls = {{75, true}, {27, false}}, .result = AttackResult::CRITICAL_HIT, .targetHealth = 850,
     .attackerHealth = 63, .events = {"damage 150 x1.500/1.5", "performed"}},
    {.name = "adrenaline rush returns energy of a critical power shot", .heroClass = HeroClass::Ranger,
     .attacker = Who::Hero, .target = Who::Enemy, .amount = 40, .canCrit = true, .critBonus = 100,
     .setup = [](Arena& a) {
       a.scene.AddSkill<AdrenalineRushSkill>(*a.hero, Skill::RANGER__ADRENALINE_RUSH, 5);  // 40 %
       // The energy spent on the shot is the basis of the refund: 40 % of 50 is 20.
       a.Controller().energyUsed = 50;
       // Starts from empty, so the value read afterwards is exactly the refund.
       a.hero->Stats()->EnergyStat()->SetStatCurrentValue(0);
     },
     .rolls = {{75, true}, {27, false}}, .result = AttackResult::CRITICAL_HIT, .targetHealth = 940,
     .events = {"damage 60 x1.500/1.5", "performed"},
     .check = [](Arena& a) { EXPECT_EQ(a.hero->Stats()->EnergyStat()->CurrentEnergy(), 20); }},
    {.name = "energy boost after a landed Mage basic attack", .heroClass = HeroClass::Mage, .attacker = Who::Hero,
     .target = Who::Enemy, .amount = 40,
     .setup = [](Arena& a) {
       // The hit cannot be critical, so the boost roll is the only one, at its undoubled 15 %.
       a.scene.AddSkill<EnergyBoostSkill>(*a.hero, Skill::MAGE__ENERGY_BOOST, 5, 4.0f);  // 15 %, +80 %
       a.UseAttack(a.hero, Skill::BASIC_ATTACK);
     },
     .rolls = {{15, true}}, .targetHealth = 960, .events = {"damage 40", "performed"},
     .check = [](Arena& a) {
       const auto* buff = a.hero->GetBuff<EnergyRegenerationBuff>();
       // Asserted because the next line dereferences the pointer.
       ASSERT_NE(buff, nullptr);
       EXPECT_EQ(buff->energyRegenerationBonusPercentage, 80);
     }},

    // ---- Reactions of the target ----
    {.name = "retaliation strikes back from the incoming amount even after a dodge", .heroClass = HeroClass::Warden,
     .attacker = Who::Enemy, .target = Who::Hero, .amount = 30, .canAvoid = true,
     .setup = [](Arena& a) {
       // At rank 3 the full 30 is returned, 1000 to 970. It is taken from the incoming amount, as
       // the dodge reduced the damage received to nothing.
       auto& skill = a.scene.AddSkill<RetaliationSkill>(*a.hero, Skill::WARDEN__RETALIATION, 3, 10.0f);  // x1.0
       std::make_shared<RetaliationDurationBuff>(a.hero, &skill)->ApplyEffect();
     },
     .rolls = {{2, true}}, .result = AttackResult::DODGED, .targetHealth = 100, .attackerHealth = 970,
     .events = {"avoid Dodge", "performed"}},
    {.name = "no reflection of ranged hits", .heroClass = HeroClass::Warden, .attacker = Who::Enemy,
     .target = Who::Hero, .amount = 30, .attackType = AttackType::RANGED_PROJECTILE,
     .setup = [](Arena& a) {
       // The same skill, rank and buff as in the dodge row. The projectile is the reason the
       // attacker keeps all of its 1000.
       auto& skill = a.scene.AddSkill<RetaliationSkill>(*a.hero, Skill::WARDEN__RETALIATION, 3, 10.0f);
       std::make_shared<RetaliationDurationBuff>(a.hero, &skill)->ApplyEffect();
     },
     .targetHealth = 70, .attackerHealth = 1000, .events = {"damage 30", "performed"}},
    {.name = "retaliation of a hero without the skill returns the whole amount", .heroClass = HeroClass::Ranger,
     .attacker = Who::Enemy, .target = Who::Hero, .amount = 30,
     .setup = [](Arena& a) { std::make_shared<RetaliationDurationBuff>(a.hero, nullptr)->ApplyEffect(); },
     .targetHealth = 70, .attackerHealth = 970, .events = {"damage 30", "performed"}},
    {.name = "spiky fur in werewolf form, less the power-level reduction", .heroClass = HeroClass::Ranger,
     .attacker = Who::Enemy, .target = Who::Hero, .amount = 40,
     .setup = [](Arena& a) {
       // The fur reflects from the 40 in the request. Neither the 200 after the power-level bonus
       // nor the 60 after the cap counts; from 60 it would return 21 before the reduction.
       a.scene.AddSkill<SpikyFurSkill>(*a.hero, Skill::RANGER__SPIKY_FUR, 5);  // 0.35
       a.hero->transformed = true;
       a.hero->enemyPowerLevelIndex = 17;  // reflected damage against enemies halved; enemy damage +400 %
     },
     // 40 + 160 = 200 > 100: cut to 60. Returned: 0.35 x 40 = 14, less trunc(7) = 7.
     .targetHealth = 40, .attackerHealth = 993, .events = {"damage 60", "performed"}},
    {.name = "the wolf's fur strikes back", .heroClass = HeroClass::Ranger, .attacker = Who::Enemy,
     .target = Who::Wolf, .amount = 40,
     .setup = [](Arena& a) { a.scene.AddSkill<SpikyFurSkill>(*a.hero, Skill::RANGER__SPIKY_FUR, 2); },  // 0.2
     // Struck in its own name, the attacker performs the returned blow first.
     .targetHealth = 960, .attackerHealth = 992, .events = {"damage 40", "performed", "performed"}},
    {.name = "frost armour freezes the attacker of a physical hit", .heroClass = HeroClass::Mage,
     .attacker = Who::Enemy, .target = Who::Hero, .amount = 30,
     .setup = [](Arena& a) { a.scene.AddSkill<FrostArmorSkill>(*a.hero, Skill::MAGE__FROST_ARMOR, 1, 3.0f); },
     .rolls = {{8, true}}, .targetHealth = 70, .events = {"damage 30", "performed"},
     .check = [](Arena& a) {
       // The roll of 8 belongs to rank 1. The sound list is compared as a whole, so a second sound
       // would fail the row.
       EXPECT_TRUE(a.enemy->frozen);
       EXPECT_EQ(a.enemy->controller->playedSounds(), std::vector<std::string>{"FROST_EXPLOSION"});
     }},
};

// Failure messages name the row, not its bytes.
void PrintTo(const HitRow& row, std::ostream* os) { *os << row.name; }

// The fixture is empty because RunHit builds everything a row needs in its own Arena.
class HitTable : public ::testing::TestWithParam<HitRow> {};

TEST_P(HitTable, Resolves) { RunHit(GetParam()); }

// GoogleTest allows only letters, digits and underscores in these names and requires them to be
// unique. Each other character becomes an underscore, so "insta kill" turns into "insta_kill". Two
// row names that differ in punctuation alone would collide.
INSTANTIATE_TEST_SUITE_P(Hits, HitTable, ::testing::ValuesIn(kHits), [](const ::testing::TestParamInfo<HitRow>& info) {
  std::string name;
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // hold.
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

// A table row cannot tell a chance of 30 from one of 15; a seed whose third draw lies between can.
TEST(HitResolution, ACriticalHitDoublesTheEnergyBoostChance) {
  // Uses the arena directly and not RunHit, since the seed here is searched for and not derived
  // from a list of rolls.
  Arena arena(HeroClass::Mage);
  arena.scene.AddSkill<EnergyBoostSkill>(*arena.hero, Skill::MAGE__ENERGY_BOOST, 5, 4.0f);  // 15 %
  arena.UseAttack(arena.hero, Skill::BASIC_ATTACK);
  // A first-tier critical hit (75 passes, 27 fails), then the boost roll.
  auto boosts = [](int seed, int chance) {
    // Reseeding on every call makes all probes of one seed see the same draws, whatever chance is
    // asked for.
    Probability::rnd().SetSeed(seed);
    // Repeats the draws of the hit in their order. Short-circuiting means the third roll is made
    // only after the first two came out as wanted.
    return Probability::Roll(75) && !Probability::Roll(27) && Probability::Roll(chance);
  };
  // Looks for a seed that passes at 30 and fails at 15. The first two draws are identical in both
  // probes, so the difference can only lie in the third. With even draws about one seed in twelve
  // fits (0.75 x 0.73 x 0.15), so the limit merely ends a hopeless search.
  int seed = 1;
  while (seed < 1000000 && (!boosts(seed, 30) || boosts(seed, 15))) ++seed;
  ASSERT_LT(seed, 1000000) << "no seed gives the wanted draws";
  // The search has used up draws, so the generator must return to its start before the real hit.
  Probability::rnd().SetSeed(seed);

  // A physical melee blow unless the request says otherwise.
  EXPECT_EQ(arena.HealthOf(Who::Enemy).ReceiveDamage(
                {.sourceCharacter = arena.hero, .targetCharacter = arena.enemy, .amount = 40, .canCrit = true,
                 .critBonus = 100}),
            AttackResult::CRITICAL_HIT);
  // With this seed the third draw fails at 15, so the buff can be present only if the critical hit
  // raised the chance.
  EXPECT_NE(arena.hero->GetBuff<EnergyRegenerationBuff>(), nullptr);
}

}  // namespace
}  // namespace game
