#pragma once
// The sight scene with a targeting camera 3 m behind and 2 m above the hero, looking +z like the
// hero, for the target candidate and target choice tests.
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/render/Camera.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetResolver.h"
#include "schemeeight/tests/SightTestScene.h"
#include "ui/screens/combat/UIHealthBar.h"

namespace game::test {

struct TargetScene : SightScene {
  engine::Camera* camera = nullptr;
  std::vector<SchemeEightTargetCandidate> list;

  TargetScene() : TargetScene(std::type_identity<WardenCharacter>{}) {}
  template <class Hero>
  explicit TargetScene(std::type_identity<Hero> kind) : SightScene(kind) {
    engine::SceneObject& rig = rt.CreateObject("Camera rig");
    rig.transform().SetPosition({0, 2, -3});
    camera = &rig.AddComponent<engine::Camera>();
    hero->cameraBack = &rig;
  }
  PlayerController& Controller() const { return *hero->Controller(); }
  SchemeEightState& State() const { return Controller().schemeEightState(); }
  void Build() { CustomUtils::BuildSchemeEightTargetCandidates(hero, list); }
  const SchemeEightTargetCandidate* Find(const engine::Component& target) const {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.target.Get() == &target; });
    return it == list.end() ? nullptr : &*it;
  }
  engine::Component* Target() const { return hero->targetCharacter.Get(); }
  // A bow at hand: the hero may pick enemies out of melee reach.
  void GiveBow() {
    Controller().hasRangedAttack = true;
    auto bow = std::make_shared<CustomWeapon>();
    bow->itemType = CustomItemType::BOW;
    bow->slotType = CustomSlotType::RANGED_WEAPON;
    hero->equipment->rangedWeapon = bow;
  }
  // A health bar above the enemy's head, as a child like the game's.
  UIHealthBar& Bar(EnemyCharacter& enemy) {
    engine::SceneObject& o = rt.CreateObject(enemy.name + " bar");
    o.transform().SetParent(&enemy.transform(), false);
    return o.AddComponent<UIHealthBar>();
  }
};

}  // namespace game::test
