// Which loot the driver puts on: the piece worth more to the hero's class than what it wears, an
// empty slot filled by anything, and the two hands weighed together.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/CustomBag.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "selfchecks/AutoPlayErrands.h"

namespace {

using game::CharacterClass;
using game::CustomSlotType;
using Worn = std::vector<std::shared_ptr<game::CustomEquipment>>;

std::shared_ptr<game::CustomWeapon> Weapon(std::int32_t minDamage, std::int32_t maxDamage, bool twoHanded = false,
                                           CustomSlotType slot = CustomSlotType::MAIN_WEAPON) {
  auto weapon = std::make_shared<game::CustomWeapon>();
  weapon->slotType = slot;
  weapon->minDamage = minDamage;
  weapon->maxDamage = maxDamage;
  weapon->twoHanded = twoHanded;
  return weapon;
}

std::shared_ptr<game::CustomArmor> Armor(CustomSlotType slot, std::int32_t armor) {
  auto piece = std::make_shared<game::CustomArmor>();
  piece->slotType = slot;
  piece->armor = armor;
  return piece;
}

TEST(AutoPlayGear, ThePieceWorthMoreToTheClassReplacesTheWornOne) {
  const auto helmet = Armor(CustomSlotType::HELMET, 10);
  const auto strongHelmet = Armor(CustomSlotType::HELMET, 6);
  strongHelmet->strengthBonus = 2;  // 6 + 3 * 2 = 12 for a Warden, 6 for the others
  const auto clever = Armor(CustomSlotType::HELMET, 8);
  clever->intelligenceBonus = 1;
  const auto sword = Weapon(4, 6);
  const auto heavier = Weapon(5, 7);
  const struct {
    const char* what;
    std::shared_ptr<game::CustomEquipment> candidate;
    Worn worn;
    CharacterClass cls;
    bool better;
  } cases[] = {
      {"more armour", Armor(CustomSlotType::HELMET, 11), {helmet, sword}, CharacterClass::WARDEN, true},
      {"equal armour", Armor(CustomSlotType::HELMET, 10), {helmet}, CharacterClass::WARDEN, false},
      {"less armour", Armor(CustomSlotType::HELMET, 9), {helmet}, CharacterClass::WARDEN, false},
      {"strength for a Warden", strongHelmet, {helmet}, CharacterClass::WARDEN, true},
      {"strength for a Mage", strongHelmet, {helmet}, CharacterClass::MAGE, false},
      {"intelligence for a Mage", clever, {helmet}, CharacterClass::MAGE, true},
      {"intelligence for a Ranger", clever, {helmet}, CharacterClass::RANGER, false},
      {"more damage", heavier, {sword, helmet}, CharacterClass::WARDEN, true},
      {"less damage", sword, {heavier}, CharacterClass::WARDEN, false},
      {"another slot is no rival", Armor(CustomSlotType::BOOTS, 1), {helmet, sword}, CharacterClass::WARDEN, true},
      {"an empty slot takes anything", Armor(CustomSlotType::GLOVES, 0), {}, CharacterClass::MAGE, true},
      {"the worn piece itself", helmet, {helmet}, CharacterClass::WARDEN, true},
      {"a bag is not the driver's", std::make_shared<game::CustomBag>(), {}, CharacterClass::WARDEN, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(game::AutoPlayBetterGear(*c.candidate, c.worn, c.cls), c.better);
  }
}

TEST(AutoPlayGear, APotionIsWorthWhatItHeals) {
  auto small = std::make_shared<game::CustomPotion>();
  small->healAmount = 30;
  auto large = std::make_shared<game::CustomPotion>();
  large->healAmount = 80;
  EXPECT_EQ(game::AutoPlayGearWorth(*large, CharacterClass::RANGER), 80);
  EXPECT_TRUE(game::AutoPlayBetterGear(*large, {small}, CharacterClass::RANGER));
  EXPECT_FALSE(game::AutoPlayBetterGear(*small, {large}, CharacterClass::RANGER));
}

TEST(AutoPlayGear, TheTwoHandsAreWeighedTogether) {
  const auto sword = Weapon(4, 6);                  // 50
  const auto shield = Armor(CustomSlotType::OFFHAND, 20);
  const auto greatSword = Weapon(6, 8, true);       // 70: more than the sword, less than both
  const auto hugeSword = Weapon(8, 10, true);       // 90
  EXPECT_FALSE(game::AutoPlayBetterGear(*greatSword, {sword, shield}, CharacterClass::WARDEN));
  EXPECT_TRUE(game::AutoPlayBetterGear(*hugeSword, {sword, shield}, CharacterClass::WARDEN));
  EXPECT_TRUE(game::AutoPlayBetterGear(*greatSword, {sword}, CharacterClass::WARDEN));
  // Beside a two-handed weapon no shield is wanted, however good.
  EXPECT_FALSE(game::AutoPlayBetterGear(*Armor(CustomSlotType::OFFHAND, 99), {greatSword}, CharacterClass::WARDEN));
  EXPECT_TRUE(game::AutoPlayBetterGear(*Armor(CustomSlotType::OFFHAND, 1), {sword}, CharacterClass::WARDEN));
  // A bow is weighed against the bow, not the sword.
  const auto bow = Weapon(1, 3, true, CustomSlotType::RANGED_WEAPON);
  EXPECT_TRUE(game::AutoPlayBetterGear(*bow, {sword, shield}, CharacterClass::RANGER));
}

}  // namespace
