// The hero's HUD icons for the layout editor: selected skills first, spare class skills for the
// empty slots (unlocked ones first, none twice), and the potion, shield and weapon fallbacks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "characters/PlayerCharacter.h"
#include "combat/CustomSkill.h"
#include "combat/PlayerSkills.h"
#include "engine/Engine.h"
#include "items/CustomEquipment.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "ui/framework/CustomizeLayoutIcons.h"

namespace {

using game::CustomizeLayoutIcons;
using game::CustomSlotType;
using Icons = std::map<std::string, std::string>;

// The hero's skills and equipment pointers are linked by hand here, so each test only has to fill
// the lists and gear that For reads through them.
class LayoutIcons : public ::testing::Test {
 protected:
  LayoutIcons() {
    auto& o = rt.CreateObject("Hero");
    hero = &o.AddComponent<game::PlayerCharacter>();
    skills = &o.AddComponent<game::PlayerSkills>();
    gear = &o.AddComponent<game::PlayerEquipment>();
    hero->skills = skills;
    hero->equipment = gear;
  }
  // Skills join the list in call order, which matters for the spares. A slot of -1 means the skill
  // is not selected, and the icon doubles as the object's name.
  game::CustomSkill& Skill(const char* icon, int slot, bool unlocked, bool passive = false, bool active = true) {
    auto& skill = rt.CreateObject(icon).AddComponent<game::CustomSkill>();
    skill.icon = icon;
    skill.slot = slot;
    skill.unlocked = unlocked;
    skill.passive = passive;
    skill.active = active;
    skills->skills.emplace_back(&skill);
    return skill;
  }
  // The default type serves plain gear; a weapon has to be made as CustomWeapon to have twoHanded.
  template <class T = game::CustomEquipment>
  static std::shared_ptr<T> Item(const char* icon, CustomSlotType slot) {
    auto item = std::make_shared<T>();
    item->icon = icon;
    item->slotType = slot;
    return item;
  }
  engine::Runtime rt;
  game::PlayerCharacter* hero = nullptr;
  game::PlayerSkills* skills = nullptr;
  game::PlayerEquipment* gear = nullptr;
};

// Slots 1 and 3 keep their selected skills. Of the five spares, the passive one, the inactive one
// and the repeated s1 are passed over, which leaves "free" and "locked" for slots 2 and 4.
TEST_F(LayoutIcons, SelectedSkillsStayAndSparesFillTheEmptySlotsUnlockedFirst) {
  Skill("s1", 1, true);
  // Added before "free" on purpose: it still comes after it, because being unlocked outranks list
  // order.
  Skill("locked", -1, false);
  Skill("s3", 3, true);
  Skill("passive", -1, true, true);
  Skill("inactive", -1, true, false, false);
  Skill("free", -1, true);
  Skill("s1", -1, true);  // the same icon as slot 1's: not again
  const Icons icons = CustomizeLayoutIcons::For(hero);
  EXPECT_EQ(icons.at("Slot1Position"), "s1");
  EXPECT_EQ(icons.at("Slot2Position"), "free");
  EXPECT_EQ(icons.at("Slot3Position"), "s3");
  EXPECT_EQ(icons.at("Slot4Position"), "locked");
  // Both usable spares are spent by now, and a slot without a skill gets no key at all rather than
  // an empty icon.
  EXPECT_EQ(icons.count("Slot5Position"), 0u);
}

// Worn gear comes first for each button. Without a shield, a two-handed weapon stands in for
// defending, while a one-handed one leaves the place to a shield from the bag. For attacking, the
// ranged weapon goes before the main one.
TEST_F(LayoutIcons, PotionShieldAndWeaponFallBackAlongTheirRules) {
  const struct {
    const char* name;
    bool twoHanded, offHand, ranged, potionWorn;
    Icons expected;
  } cases[] = {
      {"worn", false, true, true, true,
       {{"HealingPosition", "potion"}, {"DefendPosition", "shield"}, {"AttackInteractPosition", "bow"}}},
      {"two-handed, no shield", true, false, false, false,
       {{"HealingPosition", "bag potion"}, {"DefendPosition", "sword"}, {"AttackInteractPosition", "sword"}}},
      {"one-handed, no shield", false, false, false, false,
       {{"HealingPosition", "bag potion"}, {"DefendPosition", "bag shield"}, {"AttackInteractPosition", "sword"}}},
  };
  // Each round sets every gear field again, so nothing carries over from the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sword = Item<game::CustomWeapon>("sword", CustomSlotType::MAIN_WEAPON);
    sword->twoHanded = c.twoHanded;
    gear->mainWeapon = sword;
    gear->offHand = c.offHand ? Item("shield", CustomSlotType::OFFHAND) : nullptr;
    gear->rangedWeapon = c.ranged ? Item("bow", CustomSlotType::RANGED_WEAPON) : nullptr;
    gear->potion = c.potionWorn ? Item("potion", CustomSlotType::POTION) : nullptr;
    // The first potion has an empty icon and must be skipped, or the expected "bag potion" would
    // not be found.
    gear->inventoryItems = {Item("", CustomSlotType::POTION), Item("bag potion", CustomSlotType::POTION),
                            Item("bag shield", CustomSlotType::OFFHAND)};
    // Compares the whole map, so an unexpected extra key fails too; no skills are added in this
    // test, hence no slot keys.
    EXPECT_EQ(CustomizeLayoutIcons::For(hero), c.expected);
  }
  // The last case left the off hand, ranged weapon and potion empty, so clearing the main weapon
  // leaves only the bag. The bow wins there although the sword is listed first.
  gear->mainWeapon = nullptr;
  gear->inventoryItems = {Item("bag sword", CustomSlotType::MAIN_WEAPON), Item("bag bow", CustomSlotType::RANGED_WEAPON)};
  EXPECT_EQ(CustomizeLayoutIcons::For(hero).at("AttackInteractPosition"), "bag bow");
}

// Uses no fixture, since that would create a hero. Both the player lookup and an explicit null
// give an empty map.
TEST(LayoutIconsWithoutAHero, NothingIsFound) {
  engine::Runtime rt;
  EXPECT_TRUE(CustomizeLayoutIcons::ForPlayer().empty());
  EXPECT_TRUE(CustomizeLayoutIcons::For(nullptr).empty());
}

}  // namespace
