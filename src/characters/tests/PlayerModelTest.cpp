// The hero's model on a hero with equipment: outfits by tier and level, the body dressed from the
// worn items, the weapon arrangements of melee, bow and wand in the city and on a floor, the
// animator set of a two-handed weapon, when an equipment change must wait for an idle hero, and
// the hero-only sun dimmed behind a "SunBlock" wall.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterAnimations.h"
#include "characters/CharacterManager.h"
#include "characters/PlayerModel.h"
#include "combat/MageCharacter.h"
#include "combat/RangerCharacter.h"
#include "combat/WardenCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Light.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"

namespace game {
namespace {

using Gear = PlayerEquipment::EquipmentPtr;

std::shared_ptr<CustomWeapon> Weapon(CustomItemType type, bool twoHanded,
                                     CustomSlotType slot = CustomSlotType::MAIN_WEAPON) {
  auto w = std::make_shared<CustomWeapon>();
  w->itemType = type;
  w->twoHanded = twoHanded;
  w->slotType = slot;
  return w;
}

std::shared_ptr<CustomArmor> Piece(CustomSlotType slot, CustomRarity rarity = CustomRarity::RARE) {
  auto a = std::make_shared<CustomArmor>();
  a->slotType = slot;
  a->rarity = rarity;
  return a;
}

std::shared_ptr<CustomShield> Shield() {
  auto s = std::make_shared<CustomShield>();
  s->slotType = CustomSlotType::OFFHAND;
  return s;
}

// A hero of the class with equipment, stats and a model whose body pieces and weapon objects are
// children of the model; the animator runs the one-handed set.
template <class Hero>
class ModelWorld {
 public:
  engine::Runtime rt;
  Hero* hero = nullptr;
  PlayerEquipment* gear = nullptr;
  PlayerModel* model = nullptr;
  engine::Animator* animator = nullptr;
  engine::SceneObject *helmet, *hair, *eyepatch, *beard, *shoulders, *armor, *shirt, *belt, *legs, *gloves, *boots;
  engine::SceneObject *sword, *twoHandedAxe, *shield, *bow, *bowOnBack, *quiver, *projectile;

  // `before` runs on the hero before the model is added (which dresses it at once).
  template <class Setup>
  explicit ModelWorld(Setup before) {
    rt.CreateObject("CharacterManager").AddComponent<CharacterManager>();
    engine::SceneObject& o = rt.CreateObject("Hero");
    o.SetTag("Player");
    hero = &o.AddComponent<Hero>();
    gear = &o.AddComponent<PlayerEquipment>();
    hero->equipment = gear;
    o.AddComponent<PlayerStats>();
    engine::SceneObject& body = rt.CreateObject("Body");
    body.transform().SetParent(&o.transform(), false);
    const engine::AnimatorContent& content = CharacterAnimations::ForRuntime();
    animator = &body.AddComponent<engine::Animator>(content.controller(CharacterAnimations::HERO_ONE_HANDED));
    for (engine::SceneObject** piece : {&helmet, &hair, &eyepatch, &beard, &shoulders, &armor, &shirt, &belt, &legs,
                                        &gloves, &boots, &sword, &twoHandedAxe, &shield, &bow, &bowOnBack, &quiver,
                                        &projectile})
      *piece = Child(body);
    before(*this);
    body.SetActive(false);  // settings first, then the model wakes as a placed one would
    model = &body.AddComponent<PlayerModel>();
    model->defaultAnimatorController = content.controller(CharacterAnimations::HERO_ONE_HANDED);
    model->twoHandedAnimatorController = content.controller(CharacterAnimations::HERO_TWO_HANDED);
    model->helmet = helmet;
    model->hair = hair;
    model->eyepatch = eyepatch;
    model->beard = beard;
    model->shoulders = shoulders;
    model->armor = armor;
    model->shirt = shirt;
    model->belt = belt;
    model->legs = legs;
    model->gloves = gloves;
    model->boots = boots;
    model->sword = sword;
    model->twoHandedAxe = twoHandedAxe;
    model->shield = shield;
    model->rangedWeapon = bow;
    model->rangedWeaponOnBack = bowOnBack;
    model->quiverOnBack = quiver;
    model->rangedProjectile = projectile;
    model->character = hero;
    hero->model = model;
    if (configure) configure(*model);
    body.SetActive(true);
    rt.Step(0.02f);
  }
  ModelWorld() : ModelWorld([](ModelWorld&) {}) {}

  std::function<void(PlayerModel&)> configure;

  static bool On(const engine::SceneObject* o) { return o->activeSelf(); }
  // The eleven pieces as a picture: 1 shown, 0 hidden, in field order.
  std::string Pieces() const {
    std::string out;
    for (const engine::SceneObject* p : {helmet, hair, eyepatch, beard, shoulders, armor, shirt, belt, legs, gloves, boots})
      out += On(p) ? '1' : '0';
    return out;
  }
  // Hand, off hand, bow in hand, bow on the back, quiver.
  std::string Weapons() const {
    std::string out;
    for (const engine::SceneObject* p : {model->meleeWeapon.Get(), shield, bow, bowOnBack, quiver})
      out += p && On(p) ? '1' : '0';
    return out;
  }
  void Wear(Gear PlayerEquipment::* slot, Gear item) {
    gear->*slot = std::move(item);
    gear->OnEquipChange.Raise(gear, EquipChangeEventArgs{gear->*slot, true});
  }

 private:
  engine::SceneObject* Child(engine::SceneObject& parent) {
    engine::SceneObject& o = rt.CreateObject("piece");
    o.transform().SetParent(&parent.transform(), false);
    return &o;
  }
};

// ---- Outfits ----

TEST(PlayerModelDress, WithoutEquipmentShownTheOutfitFollowsTheTierOrTheLevel) {
  struct Case {
    const char* name;
    int tier;
    int level;
    const char* pieces;  // helmet hair eyepatch beard shoulders armor shirt belt legs gloves boots
  };
  const Case cases[] = {
      {"level 6 wears outfit 3", 0, 6, "10111111111"}, {"level 5 wears outfit 2", 0, 5, "00110111111"},
      {"level 3 wears outfit 2", 0, 3, "00110111111"}, {"level 2 wears outfit 1", 0, 2, "00010011111"},
      {"a fixed outfit 1 at level 9", 1, 9, "00010011111"}, {"a fixed outfit 3 at level 1", 3, 1, "10111111111"},
      // Outfit 4 does not exist: nothing is dressed, every piece stays as placed (shown).
      {"outfit 4 dresses nothing", 4, 1, "11111111111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelWorld<WardenCharacter> w([&](auto& world) {
      world.hero->Stats()->level->SetLevelValue(c.level);
      world.configure = [&](PlayerModel& m) {
        m.showEquipment = false;
        m.equipmentTier = c.tier;
      };
    });
    EXPECT_EQ(w.Pieces(), c.pieces);
  }
}

TEST(PlayerModelDress, AnOutfitStillShowsTheWeaponsMainThenRanged) {
  ModelWorld<WardenCharacter> w([](auto& world) {
    world.gear->mainWeapon = Weapon(CustomItemType::SWORD, false);
    world.gear->rangedWeapon = Weapon(CustomItemType::BOW, false, CustomSlotType::RANGED_WEAPON);
    world.configure = [](PlayerModel& m) {
      m.showEquipment = false;
      m.equipmentTier = 4;
    };
  });
  w.model->SetMainWeapon(CustomItemType::SWORD);
  w.model->ReloadModel();
  // The ranged arrangement comes last: the bow is in the hand, the sword away.
  EXPECT_EQ(w.Weapons(), "00101");
}

TEST(PlayerModelDress, TheBodyFollowsTheWornItems) {
  ModelWorld<WardenCharacter> w;
  w.hair->SetActive(false);
  w.Wear(&PlayerEquipment::boots, Piece(CustomSlotType::BOOTS));
  // Only boots: helmet, eyepatch, shoulders, armour, belt and gloves off; hair as it was.
  EXPECT_EQ(w.Pieces(), "00010010101");
  w.Wear(&PlayerEquipment::helmet, Piece(CustomSlotType::HELMET, CustomRarity::COMMON));
  EXPECT_EQ(w.Pieces(), "10010010101");  // a common helmet hides the eyepatch
  w.Wear(&PlayerEquipment::helmet, Piece(CustomSlotType::HELMET, CustomRarity::RARE));
  EXPECT_EQ(w.Pieces(), "10110010101");
  w.Wear(&PlayerEquipment::shoulders, Piece(CustomSlotType::SHOULDERS));
  w.Wear(&PlayerEquipment::armor, Piece(CustomSlotType::ARMOR));
  w.Wear(&PlayerEquipment::belt, Piece(CustomSlotType::BELT));
  w.Wear(&PlayerEquipment::gloves, Piece(CustomSlotType::GLOVES));
  EXPECT_EQ(w.Pieces(), "10111111111");
  w.hair->SetActive(true);
  w.Wear(&PlayerEquipment::helmet, nullptr);
  EXPECT_EQ(w.Pieces(), "01011111111");
  // Not shown: equipment changes leave the body alone.
  w.model->showEquipment = false;
  w.Wear(&PlayerEquipment::helmet, Piece(CustomSlotType::HELMET));
  EXPECT_EQ(w.Pieces(), "01011111111");
}

// ---- Weapon arrangements ----

TEST(PlayerModelWeapons, OnlyABowIsInTheHandOnAFloorAndOnTheBackInTheCity) {
  for (const CustomLocation where : {CustomLocation::DUNGEON, CustomLocation::CITY}) {
    SCOPED_TRACE(ToString(where));
    ModelWorld<RangerCharacter> w([&](auto& world) {
      world.rt.CreateObject("LevelManager").template AddComponent<LevelManager>().currentLocation = where;
    });
    w.Wear(&PlayerEquipment::rangedWeapon, Weapon(CustomItemType::BOW, false, CustomSlotType::RANGED_WEAPON));
    // Hand, off hand, bow in hand, bow on the back, quiver.
    EXPECT_EQ(w.Weapons(), where == CustomLocation::CITY ? "00011" : "00101");
  }
}

TEST(PlayerModelWeapons, AHeroStartingWithSwordAndBowHoldsTheBow) {
  ModelWorld<RangerCharacter> w([](auto& world) {
    world.gear->mainWeapon = Weapon(CustomItemType::SWORD, false);
    world.gear->rangedWeapon = Weapon(CustomItemType::BOW, false, CustomSlotType::RANGED_WEAPON);
  });
  EXPECT_EQ(w.Weapons(), "00101");
  // The dressing of an equipment change picks the sword.
  w.model->SetMainWeapon(CustomItemType::SWORD);
  w.Wear(&PlayerEquipment::gloves, Piece(CustomSlotType::GLOVES));
  EXPECT_EQ(w.Weapons(), "10011");
  EXPECT_FALSE(w.On(w.projectile));
}

TEST(PlayerModelWeapons, AMageKeepsTheOffHandBesideTheWandARangerDoesNot) {
  auto show = [](auto& w) {
    w.gear->offHand = Shield();
    w.gear->rangedWeapon = Weapon(CustomItemType::WAND, false, CustomSlotType::RANGED_WEAPON);
    w.model->ShowRangedWeapon();
    return w.Weapons();
  };
  {
    ModelWorld<MageCharacter> mage;
    EXPECT_EQ(show(mage), "01101");
  }
  ModelWorld<RangerCharacter> ranger;  // one runtime at a time
  EXPECT_EQ(show(ranger), "00101");
}

TEST(PlayerModelWeapons, ATwoHandedWeaponSwapsTheAnimatorSetAndHidesTheQuiver) {
  ModelWorld<WardenCharacter> w([](auto& world) {
    world.gear->rangedWeapon = Weapon(CustomItemType::BOW, false, CustomSlotType::RANGED_WEAPON);
  });
  const engine::AnimatorControllerPtr oneHanded = w.model->defaultAnimatorController;
  ASSERT_EQ(w.animator->runtimeAnimatorController(), oneHanded);
  w.animator->SetBool("Block", true);
  w.gear->mainWeapon = Weapon(CustomItemType::TWO_HANDED_AXE, true);
  w.model->SetMainWeapon(CustomItemType::TWO_HANDED_AXE);
  EXPECT_EQ(w.animator->runtimeAnimatorController(), w.model->twoHandedAnimatorController);
  EXPECT_TRUE(w.animator->GetBool("Block"));  // carried across the swap
  w.model->ShowMainWeapon();
  EXPECT_EQ(w.model->meleeWeapon.Get(), w.twoHandedAxe);
  EXPECT_EQ(w.Weapons(), "10010");
  // Back to the bow: the one-handed set again.
  w.model->ShowRangedWeapon();
  EXPECT_EQ(w.animator->runtimeAnimatorController(), oneHanded);
  EXPECT_TRUE(w.animator->GetBool("Block"));
  w.model->HideWeapons();
  EXPECT_EQ(w.Weapons(), "00011");
  // The projectile is set even when it is already in that state.
  w.model->ShowProjectile();
  EXPECT_TRUE(w.On(w.projectile));
  w.model->HideProjectile();
  EXPECT_FALSE(w.On(w.projectile));
  // Werewolf's end: the worn main weapon back in the hand's slot.
  w.model->SetMainWeapon(CustomItemType::NONE);
  w.model->ReloadMainWeapon();
  EXPECT_EQ(w.model->meleeWeapon.Get(), w.twoHandedAxe);
}

// ---- Idle needed to change equipment ----

TEST(PlayerModelIdle, WhetherAnEquipmentChangeWaitsForAnIdleHero) {
  enum class Hero { Idle, Busy, Attacking, Blocking };
  struct Case {
    const char* name;
    Hero state;
    bool wornTwoHanded;
    std::shared_ptr<CustomItem> item;
    bool equip, unequip;
  };
  const auto oneHand = Weapon(CustomItemType::SWORD, false);
  const auto twoHand = Weapon(CustomItemType::TWO_HANDED_SWORD, true);
  const Case cases[] = {
      {"idle: never", Hero::Idle, false, twoHand, false, false},
      {"attacking: always", Hero::Attacking, false, Piece(CustomSlotType::BOOTS), true, true},
      {"blocking: always", Hero::Blocking, false, oneHand, true, true},
      {"busy, one hand for two", Hero::Busy, false, twoHand, true, true},
      {"busy, two hands for one", Hero::Busy, true, oneHand, true, false},
      {"busy, one hand for another", Hero::Busy, false, oneHand, false, false},
      {"busy, a bow is no main weapon", Hero::Busy, false,
       Weapon(CustomItemType::BOW, true, CustomSlotType::RANGED_WEAPON), false, true},
      {"busy, a shield beside two hands", Hero::Busy, true, Shield(), true, false},
      {"busy, a shield beside one hand", Hero::Busy, false, Shield(), false, false},
      {"busy, boots", Hero::Busy, true, Piece(CustomSlotType::BOOTS), false, false},
      {"busy, nothing", Hero::Busy, true, nullptr, false, false},
  };
  ModelWorld<WardenCharacter> w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.gear->mainWeapon = c.wornTwoHanded ? twoHand : oneHand;
    w.hero->idle = c.state == Hero::Idle;
    w.hero->attackStarted = c.state == Hero::Attacking;
    w.hero->blockStarted = c.state == Hero::Blocking;
    EXPECT_EQ(w.model->RequiresIdleToEquip(c.item.get()), c.equip);
    EXPECT_EQ(w.model->RequiresIdleToUnequip(c.item.get()), c.unequip);
  }
}

// ---- Sun dimming ----

TEST(PlayerSunLight, ASunBlockBetweenHeroAndSunDimsTheHerosSun) {
  engine::Runtime rt;
  CustomLevel& level = rt.CreateObject("Level").AddComponent<CustomLevel>();
  engine::SceneObject& sun = rt.CreateObject("Sun");
  sun.transform().SetPosition({0, 50, 0});
  sun.AddComponent<engine::Light>();
  sun.SetActive(false);
  level.realtimeSun = &sun;
  rt.CreateObject("LevelManager").AddComponent<LevelManager>().dungeonLevel = &level;
  engine::SceneObject& hero = rt.CreateObject("Hero");
  auto& changer = hero.AddComponent<PlayerRealtimeLightChanger>();
  rt.Step(0.02f);
  ASSERT_NE(changer.sunLight.Get(), nullptr);
  EXPECT_EQ(changer.layerMask, 1 << engine::LayerMask::NameToLayer("SunBlock"));
  EXPECT_FLOAT_EQ(changer.sunLight->intensity, 1.0f);

  engine::SceneObject& roof = rt.CreateObject("Roof");
  roof.SetLayer(engine::LayerMask::NameToLayer("SunBlock"));
  roof.transform().SetPosition({0, 10, 0});
  roof.AddComponent<engine::BoxCollider>(engine::Vec3{4, 1, 4});
  // A wall on another layer in between changes nothing.
  engine::SceneObject& other = rt.CreateObject("Other");
  other.transform().SetPosition({0, 5, 0});
  other.AddComponent<engine::BoxCollider>(engine::Vec3{4, 1, 4});
  rt.Step(0.02f);
  EXPECT_FLOAT_EQ(changer.sunLight->intensity, 0.5f);
  hero.transform().SetPosition({20, 0, 0});  // out from under the roof
  rt.Step(0.02f);
  EXPECT_FLOAT_EQ(changer.sunLight->intensity, 1.0f);
}

TEST(PlayerSunLight, WithoutALevelOrSunTheChangerStaysIdle) {
  engine::Runtime rt;
  rt.CreateObject("LevelManager").AddComponent<LevelManager>().dungeonLevel = &rt.CreateObject("Level").AddComponent<CustomLevel>();
  auto& changer = rt.CreateObject("Hero").AddComponent<PlayerRealtimeLightChanger>();
  rt.Step(0.02f);
  EXPECT_EQ(changer.sunLight.Get(), nullptr);
  EXPECT_EQ(changer.layerMask, 0);
}

}  // namespace
}  // namespace game
