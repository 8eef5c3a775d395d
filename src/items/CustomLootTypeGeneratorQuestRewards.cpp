// Quest reward items: the kind follows the reward id, the hero's class and the difficulty, the
// rarity the hero's level.
#include "characters/CharacterManager.h"
#include "foundation/Probability.h"
#include "items/CustomBag.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomLootTypeGenerator.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "session/GameData.h"
#include "types/Difficulty.h"

namespace game {

namespace {

using Gen = CustomItemGenerator;
using Loot = CustomLootTypeGenerator;
using Item = std::shared_ptr<CustomItem>;
using Id = QuestItemId;
using S = RPGStatType;

// Without a loaded session this is false, so the makers below then give what they give on the
// other difficulties.
bool IsNormal() { return GameData::IsInstanceSet() && GameData::Instance().loadDifficulty == Difficulty::NORMAL; }

CharacterClass LoadedClass() {
  // No session means NONE: ClassOffhand then gives a shield, and the first reward of quest 13
  // gives nothing.
  return GameData::IsInstanceSet() ? GameData::Instance().loadCharacterClass : CharacterClass::NONE;
}

bool IsMage() { return LoadedClass() == CharacterClass::MAGE; }

// Reward armour: the weight of the hero's class and no armour bonus.
const std::vector<S>* NoArmor() { return &Loot::forbiddenQuestItemStats(); }
// Asked anew on each call; no weight is kept here between rewards.
CustomArmorType ClassWeight() { return Gen::GetArmorTypeBasedOnClass(); }
// The six makers share the class weight and the forbidden list and differ just in the slot, so a
// change to ClassWeight or NoArmor reaches them all.
Item ClassHelmet(CustomRarity r) { return Gen::GenerateHelmet(r, ClassWeight(), NoArmor()); }
Item ClassShoulders(CustomRarity r) { return Gen::GenerateShoulders(r, ClassWeight(), NoArmor()); }
Item ClassChest(CustomRarity r) { return Gen::GenerateChest(r, ClassWeight(), NoArmor()); }
Item ClassGloves(CustomRarity r) { return Gen::GenerateGloves(r, ClassWeight(), NoArmor()); }
Item ClassBelt(CustomRarity r) { return Gen::GenerateBelt(r, ClassWeight(), NoArmor()); }
Item ClassBoots(CustomRarity r) { return Gen::GenerateBoots(r, ClassWeight(), NoArmor()); }

// The scroll is made at the rarity GetLesserRarity names for r, while the other reward of the same
// quest keeps r itself.
Item LowerScroll(CustomRarity r) { return Gen::GenerateEnchantScroll(CustomItemUtils::GetLesserRarity(r)); }

// A Mage's off-hand is a book, everyone else's a shield.
Item ClassOffhand(CustomRarity r, const std::vector<S>* forbidden) {
  // The forbidden list comes from the caller, since quest 16 rules out magic resistance where
  // quests 3, 7 and 22 rule out armour.
  if (IsMage()) return Gen::GenerateBook(r, nullptr, forbidden);
  return Gen::GenerateShield(r, nullptr, forbidden);
}

// An elemental weapon burns: any element it rolled becomes fire.
Item Fiery(std::shared_ptr<CustomWeapon> weapon) {
  // A physical weapon and a null one pass through untouched. Changing the type on the finished
  // weapon is enough: CustomWeapon works out its damage bonuses from the elemental stat without
  // looking at the type, and GetSuffix and ElementTypeToString read damageType when they are
  // called.
  if (weapon && weapon->damageType != AttackDamageType::PHYSICAL) weapon->damageType = AttackDamageType::FIRE;
  return weapon;
}

// The reward rarity: the static rarity of the hero's level, never above DIVINE_4.
CustomRarity RewardRarity() {
  // Just DIVINE_5 is mapped, by equality and not by order, so every other value GetStaticRarity
  // returns passes as it is.
  const CustomRarity r = Gen::GetStaticRarity(CharacterManager::GetPlayerCharacterLevel());
  return r == CustomRarity::DIVINE_5 ? CustomRarity::DIVINE_4 : r;
}

}  // namespace

// Picks the maker first and works out the rarity last. Null means either an id without a reward or
// a maker with nothing for the hero's class, so callers must test for it. The second rewards of
// quests 10 and 11 may toss a coin, so asking twice for the same id can give two different kinds.
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestItem(QuestItemId itemId) {
  using Maker = Item (*)(CustomRarity);
  Maker maker = nullptr;
  switch (itemId) {
    // A new reward needs a case here besides its maker; without one its id falls to the default
    // and gives nothing.
    case Id::QUEST_02_ITEM_1: maker = &CreateQuest02Item1; break;
    case Id::QUEST_02_ITEM_2: maker = &CreateQuest02Item2; break;
    case Id::QUEST_03_ITEM_1: maker = &CreateQuest03Item1; break;
    case Id::QUEST_03_ITEM_2: maker = &CreateQuest03Item2; break;
    case Id::QUEST_05_ITEM_1: maker = &CreateQuest05Item1; break;
    case Id::QUEST_05_ITEM_2: maker = &CreateQuest05Item2; break;
    case Id::QUEST_07_ITEM_1: maker = &CreateQuest07Item1; break;
    case Id::QUEST_07_ITEM_2: maker = &CreateQuest07Item2; break;
    case Id::QUEST_10_ITEM_1: maker = &CreateQuest10Item1; break;
    case Id::QUEST_10_ITEM_2: maker = &CreateQuest10Item2; break;
    case Id::QUEST_11_ITEM_1: maker = &CreateQuest11Item1; break;
    case Id::QUEST_11_ITEM_2: maker = &CreateQuest11Item2; break;
    case Id::QUEST_13_ITEM_1: maker = &CreateQuest13Item1; break;
    case Id::QUEST_13_ITEM_2: maker = &CreateQuest13Item2; break;
    case Id::QUEST_14_ITEM_1: maker = &CreateQuest14Item1; break;
    case Id::QUEST_14_ITEM_2: maker = &CreateQuest14Item2; break;
    case Id::QUEST_16_ITEM_1: maker = &CreateQuest16Item1; break;
    case Id::QUEST_16_ITEM_2: maker = &CreateQuest16Item2; break;
    case Id::QUEST_19_ITEM_1: maker = &CreateQuest19Item1; break;
    case Id::QUEST_19_ITEM_2: maker = &CreateQuest19Item2; break;
    case Id::QUEST_20_ITEM_1: maker = &CreateQuest20Item1; break;
    case Id::QUEST_20_ITEM_2: maker = &CreateQuest20Item2; break;
    case Id::QUEST_21_ITEM_1: maker = &CreateQuest21Item1; break;
    case Id::QUEST_21_ITEM_2: maker = &CreateQuest21Item2; break;
    case Id::QUEST_22_ITEM_1: maker = &CreateQuest22Item1; break;
    case Id::QUEST_22_ITEM_2: maker = &CreateQuest22Item2; break;
    case Id::QUEST_23_ITEM_1: maker = &CreateQuest23Item1; break;
    case Id::QUEST_23_ITEM_2: maker = &CreateQuest23Item2; break;
    case Id::QUEST_24_ITEM_1: maker = &CreateQuest24Item1; break;
    case Id::QUEST_24_ITEM_2: maker = &CreateQuest24Item2; break;
    case Id::QUEST_25_ITEM_1: maker = &CreateQuest25Item1; break;
    case Id::QUEST_25_ITEM_2: maker = &CreateQuest25Item2; break;
    case Id::QUEST_26_ITEM_1: maker = &CreateQuest26Item1; break;
    case Id::QUEST_26_ITEM_2: maker = &CreateQuest26Item2; break;
    // Leaves before RewardRarity, so the hero's level is not asked for an id that has no reward.
    default: return nullptr;  // NONE, ALL and the quests without rewards
  }
  return maker(RewardRarity());
}

// The helmet moves within the pair: on NORMAL the two rewards are shoulders and helmet, otherwise
// helmet and scroll.
Item Loot::CreateQuest02Item1(CustomRarity r) { return IsNormal() ? ClassShoulders(r) : ClassHelmet(r); }
Item Loot::CreateQuest02Item2(CustomRarity r) { return IsNormal() ? ClassHelmet(r) : LowerScroll(r); }
Item Loot::CreateQuest03Item1(CustomRarity r) { return LowerScroll(r); }
Item Loot::CreateQuest03Item2(CustomRarity r) { return ClassOffhand(r, NoArmor()); }
Item Loot::CreateQuest05Item1(CustomRarity r) { return ClassBoots(r); }
// On NORMAL the rarity goes unused, as the disenchant scroll maker takes none.
Item Loot::CreateQuest05Item2(CustomRarity r) { return IsNormal() ? Gen::GenerateDisenchantScroll() : ClassGloves(r); }
Item Loot::CreateQuest07Item1(CustomRarity r) { return ClassOffhand(r, NoArmor()); }
Item Loot::CreateQuest07Item2(CustomRarity r) { return Gen::GeneratePotion(r); }
// The explicit Item makes the base pointer the type of the whole conditional, whatever kind each
// branch makes.
Item Loot::CreateQuest10Item1(CustomRarity r) { return IsNormal() ? Item(Gen::GenerateAmulet(r)) : LowerScroll(r); }
Item Loot::CreateQuest10Item2(CustomRarity r) {
  // On NORMAL the pair is fixed, amulet and ring. Otherwise a scroll takes the first place, so a
  // coin toss here decides which of the two kinds is still on offer.
  if (IsNormal()) return Gen::GenerateRing(r);
  return Probability::RollFifty() ? Gen::GenerateAmulet(r) : Gen::GenerateRing(r);
}
Item Loot::CreateQuest11Item1(CustomRarity r) { return IsNormal() ? ClassShoulders(r) : LowerScroll(r); }
Item Loot::CreateQuest11Item2(CustomRarity r) {
  // Same scheme as quest 10: shoulders and belt are one reward each on NORMAL, and share this
  // place by coin toss otherwise.
  if (IsNormal()) return ClassBelt(r);
  return Probability::RollFifty() ? ClassShoulders(r) : ClassBelt(r);
}
Item Loot::CreateQuest13Item1(CustomRarity r) {
  // The makers get a pointer to this local list, which lives no longer than this call.
  std::vector<S> elemental{S::ElementalDamage};
  switch (LoadedClass()) {
    // The bow and the wand follow CustomWeapon::CanUse, which refuses a bow to all but the Ranger
    // and a wand to all but the Mage.
    case CharacterClass::WARDEN: return Fiery(Gen::GenerateRandom2hMeleeWeapon(r, &elemental));
    case CharacterClass::MAGE: return Fiery(Gen::GenerateWand(r, &elemental));
    case CharacterClass::RANGER: return Fiery(Gen::GenerateBow(r, &elemental));
    // Reached when no class is loaded, for example; GenerateQuestItem hands the null on.
    default: return nullptr;
  }
}
Item Loot::CreateQuest13Item2(CustomRarity r) {
  // The book names no wanted bonus and skips Fiery, which takes weapons. A Ranger gets a melee
  // weapon below, next to the bow of the first reward.
  if (IsMage()) return Gen::GenerateBook(r);
  std::vector<S> elemental{S::ElementalDamage};
  return Fiery(Gen::GenerateRandomMeleeWeapon(r, &elemental));
}
Item Loot::CreateQuest14Item1(CustomRarity r) { return ClassHelmet(r); }
// The last maker that asks for the difficulty; from quest 16 on, the kind depends on the class at
// most.
Item Loot::CreateQuest14Item2(CustomRarity r) { return IsNormal() ? Item(Gen::GenerateBag(r)) : LowerScroll(r); }
Item Loot::CreateQuest16Item1(CustomRarity r) {
  // Armour is not on this list, so it stays open to the roll, unlike on the other off-hand
  // rewards.
  static const std::vector<S> noMagicResistance{S::MagicResistance};
  return ClassOffhand(r, &noMagicResistance);
}
Item Loot::CreateQuest16Item2(CustomRarity r) {
  // Counterpart of the first reward: the stat kept off the off-hand goes to the potion maker, in
  // the place where quest 13 passes elemental damage.
  std::vector<S> magicResistance{S::MagicResistance};
  return Gen::GeneratePotion(r, &magicResistance);
}
Item Loot::CreateQuest19Item1(CustomRarity r) { return ClassBoots(r); }
Item Loot::CreateQuest19Item2(CustomRarity r) { return ClassBelt(r); }
Item Loot::CreateQuest20Item1(CustomRarity r) { return Gen::GenerateRing(r); }
Item Loot::CreateQuest20Item2(CustomRarity r) { return Gen::GenerateAmulet(r); }
// Potions never roll an armour bonus, so the plain maker already gives "no armour bonus".
Item Loot::CreateQuest21Item1(CustomRarity r) { return Gen::GeneratePotion(r); }
Item Loot::CreateQuest21Item2(CustomRarity r) { return LowerScroll(r); }
Item Loot::CreateQuest22Item1(CustomRarity r) { return ClassOffhand(r, NoArmor()); }
Item Loot::CreateQuest22Item2(CustomRarity r) { return ClassGloves(r); }
Item Loot::CreateQuest23Item1(CustomRarity r) { return ClassHelmet(r); }
Item Loot::CreateQuest23Item2(CustomRarity r) { return Gen::GenerateBag(r); }
// The one reward that is a chest piece.
Item Loot::CreateQuest24Item1(CustomRarity r) { return ClassChest(r); }
Item Loot::CreateQuest24Item2(CustomRarity r) { return LowerScroll(r); }
Item Loot::CreateQuest25Item1(CustomRarity r) { return ClassShoulders(r); }
Item Loot::CreateQuest25Item2(CustomRarity r) { return ClassBoots(r); }
Item Loot::CreateQuest26Item1(CustomRarity r) { return ClassBelt(r); }
Item Loot::CreateQuest26Item2(CustomRarity r) { return Gen::GeneratePotion(r); }

}  // namespace game
