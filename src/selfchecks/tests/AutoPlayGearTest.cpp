// Which loot the driver puts on: the piece worth more to the hero's class than what it wears, an
// empty slot filled by anything, and the two hands weighed together.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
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

// The worths these tests expect fit five times the sum of the two damages: 4 and 6 give 50, 6 and
// 8 give 70. The slot is a parameter of its own because a bow is also a two-handed weapon yet must
// not compete for the main hand.
std::shared_ptr<game::CustomWeapon> Weapon(std::int32_t minDamage, std::int32_t maxDamage, bool twoHanded = false,
                                           CustomSlotType slot = CustomSlotType::MAIN_WEAPON) {
  auto weapon = std::make_shared<game::CustomWeapon>();
  weapon->slotType = slot;
  weapon->minDamage = minDamage;
  weapon->maxDamage = maxDamage;
  weapon->twoHanded = twoHanded;
  return weapon;
}

// Builds plain armour even for the off hand, so the tests that use it as a shield rely on the
// slot, not on the shield class.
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
  // The class decides this one: 8 + 3 * 1 = 11 beats the helmet's 10 for a Mage, while a Ranger
  // sees only the 8.
  const auto clever = Armor(CustomSlotType::HELMET, 8);
  clever->intelligenceBonus = 1;
  const auto sword = Weapon(4, 6);
  const auto heavier = Weapon(5, 7);
  // Only a strictly higher worth replaces a worn piece, so equal armour is refused. The worn
  // helmet offered as its own candidate is still accepted: it is not a rival to itself, unlike a
  // second helmet of the same armour. An empty slot accepts even a worth of 0, but a bag is
  // refused with nothing worn at all.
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

// Both potions keep the slot they are constructed with, so they compete for the same place. The
// refusal of the small one shows that the worn potion is counted, since an empty slot would have
// accepted it.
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
  // Sword and shield together come to 50 + 20 = 70, which the great sword only equals, and a tie
  // leaves the worn pair in place. The huge sword's 90 beats the pair.
  EXPECT_FALSE(game::AutoPlayBetterGear(*greatSword, {sword, shield}, CharacterClass::WARDEN));
  EXPECT_TRUE(game::AutoPlayBetterGear(*hugeSword, {sword, shield}, CharacterClass::WARDEN));
  // With the off hand empty only the sword's 50 stands against the 70.
  EXPECT_TRUE(game::AutoPlayBetterGear(*greatSword, {sword}, CharacterClass::WARDEN));
  // Beside a two-handed weapon no shield is wanted, however good.
  EXPECT_FALSE(game::AutoPlayBetterGear(*Armor(CustomSlotType::OFFHAND, 99), {greatSword}, CharacterClass::WARDEN));
  // One point of armour is enough here, because a one-handed sword leaves the off hand free and
  // empty.
  EXPECT_TRUE(game::AutoPlayBetterGear(*Armor(CustomSlotType::OFFHAND, 1), {sword}, CharacterClass::WARDEN));
  // A bow is weighed against the bow, not the sword.
  const auto bow = Weapon(1, 3, true, CustomSlotType::RANGED_WEAPON);
  // The bow is worth far less than the sword, yet it wins because no ranged weapon is worn. Its
  // two-handed flag must not bring the sword and shield into the comparison.
  EXPECT_TRUE(game::AutoPlayBetterGear(*bow, {sword, shield}, CharacterClass::RANGER));
}

// Each item is weighed as what it is, whatever items of other kinds (or of a kind derived from
// its own: a shield is armour) were weighed before it, in either order and again.
TEST(AutoPlayGear, AnItemIsWeighedAsItsOwnKindWhateverWasWeighedBefore) {
  auto potion = std::make_shared<game::CustomPotion>();
  potion->healAmount = 30;
  // A real shield object, unlike the off-hand armour of the helper above, because this test is
  // about the item's class.
  auto shield = std::make_shared<game::CustomShield>();
  shield->slotType = CustomSlotType::OFFHAND;
  shield->armor = 7;
  shield->absorbAmount = 5;  // a shield's absorb is not weighed, a weapon's is
  auto ring = std::make_shared<game::CustomAccessory>();
  ring->slotType = CustomSlotType::RING;
  // Vitality counts three a point for the Warden, which makes the ring's 6.
  ring->vitalityBonus = 2;
  // Absorb adds to a weapon's worth one for one: 50 + 4 = 54.
  auto blocking = Weapon(4, 6);
  blocking->absorbAmount = 4;
  const struct {
    const char* what;
    std::shared_ptr<game::CustomEquipment> item;
    std::int64_t worth;
  } cases[] = {
      {"a potion", potion, 30},
      {"a weapon", Weapon(4, 6), 50},
      {"a weapon that absorbs", blocking, 54},
      {"armour", Armor(CustomSlotType::HELMET, 10), 10},
      {"a shield", shield, 7},
      {"an accessory", ring, 6},
      {"a bag", std::make_shared<game::CustomBag>(), 0},
  };
  const int count = static_cast<int>(std::size(cases));
  for (int round = 0; round < 2; ++round)
    for (int k = 0; k < count; ++k) {
      // The first round runs forwards and the second backwards, so the shield is weighed after the
      // armour once and before it once, and the bag twice in a row.
      const auto& c = cases[round == 0 ? k : count - 1 - k];
      SCOPED_TRACE(c.what);
      EXPECT_EQ(game::AutoPlayGearWorth(*c.item, CharacterClass::WARDEN), c.worth);
    }
}

// The worn pieces weighed once answer for every candidate as the piece-by-piece weighing does:
// drawn sets of worn pieces (slots worn twice, empty entries, two-handed weapons beside shields)
// against every piece of the pool, worn ones among them, for each class.
TEST(AutoPlayGear, TheWornGearWeighedOnceAnswersAsEachPieceWeighedAgain) {
  // The fixed seed keeps a run repeatable. Every draw comes from this one generator, so adding or
  // moving a draw changes all the pieces and sets after it.
  std::mt19937 draw(11);
  const auto number = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(draw); };
  // Five entries, matching the 0 to 4 drawn as index below. The off-hand entry supplies the
  // shields, and NONE supplies pieces without a slot.
  const CustomSlotType armourSlots[] = {CustomSlotType::HELMET, CustomSlotType::OFFHAND, CustomSlotType::BOOTS,
                                        CustomSlotType::RING, CustomSlotType::NONE};
  std::vector<std::shared_ptr<game::CustomEquipment>> pool;
  for (int i = 0; i < 40; ++i) {
    std::shared_ptr<game::CustomEquipment> piece;
    switch (number(0, 4)) {
      // The ranges meet at 6, so the minimum damage cannot exceed the maximum.
      case 0: piece = Weapon(number(0, 6), number(6, 12), number(0, 1) == 1); break;
      case 1: piece = Weapon(number(0, 6), number(6, 12), true, CustomSlotType::RANGED_WEAPON); break;
      case 2: {
        auto potion = std::make_shared<game::CustomPotion>();
        potion->slotType = CustomSlotType::POTION;
        potion->healAmount = number(0, 90);
        piece = potion;
        break;
      }
      case 3: piece = std::make_shared<game::CustomBag>(); break;
      default: piece = Armor(armourSlots[number(0, 4)], number(0, 30)); break;
    }
    // Bonuses go on every kind of piece, so that the same set can be judged differently from class
    // to class.
    piece->strengthBonus = number(0, 3);
    piece->dexterityBonus = number(0, 3);
    piece->intelligenceBonus = number(0, 3);
    piece->vitalityBonus = number(0, 2);
    pool.push_back(piece);
  }
  int better = 0, notBetter = 0, twoHandsBesideAShield = 0;
  for (int set = 0; set < 300; ++set) {
    Worn worn;
    // Pieces are drawn with replacement, so one object can be worn twice and several can share a
    // slot. About one entry in ten is null, and a length of 0 leaves the hero bare. The index
    // range must follow the pool's size of 40.
    for (int n = number(0, 8); n > 0; --n) worn.push_back(number(0, 9) == 0 ? nullptr : pool[number(0, 39)]);
    for (const CharacterClass cls : {CharacterClass::WARDEN, CharacterClass::RANGER, CharacterClass::MAGE}) {
      // Built anew for each class, since the worths it is made from depend on the class. The worn
      // list stays unchanged while it is in use.
      const game::AutoPlayWornGear weighed(worn, cls);
      for (const auto& candidate : pool) {
        // The piece-by-piece answer is the reference, so the test needs no expected values of its
        // own and checks only that both ways agree.
        const bool expected = game::AutoPlayBetterGear(*candidate, worn, cls);
        ASSERT_EQ(weighed.Better(*candidate), expected) << "set " << set << ", slot "
                                                        << static_cast<int>(candidate->slotType);
        ++(expected ? better : notBetter);
        // Counts the candidates that reach the two-hands rule; bows are left out by their slot.
        const auto* weapon = dynamic_cast<const game::CustomWeapon*>(candidate.get());
        if (weapon && weapon->twoHanded && weapon->slotType == CustomSlotType::MAIN_WEAPON &&
            std::any_of(worn.begin(), worn.end(),
                        [](const auto& p) { return p && p->slotType == CustomSlotType::OFFHAND; }))
          ++twoHandsBesideAShield;
      }
    }
  }
  // Agreement alone would prove little if nearly all answers were the same. Of the 300 * 3 * 40 =
  // 36000 comparisons, these floors demand a fair number of each answer and of the two-handed
  // case, so a change to the draws cannot quietly empty the test.
  EXPECT_GT(better, 1000);
  EXPECT_GT(notBetter, 1000);
  EXPECT_GT(twoHandsBesideAShield, 100);
}

}  // namespace
