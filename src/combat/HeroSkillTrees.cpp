/*
 * Turns the skill tree text of the content folder into definitions, and from them builds the skill
 * and action components under a hero. Loading checks a line as it is read and keeps its value as a
 * small function; building runs those functions later, so one loaded set serves several heroes.
 * Fixed tables tie the words of the text to the component types, the fields they set and the extra
 * objects an action needs. The order matters twice: an action line must stand above the settings
 * that depend on it, and building creates skill and action first, applies the settings in file
 * order, then equips the action. The templates that actions launch are made once after the text is
 * read and are shared through the loaded set, which is kept per runtime.
 */
#include "combat/HeroSkillTrees.h"

#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>

#include "characters/PlayerCharacter.h"
#include "combat/AreaSpellActions.h"
#include "combat/BlinkAction.h"
#include "combat/ChainLightningAction.h"
#include "combat/CustomAction.h"
#include "combat/CustomProjectileSpell.h"
#include "combat/CustomSkill.h"
#include "combat/ExplosionTrigger.h"
#include "combat/LightningHandsAction.h"
#include "combat/MageSkills.h"
#include "combat/PlantTrapAction.h"
#include "combat/PlayerSkills.h"
#include "combat/RangerSkills.h"
#include "combat/SimpleSkillActions.h"
#include "combat/SpellRaycasts.h"
#include "combat/SummonMinionAction.h"
#include "combat/ThrownProjectiles.h"
#include "combat/WardenSkills.h"
#include "enemies/EnemyContent.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/CollisionMemoryScript.h"
#include "foundation/ContentNames.h"
#include "foundation/ContentReader.h"
#include "stats/RPGConst.h"
#include "types/AttackDamageType.h"
#include "types/AttackType.h"
#include "types/CustomConstants.h"
#include "types/HitEffectType.h"
#include "types/Skill.h"
#include "world/FireballBurningGround.h"

namespace game {

namespace {

using Reader = ContentReader<HeroSkillTreesError>;
using Definition = HeroSkillTrees::SkillDefinition;
using Built = HeroSkillTrees::Built;

// ---- The skill kinds: each class of skill is one skill id of one class ----

struct Kind {
  // The one class whose tree may hold this skill; Load refuses it under another class.
  CharacterClass owner;
  Skill id;
  // Adds the skill component to the given object and returns it as the base type, which is what
  // the settings write to.
  std::function<CustomSkill&(engine::SceneObject&)> create;
};

// Makes the table row for skill type S. The id is captured by value because the function outlives
// this call, and it is written right after the component is added, so S itself need not know its
// id.
template <class S>
Kind K(CharacterClass owner, Skill id) {
  return {owner, id, [id](engine::SceneObject& o) -> CustomSkill& {
            S& skill = o.AddComponent<S>();
            skill.id = id;
            return skill;
          }};
}

// The keys are the words a skill line uses. Build also names the skill's object after the key and
// derives its phrase keys from it, so renaming a key changes the content format and the
// translation keys together.
const std::map<std::string, Kind>& Kinds() {
  constexpr CharacterClass M = CharacterClass::MAGE, R = CharacterClass::RANGER, W = CharacterClass::WARDEN;
  static const std::map<std::string, Kind> kinds{
      {"BlinkSkill", K<BlinkSkill>(M, Skill::MAGE__BLINK)},
      {"CorpseExplosionSkill", K<CorpseExplosionSkill>(M, Skill::MAGE__CORPSE_EXPLOSION)},
      {"ShieldExplosionSkill", K<ShieldExplosionSkill>(M, Skill::MAGE__SHIELD_EXPLOSION)},
      {"SecondWindSkill", K<SecondWindSkill>(M, Skill::MAGE__SECOND_WIND)},
      {"FireballSkill", K<FireballSkill>(M, Skill::MAGE__FIREBALL)},
      {"LightningHandsSkill", K<LightningHandsSkill>(M, Skill::MAGE__LIGHTNING_HANDS)},
      {"FrostNovaSkill", K<FrostNovaSkill>(M, Skill::MAGE__FROST_NOVA)},
      {"GraspOfThornsSkill", K<GraspOfThornsSkill>(M, Skill::MAGE__GRASP_OF_THORNS)},
      {"ChainLightningSkill", K<ChainLightningSkill>(M, Skill::MAGE__CHAIN_LIGHTNING)},
      {"SummonElementalSkill", K<SummonElementalSkill>(M, Skill::MAGE__SUMMON_ELEMENTAL)},
      {"FrostArmorSkill", K<FrostArmorSkill>(M, Skill::MAGE__FROST_ARMOR)},
      {"SacrificeSkill", K<SacrificeSkill>(M, Skill::MAGE__SACRIFICE)},
      {"BounceSkill", K<BounceSkill>(M, Skill::MAGE__BOUNCE)},
      {"EnergyBoostSkill", K<EnergyBoostSkill>(M, Skill::MAGE__ENERGY_BOOST)},
      {"ElementalMasterySkill", K<ElementalMasterySkill>(M, Skill::MAGE__ELEMENTAL_MASTERY)},
      {"FasterRefreshSkill", K<FasterRefreshSkill>(M, Skill::MAGE__FASTER_REFRESH)},
      {"LightningArrowSkill", K<LightningArrowSkill>(R, Skill::RANGER__LIGHTNING_ARROW)},
      {"PoisonedWeaponsSkill", K<PoisonedWeaponsSkill>(R, Skill::RANGER__POISON_WEAPONS)},
      {"ExplosiveShotSkill", K<ExplosiveShotSkill>(R, Skill::RANGER__EXPLOSIVE_SHOT)},
      {"RapidFireSkill", K<RapidFireSkill>(R, Skill::RANGER__RAPID_FIRE)},
      {"SharpWeaponsSkill", K<SharpWeaponsSkill>(R, Skill::RANGER__SHARP_WEAPONS)},
      {"FreezingShotSkill", K<FreezingShotSkill>(R, Skill::RANGER__FREEZING_SHOT)},
      {"BearTrapSkill", K<BearTrapSkill>(R, Skill::RANGER__BEAR_TRAP)},
      {"EasyPreySkill", K<EasyPreySkill>(R, Skill::RANGER__EASY_PREY)},
      {"ThrowNetSkill", K<ThrowNetSkill>(R, Skill::RANGER__THROW_NET)},
      {"SummonWolfSkill", K<SummonWolfSkill>(R, Skill::RANGER__SUMMON_WOLF)},
      {"CombatRecoverySkill", K<CombatRecoverySkill>(R, Skill::RANGER__COMBAT_RECOVERY)},
      {"WerewolfTransformationSkill", K<WerewolfTransformationSkill>(R, Skill::RANGER__WEREWOLF_TRANSFORMATION)},
      {"PierceSkill", K<PierceSkill>(R, Skill::RANGER__PIERCE)},
      {"AdrenalineRushSkill", K<AdrenalineRushSkill>(R, Skill::RANGER__ADRENALINE_RUSH)},
      {"SpikyFurSkill", K<SpikyFurSkill>(R, Skill::RANGER__SPIKY_FUR)},
      {"PreyOnWeakSkill", K<PreyOnWeakSkill>(R, Skill::RANGER__PREY_ON_WEAK)},
      {"WhirlwindSkill", K<WhirlwindSkill>(W, Skill::WARDEN__WHIRLWIND)},
      {"BerserkSkill", K<BerserkSkill>(W, Skill::WARDEN__BERSERK)},
      {"ShockwaveSkill", K<ShockwaveSkill>(W, Skill::WARDEN__SHOCKWAVE)},
      {"CrushingBlowSkill", K<CrushingBlowSkill>(W, Skill::WARDEN__CRUSHING_BLOW)},
      {"DefensiveStanceSkill", K<DefensiveStanceSkill>(W, Skill::WARDEN__DEFENSIVE_STANCE)},
      {"HammerThrowSkill", K<HammerThrowSkill>(W, Skill::WARDEN__HAMMER_THROW)},
      {"ShieldBashSkill", K<ShieldBashSkill>(W, Skill::WARDEN__SHIELD_BASH)},
      {"ShieldReflectSkill", K<ShieldReflectSkill>(W, Skill::WARDEN__SHIELD_REFLECT)},
      {"ChargeSkill", K<ChargeSkill>(W, Skill::WARDEN__CHARGE)},
      {"AssaultSkill", K<AssaultSkill>(W, Skill::WARDEN__ASSAULT)},
      {"ToughAsNailsSkill", K<ToughAsNailsSkill>(W, Skill::WARDEN__TOUGH_AS_NAILS)},
      {"RetaliationSkill", K<RetaliationSkill>(W, Skill::WARDEN__RETALIATION)},
      {"BloodLustSkill", K<BloodLustSkill>(W, Skill::WARDEN__BLOOD_LUST)},
      {"OverpowerSkill", K<OverpowerSkill>(W, Skill::WARDEN__OVERPOWER)},
      {"StoneSkinSkill", K<StoneSkinSkill>(W, Skill::WARDEN__STONE_SKIN)},
      {"CleaveSkill", K<CleaveSkill>(W, Skill::WARDEN__CLEAVE)},
  };
  return kinds;
}

// ---- The actions, with the objects each needs to do its work ----

using ActionFactory = std::function<CustomAction&(engine::SceneObject&)>;

// A factory that only adds the component. Whatever else the action needs comes from its equip
// function, run after the settings.
template <class A>
ActionFactory Plain() {
  return [](engine::SceneObject& o) -> CustomAction& { return o.AddComponent<A>(); };
}

// Makes the object in the current runtime and hangs it under the parent, so the local positions
// callers set afterwards are measured from the parent.
engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
  engine::SceneObject& o = engine::Runtime::Current().CreateObject(name);
  o.transform().SetParent(&parent.transform(), false);
  return o;
}

// A copy to launch: an asset of the kind with its small trigger volume.
template <class P>
engine::SceneObject& LaunchedTemplate(const std::string& name) {
  // An asset rather than a scene object, since it serves only as a source for copies. The volume
  // goes on before P, so P is added to an object that already has its trigger.
  engine::SceneObject& o = engine::Runtime::Current().CreateAsset(name);
  constexpr float side = CustomConstants::LAUNCHED_TRIGGER_SIZE;
  auto& volume = o.AddComponent<engine::BoxCollider>(engine::Vec3{side, side, side}, engine::Vec3{});
  volume.SetIsTrigger(true);
  o.AddComponent<P>();
  return o;
}

// The planted trap: hidden under its action until the planting event puts it down.
void AddTrap(PlantTrapAction& action) {
  engine::SceneObject& trap = Child(action.sceneObject(), "BearTrap");
  // The box is 1.0 high with its centre at 0.5, so it stands on the ground and reaches from 0 to
  // 1.0.
  trap.AddComponent<engine::BoxCollider>(engine::Vec3{1.6f, 1.0f, 1.6f}, engine::Vec3{0.0f, 0.5f, 0.0f}).SetIsTrigger(true);
  trap.AddComponent<engine::Animator>();
  Child(trap, "BearTrapMesh").AddComponent<engine::SkinnedMeshRenderer>();
  // The action finds its trap through this reference, so it must be set before the planting event.
  action.trapObject = &trap;
}

// The ground a fireball leaves burning on the cell of its impact: carried, off, until it lands;
// its flames come up once and burn as long as the ground lasts.
void AddBurningGround(FireballMageProjectileSpell& fireball) {
  engine::SceneObject& ground = Child(fireball.sceneObject(), "FireGround");
  // A height of 1.5 around a centre at 0.75 puts the bottom of the flames at ground level. The
  // width of 1.8 stays just inside a cell two units wide.
  auto& flames =
      ground.AddComponent<engine::BoxCollider>(engine::Vec3{1.8f, 1.5f, 1.8f}, engine::Vec3{0.0f, 0.75f, 0.0f});
  flames.SetIsTrigger(true);
  // Only the collider is off here; the burning script holds it as its fire collider. The ground
  // object as a whole is switched off separately at the end.
  flames.SetEnabled(false);
  auto& burning = ground.AddComponent<FireballBurningGround>();
  burning.fireCollider = &flames;
  burning.fireParticles = &ground.AddComponent<engine::ParticleSystem>();
  // The ignition counts as part of the ground's life. With 5 seconds of ground and 1 second of
  // ignition, for example, the duration is 4, and the two together make the 5 again. The figures
  // are taken once from the template, so a later change of its fireGroundSeconds does not reach
  // them.
  burning.duration = fireball.fireGroundSeconds - FireTrapRepeat::IGNITION_SECONDS;
  burning.repeatTime = fireball.fireGroundSeconds;  // never again in its life
  burning.scaleDamage = false;                      // the fireball sets its share of the caster's damage
  burning.playerDamageDisabled = true;              // the hero's own fire spares him
  // Switched off last, when the collider, script and particles are in place and wired to one
  // another.
  ground.SetActive(false);
  fireball.fireGround = &ground;
  fireball.aoeScript = &burning;
}

// The frost nova's ring: a volume around the hero, switched on for a moment by the cast.
void AddFrostRing(FrostNovaAction& action) {
  // The ring hangs under the action's object and so moves with the hero. Its object stays on and
  // only the collider is off, so the cast needs to switch nothing but the collider.
  engine::SceneObject& ring = Child(action.sceneObject(), "FrostNovaRing");
  auto& volume =
      ring.AddComponent<engine::SphereCollider>(CustomConstants::FROST_NOVA_RADIUS, engine::Vec3{0.0f, 1.0f, 0.0f});
  volume.SetIsTrigger(true);
  volume.SetEnabled(false);
  action.effectCollider = &volume;
}

// The shockwave's three zones, one, two and three cells ahead, each remembering the hit boxes in it.
void AddShockwaveZones(ShockwaveAction& action) {
  // Pointers to the action's own fields, nearest zone first, so the loop can fill them by number:
  // zone 1 goes into entry 0.
  engine::Ref<engine::Collider>* const zones[] = {&action.forwardCollider1, &action.forwardCollider2,
                                                  &action.forwardCollider3};
  for (int n = 1; n <= 3; ++n) {
    engine::SceneObject& zone = Child(action.sceneObject(), "ShockwaveZone" + std::to_string(n));
    // The centres lie 2, 4 and 6 ahead. With boxes 1.8 deep the zones cover 1.1 to 2.9, 3.1 to 4.9
    // and 5.1 to 6.9, so they do not overlap. A deeper box than 2.0 would make neighbours share
    // ground.
    zone.transform().SetLocalPosition({0.0f, 0.0f, 2.0f * static_cast<float>(n)});
    auto& box = zone.AddComponent<engine::BoxCollider>(engine::Vec3{1.8f, 2.0f, 1.8f}, engine::Vec3{0.0f, 1.0f, 0.0f});
    box.SetIsTrigger(true);
    zone.AddComponent<CollisionMemoryScript>();
    *zones[n - 1] = &box;
  }
}

// The stream of Lightning Hands, off until the channel: between the hands and along the hero's
// facing, its ray leaves sparks where the lightning meets a wall, following it while the hero turns
// and gone with the channel. The side streams of the rank's wide cast are copies of it.
constexpr float kLightningStreamReach = 4.0f;  // the cell ahead and the one beyond
void AddLightningStream(LightningHandsAction& hands, const engine::Ref<engine::SceneObject>& spark) {
  engine::SceneObject& stream = Child(hands.sceneObject(), "LightningStream");
  // Switched off before the ray is added, so the ray component joins an object that is already
  // off.
  stream.SetActive(false);
  stream.transform().SetLocalPosition({0.05f, 1.16f, 0.5f});
  auto& ray = stream.AddComponent<CustomRaycastCollision>();
  ray.RaycastDistance = kLightningStreamReach;
  // An empty reference is left out, so the list of effects holds no null entry; the stream then
  // simply has no sparks.
  if (spark) ray.Effects.push_back(spark);
  ray.Offset = 0.05f;
  ray.DestroyTime = 0.0f;
  ray.RealTimeUpdateRaycast = true;
  ray.DestroyAfterDisabling = true;
  hands.effectTemplate = &stream;
}

// One word of the action line: how to add the component and how to fit it out. The two run at
// different times, with the skill's settings applied in between.
struct ActionKind {
  // Copied into the definition when the action line is read, while equip is looked up again by the
  // action's name in Build.
  ActionFactory create;
  // What the kind needs from the hero or the runtime's templates once built.
  std::function<void(CustomAction&, Built&, const HeroSkillTrees&)> equip;
};

// Gives the action the hero's shared hand as the place its effects start from. The cast is
// unchecked, so A must be the very type that the same table row creates; the rows below keep to
// this, and a new row has to as well.
template <class A>
void WithHand(CustomAction& a, Built& b) {
  static_cast<A&>(a).spawnTransform = &b.hand;
}

// The keys are the words after "action" in the content. An empty second entry means the action
// needs nothing more, and Build tests for that, because calling an empty std::function throws.
// Some of these words are also compared by name in ReadSetting, Trigger and kNotStriking, so a
// renamed or added kind must be followed there.
const std::map<std::string, ActionKind>& ActionKinds() {
  static const std::map<std::string, ActionKind> kinds{
      {"strike", {Plain<TriggerAttackAction>(), {}}},
      {"cast", {Plain<TriggerAction>(), {}}},
      {"whirlwind", {Plain<WhirlwindAction>(), {}}},
      {"assault", {Plain<AssaultAction>(), {}}},
      {"charge", {Plain<ChargeAction>(), {}}},
      {"shieldbash", {Plain<ShieldBashAction>(), {}}},
      {"shockwave",
       {Plain<ShockwaveAction>(),
        [](CustomAction& a, Built& b, const HeroSkillTrees&) {
          WithHand<ShockwaveAction>(a, b);
          AddShockwaveZones(static_cast<ShockwaveAction&>(a));
        }}},
      {"hammer",
       {Plain<ThrowHammerAction>(),
        [](CustomAction& a, Built& b, const HeroSkillTrees& t) {
          WithHand<ThrowHammerAction>(a, b);
          // Only a reference to the shared template is handed over, so heroes built in one runtime
          // launch from the same source object.
          static_cast<ThrowHammerAction&>(a).projectileTemplate = t.hammerTemplate;
        }}},
      {"fireball",
       {Plain<FireballAction>(),
        [](CustomAction& a, Built& b, const HeroSkillTrees& t) {
          WithHand<FireballAction>(a, b);
          static_cast<FireballAction&>(a).projectileTemplate = t.fireballTemplate;
        }}},
      {"frostnova",
       {Plain<FrostNovaAction>(), [](CustomAction& a, Built&, const HeroSkillTrees&) { AddFrostRing(static_cast<FrostNovaAction&>(a)); }}},
      {"lightninghands",
       {Plain<LightningHandsAction>(),
        [](CustomAction& a, Built&, const HeroSkillTrees& t) {
          AddLightningStream(static_cast<LightningHandsAction&>(a), t.lightningSparkTemplate);
        }}},
      {"chainlightning",
       {Plain<ChainLightningAction>(),
        [](CustomAction& a, Built& b, const HeroSkillTrees& t) {
          WithHand<ChainLightningAction>(a, b);
          static_cast<ChainLightningAction&>(a).projectileTemplate = t.lightningRayTemplate;
        }}},
      {"graspofthorns",
       {Plain<GraspOfThornsAction>(),
        [](CustomAction& a, Built& b, const HeroSkillTrees& t) {
          WithHand<GraspOfThornsAction>(a, b);
          static_cast<GraspOfThornsAction&>(a).projectileTemplate = t.thornsTemplate;
        }}},
      {"corpseexplosion",
       {Plain<CorpseExplosionAction>(),
        [](CustomAction&, Built& b, const HeroSkillTrees& t) {
          // The blast belongs to the skill, not to the action. The cast is checked because the
          // content may pair this action with another skill, which is then left without the
          // template.
          if (auto* skill = dynamic_cast<CorpseExplosionSkill*>(&b.skill))
            skill->corpseExplosionTemplate = t.corpseExplosionTemplate;
        }}},
      {"blink", {Plain<BlinkAction>(), {}}},
      {"net",
       {Plain<ThrowNetAction>(),
        [](CustomAction& a, Built& b, const HeroSkillTrees& t) {
          WithHand<ThrowNetAction>(a, b);
          static_cast<ThrowNetAction&>(a).projectileTemplate = t.netTemplate;
        }}},
      {"trap", {Plain<PlantTrapAction>(), [](CustomAction& a, Built&, const HeroSkillTrees&) { AddTrap(static_cast<PlantTrapAction&>(a)); }}},
      {"shieldexplosion", {Plain<ShieldExplosionAction>(), [](CustomAction& a, Built& b, const HeroSkillTrees&) {
         WithHand<ShieldExplosionAction>(a, b);
       }}},
      {"potion", {Plain<HealingPotionAction>(), {}}},
      {"summon", {Plain<SummonMinionAction>(), {}}},
      {"werewolf", {Plain<WerewolfTransformationAction>(), {}}},
  };
  return kinds;
}

// ---- Settings ----

using SkillSetting = std::function<HeroSkillTrees::Apply(const Reader&, const std::string&)>;

// Ranks run to the last rank gate.
constexpr int kHighestSkillRank = static_cast<int>(std::size(CustomSkill::kRankLevelGates));

// The numbers take the ranges the skills read them in.
SkillSetting Whole(std::int32_t CustomSkill::*field, int least, int most) {
  // Works in two steps. The text is parsed while the reader stands on the line, and the returned
  // function carries just the field and the parsed value, so it no longer needs the reader when a
  // hero is built.
  return [=](const Reader& r, const std::string& v) -> HeroSkillTrees::Apply {
    const std::int32_t value = r.Int(v, least, most);
    return [field, value](Built& b) { b.skill.*field = value; };
  };
}
// The same two steps for fractions. A line "cooldown 8" becomes a function that writes 8.0 into
// the cooldown of whichever skill is being built.
SkillSetting Number(float CustomSkill::*field, float least, float most) {
  return [=](const Reader& r, const std::string& v) -> HeroSkillTrees::Apply {
    const float value = r.Float(v, least, most);
    return [field, value](Built& b) { b.skill.*field = value; };
  };
}
// The same for on and off values; which words count as a switch is the reader's business.
SkillSetting Switch(bool CustomSkill::*field) {
  return [field](const Reader& r, const std::string& v) -> HeroSkillTrees::Apply {
    const bool value = r.Switch(v);
    return [field, value](Built& b) { b.skill.*field = value; };
  };
}

// Settings of the skill itself, which need no action line above them. ReadSetting looks here last,
// so a word also found in the attack table would never reach this one.
const std::map<std::string, SkillSetting>& SkillSettings() {
  static const std::map<std::string, SkillSetting> settings{
      {"maxRank", Whole(&CustomSkill::maxRank, 1, kHighestSkillRank)},
      {"tier", Whole(&CustomSkill::tier, 1, 6)},
      {"energy", Whole(&CustomSkill::energyRequired, 0, 1000)},
      {"requiredLevel", Whole(&CustomSkill::requiredPlayerLevel, 0, RPGConst::MAX_LEVEL)},
      {"cooldown", Number(&CustomSkill::cooldown, 0.0f, 3600.0f)},
      {"duration", Number(&CustomSkill::duration, 0.0f, 3600.0f)},
      {"castTime", Number(&CustomSkill::castTime, 0.0f, 60.0f)},
      {"active", Switch(&CustomSkill::active)},
      {"passive", Switch(&CustomSkill::passive)},
      {"idle", Switch(&CustomSkill::idleRequired)},
      {"moving", Switch(&CustomSkill::movementPossible)},
  };
  return settings;
}

// The settings of an action's attack record, for the actions that strike.
using AttackSetting = std::function<HeroSkillTrees::Apply(const Reader&, const std::string&)>;

// Wraps an attack setting in the same two steps: parse runs at loading and returns a writer, and
// the writer runs at building on the attack action. If the skill's action is of another type the
// setting does nothing.
template <class F>
AttackSetting OnAttack(F parse) {
  return [parse](const Reader& r, const std::string& v) -> HeroSkillTrees::Apply {
    auto write = parse(r, v);
    return [write](Built& b) {
      if (auto* a = dynamic_cast<TriggerAttackAction*>(b.action)) write(*a);
    };
  };
}

// A row parses its value first and returns a function holding only that value, so a bad value
// stops the loading rather than the building of a hero.
const std::map<std::string, AttackSetting>& AttackSettings() {
  static const std::map<std::string, AttackSetting> settings{
      {"damage", OnAttack([](const Reader& r, const std::string& v) {
         const std::int32_t value = r.Int(v, 0, 10000);
         return [value](TriggerAttackAction& a) { a.damagePercentage = value; };
       })},
      {"attackType", OnAttack([](const Reader& r, const std::string& v) {
         const AttackType value = AttackTypeByName(r, v);
         return [value](TriggerAttackAction& a) { a.attackType = value; };
       })},
      {"damageType", OnAttack([](const Reader& r, const std::string& v) {
         const AttackDamageType value = DamageTypeByName(r, v);
         return [value](TriggerAttackAction& a) { a.attackDamageType = value; };
       })},
      {"hitType", OnAttack([](const Reader& r, const std::string& v) {
         const HitEffectType value = HitEffectByName(r, "hit type", v);
         return [value](TriggerAttackAction& a) { a.hitType = value; };
       })},
      {"canCrit", OnAttack([](const Reader& r, const std::string& v) {
         const bool value = r.Switch(v);
         return [value](TriggerAttackAction& a) { a.canCrit = value; };
       })},
      {"showWeapon", OnAttack([](const Reader& r, const std::string& v) {
         const bool value = r.Switch(v);
         return [value](TriggerAttackAction& a) { a.showWeapon = value; };
       })},
      {"hideWeapons", OnAttack([](const Reader& r, const std::string& v) {
         // The content's word differs from the field: hideWeapons sets hideAllWeapons.
         const bool value = r.Switch(v);
         return [value](TriggerAttackAction& a) { a.hideAllWeapons = value; };
       })},
      {"ranged", OnAttack([](const Reader& r, const std::string& v) {
         const bool value = r.Switch(v);
         return [value](TriggerAttackAction& a) { a.ranged = value; };
       })},
  };
  return settings;
}

// Action words for which ReadSetting refuses attack settings. A new action without an attack
// record belongs in this list; otherwise its attack lines are accepted and OnAttack quietly drops
// them.
const std::set<std::string> kNotStriking{"cast", "frostnova", "net", "shieldbash", "potion", "summon", "werewolf"};

// The summon's creature: the enemy content's pet of that name, looked up when the hero is built.
HeroSkillTrees::Apply Minion(const std::string& name) {
  // Only the name is kept at loading, so the skill trees can be read without the enemy content.
  // The price is that a misspelt name shows only when a hero is built: it is logged, and the
  // summon gets a null template.
  return [name](Built& b) {
    auto* summon = dynamic_cast<SummonMinionAction*>(b.action);
    if (!summon) return;
    const EnemyDefinition* pet = EnemyContent::ForRuntime().Find(name);
    if (!pet) engine::Log::Error("No creature \"" + name + "\" in the enemy content: the summon brings none");
    summon->minionTemplate = pet ? pet->object.Get() : nullptr;
  };
}

// The four flags are written together, so a second "requires" line replaces the first instead of
// adding to it: "requires melee" followed by "requires shield" leaves only the shield. Equipment
// that is wanted together goes on one line.
HeroSkillTrees::Apply Requirement(const Reader& r, const std::vector<std::string>& words) {
  bool melee = false, twoHanded = false, ranged = false, shield = false;
  // Starts at 1 because the first word is "requires" itself.
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "melee") melee = true;
    else if (w == "twohanded") twoHanded = true;
    else if (w == "ranged") ranged = true;
    else if (w == "shield") shield = true;
    else r.Fail("unknown equipment \"" + w + "\" (melee, twohanded, ranged or shield)");
  }
  return [=](Built& b) {
    b.skill.requiresMeleeWeapon = melee;
    b.skill.requiresTwoHandedMeleeWeapon = twoHanded;
    b.skill.requiresRangedWeapon = ranged;
    b.skill.requiresShield = shield;
  };
}

// Checks the action's word at loading and sets the animation name at building. The shield bash is
// tried separately because it keeps an animationTrigger field of its own.
HeroSkillTrees::Apply Trigger(const Reader& r, const std::string& actionKind, const std::string& name) {
  if (actionKind == "net" || actionKind == "trap" || actionKind == "potion" || actionKind == "charge" ||
      actionKind == "summon" || actionKind == "werewolf")
    r.Fail("the action \"" + actionKind + "\" plays its own animation");
  return [name](Built& b) {
    if (auto* t = dynamic_cast<TriggerAction*>(b.action)) t->animationTrigger = name;
    else if (auto* bash = dynamic_cast<ShieldBashAction*>(b.action)) bash->animationTrigger = name;
  };
}

// NONE is not among the names, so a tree cannot be defined for no class.
CharacterClass ClassByName(const Reader& r, const std::string& name) {
  return EnumByName<CharacterClass>(r, "class", name,
                                {{"RANGER", CharacterClass::RANGER},
                                 {"MAGE", CharacterClass::MAGE},
                                 {"WARDEN", CharacterClass::WARDEN}});
}

// The runtime's slot for the loaded set. An empty pointer means that nothing has been loaded yet,
// which is how ForRuntime knows to load.
struct Holder {
  std::unique_ptr<HeroSkillTrees> content;
};

// One setting line of the skill above it.
void ReadSetting(const Reader& r, const std::vector<std::string>& words, Definition& def) {
  // Sorts the line by its first word: the words with rules of their own, then the attack settings,
  // then the plain skill settings. A setting is checked before it is added, and the order of the
  // list is the order Build applies.
  const std::string& name = words[0];
  if (name == "requires") {
    // The count includes the word "requires", so one to four kinds of equipment may follow.
    r.Count(words, 2, 5);
    def.settings.push_back(Requirement(r, words));
    return;
  }
  if (name == "action") {
    r.Count(words, 2, 2);
    // The lines already read were checked against the first action, so it cannot be exchanged for
    // another.
    if (!def.actionKind.empty()) r.Fail("the skill has an action already");
    auto kind = ActionKinds().find(words[1]);
    // Relies on Fail not returning: the lines below read through the iterator, which would be the
    // end of the table here.
    if (kind == ActionKinds().end()) r.Fail("unknown action \"" + words[1] + "\"");
    // Block 0 marks the potion, so the two sides must agree. A skill in block 2 with the potion
    // action gives false against true and fails; a potion with "cast" gives true against false and
    // fails too.
    if ((def.block == 0) != (words[1] == "potion")) r.Fail("the potion, and only the potion, takes the potion action");
    def.actionKind = words[1];
    def.createAction = kind->second.create;
    return;
  }
  if (name == "minion") {
    r.Count(words, 2, 2);
    // Compares with the action read so far, so the action line has to come before the minion line.
    if (def.actionKind != "summon") r.Fail("only a summon brings a minion");
    def.settings.push_back(Minion(words[1]));
    return;
  }
  if (name == "trigger" || name == "loop") {
    r.Count(words, 2, 2);
    // Without the action's word there is nothing to check the animation against, so the order of
    // the lines is enforced here.
    if (def.actionKind.empty()) r.Fail("\"" + name + "\" needs the action above it");
    if (name == "trigger") {
      def.settings.push_back(Trigger(r, def.actionKind, words[1]));
      return;
    }
    if (def.actionKind != "lightninghands") r.Fail("only a channelled action holds a loop");
    const std::string loop = words[1];
    def.settings.push_back([loop](Built& b) {
      if (auto* hands = dynamic_cast<LightningHandsAction*>(b.action)) hands->animationLoopBool = loop;
    });
    return;
  }
  if (auto attack = AttackSettings().find(name); attack != AttackSettings().end()) {
    r.Count(words, 2, 2);
    if (def.actionKind.empty()) r.Fail("\"" + name + "\" needs the action above it");
    // Refused at loading, since the writer would find no attack to write to and the line would be
    // lost without a word.
    if (kNotStriking.contains(def.actionKind)) r.Fail("the action \"" + def.actionKind + "\" has no attack");
    def.settings.push_back(attack->second(r, words[1]));
    return;
  }
  auto setting = SkillSettings().find(name);
  if (setting == SkillSettings().end()) r.Fail("unknown skill setting \"" + name + "\"");
  r.Count(words, 2, 2);
  def.settings.push_back(setting->second(r, words[1]));
}

}  // namespace

// Reads line by line with two pieces of state, the current tree and the skill that takes the
// settings. The templates are made only after the whole text has been accepted, so a refused file
// creates none of them.
std::unique_ptr<HeroSkillTrees> HeroSkillTrees::Load(const std::string& folder) {
  Reader r(folder + "/" + FILE_NAME);
  auto content = std::make_unique<HeroSkillTrees>();
  std::vector<Definition>* tree = nullptr;
  CharacterClass treeClass = CharacterClass::NONE;
  // Points into the current tree's vector and goes stale when the vector grows, so it is taken
  // anew after every push_back and cleared at a new tree.
  Definition* open = nullptr;  // the skill the setting lines belong to
  std::vector<std::string> words;
  while (r.Next(words)) {
    const std::string& word = words[0];
    if (word == "tree") {
      r.Count(words, 2, 2);
      treeClass = ClassByName(r, words[1]);
      // Has to come before the lookup below, because operator[] creates the entry and the test
      // would then find it.
      if (content->trees_.contains(treeClass)) r.Fail("the tree of " + words[1] + " is defined twice");
      tree = &content->trees_[treeClass];
      open = nullptr;
      continue;
    }
    if (word == "skill" || word == "potion") {
      if (!tree) r.Fail("\"" + word + "\" before the first tree");
      Definition def;
      def.line = r.line();
      if (word == "potion") {
        r.Count(words, 1, 1);
        // The potion branch sets no block and relies on the definition starting with block 0, the
        // mark that this search, ReadSetting and Build go by.
        for (const Definition& d : *tree)
          if (d.block == 0) r.Fail("the tree has a potion already");
        def.kind = "potion";
        def.createSkill = [](engine::SceneObject& o) -> CustomSkill& {
          CustomSkill& potion = o.AddComponent<CustomSkill>();
          potion.id = Skill::HEALING_POTION_INSTANT;
          // These are starting values: Build applies the potion's setting lines afterwards, so a
          // "tier" line in the content overrides this one.
          potion.tier = 6;
          potion.slot = 6;
          // Learned from the start: no point buys it and no reset takes it.
          potion.unlocked = true;
          potion.rank = 1;
          return potion;
        };
      } else {
        r.Count(words, 4, 4);
        def.block = r.Int(words[1]);
        def.position = r.Int(words[2]);
        // Both limits are tested before the position is used, and 0 is refused as well, which
        // keeps block 0 for the potion. The message spells the limits out as text, so it must
        // follow a change of either constant.
        if (def.block < 1 || def.block > PlayerSkills::kBlockCount || def.position < 1 ||
            def.position > PlayerSkills::kBlockSize)
          r.Fail("no block position " + words[1] + " " + words[2] + " (blocks and positions run 1 to 4)");
        auto kind = Kinds().find(words[3]);
        if (kind == Kinds().end()) r.Fail("unknown skill \"" + words[3] + "\"");
        if (kind->second.owner != treeClass) r.Fail("\"" + words[3] + "\" is no skill of this class");
        for (const Definition& d : *tree) {
          if (d.block == def.block && d.position == def.position)
            r.Fail("block position " + words[1] + " " + words[2] + " is taken");
          // Kinds must be unique in a tree because Build names the skill's object and its phrase
          // keys after the kind. Between trees the owner check above already rules out a repeat.
          if (d.kind == words[3]) r.Fail("\"" + words[3] + "\" stands in the tree twice");
        }
        def.kind = words[3];
        def.createSkill = kind->second.create;
      }
      tree->push_back(std::move(def));
      // Taken after the push, since def has been moved from and the setting lines must reach the
      // stored definition.
      open = &tree->back();
      continue;
    }
    if (!open) r.Fail("\"" + word + "\" before the first skill");
    ReadSetting(r, words, *open);
  }
  // Catches a file without a single tree line. A tree without skills passes, and a hero of that
  // class then gets only the hand object.
  if (content->trees_.empty()) throw HeroSkillTreesError(r.path() + ": holds no skill tree");
  // The launched copies, once for every hero of the runtime.
  engine::SceneObject& fireball = LaunchedTemplate<FireballMageProjectileSpell>("HeroSkill.fireball");
  // The component was added by LaunchedTemplate just above, so the pointer is not null.
  AddBurningGround(*fireball.GetComponent<FireballMageProjectileSpell>());
  content->fireballTemplate = &fireball;
  content->netTemplate = &LaunchedTemplate<NetProjectile>("HeroSkill.net");
  content->hammerTemplate = &LaunchedTemplate<HammerProjectile>("HeroSkill.hammer");
  // The thorns grow at their target and hold it: no volume, no flight.
  engine::SceneObject& thorns = engine::Runtime::Current().CreateAsset("HeroSkill.thorns");
  thorns.AddComponent<GraspOfThornsEffect>();
  content->thornsTemplate = &thorns;
  engine::SceneObject& ray = engine::Runtime::Current().CreateAsset("HeroSkill.lightningRay");
  ray.AddComponent<ChainLightningRaycast>();
  content->lightningRayTemplate = &ray;
  // Where the lightning stream meets a wall.
  engine::SceneObject& spark = engine::Runtime::Current().CreateAsset("HeroSkill.lightningSpark");
  spark.AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Material::Create("lightning_spark"));
  content->lightningSparkTemplate = &spark;
  // One corpse's blast, copied at each corpse the cast finds.
  engine::SceneObject& blast = engine::Runtime::Current().CreateAsset("HeroSkill.corpseExplosion");
  // The radius comes from the shared constants, and the trigger volume is in place before the
  // script that goes with it.
  blast.AddComponent<engine::SphereCollider>(CustomConstants::CORPSE_EXPLOSION_RADIUS).SetIsTrigger(true);
  blast.AddComponent<CorpseExplosionTrigger>();
  content->corpseExplosionTemplate = &blast;
  return content;
}

// Makes the middle part of the translation keys: "FrostNovaSkill" loses its ending and becomes
// "frost_nova". The potion has a fixed stem of its own. Translations are found by this result, so
// changing the rule orphans the existing keys.
std::string HeroSkillTrees::PhraseStem(const std::string& kind) {
  if (kind == "potion") return "healing_potion";
  std::string_view name(kind);
  if (name.ends_with("Skill")) name.remove_suffix(5);
  std::string stem;
  for (const char c : name) {
    const bool upper = c >= 'A' && c <= 'Z';
    // An underscore goes before a capital except at the start. Capitals in a row are split one by
    // one, so "AOE" would give "a_o_e".
    if (upper && !stem.empty()) stem += '_';
    stem += upper ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return stem;
}

std::string HeroSkillTrees::DefaultFolder() { return AssetsFolder() + "/" + FOLDER; }

// Loads on first use and keeps the result for the runtime, so later changes to the file are not
// seen. If loading throws, nothing has been stored and the next call tries again.
HeroSkillTrees& HeroSkillTrees::ForRuntime() {
  Holder& holder = engine::Runtime::Current().Service<Holder>();
  if (!holder.content) {
    const std::string folder = DefaultFolder();
    // A missing file is no error: an empty set is stored instead, and Build then leaves heroes
    // without skills.
    holder.content = std::filesystem::exists(folder + "/" + FILE_NAME) ? Load(folder) : std::make_unique<HeroSkillTrees>();
  }
  return *holder.content;
}

// Null when the class has no tree. The pointer leads into this object's own storage, so it is good
// only as long as the set lives.
const std::vector<HeroSkillTrees::SkillDefinition>* HeroSkillTrees::Tree(CharacterClass characterClass) const {
  auto it = trees_.find(characterClass);
  return it == trees_.end() ? nullptr : &it->second;
}

// Adds one child object per definition to the hero, with skill and action side by side on it, and
// registers the skill in the tree. Without a tree for the class the hero is left untouched.
// Calling it twice for one hero would add a second set of objects.
void HeroSkillTrees::Build(PlayerCharacter& hero, PlayerSkills& tree, CharacterClass characterClass) const {
  const std::vector<SkillDefinition>* definitions = Tree(characterClass);
  if (!definitions) return;
  // One hand for the whole tree: the actions that launch something share this transform as their
  // starting point.
  engine::SceneObject& hand = Child(hero.sceneObject(), "SkillHand");
  hand.transform().SetLocalPosition(HAND_POSITION);
  for (const SkillDefinition& def : *definitions) {
    engine::SceneObject& object = Child(hero.sceneObject(), def.kind);
    CustomSkill& skill = def.createSkill(object);
    const std::string phrases = "skill__" + PhraseStem(def.kind);
    // For "FrostNovaSkill" the keys are "skill__frost_nova__name", "skill__frost_nova__desc" and
    // "skill__frost_nova__rank".
    skill.nameTranslationKey = phrases + "__name";
    skill.descriptionTranslationKey = phrases + "__desc";
    skill.rankTranslationKey = phrases + "__rank";
    // A skill without an action line has an empty factory and gets a null action, which the code
    // below and the settings have to allow for.
    CustomAction* action = def.createAction ? &def.createAction(object) : nullptr;
    skill.action = action;
    // Holds references and lives only for this turn of the loop, so a setting may use it but must
    // not keep it.
    Built built{skill, action, hero, hand.transform()};
    // Applied in file order, so of two lines for the same field the later one wins. Equipping
    // comes afterwards and works on an action that already has its settings.
    for (const Apply& apply : def.settings) apply(built);
    // Each action kind equips itself with what it launches or switches on.
    if (action)
      if (const auto& equip = ActionKinds().at(def.actionKind).equip) equip(*action, built, *this);
    // The potion has a field of its own in the tree; the other skills go in by block and position,
    // which Load has already checked for range and duplicates.
    if (def.block == 0) tree.skill5 = &skill;
    else tree.SetBlockSkill(def.block, def.position, &skill);
  }
}

}  // namespace game
