#include "combat/HeroLayout.h"

#include <memory>
#include <type_traits>

#include "characters/CharacterAnimations.h"
#include "characters/CharacterBodyParts.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/HeroWeapons.h"
#include "characters/PlayerModel.h"
#include "combat/ArrowKinds.h"
#include "combat/ArrowProjectile.h"
#include "combat/ClassControllers.h"
#include "combat/ExplosionTrigger.h"
#include "combat/HeroSkillTrees.h"
#include "combat/MageCharacter.h"
#include "combat/MageSkills.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "combat/ShootBowAction.h"
#include "combat/ShootWandAction.h"
#include "combat/WandProjectile.h"
#include "combat/WardenCharacter.h"
#include "combat/WardenController.h"
#include "combat/WardenSkills.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/PlatformComponents.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"
#include "stats/PlayerStats.h"
#include "world/CameraBehaviours.h"
#include "world/ProtectCameraFromWallClip.h"

namespace game {

namespace {

// The burst around the hero when it gains a level: one shot of a second, its last particles
// gone half a second later.
engine::ParticleSystem& AddLevelUpEffect(engine::SceneObject& hero) {
  engine::SceneObject& object = engine::Runtime::Current().CreateObject("LevelUpEffect");
  object.transform().SetParent(&hero.transform(), false);
  engine::ParticleSystem& effect = object.AddComponent<engine::ParticleSystem>();
  effect.main.loop = false;
  effect.main.playOnAwake = false;
  effect.main.duration = 1.0f;
  effect.main.startLifetime = 0.5f;
  return effect;
}

// The volumes of a projectile held in the hand: its solid shaft, and the trigger that finds what
// it strikes, with the trigger's centre.
struct InHandShape {
  engine::Vec3 shaft, tip, tipCentre;
};

// An arrow leaves the hand turned the hero's way: its tip leads along its shaft.
constexpr InHandShape kArrowShape{{0.1f, 0.1f, 0.8f}, {0.2f, 0.2f, 0.2f}, {0.0f, 0.0f, 0.4f}};

// A wand bolt leaves the hand unturned, whichever way the hero faces, and stretched twice in
// height and depth: both volumes are centred and twice as wide as deep, so that the bolt flies as
// a cube that strikes alike in every direction, its trigger reaching past its solid box on every
// side. A trigger ahead of the bolt only when it flies one way would pass beside the character
// it was shot at, and the solid box would stop the bolt there unharmed. The trigger stays inside
// the lane a grid cell leaves beside a wall (a cell on a wall block's edge lies 0.2 from the
// wall's box): a bolt 0.4 wide grazed the wall there and ended at the hand.
constexpr InHandShape kBoltShape{{0.2f, 0.1f, 0.1f}, {0.36f, 0.18f, 0.18f}, {0.0f, 0.0f, 0.0f}};

// One projectile held in the hand, which the release copies. In the hand both volumes and the
// projectile sleep, or the hero's own hit box and the walls beside it would end the shot there;
// the release wakes them on the copy.
template <class Projectile>
engine::Ref<engine::SceneObject> AddProjectileInHand(engine::SceneObject& object, const char* name,
                                                     const InHandShape& shape = kArrowShape) {
  engine::SceneObject& inHand = engine::Runtime::Current().CreateObject(name);
  inHand.transform().SetParent(&object.transform(), false);
  inHand.transform().SetLocalPosition({0.0f, 1.0f, 0.6f});
  inHand.AddComponent<engine::BoxCollider>(shape.shaft).SetEnabled(false);
  auto& tip = inHand.AddComponent<engine::BoxCollider>(shape.tip, shape.tipCentre);
  tip.SetIsTrigger(true);
  tip.SetEnabled(false);
  inHand.template AddComponent<Projectile>().SetEnabled(false);
  inHand.SetActive(false);
  return engine::Ref<engine::SceneObject>(&inHand);
}

// The class's ranged weapon: the shot action its clips call, the plain projectile it copies from
// the hand at the release, and the basic ranged attack the shot carries. The clip set plays the
// weapon's own draw from `startTrigger`.
template <class Action>
Action& AddRangedWeapon(engine::SceneObject& object, PlayerCharacter& hero, const char* startTrigger,
                        engine::Ref<engine::SceneObject> inHand) {
  Action& action = object.template AddComponent<Action>();
  action.player = engine::Ref<PlayerCharacter>(&hero);
  action.basicArrow = inHand;
  PlayerController* controller = hero.Controller();
  controller->hasRangedAttack = true;
  auto attack = std::make_shared<CustomAttack>();
  attack->skill = Skill::BASIC_ATTACK;
  attack->name = "Basic Ranged Attack";
  attack->attackType = AttackType::RANGED_PROJECTILE;
  attack->canCrit = true;
  controller->basicRangedAttack = attack;
  if (CharacterModel* model = hero.model.Get()) model->A__RANGED_ATTACK_START = startTrigger;
  return action;
}

// A part of an arrow that sleeps until the arrow strikes: the fire arrow's blast, the lightning
// arrow's beam.
engine::SceneObject& AddArrowPart(engine::SceneObject& arrow, const char* name) {
  engine::SceneObject& part = engine::Runtime::Current().CreateObject(name);
  part.transform().SetParent(&arrow.transform(), false);
  part.SetActive(false);
  return part;
}

// The fire arrow's blast reaches the cells around the one it strikes.
constexpr float kFireExplosionRadius = 2.5f;

// The bow also holds the arrow of each of the Ranger's arrow skills.
void AddSkillArrows(ShootBowAction& bow) {
  engine::SceneObject& object = bow.sceneObject();
  bow.comboArrow = AddProjectileInHand<ComboArrowProjectile>(object, "ComboArrowInHand");
  bow.fireArrow = AddProjectileInHand<FireArrowProjectile>(object, "FireArrowInHand");
  engine::SceneObject& blast = AddArrowPart(*bow.fireArrow, "FireExplosion");
  blast.AddComponent<engine::SphereCollider>(kFireExplosionRadius).SetIsTrigger(true);
  blast.AddComponent<ExplosionTrigger>();
  bow.fireArrow->GetComponent<FireArrowProjectile>()->fireExplosion = &blast;
  bow.lightningArrow = AddProjectileInHand<LightningArrowProjectile>(object, "LightningArrowInHand");
  bow.lightningArrow->GetComponent<LightningArrowProjectile>()->lightingEffect =
      &AddArrowPart(*bow.lightningArrow, "LightningBeam");
  bow.frostArrow = AddProjectileInHand<FrostArrowProjectile>(object, "FrostArrowInHand");
  bow.confusionArrow = AddProjectileInHand<ConfusionArrowProjectile>(object, "ConfusionArrowInHand");
}

// The Ranger's werewolf form, off until the transformation: its controller beside the human one on
// the hero (the form's buff switches the two), its model with its own animator on a child, whose
// clip events reach the wolf's model alone.
void AddWerewolfForm(RangerCharacter& ranger) {
  engine::SceneObject& object = ranger.sceneObject();
  ranger.humanModel = ranger.model;
  ranger.humanController = engine::Ref<PlayerController>(ranger.Controller());
  WerewolfController& controller = object.AddComponent<WerewolfController>();
  controller.SetEnabled(false);
  controller.character = &ranger;
  controller.controls = ranger.Controller()->controls;
  CharacterBodyParts::Link(controller);
  controller.basicAttack = CharacterBodyParts::MeleeBasicAttack();
  ranger.werewolfController = engine::Ref<PlayerController>(&controller);
  engine::SceneObject& wolf = engine::Runtime::Current().CreateObject("WerewolfModel");
  wolf.transform().SetParent(&object.transform(), false);
  try {
    wolf.AddComponent<engine::Animator>(CharacterAnimations::ForRuntime().controller(CharacterAnimations::HERO_ONE_HANDED));
  } catch (const engine::AnimatorContentError& e) {
    engine::Log::Error(e.what());
  }
  ranger.werewolfModel = engine::Ref<CharacterModel>(&wolf.AddComponent<WerewolfModel>());
  wolf.SetActive(false);
}

template <class Hero, class Skills, class Controller>
PlayerCharacter& AddClassHero(engine::SceneObject& object, CharacterClass cls) {
  Hero& hero = object.AddComponent<Hero>();
  // The class's controller: its block, its ranged weapon and the handlers its clips call.
  hero.controller = engine::Ref<CustomController>(&object.AddComponent<Controller>());
  hero.Controller()->controls = engine::Ref<PlayerControls>(&object.AddComponent<PlayerControls>());
  hero.equipment = engine::Ref<PlayerEquipment>(&object.AddComponent<PlayerEquipment>());
  Skills& skills = object.AddComponent<Skills>();
  hero.skills = engine::Ref<PlayerSkills>(&skills);
  // The class's skill objects; the saved record says which are learned and slotted.
  HeroSkillTrees::ForRuntime().Build(hero, skills, cls);
  CharacterBodyParts::Add(object);
  CharacterBodyParts::Link(*hero.Controller());
  hero.Controller()->basicAttack = CharacterBodyParts::MeleeBasicAttack();
  // The model's animation ends every step, attack and skill: without it the hero stays busy.
  try {
    object.AddComponent<engine::Animator>(
        CharacterAnimations::ForRuntime().controller(CharacterAnimations::HERO_ONE_HANDED));
  } catch (const engine::AnimatorContentError& e) {
    engine::Log::Error(e.what());
  }
  // The Ranger's model shows what it wears.
  if constexpr (std::is_same_v<Controller, RangerController>)
    hero.model = engine::Ref<CharacterModel>(&object.AddComponent<RangerModel>());
  else
    hero.model = engine::Ref<CharacterModel>(&object.AddComponent<PlayerModel>());
  // The arms, the weapon objects held by their grips, and the cape.
  HeroWeapons::Add(*hero.model, cls);
  // The catalogue of the character's standard sound names, and the character's marker.
  object.AddComponent<CharacterSound>();
  object.AddComponent<CharacterInfo>();
  PlayerStats& stats = object.AddComponent<PlayerStats>();
  hero.stats = engine::Ref<CharacterStats>(&stats);
  stats.levelUpEffect = &AddLevelUpEffect(object);
  if constexpr (std::is_same_v<Controller, MageController>)
    AddRangedWeapon<ShootWandAction>(object, hero, "WandAttack1", AddWandBoltInHand(object));
  else if constexpr (std::is_same_v<Controller, RangerController>) {
    AddSkillArrows(AddRangedWeapon<ShootBowAction>(
        object, hero, "RangedAttack1", AddProjectileInHand<ArrowProjectile>(object, "ProjectileInHand")));
    AddWerewolfForm(hero);
  }
  return hero;
}

// The hero's camera rig: a pivot on the hero holding the view camera behind and above it. Scheme
// eight moves the hero relative to the view and keeps the pivot's heading while the hero turns
// under it, and offers interactions by what the view centres on; the grid schemes turn with the
// hero. The view is returned.
engine::SceneObject& AddCameraRig(PlayerCharacter& hero) {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& rig = rt.CreateObject("CameraBack");
  rig.transform().SetParent(&hero.transform(), false);
  engine::SceneObject& view = rt.CreateObject("PlayerCamera");
  view.SetTag("MainCamera");
  view.transform().SetParent(&rig.transform(), false);
  view.transform().SetLocalPosition({0.0f, 4.0f, -4.0f});
  view.transform().SetLocalEulerAngles({35.0f, 0.0f, 0.0f});
  view.AddComponent<engine::Camera>();
  view.AddComponent<RenderingByPlatformSwitcher>().cameraObject = view.GetComponent<engine::Camera>();
  // Outdoors the view takes its fixed low pose.
  view.AddComponent<CameraTilter>();
  // No wall stands between the view and the hero: the camera comes in before it.
  view.AddComponent<ProtectCameraFromWallClip>();
  hero.cameraBack = engine::Ref<engine::SceneObject>(&rig);
  return view;
}


}  // namespace

engine::Ref<engine::SceneObject> AddWandBoltInHand(engine::SceneObject& hero) {
  return AddProjectileInHand<WandProjectile>(hero, "ProjectileInHand", kBoltShape);
}

PlayerCharacter& AddHero(CharacterClass characterClass) {
  engine::SceneObject& object = engine::Runtime::Current().CreateObject("Player");
  object.SetTag("Player");
  PlayerCharacter& hero =
      characterClass == CharacterClass::RANGER ? AddClassHero<RangerCharacter, RangerSkills, RangerController>(object, characterClass)
      : characterClass == CharacterClass::MAGE ? AddClassHero<MageCharacter, MageSkills, MageController>(object, characterClass)
                                               : AddClassHero<WardenCharacter, WardenSkills, WardenController>(object, CharacterClass::WARDEN);
  engine::SceneObject& view = AddCameraRig(hero);
  // The bow's and the wand's draw zoom the view in, through its wall guard.
  if (auto* ranged = object.GetComponent<ShootRangedAction>())
    ranged->thirdPersonCamera = engine::Ref<engine::SceneObject>(&view);
  // Dims the level's own sun for the hero while something stands between them.
  object.AddComponent<PlayerRealtimeLightChanger>();
  return hero;
}

}  // namespace game
