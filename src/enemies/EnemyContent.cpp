#include "enemies/EnemyContent.h"

#include <filesystem>
#include <functional>

#include "characters/CharacterAnimations.h"
#include "characters/CharacterBodyParts.h"
#include "characters/CharacterModel.h"
#include "combat/CustomAttack.h"
#include "combat/CustomAttackTrigger.h"
#include "combat/CustomProjectileSpell.h"
#include "combat/ExplosionTrigger.h"
#include "combat/SpellRaycasts.h"
#include "combat/FlameAction.h"
#include "combat/FrostStateScript.h"
#include "combat/SimpleSkillActions.h"
#include "combat/ThrownProjectiles.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyAbilityComponents.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyStats.h"
#include "enemies/MonsterBehaviours.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorContent.h"
#include "engine/physics/Colliders.h"
#include "engine/render/BeamEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Utf.h"
#include "foundation/CollisionMemoryScript.h"
#include "foundation/ContentNames.h"
#include "foundation/ContentReader.h"
#include "types/AttackDamageType.h"
#include "types/CustomConstants.h"
#include "types/CustomLootType.h"
#include "world/MinimapObjectScript.h"

namespace game {

namespace {

using Reader = ContentReader<EnemyContentError>;

// What a setting line writes into a template.
struct Parts {
  EnemyCharacter& character;
  EnemyAIController& ai;
  EnemyStats& stats;
  CharacterModel& model;
};
using Setter = std::function<void(const Reader&, const std::string&, Parts&)>;

Setter Switch(bool CustomController::*field) {
  return [field](const Reader& r, const std::string& v, Parts& p) { p.ai.*field = r.Switch(v); };
}
Setter Switch(bool EnemyAIController::*field) {
  return [field](const Reader& r, const std::string& v, Parts& p) { p.ai.*field = r.Switch(v); };
}
// The numbers take the ranges they are read in: generous for real content, never an overflow of
// the stats derived from them (armour counts ten times) or a division by nothing.
Setter Number(float EnemyAIController::*field, float least, float most) {
  return [=](const Reader& r, const std::string& v, Parts& p) { p.ai.*field = r.Float(v, least, most); };
}
Setter Number(float CustomController::*field, float least, float most) {
  return [=](const Reader& r, const std::string& v, Parts& p) { p.ai.*field = r.Float(v, least, most); };
}
Setter Number(float CustomCharacter::*field, float least, float most) {
  return [=](const Reader& r, const std::string& v, Parts& p) { p.character.*field = r.Float(v, least, most); };
}
Setter StatNumber(float EnemyStats::*field, float least, float most) {
  return [=](const Reader& r, const std::string& v, Parts& p) { p.stats.*field = r.Float(v, least, most); };
}
Setter StatWhole(std::int32_t EnemyStats::*field, int least, int most) {
  return [=](const Reader& r, const std::string& v, Parts& p) { p.stats.*field = r.Int(v, least, most); };
}
Setter StatSwitch(bool EnemyStats::*field) {
  return [field](const Reader& r, const std::string& v, Parts& p) { p.stats.*field = r.Switch(v); };
}
Setter ModelWhole(int CharacterModel::*field, int least, int most) {
  return [=](const Reader& r, const std::string& v, Parts& p) { p.model.*field = r.Int(v, least, most); };
}

// A loot table the loot rolls know.
CustomLootType LootTypeByNumber(const Reader& r, const std::string& word) {
  if (const std::optional<CustomLootType> type = LootTypeOfNumber(r.Int(word))) return *type;
  r.Fail("unknown loot type " + word);
}

Setter StatDamageType(AttackDamageType EnemyStats::*field) {
  return [field](const Reader& r, const std::string& v, Parts& p) { p.stats.*field = DamageTypeByName(r, v); };
}

// The wait of a monster that does nothing until it is hurt: a child holding a `NoAction`.
constexpr const char* kWaitName = "Wait";

void SetWait(const Reader& r, bool on, engine::SceneObject& enemy) {
  if (enemy.transform().Find(kWaitName)) r.Fail("wait is given twice");
  if (!on) return;
  engine::SceneObject& o = engine::Runtime::Current().CreateObject(kWaitName);
  o.transform().SetParent(&enemy.transform(), false);
  o.AddComponent<NoAction>();
}

// The settings by their names in the file, which are the fields' own.
const std::map<std::string, Setter>& Settings() {
  static const std::map<std::string, Setter> kSettings = {
      {"canAggro", Switch(&CustomController::canAggro)},
      {"canPatrol", Switch(&CustomController::canPatrol)},
      {"canBlock", Switch(&EnemyAIController::canBlock)},
      {"canCharge", Switch(&EnemyAIController::canCharge)},
      {"canOpenDoors", Switch(&EnemyAIController::canOpenDoors)},
      {"onlyRanged", Switch(&EnemyAIController::onlyRanged)},
      {"hasRangedAttack", Switch(&EnemyAIController::hasRangedAttack)},
      {"rangedPreffered", Switch(&EnemyAIController::rangedPreffered)},
      {"rangedSometimes", Switch(&EnemyAIController::rangedSometimes)},
      {"bigEnemy", Switch(&EnemyAIController::bigEnemy)},
      {"forbidSpecialAttackBeforeDeath", Switch(&EnemyAIController::forbidSpecialAttackBeforeDeath)},
      {"specialAttackRefreshTime", Number(&EnemyAIController::specialAttackRefreshTime, 0.0f, 3600.0f)},
      {"attackDelay", Number(&EnemyAIController::attackDelay, 0.0f, 60.0f)},
      {"schemeEightTurnDegreesPerSecond", Number(&EnemyAIController::schemeEightTurnDegreesPerSecond, 1.0f, 36000.0f)},
      {"forwardMovementSpeed", Number(&CustomController::forwardMovementSpeed, 0.0f, 100.0f)},
      {"rotationSpeed", Number(&CustomController::rotationSpeed, 0.0f, 100.0f)},
      {"viewAngle", Number(&CustomCharacter::viewAngle, 0.0f, 360.0f)},
      {"viewDistance", Number(&CustomCharacter::viewDistance, 0.0f, 1000.0f)},
      {"lootType",
       [](const Reader& r, const std::string& v, Parts& p) { p.character.lootType = LootTypeByNumber(r, v); }},
      {"hitsToBeKilled", StatNumber(&EnemyStats::hitsToBeKilled, 0.1f, 10000.0f)},
      {"hitsToKillPlayer", StatNumber(&EnemyStats::hitsToKillPlayer, 0.1f, 10000.0f)},
      {"armor", StatWhole(&EnemyStats::armor, 0, 10000)},
      {"magicResistance", StatWhole(&EnemyStats::magicResistance, 0, 100)},
      {"magicWeakness", StatWhole(&EnemyStats::magicWeakness, 0, 1000)},
      {"magicWeaknessAgainst", StatDamageType(&EnemyStats::magicWeaknessAgainst)},
      {"magicResistantAgainst", StatDamageType(&EnemyStats::magicResistantAgainst)},
      {"ressurectable",
       [](const Reader& r, const std::string& v, Parts& p) { p.character.ressurectable = r.Switch(v); }},
      {"dropForbidden", StatSwitch(&EnemyStats::dropForbidden)},
      {"limitDamageRange", StatSwitch(&EnemyStats::limitDamageRange)},
      {"randomAttackCount", ModelWhole(&CharacterModel::randomAttackCount, 1, 16)},
      {"randomAggroCount", ModelWhole(&CharacterModel::randomAggroCount, 0, 16)},
      {"wait", [](const Reader& r, const std::string& v, Parts& p) { SetWait(r, r.Switch(v), p.character.sceneObject()); }},
  };
  return kSettings;
}

// ---- Abilities ----

// A zone of the shockwave: a trigger one cell wide with its collision memory, `cells` cells ahead
// (cells lie 2 apart), named so that each template copy links its own.
void AddShockwaveZone(engine::SceneObject& enemy, EnemyShockwaveAction& wave, int zone) {
  engine::SceneObject& o = engine::Runtime::Current().CreateObject(EnemyShockwaveAction::ZoneName(zone));
  o.transform().SetParent(&enemy.transform(), false);
  o.transform().SetLocalPosition({0.0f, 1.0f, 2.0f * static_cast<float>(zone)});
  auto& box = o.AddComponent<engine::BoxCollider>(engine::Vec3{1.8f, 2.0f, 1.8f});
  box.SetIsTrigger(true);
  o.AddComponent<CollisionMemoryScript>();
  (zone == 1 ? wave.forwardCollider1 : zone == 2 ? wave.forwardCollider2 : wave.forwardCollider3) = &box;
}

EnemyAbilityBase& AddAbility(const Reader& r, const std::string& kind, engine::SceneObject& o) {
  if (kind == "shoot") return o.AddComponent<EnemyShootProjectileAction>();
  if (kind == "shockwave") {
    auto& wave = o.AddComponent<EnemyShockwaveAction>();
    for (int zone = 1; zone <= 3; ++zone) AddShockwaveZone(o, wave, zone);
    return wave;
  }
  if (kind == "spell") return o.AddComponent<EnemyShootSpellAction>();
  if (kind == "nova") return o.AddComponent<EnemyShootSpellNovaAction>();
  if (kind == "cast") return o.AddComponent<EnemyCastSpellAction>();
  if (kind == "heal") return o.AddComponent<EnemyHealSpellAction>();
  if (kind == "resurrect") return o.AddComponent<ResurrectMinionAction>();
  if (kind == "charge") return o.AddComponent<EnemyChargeAction>();
  if (kind == "throw") {
    // The throw is the heroes' kind of skill action, on a child of its own.
    auto& bridge = o.AddComponent<EnemySkillAction>();
    engine::SceneObject& child = engine::Runtime::Current().CreateObject(EnemySkillAction::ACTION_NAME);
    child.transform().SetParent(&o.transform(), false);
    bridge.action = &child.AddComponent<ThrowShurikenAction>();
    return bridge;
  }
  r.Fail("unknown ability \"" + kind + "\" (shoot, shockwave, spell, nova, cast, heal, resurrect, charge or throw)");
}

// What an ability launches: a template asset of the kind with its small trigger volume, and a
// spawn point at the hand before the enemy's chest. The point is named so that each template
// copy links its own (the ability looks it up by that name).
constexpr engine::Vec3 kSpawnPoint{0.0f, 1.2f, 0.9f};

engine::SceneObject& LaunchedTemplate(const Reader& r, EnemyAbilityBase& a, const std::string& kind) {
  engine::SceneObject& o = engine::Runtime::Current().CreateAsset(a.sceneObject().GetName() + "." + kind);
  constexpr float side = CustomConstants::LAUNCHED_TRIGGER_SIZE;
  auto& volume = o.AddComponent<engine::BoxCollider>(engine::Vec3{side, side, side}, engine::Vec3{});
  volume.SetIsTrigger(true);
  const bool shot = dynamic_cast<EnemyShootProjectileAction*>(&a) != nullptr;
  const bool thrown = dynamic_cast<EnemySkillAction*>(&a) != nullptr;
  if (shot && !thrown && kind == "spear") o.AddComponent<SpearProjectile>();
  else if (shot && !thrown && kind == "rock") o.AddComponent<RockProjectile>();
  else if (shot && kind == "shuriken") o.AddComponent<ShurikenProjectile>();
  else if (!shot && kind == "fireball") o.AddComponent<FireballProjectileSpell>();
  else r.Fail("unknown projectile \"" + kind + "\" for this ability (shoot: spear, rock or shuriken; throw: shuriken; spell, cast: fireball)");
  return o;
}

engine::Transform& SpawnPoint(engine::SceneObject& enemy) {
  int taken = 0;
  for (engine::Transform* child : enemy.transform().children())
    if (child->sceneObject().GetName().starts_with("AbilitySpawn")) ++taken;
  engine::SceneObject& o = engine::Runtime::Current().CreateObject("AbilitySpawn" + std::to_string(taken + 1));
  o.transform().SetParent(&enemy.transform(), false);
  o.transform().SetLocalPosition(kSpawnPoint);
  return o.transform();
}

void SetLaunched(const Reader& r, const std::string& setting, const std::string& kind, EnemyAbilityBase& a) {
  auto* shoot = dynamic_cast<EnemyShootProjectileAction*>(&a);
  auto* spell = dynamic_cast<EnemyShootSpellAction*>(&a);
  auto* cast = dynamic_cast<EnemyCastSpellAction*>(&a);
  auto* nova = dynamic_cast<EnemyShootSpellNovaAction*>(&a);
  const bool launches = (shoot && !dynamic_cast<EnemyShockwaveAction*>(&a)) || spell ||
                        (cast && !dynamic_cast<EnemyHealSpellAction*>(&a) && !dynamic_cast<ResurrectMinionAction*>(&a));
  if (!launches) r.Fail("ability setting \"" + setting + "\" does not fit this ability");
  engine::SceneObject& launched = LaunchedTemplate(r, a, kind);
  if (nova) {
    // The nova's spells leave from its direction markers, not from the hand.
    nova->spellTemplate = &launched;
    return;
  }
  engine::Transform& spawn = SpawnPoint(a.sceneObject());
  if (shoot) {
    shoot->projectileTemplate = &launched;
    shoot->spawnTransform = &spawn;
  } else if (spell) {
    spell->spellTemplate = &launched;
    spell->spawnTransform = &spawn;
  } else {
    cast->spellTemplate = &launched;
    cast->spawnTransform = &spawn;
  }
}

template <class T>
T& Require(const Reader& r, EnemyAbilityBase& a, const std::string& setting) {
  auto* typed = dynamic_cast<T*>(&a);
  if (!typed) r.Fail("ability setting \"" + setting + "\" does not fit this ability");
  return *typed;
}

// The nova's direction markers: `count` points around the enemy at the height of its hand, the
// first straight ahead and the others evenly spaced clockwise, each facing outward. They are named
// so that each template copy links its own.
constexpr int kMaxNovaDirections = 16;

void SetNovaDirections(const Reader& r, const std::string& setting, const std::string& value, EnemyAbilityBase& a) {
  auto* nova = dynamic_cast<EnemyShootSpellNovaAction*>(&a);
  if (!nova) r.Fail("ability setting \"" + setting + "\" does not fit this ability");
  if (!nova->directionMarkers.empty()) r.Fail("ability setting \"" + setting + "\" is given twice");
  const int count = r.Int(value);
  if (count < 1 || count > kMaxNovaDirections)
    r.Fail("nova directions must be 1 to " + std::to_string(kMaxNovaDirections) + ", not " + value);
  engine::SceneObject& enemy = a.sceneObject();
  for (int i = 0; i < count; ++i) {
    const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(count);
    const engine::Quat rotation = engine::Quat::Euler(0.0f, yaw, 0.0f);
    engine::SceneObject& o = engine::Runtime::Current().CreateObject("NovaDirection" + std::to_string(i + 1));
    o.transform().SetParent(&enemy.transform(), false);
    o.transform().SetLocalPosition(engine::Vec3{0.0f, kSpawnPoint.y, 0.0f} + rotation * engine::Vec3{0.0f, 0.0f, kSpawnPoint.z});
    o.transform().SetLocalRotation(rotation);
    nova->directionMarkers.emplace_back(&o.transform());
  }
}

// The raise's smoke: a short particle cloud where the corpse rises.
void SetRaiseSmoke(const Reader& r, const std::string& setting, const std::string& value, EnemyAbilityBase& a) {
  auto& raise = Require<ResurrectMinionAction>(r, a, setting);
  if (!r.Switch(value)) {
    raise.smokeTemplate = nullptr;
    return;
  }
  engine::SceneObject& o = engine::Runtime::Current().CreateAsset(a.sceneObject().GetName() + ".smoke");
  auto& particles = o.AddComponent<engine::ParticleSystem>();
  particles.main.loop = false;
  particles.main.duration = ResurrectMinionAction::SMOKE_LIFETIME_SECONDS;
  particles.main.startLifetime = 1.0f;
  particles.main.playOnAwake = false;
  raise.smokeTemplate = &o;
}

// The launch speed of the kinds that launch something.
float* ProjectileSpeedOf(EnemyAbilityBase& a) {
  if (auto* p = dynamic_cast<EnemyShootProjectileAction*>(&a)) return &p->projectileSpeed;
  if (auto* p = dynamic_cast<EnemyShootSpellAction*>(&a)) return &p->projectileSpeed;
  if (auto* p = dynamic_cast<EnemyCastSpellAction*>(&a)) return &p->projectileSpeed;
  return nullptr;
}

using AbilitySetter = void (*)(const Reader&, const std::string& setting, const std::string& value, EnemyAbilityBase&);

// The settings of an ability block by their names in the file.
const std::map<std::string, AbilitySetter>& AbilitySettings() {
  static const std::map<std::string, AbilitySetter> kSettings = {
      {"name", [](const Reader&, const std::string&, const std::string& v, EnemyAbilityBase& a) { a.attack->name = v; }},
      {"trigger",
       [](const Reader&, const std::string&, const std::string& v, EnemyAbilityBase& a) { a.attack->animationTrigger = v; }},
      {"damage",
       [](const Reader& r, const std::string&, const std::string& v, EnemyAbilityBase& a) { a.attack->damagePercentage = r.Int(v, 0, 10000); }},
      {"damageType",
       [](const Reader& r, const std::string&, const std::string& v, EnemyAbilityBase& a) {
         a.attack->attackDamageType = DamageTypeByName(r, v);
       }},
      {"attackType",
       [](const Reader& r, const std::string&, const std::string& v, EnemyAbilityBase& a) {
         a.attack->attackType = AttackTypeByName(r, v);
       }},
      {"hitEffect",
       [](const Reader& r, const std::string&, const std::string& v, EnemyAbilityBase& a) {
         a.attack->hitType = HitEffectByName(r, "hit effect", v);
       }},
      {"canCrit", [](const Reader& r, const std::string&, const std::string& v, EnemyAbilityBase& a) { a.attack->canCrit = r.Switch(v); }},
      {"interrupts",
       [](const Reader& r, const std::string&, const std::string& v, EnemyAbilityBase& a) { a.attack->interrupts = r.Switch(v); }},
      {"sound", [](const Reader&, const std::string&, const std::string& v, EnemyAbilityBase& a) { a.attack->soundAtStart = v; }},
      {"refresh",
       [](const Reader& r, const std::string&, const std::string& v, EnemyAbilityBase& a) { a.minimumRefreshTime = r.Float(v, 0.0f, 3600.0f); }},
      {"className", [](const Reader&, const std::string&, const std::string& v, EnemyAbilityBase& a) { a.className = v; }},
      {"projectile", SetLaunched},
      {"speed",
       [](const Reader& r, const std::string& s, const std::string& v, EnemyAbilityBase& a) {
         float* speed = ProjectileSpeedOf(a);
         if (!speed) r.Fail("ability setting \"" + s + "\" does not fit this ability");
         *speed = r.Float(v, 0.1f, 1000.0f);
       }},
      {"distant",
       [](const Reader& r, const std::string& s, const std::string& v, EnemyAbilityBase& a) {
         Require<EnemyCastSpellAction>(r, a, s).usableInDistantRange = r.Switch(v);
       }},
      {"melee",
       [](const Reader& r, const std::string& s, const std::string& v, EnemyAbilityBase& a) {
         Require<EnemyCastSpellAction>(r, a, s).usableInMeleeRange = r.Switch(v);
       }},
      {"healBelow",
       [](const Reader& r, const std::string& s, const std::string& v, EnemyAbilityBase& a) {
         Require<EnemyHealSpellAction>(r, a, s).maxHealthPercentForActivation = r.Float(v, 0.0f, 1.0f);
       }},
      {"directions", SetNovaDirections},
      {"smoke", SetRaiseSmoke},
      {"spawnSound",
       [](const Reader& r, const std::string& s, const std::string& v, EnemyAbilityBase& a) {
         Require<ResurrectMinionAction>(r, a, s).spawnSound = v;
       }},
  };
  return kSettings;
}

// `onHit heal <percent>` or `onHit dot <percent> <seconds> <damageType>`: what a landed hit of the
// ability does besides its damage, as a trigger child of the enemy (`OnHit1`, `OnHit2`, ...) that
// its attack lists; each copy runs its own.
void AddHitTrigger(const Reader& r, const std::vector<std::string>& words, EnemyAbilityBase& a) {
  engine::SceneObject& enemy = a.sceneObject();
  int taken = 0;
  for (engine::Transform* child : enemy.transform().children())
    if (child->sceneObject().GetName().starts_with("OnHit")) ++taken;
  CustomAttackTrigger* trigger = nullptr;
  if (words.size() >= 2 && words[1] == "heal") {
    r.Count(words, 3, 3);
    const std::int32_t percent = r.Int(words[2], 0, 100);
    engine::SceneObject& o = engine::Runtime::Current().CreateObject("OnHit" + std::to_string(taken + 1));
    auto& heal = o.AddComponent<HealSelfAttackTrigger>();
    heal.healPercent = static_cast<float>(percent);
    trigger = &heal;
  } else if (words.size() >= 2 && words[1] == "dot") {
    r.Count(words, 5, 5);
    const std::int32_t percent = r.Int(words[2], 0, 10000);
    const float seconds = r.Float(words[3], 0.1f, 60.0f);
    const AttackDamageType type = DamageTypeByName(r, words[4]);
    engine::SceneObject& o = engine::Runtime::Current().CreateObject("OnHit" + std::to_string(taken + 1));
    auto& dot = o.AddComponent<DamageOverTimeAttackTrigger>();
    dot.dmgModifier = static_cast<float>(percent) / 100.0f;
    dot.dmgDuration = seconds;
    dot.dmgType = type;
    trigger = &dot;
  } else {
    r.Fail("unknown hit effect \"" + (words.size() >= 2 ? words[1] : std::string()) + "\" (heal or dot)");
  }
  trigger->transform().SetParent(&enemy.transform(), false);
  a.attack->attackTriggers.emplace_back(trigger);
}

// A throw hands its launch to its skill action, which throws what the ability launches from the
// ability's hand at its speed; the thrown template carries the finished attack (the action's
// projectiles keep their template's).
void FinishAbility(const Reader& r, EnemyAbilityBase& a) {
  auto* bridge = dynamic_cast<EnemySkillAction*>(&a);
  auto* thrower = bridge ? dynamic_cast<ThrowShurikenAction*>(bridge->action.Get()) : nullptr;
  if (!thrower) return;
  engine::SceneObject* thrown = bridge->projectileTemplate.Get();
  if (!thrown) r.Fail("a throw needs its projectile");
  thrower->projectileTemplate = thrown;
  thrower->spawnTransform = bridge->spawnTransform;
  thrower->projectileSpeed = bridge->projectileSpeed;
  if (auto* projectile = thrown->GetComponent<CustomProjectile>()) projectile->attack = a.attack->Clone();
}

// ---- The monsters with a script of their own ----

// A child of the template at a place of its body; the script takes the copy's own by its name.
engine::SceneObject& BodyPoint(engine::SceneObject& enemy, const char* name, engine::Vec3 at) {
  engine::SceneObject& o = engine::Runtime::Current().CreateObject(name);
  o.transform().SetParent(&enemy.transform(), false);
  o.transform().SetLocalPosition(at);
  return o;
}

// An effect the script switches on and off: a particle burst, off until then.
engine::SceneObject& EffectChild(engine::SceneObject& enemy, const char* name, engine::Vec3 at) {
  engine::SceneObject& o = BodyPoint(enemy, name, at);
  o.AddComponent<engine::ParticleSystem>().main.playOnAwake = true;
  o.SetActive(false);
  return o;
}

// A template asset with a particle system of the given length.
engine::SceneObject& EffectAsset(const std::string& name, float seconds, bool loop) {
  engine::SceneObject& o = engine::Runtime::Current().CreateAsset(name);
  auto& particles = o.AddComponent<engine::ParticleSystem>();
  particles.main.loop = loop;
  particles.main.duration = seconds;
  return o;
}

// The scripts by the word the template's line ends with: the controller and character class each
// takes, and the parts its animations call (its controller in ../animation/characters.txt).
struct Script {
  EnemyAIController& (*controller)(engine::SceneObject&);
  EnemyCharacter& (*character)(engine::SceneObject&);
  void (*parts)(engine::SceneObject&, EnemyAIController&);
};

template <class T>
EnemyAIController& ControllerOf(engine::SceneObject& o) {
  return o.AddComponent<T>();
}
template <class T>
EnemyCharacter& CharacterOf(engine::SceneObject& o) {
  return o.AddComponent<T>();
}

// The troll's crack lies flat where its smash lands, one cell ahead.
void TrollParts(engine::SceneObject& o, EnemyAIController& ai) {
  auto& troll = static_cast<CaveTrollController&>(ai);
  troll.crackSpawnTransform = &BodyPoint(o, CaveTrollController::CRACK_SPAWN_NAME, {0.0f, 0.05f, 2.0f}).transform();
  troll.crackParticle = &EffectAsset(o.GetName() + ".crack", CaveTrollController::CRACK_LIFETIME_SECONDS, false);
}

// The dragon's breath leaves its mouth and burns the two cells before it; the flame burns out by
// itself after its last hit.
constexpr float kBreathSeconds = 1.6f;

struct BreathParts {
  engine::Transform& mouth;
  engine::BoxCollider& zone;
  engine::SceneObject& flame;
};

BreathParts AddBreathParts(engine::SceneObject& o, const char* mouthName, const char* zoneName) {
  engine::Transform& mouth = BodyPoint(o, mouthName, {0.0f, 1.6f, 1.2f}).transform();
  engine::SceneObject& zone = BodyPoint(o, zoneName, {0.0f, 1.0f, 3.0f});
  auto& box = zone.AddComponent<engine::BoxCollider>(engine::Vec3{1.8f, 2.0f, 4.0f});
  box.SetIsTrigger(true);
  box.SetEnabled(false);
  zone.AddComponent<CollisionMemoryScript>();
  engine::SceneObject& flame = EffectAsset(o.GetName() + ".flame", kBreathSeconds, true);
  flame.AddComponent<FlameThrowerScript>();
  flame.AddComponent<PlayParticleAndDestroy>().duration = kBreathSeconds;
  return {mouth, box, flame};
}

void DragonParts(engine::SceneObject& o, EnemyAIController& ai) {
  auto& dragon = static_cast<DragonController&>(ai);
  const BreathParts breath = AddBreathParts(o, DragonController::MOUTH_NAME, DragonController::FLAME_ZONE_NAME);
  dragon.flameBreatheTransform = &breath.mouth;
  dragon.flameCollider = &breath.zone;
  dragon.flameThrowerTemplate = &breath.flame;
}

// A breather's flame action takes the clip's breath events; its hits are the cast that plays the
// clip (the monster's used attack).
void BreatherParts(engine::SceneObject& o, EnemyAIController&) {
  const BreathParts breath = AddBreathParts(o, "FlameMouth", "FlameZone");
  auto& flame = o.AddComponent<FlameAction>();
  flame.flameBreatheTransform = &breath.mouth;
  flame.flameCollider = &breath.zone;
  flame.flameThrowerTemplate = &breath.flame;
}

void HobgoblinParts(engine::SceneObject& o, EnemyAIController&) {
  auto& script = o.AddComponent<HobgoblinScript>();
  script.healParticle = &EffectChild(o, HobgoblinScript::HEAL_PARTICLE_NAME, {0.0f, 1.0f, 0.0f});
  script.weaponParticle = &EffectChild(o, HobgoblinScript::WEAPON_PARTICLE_NAME, {0.4f, 1.2f, 0.6f});
}

// A beam caster's beam at hand height and the ray along it, as far as a monster sees by default;
// its caster and controller are the kind's own.
constexpr float kBeamReach = 20.0f;

engine::BeamEffect& BeamParts(engine::SceneObject& o, EnemyAIController& ai, BeamCasterScript& caster,
                              const char* beamName, const char* rayName, float ahead) {
  caster.character = o.GetComponent<EnemyCharacter>();
  caster.controller = &ai;
  engine::SceneObject& beam = BodyPoint(o, beamName, {0.0f, kSpawnPoint.y, ahead});
  auto& effect = beam.AddComponent<engine::BeamEffect>();
  engine::SceneObject& ray = engine::Runtime::Current().CreateObject(rayName);
  ray.transform().SetParent(&beam.transform(), false);
  ray.AddComponent<SpellBeamRaycast>().RaycastDistance = kBeamReach;
  return effect;
}

// The necromancer's life leech leaves its hands.
void NecromancerParts(engine::SceneObject& o, EnemyAIController& ai) {
  auto& skills = o.AddComponent<NecromancerSkills>();
  skills.lifeLeachSpell = &BeamParts(o, ai, skills, NecromancerSkills::BEAM_NAME, "LifeLeachRay", 0.5f);
}

// The cyclops' red laser leaves its eye, with the glow of its club.
void CyclopsParts(engine::SceneObject& o, EnemyAIController& ai) {
  auto& script = o.AddComponent<CyclopsScript>();
  script.redLaserSpell = &BeamParts(o, ai, script, CyclopsScript::BEAM_NAME, "RedLaserRay", 0.6f);
  script.weaponParticle1 = &EffectChild(o, CyclopsScript::WEAPON_PARTICLE1_NAME, {0.5f, 1.4f, 0.6f});
  script.weaponParticle2 = &EffectChild(o, CyclopsScript::WEAPON_PARTICLE2_NAME, {-0.5f, 1.4f, 0.6f});
}

// The manticora's tail glows through its sting.
constexpr float kTailGlowSeconds = 1.2f;

void ManticoraParts(engine::SceneObject& o, EnemyAIController&) {
  auto& script = o.AddComponent<ManticoraScript>();
  engine::SceneObject& tail = EffectChild(o, ManticoraScript::TAIL_PARTICLE_NAME, {0.0f, 2.2f, -0.8f});
  tail.GetComponent<engine::ParticleSystem>()->main.duration = kTailGlowSeconds;
  script.tailParticle = &tail;
}

// The ent lifts a rock it then throws (its `shoot` ability launches it from the hand).
void EntParts(engine::SceneObject& o, EnemyAIController&) {
  auto& script = o.AddComponent<EntScript>();
  script.character = o.GetComponent<EnemyCharacter>();
  engine::SceneObject& rock = BodyPoint(o, EntScript::ROCK_NAME, {0.0f, kSpawnPoint.y + 0.6f, 0.6f});
  rock.SetActive(false);
  script.throwingRockInHands = &rock;
}

// The bomber's fuse and its blast: the blast waits off under the bomber, hurting what it touches
// once the fuse has burnt down.
constexpr float kBlastRadius = 2.5f;

void BomberParts(engine::SceneObject& o, EnemyAIController&) {
  auto& fuse = o.AddComponent<SelfDestruct>();
  static_cast<GoblinBomberCharacter*>(o.GetComponent<EnemyCharacter>())->selfDestruct = &fuse;
  fuse.knot = &BodyPoint(o, SelfDestruct::KNOT_NAME, {0.0f, 1.3f, 0.3f});
  engine::SceneObject& blast = BodyPoint(o, SelfDestruct::EXPLOSION_NAME, {0.0f, 0.5f, 0.0f});
  blast.AddComponent<engine::ParticleSystem>().main.playOnAwake = true;
  blast.AddComponent<engine::SphereCollider>(kBlastRadius).SetIsTrigger(true);
  blast.AddComponent<SelfDestructTrigger>();
  blast.SetActive(false);
  fuse.selfDestructExplosion = &blast;
}

// The wraith trails smoke, which thins out as it dies.
void WraithParts(engine::SceneObject& o, EnemyAIController&) {
  engine::SceneObject& smoke = BodyPoint(o, WraithCharacter::SMOKE_NAME, {0.0f, 0.8f, 0.0f});
  auto& particles = smoke.AddComponent<engine::ParticleSystem>();
  particles.main.loop = true;
  particles.main.playOnAwake = true;
  static_cast<WraithCharacter*>(o.GetComponent<EnemyCharacter>())->smokeParticle = &particles;
}

// The flying eye breathes a flame over the two cells before it; the flame keeps the direction it
// started in while the body turns, lit by its own light.
void FlyingEyeParts(engine::SceneObject& o, EnemyAIController& ai) {
  auto& eye = static_cast<FlyingEyeController&>(ai);
  engine::SceneObject& emitter = BodyPoint(o, FlyingEyeController::EMITTER_NAME, {0.0f, 1.4f, 0.6f});
  eye.flameEmitterTransform = &emitter.transform();
  eye.flameRootParticle = &emitter.AddComponent<engine::ParticleSystem>();
  auto& light = emitter.AddComponent<engine::Light>();
  light.SetEnabled(false);
  eye.flameLight = &light;
  engine::SceneObject& forward = BodyPoint(emitter, FlyingEyeController::FLAME_FORWARD_NAME, {0.0f, 0.0f, 1.0f});
  eye.flameForwardParticle = &forward.AddComponent<engine::ParticleSystem>();
  engine::SceneObject& zone = BodyPoint(emitter, FlyingEyeController::FLAME_ZONE_NAME, {0.0f, -0.4f, 2.4f});
  auto& box = zone.AddComponent<engine::BoxCollider>(engine::Vec3{1.8f, 2.0f, 4.0f});
  box.SetIsTrigger(true);
  box.SetEnabled(false);
  zone.AddComponent<CollisionMemoryScript>();
  eye.flameCollider = &box;
}

void RatkinParts(engine::SceneObject& o, EnemyAIController&) { o.AddComponent<RatkinScript>(); }
void NoParts(engine::SceneObject&, EnemyAIController&) {}

const Script kPlainScript{ControllerOf<EnemyAIController>, CharacterOf<EnemyCharacter>, NoParts};

const Script& ScriptByName(const Reader& r, const std::string& name) {
  static const std::map<std::string, Script> kScripts{
      {"goblin", {ControllerOf<GoblinController>, CharacterOf<EnemyCharacter>, NoParts}},
      {"bomber", {ControllerOf<GoblinBomberController>, CharacterOf<GoblinBomberCharacter>, BomberParts}},
      {"wraith", {ControllerOf<WraithController>, CharacterOf<WraithCharacter>, WraithParts}},
      {"eye", {ControllerOf<FlyingEyeController>, CharacterOf<EnemyCharacter>, FlyingEyeParts}},
      {"cyclops", {ControllerOf<EnemyAIController>, CharacterOf<EnemyCharacter>, CyclopsParts}},
      {"manticora", {ControllerOf<EnemyAIController>, CharacterOf<EnemyCharacter>, ManticoraParts}},
      {"ent", {ControllerOf<EnemyAIController>, CharacterOf<EnemyCharacter>, EntParts}},
      {"hobgoblin", {ControllerOf<EnemyAIController>, CharacterOf<EnemyCharacter>, HobgoblinParts}},
      {"ratkin", {ControllerOf<EnemyAIController>, CharacterOf<EnemyCharacter>, RatkinParts}},
      {"necromancer", {ControllerOf<EnemyAIController>, CharacterOf<EnemyCharacter>, NecromancerParts}},
      {"troll", {ControllerOf<CaveTrollController>, CharacterOf<EnemyCharacter>, TrollParts}},
      {"dragon", {ControllerOf<DragonController>, CharacterOf<DragonCharacter>, DragonParts}},
      {"breather", {ControllerOf<EnemyAIController>, CharacterOf<EnemyCharacter>, BreatherParts}},
  };
  auto it = kScripts.find(name);
  if (it == kScripts.end()) r.Fail("unknown script \"" + name + "\" (goblin, bomber, hobgoblin, ratkin, necromancer, wraith, eye, cyclops, manticora, ent, troll, dragon or breather)");
  return it->second;
}

// A special attack of the controller: its name, the animator trigger that plays it, its damage in
// percent of the enemy's and its damage type. The clip's events deal it (the dragon's breath) or
// fire another ability (the troll's wave).
std::shared_ptr<CustomAttack> SpecialAttack(const Reader& r, const std::vector<std::string>& words) {
  r.Count(words, 5, 5);
  auto attack = std::make_shared<CustomAttack>();
  attack->name = words[1];
  attack->animationTrigger = words[2];
  attack->damagePercentage = r.Int(words[3], 0, 10000);
  attack->attackDamageType = DamageTypeByName(r, words[4]);
  attack->attackType = AttackType::MELEE_ATTACK_SPECIAL;
  attack->skill = Skill::BASIC_ATTACK;
  return attack;
}

CharacterType TypeByName(const Reader& r, const std::string& name) {
  if (name == "normal") return CharacterType::NORMAL;
  if (name == "elite") return CharacterType::ELITE;
  if (name == "boss") return CharacterType::BOSS;
  r.Fail("unknown rank \"" + name + "\" (normal, elite or boss)");
}

struct Holder {
  std::unique_ptr<EnemyContent> content;
};

}  // namespace

std::unique_ptr<EnemyContent> EnemyContent::Load(const std::string& folder, const engine::AnimatorContent& animations) {
  auto content = std::make_unique<EnemyContent>();
  Reader r(folder + "/" + FILE_NAME);
  std::vector<std::string> words;
  std::unique_ptr<Parts> parts;
  EnemyAbilityBase* ability = nullptr;  // the open ability block
  int abilityLine = 0;
  // The kinds raised from corpses, by name: any kind of the file, so they are linked at its end.
  struct RaisedKind {
    std::size_t definition;
    std::string name;
    int line;
  };
  std::vector<RaisedKind> raisedKinds;
  while (r.Next(words)) {
    if (ability) {
      if (words[0] == "enemy" || words[0] == "pet" || words[0] == "ability")
        r.Fail("the ability of line " + std::to_string(abilityLine) + " has no \"end\"");
      if (words[0] == "end") {
        r.Count(words, 1, 1);
        FinishAbility(r, *ability);
        ability = nullptr;
        continue;
      }
      if (words[0] == "onHit") {
        AddHitTrigger(r, words, *ability);
        continue;
      }
      auto setting = AbilitySettings().find(words[0]);
      if (setting == AbilitySettings().end()) r.Fail("unknown ability setting \"" + words[0] + "\"");
      r.Count(words, 2, 2);
      setting->second(r, words[0], words[1], *ability);
      continue;
    }
    if (words[0] == "enemy" || words[0] == "pet") {
      r.Count(words, 4, 5);
      const bool pet = words[0] == "pet";
      if (pet && words.size() == 5) r.Fail("a pet takes no script");
      const Script& script = words.size() == 5 ? ScriptByName(r, words[4]) : kPlainScript;
      const int id = r.Int(words[2]);
      if (id < 0 || id >= kEnemyIdCount) r.Fail("unknown enemy id " + words[2]);
      if (content->Find(words[1])) r.Fail("enemy \"" + words[1] + "\" is defined twice");
      if (!pet && content->byId_.contains(static_cast<EnemyId>(id))) r.Fail("enemy id " + words[2] + " is defined twice");
      EnemyDefinition def;
      def.name = words[1];
      def.id = static_cast<EnemyId>(id);
      def.type = pet ? CharacterType::NORMAL : TypeByName(r, words[3]);
      if (pet && words[3] != "wolf" && words[3] != "elemental")
        r.Fail("unknown pet kind \"" + words[3] + "\" (wolf or elemental)");
      def.line = r.line();
      engine::SceneObject& object = engine::Runtime::Current().CreateAsset(def.name);
      EnemyCharacter& character = script.character(object);
      character.id = def.id;
      character.characterType = def.type;
      character.name = def.name;
      // A pet fights on the hero's side with the stats its summoning skill gives it.
      character.friendly = pet;
      EnemyStats& stats = !pet                  ? object.AddComponent<EnemyStats>()
                          : words[3] == "wolf" ? static_cast<EnemyStats&>(object.AddComponent<WolfStats>())
                                               : object.AddComponent<ElementalStats>();
      EnemyAIController& ai = script.controller(object);
      auto& model = object.AddComponent<CharacterModel>();
      object.AddComponent<CharacterSound>();
      // Its dot on the minimap, shown while it fights (or is friendly, or confused).
      engine::SceneObject& dot = engine::Runtime::Current().CreateObject("MinimapCombatDot");
      dot.transform().SetParent(&object.transform(), false);
      dot.AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Material::Create("MinimapCombatDot"));
      dot.AddComponent<CharacterCombatMinimapMarker>();
      script.parts(object, ai);
      CharacterBodyParts::Add(object);
      // Its frost state: without one a freeze never holds it.
      engine::SceneObject& frost = engine::Runtime::Current().CreateObject("FrostState");
      frost.transform().SetParent(&object.transform(), false);
      frost.AddComponent<FrostStateScript>();
      ai.basicAttack = CharacterBodyParts::MeleeBasicAttack();
      // The parts find each other on the copy's own object (a copy keeps references into the
      // template), so none is linked here.
      def.object = &object;
      // Levels spawn enemies by id; a pet comes only from its summon, by name.
      if (!pet) content->byId_[def.id] = content->definitions_.size();
      content->definitions_.push_back(def);
      parts = std::make_unique<Parts>(Parts{character, ai, stats, model});
      continue;
    }
    if (!parts) r.Fail("\"" + words[0] + "\" before the first enemy");
    EnemyDefinition& def = content->definitions_.back();
    if (words[0] == "model") {
      r.Count(words, 2, 2);
      engine::AnimatorControllerPtr controller = animations.controller(words[1]);
      if (!controller) r.Fail("unknown animator controller \"" + words[1] + "\"");
      def.controller = words[1];
      def.object->AddComponent<engine::Animator>(controller);
      continue;
    }
    if (words[0] == "resurrectedCharacter") {
      r.Count(words, 2, 2);
      raisedKinds.push_back({content->definitions_.size() - 1, words[1], r.line()});
      continue;
    }
    if (words[0] == "special") {
      parts->ai.specialAttacks.push_back(SpecialAttack(r, words));
      continue;
    }
    if (words[0] == "ability") {
      r.Count(words, 2, 2);
      ability = &AddAbility(r, words[1], *def.object);
      abilityLine = r.line();
      // The attack's name and animation trigger are the kind's own until set.
      ability->attack = std::make_shared<CustomAttack>();
      ability->attack->name = words[1];
      ability->attack->animationTrigger = words[1];
      ability->attack->attackType = words[1] == "shoot" || words[1] == "throw"       ? AttackType::RANGED_PROJECTILE
                                    : words[1] == "charge" || words[1] == "shockwave" ? AttackType::MELEE_ATTACK_SPECIAL
                                                                                      : AttackType::RANGED_SPELL;
      continue;
    }
    auto setting = Settings().find(words[0]);
    if (setting == Settings().end()) r.Fail("unknown enemy setting \"" + words[0] + "\"");
    r.Count(words, 2, 2);
    setting->second(r, words[1], *parts);
  }
  if (ability)
    throw EnemyContentError(r.path() + ":" + std::to_string(abilityLine) + ": ability without \"end\"");
  if (content->definitions_.empty()) throw EnemyContentError(r.path() + ": holds no enemy template");
  for (const EnemyDefinition& def : content->definitions_)
    if (def.controller.empty())
      throw EnemyContentError(r.path() + ":" + std::to_string(def.line) + ": " +
                              engine::ShownMessage("enemy \"" + def.name + "\" has no model"));
  for (const RaisedKind& kind : raisedKinds) {
    const EnemyDefinition* raised = content->Find(kind.name);
    if (!raised)
      throw EnemyContentError(r.path() + ":" + std::to_string(kind.line) + ": " +
                              engine::ShownMessage("unknown enemy \"" + kind.name + "\""));
    content->definitions_[kind.definition].object->GetComponent<EnemyCharacter>()->resurrectedCharacterTemplate =
        raised->object.Get();
  }
  return content;
}

std::string EnemyContent::DefaultFolder() { return AssetsFolder() + "/" + FOLDER; }

EnemyContent& EnemyContent::ForRuntime() {
  Holder& holder = engine::Runtime::Current().Service<Holder>();
  if (!holder.content) {
    // A data folder without enemy templates spawns bare enemies.
    const std::string folder = DefaultFolder();
    holder.content = std::filesystem::exists(folder + "/" + FILE_NAME)
                         ? Load(folder, CharacterAnimations::ForRuntime())
                         : std::make_unique<EnemyContent>();
  }
  return *holder.content;
}

const engine::SceneObject* EnemyContent::Template(EnemyId id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : definitions_[it->second].object.Get();
}

const EnemyDefinition* EnemyContent::Find(const std::string& name) const {
  for (const EnemyDefinition& def : definitions_)
    if (def.name == name) return &def;
  return nullptr;
}

}  // namespace game
