#include "characters/HeroWeapons.h"

#include <string>

#include "characters/CharacterModel.h"
#include "engine/render/Cloth.h"
#include "engine/render/Renderer.h"
#include "foundation/LateEnableCloth.h"

namespace game {

namespace {

engine::SceneObject& Part(engine::Transform& parent, const std::string& name, engine::Vec3 local) {
  engine::SceneObject& part = engine::Runtime::Current().CreateObject(name);
  part.transform().SetParent(&parent, false);
  part.transform().SetLocalPosition(local);
  return part;
}

// An arm hanging from its shoulder, the elbow a little forward so that it bends forward when it
// reaches; the upper arm and the forearm are 0.3 long.
engine::Transform& Arm(engine::Transform& body, const char* const (&names)[3], float side) {
  engine::Transform& upper = Part(body, names[0], {0.2f * side, 1.4f, 0.0f}).transform();
  engine::Transform& lower = Part(upper, names[1], {0.0f, -0.298f, 0.035f}).transform();
  Part(lower, names[2], {0.0f, -0.298f, -0.035f});
  return upper;
}

// Where a held weapon sits before the body and where its grips are on it (weapon space); a hand
// without a grip on it keeps its own pose.
struct Grips {
  engine::Vec3 at;
  bool left;
  engine::Vec3 leftGrip;
  bool right;
  engine::Vec3 rightGrip;
};
// One hand on the haft, at the weapon's pivot.
constexpr Grips kOneHanded{{0.25f, 1.0f, 0.35f}, false, {}, true, {}};
// The right hand low on the haft, the left above it.
constexpr Grips kTwoHanded{{0.05f, 1.05f, 0.4f}, true, {-0.05f, 0.12f, 0.0f}, true, {0.05f, 0.0f, 0.0f}};
// The left hand holds the bow out, the right draws the string.
constexpr Grips kBow{{-0.25f, 1.3f, 0.45f}, true, {}, true, {0.3f, 0.0f, -0.15f}};

engine::SceneObject& HeldWeapon(engine::Transform& body, const std::string& name, const Grips& grips,
                                IKWeaponAnimator& hands) {
  engine::SceneObject& weapon = Part(body, name, grips.at);
  weapon.SetActive(false);  // the hold takes the hands when the model shows it
  weapon.AddComponent<engine::MeshRenderer>();
  IKWeaponHold& hold = weapon.AddComponent<IKWeaponHold>();
  hold.ikWeaponAnimator = &hands;
  hold.leftHoldEnabled = grips.left;
  hold.rightHoldEnabled = grips.right;
  if (grips.left) hold.leftHandHold = &Part(weapon.transform(), HeroWeapons::LEFT_GRIP, grips.leftGrip).transform();
  if (grips.right) hold.rightHandHold = &Part(weapon.transform(), HeroWeapons::RIGHT_GRIP, grips.rightGrip).transform();
  return weapon;
}

engine::SceneObject& Carried(engine::Transform& body, const std::string& name, engine::Vec3 at) {
  engine::SceneObject& object = Part(body, name, at);
  object.SetActive(false);
  object.AddComponent<engine::MeshRenderer>();
  return object;
}

void Bind(engine::Animator& animator, engine::AvatarIKGoal goal, engine::Transform& upper) {
  engine::Transform* lower = upper.childCount() ? upper.GetChild(0) : nullptr;
  engine::Transform* end = lower && lower->childCount() ? lower->GetChild(0) : nullptr;
  animator.SetIKLimb(goal, &upper, lower, end);
}

// A cape: its cloth is held still while the hero is being placed, and starts a second after.
void Cape(engine::Transform& body) {
  engine::SceneObject& cape = Part(body, HeroWeapons::CAPE, {0.0f, 1.35f, -0.15f});
  cape.SetActive(false);
  engine::Cloth& cloth = cape.AddComponent<engine::Cloth>();
  cape.AddComponent<LateEnableCloth>().cloth = &cloth;
  cape.SetActive(true);
}

}  // namespace

void HeroWeapons::Add(CharacterModel& model, CharacterClass characterClass) {
  engine::SceneObject& object = model.sceneObject();
  engine::Transform& body = object.transform();
  IKWeaponAnimator& hands = object.AddComponent<IKWeaponAnimator>();
  // Set here: the hero's object may still be inactive, and its parts wake when it does.
  hands.animator = object.GetComponent<engine::Animator>();
  if (engine::Animator* animator = hands.animator.Get()) {
    Bind(*animator, engine::AvatarIKGoal::LeftHand, Arm(body, LEFT_ARM, -1.0f));
    Bind(*animator, engine::AvatarIKGoal::RightHand, Arm(body, RIGHT_ARM, 1.0f));
  }
  model.sword = &HeldWeapon(body, "Sword", kOneHanded, hands);
  model.axe = &HeldWeapon(body, "Axe", kOneHanded, hands);
  model.mace = &HeldWeapon(body, "Mace", kOneHanded, hands);
  model.twoHandedSword = &HeldWeapon(body, "TwoHandedSword", kTwoHanded, hands);
  model.twoHandedHammer = &HeldWeapon(body, "TwoHandedHammer", kTwoHanded, hands);
  model.twoHandedAxe = &HeldWeapon(body, "TwoHandedAxe", kTwoHanded, hands);
  model.shield = &Carried(body, "Shield", {-0.3f, 1.1f, 0.3f});
  if (characterClass == CharacterClass::MAGE) {
    model.rangedWeapon = &HeldWeapon(body, "Wand", kOneHanded, hands);
    model.rangedWeaponOnBack = &Carried(body, "WandOnBack", {0.15f, 1.2f, -0.25f});
  } else if (characterClass == CharacterClass::RANGER) {
    model.rangedWeapon = &HeldWeapon(body, "Bow", kBow, hands);
    model.rangedWeaponOnBack = &Carried(body, "BowOnBack", {0.0f, 1.3f, -0.25f});
    model.quiverOnBack = &Carried(body, "QuiverOnBack", {-0.15f, 1.3f, -0.25f});
  }
  Cape(body);
}

}  // namespace game
