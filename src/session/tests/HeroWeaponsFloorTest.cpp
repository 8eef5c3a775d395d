// The hero of the running game holds its weapon by the weapon's grips: the animator's hand reach
// brings each hand the weapon takes onto its grip point and leaves the other hand as posed; and
// the hero's cape hangs still until a second after the hero is placed.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/HeroWeapons.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerModel.h"
#include "engine/Engine.h"
#include "engine/render/Cloth.h"
#include "items/CustomItemGenerator.h"
#include "items/PlayerEquipment.h"
#include "session/tests/NewHeroVisit.h"
#include "types/CharacterClass.h"

namespace {

constexpr float kDelta = session_test::NewHeroVisit::kDelta;

// Dereferences without a check, so call it only after a successful Play.
game::PlayerCharacter& Hero() { return *game::CharacterManager::GetPlayerCharacter(); }

// Depth-first search that tests the root itself before its children. The first match wins, hidden
// objects included, and nullptr means that no object has the name.
engine::Transform* Find(engine::Transform& root, const std::string& name) {
  if (root.sceneObject().GetName() == name) return &root;
  for (int i = 0; i < root.childCount(); ++i)
    if (engine::Transform* t = Find(*root.GetChild(i), name)) return t;
  return nullptr;
}

float Gap(engine::Vec3 a, engine::Vec3 b) { return (a - b).Magnitude(); }

// One weapon case: how to make the item, how to show it, and what each hand should then do.
struct Held {
  const char* what;
  game::CharacterClass characterClass;
  // A function and not a finished item, so the weapon is generated inside the running test and not
  // when the cases are registered.
  std::function<std::shared_ptr<game::CustomWeapon>()> make;
  bool ranged;           // shown as the shot shows it
  const char* weapon;    // the object shown
  // True means the hand must end on its grip, false that it must stay in the pose measured with
  // nothing held.
  bool left, right;      // the hands it takes
};

class HeroHands : public ::testing::TestWithParam<Held> {};

}  // namespace

// Measures the empty-handed pose first, then equips, compares and unequips. The later comparisons
// all depend on that first measurement.
TEST_P(HeroHands, EachHandTheWeaponTakesEndsOnItsGripAndTheOtherKeepsItsPose) {
  const Held& c = GetParam();
  session_test::NewHeroVisit visit;
  ASSERT_TRUE(visit.Play(game::CustomLocation::CITY, game::DungeonFloor::MINES_1, game::Difficulty::NORMAL, 10,
                         c.characterClass));
  game::PlayerCharacter& hero = Hero();
  engine::Transform& body = hero.transform();
  // The third entry of each arm's name list is the object measured as the hand.
  engine::Transform* leftHand = Find(body, game::HeroWeapons::LEFT_ARM[2]);
  engine::Transform* rightHand = Find(body, game::HeroWeapons::RIGHT_ARM[2]);
  ASSERT_TRUE(leftHand && rightHand);
  // The pose of the arms, in the body's space, with nothing held.
  hero.equipment->UnequipItem(game::CustomSlotType::MAIN_WEAPON);
  // Both slots are emptied, so that no weapon holds a hand while the pose is measured. The two
  // frames let the arms return to it.
  hero.equipment->UnequipItem(game::CustomSlotType::RANGED_WEAPON);
  visit.rt.StepFrames(2, kDelta);
  // Taken in the body's space because the hero is moved 0.01 later. In world space that step alone
  // would be ten times the 1e-3 tolerance.
  const engine::Vec3 leftPose = body.InverseTransformPoint(leftHand->position());
  const engine::Vec3 rightPose = body.InverseTransformPoint(rightHand->position());

  hero.equipment->EquipItem(c.make());
  game::PlayerModel& model = *hero.Model();
  if (c.ranged) model.ShowRangedWeapon();
  else model.ShowMainWeapon();
  // The hero walks on a little: the grips go with the body and the hands with them.
  hero.transform().SetPosition(hero.transform().position() + engine::Vec3{0.0f, 0.0f, 0.01f});
  visit.rt.StepFrames(3, kDelta);
  engine::Transform* weapon = Find(body, c.weapon);
  ASSERT_NE(weapon, nullptr) << c.what;
  // Find also returns hidden objects, so finding the weapon does not yet prove that it is shown.
  ASSERT_TRUE(weapon->sceneObject().activeInHierarchy()) << c.what;
  // Searches below the shown weapon only, so a grip of the same name on another weapon cannot be
  // picked up.
  auto grip = [&](const char* name) { return Find(*weapon, name); };
  if (c.left) {
    ASSERT_NE(grip(game::HeroWeapons::LEFT_GRIP), nullptr) << c.what;
    // Hand and grip are compared in world space, since both are read in the same frame. A free
    // hand is compared in the body's space with its stored pose.
    EXPECT_LT(Gap(leftHand->position(), grip(game::HeroWeapons::LEFT_GRIP)->position()), 1e-3f) << c.what;
  } else {
    EXPECT_LT(Gap(body.InverseTransformPoint(leftHand->position()), leftPose), 1e-3f) << c.what;
  }
  if (c.right) {
    ASSERT_NE(grip(game::HeroWeapons::RIGHT_GRIP), nullptr) << c.what;
    EXPECT_LT(Gap(rightHand->position(), grip(game::HeroWeapons::RIGHT_GRIP)->position()), 1e-3f) << c.what;
  } else {
    EXPECT_LT(Gap(body.InverseTransformPoint(rightHand->position()), rightPose), 1e-3f) << c.what;
  }
  // The weapon put away: both arms as posed again.
  hero.equipment->UnequipItem(c.ranged ? game::CustomSlotType::RANGED_WEAPON : game::CustomSlotType::MAIN_WEAPON);
  // The model is told to hide the weapons as well as the slot being emptied. After two frames both
  // hands, gripping or not, must match the first measurement.
  model.HideWeapons();
  visit.rt.StepFrames(2, kDelta);
  EXPECT_LT(Gap(body.InverseTransformPoint(leftHand->position()), leftPose), 1e-3f) << c.what;
  EXPECT_LT(Gap(body.InverseTransformPoint(rightHand->position()), rightPose), 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, HeroHands,
    ::testing::Values(
        Held{"a Warden's sword", game::CharacterClass::WARDEN,
             [] { return game::CustomItemGenerator::GenerateSword(game::CustomRarity::COMMON); }, false, "Sword", false,
             true},
        Held{"a Warden's two-handed hammer", game::CharacterClass::WARDEN,
             [] { return game::CustomItemGenerator::GenerateTwoHandedHammer(game::CustomRarity::COMMON); }, false,
             "TwoHandedHammer", true, true},
        Held{"a Ranger's bow", game::CharacterClass::RANGER,
             [] { return game::CustomItemGenerator::GenerateBow(game::CustomRarity::COMMON); }, true, "Bow", true, true},
        Held{"a Mage's wand", game::CharacterClass::MAGE,
             [] { return game::CustomItemGenerator::GenerateWand(game::CustomRarity::COMMON); }, true, "Wand", false,
             true}),
    [](const ::testing::TestParamInfo<Held>& info) {
      // Test names may not hold spaces or apostrophes, so only letters and digits are kept: "a
      // Warden's sword" becomes "aWardenssword". The cast is needed because isalnum is undefined
      // for negative char values.
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

// Loads the scene itself and steps it frame by frame, to catch the first frame in which the hero's
// cape can be found.
TEST(HeroCape, TheClothIsOffWhenTheHeroIsPlacedAndStartsASecondAfter) {
  session_test::NewHeroVisit visit;
  game::GameData& data = game::GameData::Instance();
  // A true result means that the hero was not created.
  ASSERT_FALSE(game::SelectNewCharacter(data, "Hero", game::CharacterClass::WARDEN, false));
  // The destination is stored before LoadScene, which is given only the scene.
  data.loadLocation = game::CustomLocation::CITY;
  data.loadFloorNumber = game::DungeonFloor::MINES_1;
  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  engine::Cloth* cloth = nullptr;
  float placedAt = 0.0f;
  // Ends at the first frame that yields a cloth, so placedAt is the time of that frame. The limit
  // of 2000 frames turns a hero who never appears into a failure instead of an endless loop.
  for (int i = 0; i < 2000 && !cloth; ++i) {
    visit.rt.Step(kDelta);
    if (game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter())
      if (engine::Transform* cape = Find(hero->transform(), game::HeroWeapons::CAPE)) {
        cloth = cape->sceneObject().GetComponent<engine::Cloth>();
        placedAt = engine::Time::time();
      }
  }
  ASSERT_NE(cloth, nullptr);
  EXPECT_FALSE(cloth->enabled());
  // Negative stands for not started yet, as game time does not go below zero.
  float onAt = -1.0f;
  for (int i = 0; i < 2000 && onAt < 0.0f; ++i) {
    visit.rt.Step(kDelta);
    if (cloth->enabled()) onAt = engine::Time::time();
  }
  ASSERT_GE(onAt, 0.0f) << "the cloth never started";
  // Both times are read after a whole frame, so the measured second may be off by a frame or so:
  // one frame short or two frames long is accepted.
  EXPECT_GE(onAt - placedAt, 1.0f - kDelta);
  EXPECT_LE(onAt - placedAt, 1.0f + 2.0f * kDelta);
  // Once started, the cloth must still be on 50 frames later.
  visit.rt.StepFrames(50, kDelta);
  EXPECT_TRUE(cloth->enabled());
}
