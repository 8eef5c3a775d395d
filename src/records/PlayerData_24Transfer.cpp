// The transfer between the newest record and the live hero.
#include <algorithm>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/PlayerSkills.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "foundation/CustomPlatformUtils.h"
#include "items/CustomEquipment.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "records/PlayerData_24.h"
#include "session/GameData.h"
#include "session/ManagerLookup.h"
#include "session/SaveIoWorker.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "types/Difficulty.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game {

namespace {

// Finds the hero through its manager, searching the running scene objects when no instance is set
// yet. Null when there is no manager, so callers have to check.
PlayerCharacter* Hero() {
  if (!CharacterManager::IsInstanceSet() && !engine::Runtime::Current().FindFirst<CharacterManager>()) return nullptr;
  return CharacterManager::GetPlayerCharacter();
}

// The character's counters, the same fields on the record and the hero, in the record's order;
// the played time is refreshed on its own before it is saved.
template <class Record, class Character, class Copy>
void EachCounter(Record& record, Character& hero, Copy copy) {
  // The record's field is always the first argument and the hero's the second; the lambda passed
  // in decides which one is written. Load and save share this list, so a counter added here
  // travels both ways.
  copy(record.charKills, hero.charKills);
  copy(record.charBossKills, hero.charBossKills);
  copy(record.charLevelsFinished, hero.charLevelsFinished);
  copy(record.charPlaythroughsFinished, hero.charPlaythroughsFinished);
  // A 32-bit field among 64-bit ones, which is why the lambdas take their arguments as auto.
  copy(record.charDeaths, hero.charDeaths);
  copy(record.charGemsFromAds, hero.charGemsFromAds);
  copy(record.charGemsFromNoAds, hero.charGemsFromNoAds);
  copy(record.charGemsFromDaily, hero.charGemsFromDaily);
  copy(record.charGemsBought, hero.charGemsBought);
  copy(record.charGemsSpent, hero.charGemsSpent);
  copy(record.charWatchAds, hero.charWatchAds);
  copy(record.charConsumableBuys, hero.charConsumableBuys);
  copy(record.charLongTermConsumableBuys, hero.charLongTermConsumableBuys);
  copy(record.charPermanentBuys, hero.charPermanentBuys);
}

// The sixteen tree skills' learning state: the record's fields of each block position.
struct SkillFields {
  // Both count from 1, matching the numbers in the field names and the arguments of BlockSkill.
  std::int32_t block, position;
  // Member pointers name a field without a record; this->*f.unlocked picks it from the record at
  // hand.
  bool PlayerData_24::*unlocked;
  std::int32_t PlayerData_24::*slot;
  std::int32_t PlayerData_24::*rank;
};

// The order matters on load: when two skills claim one HUD slot, the entry nearer the top keeps
// it.
constexpr SkillFields kSkillFields[] = {
      {1, 1, &PlayerData_24::skill1_1_unlocked, &PlayerData_24::skill1_1_slot, &PlayerData_24::skill1_1_rank},
      {1, 2, &PlayerData_24::skill1_2_unlocked, &PlayerData_24::skill1_2_slot, &PlayerData_24::skill1_2_rank},
      {1, 3, &PlayerData_24::skill1_3_unlocked, &PlayerData_24::skill1_3_slot, &PlayerData_24::skill1_3_rank},
      {1, 4, &PlayerData_24::skill1_4_unlocked, &PlayerData_24::skill1_4_slot, &PlayerData_24::skill1_4_rank},
      {2, 1, &PlayerData_24::skill2_1_unlocked, &PlayerData_24::skill2_1_slot, &PlayerData_24::skill2_1_rank},
      {2, 2, &PlayerData_24::skill2_2_unlocked, &PlayerData_24::skill2_2_slot, &PlayerData_24::skill2_2_rank},
      {2, 3, &PlayerData_24::skill2_3_unlocked, &PlayerData_24::skill2_3_slot, &PlayerData_24::skill2_3_rank},
      {2, 4, &PlayerData_24::skill2_4_unlocked, &PlayerData_24::skill2_4_slot, &PlayerData_24::skill2_4_rank},
      {3, 1, &PlayerData_24::skill3_1_unlocked, &PlayerData_24::skill3_1_slot, &PlayerData_24::skill3_1_rank},
      {3, 2, &PlayerData_24::skill3_2_unlocked, &PlayerData_24::skill3_2_slot, &PlayerData_24::skill3_2_rank},
      {3, 3, &PlayerData_24::skill3_3_unlocked, &PlayerData_24::skill3_3_slot, &PlayerData_24::skill3_3_rank},
      {3, 4, &PlayerData_24::skill3_4_unlocked, &PlayerData_24::skill3_4_slot, &PlayerData_24::skill3_4_rank},
      {4, 1, &PlayerData_24::skill4_1_unlocked, &PlayerData_24::skill4_1_slot, &PlayerData_24::skill4_1_rank},
      {4, 2, &PlayerData_24::skill4_2_unlocked, &PlayerData_24::skill4_2_slot, &PlayerData_24::skill4_2_rank},
      {4, 3, &PlayerData_24::skill4_3_unlocked, &PlayerData_24::skill4_3_slot, &PlayerData_24::skill4_3_rank},
      {4, 4, &PlayerData_24::skill4_4_unlocked, &PlayerData_24::skill4_4_slot, &PlayerData_24::skill4_4_rank},
};

// Works like EachCounter for the tree's points. LoadSkills names the fields by position, so this
// order and its name list must change together.
template <class Record, class Tree, class Copy>
void EachSkillCounter(Record& record, Tree& tree, Copy copy) {
  copy(record.skillPointsToSpent, tree.pointsToSpent);
  copy(record.skill1pointsSpent, tree.skill1pointsSpent);
  copy(record.skill2pointsSpent, tree.skill2pointsSpent);
  copy(record.skill3pointsSpent, tree.skill3pointsSpent);
  copy(record.skill4pointsSpent, tree.skill4pointsSpent);
  copy(record.skill5pointsSpent, tree.skill5pointsSpent);
}

// A damaged or edited record's value outside what the game plays with is read as the nearest it
// takes (warned, naming the field), so the record heals on its next save.
template <class Number>
Number Healed(const std::string& field, Number stored, Number healed, const char* why = "is out of range") {
  // The warning appears only when the value really changes. The stored field is left alone here;
  // it is corrected when the live value is saved back.
  if (healed != stored)
    engine::Log::Warning("Saved " + field + " " + std::to_string(stored) + " " + why + "; it is read as " +
                         std::to_string(healed));
  // Both numbers must have the same type for the template to fit, which is why callers clamp in
  // the field's own type.
  return healed;
}

// Builds the name used in warnings: block 2, position 3 and "slot" give skill2_3_slot.
std::string SkillField(const SkillFields& f, const char* what) {
  return "skill" + std::to_string(f.block) + "_" + std::to_string(f.position) + "_" + what;
}

// The upper limit for the unspent points and for each block's spent points.
constexpr std::int32_t kMostSkillPoints = 100000;
// What a hero can reach: a purse far beyond the dearest offer (an elixir, five million), and as
// many unspent stat points as skill points.
constexpr std::int32_t kMostMoney = 100'000'000;
constexpr std::int32_t kMostStatPoints = kMostSkillPoints;
// Also sizes the table of taken slots in LoadSkills, where a slot number is used directly as the
// index.
constexpr std::int32_t kSlotCount = 5;   // the HUD's skill slots; 0 and -1 are none
constexpr std::int32_t kPotionSlot = 6;  // the healing button, the potion's home
// The hero's own stat base values: the record's field and the stat, in the record's order. The
// health regeneration travels beside them; parry is stored but no longer read.
struct StatField {
  // One table serves both directions, so a stat in it is loaded and saved alike; one left out is
  // neither.
  std::int32_t PlayerData_24::*field;
  // A plain function pointer, so the lambdas in the table must not capture. The answer may be
  // null, and both loops skip such a stat.
  RPGAttribute* (*stat)(PlayerStats&);
};

const StatField kStatFields[] = {
    {&PlayerData_24::maxHealth, [](PlayerStats& s) -> RPGAttribute* { return s.HealthStat(); }},
    {&PlayerData_24::armor, [](PlayerStats& s) -> RPGAttribute* { return s.ArmorStat(); }},
    {&PlayerData_24::minMeleeDamage, [](PlayerStats& s) -> RPGAttribute* { return s.MinMeleeDamageStat(); }},
    {&PlayerData_24::maxMeleeDamage, [](PlayerStats& s) -> RPGAttribute* { return s.MaxMeleeDamageStat(); }},
    {&PlayerData_24::minRangedDamage, [](PlayerStats& s) -> RPGAttribute* { return s.MinRangedDamageStat(); }},
    {&PlayerData_24::maxRangedDamage, [](PlayerStats& s) -> RPGAttribute* { return s.MaxRangedDamageStat(); }},
    {&PlayerData_24::criticalChance, [](PlayerStats& s) -> RPGAttribute* { return s.CriticalChanceStat(); }},
    {&PlayerData_24::magicResistance, [](PlayerStats& s) -> RPGAttribute* { return s.MagicResistanceStat(); }},
    {&PlayerData_24::dodge, [](PlayerStats& s) -> RPGAttribute* { return s.DodgeStat(); }},
    {&PlayerData_24::strength, [](PlayerStats& s) -> RPGAttribute* { return s.StrengthStat(); }},
    {&PlayerData_24::dexterity, [](PlayerStats& s) -> RPGAttribute* { return s.DexterityStat(); }},
    {&PlayerData_24::vitality, [](PlayerStats& s) -> RPGAttribute* { return s.VitalityStat(); }},
    {&PlayerData_24::intelligence, [](PlayerStats& s) -> RPGAttribute* { return s.IntelligenceStat(); }},
};

// The twelve worn items in the order they are put on again.
struct WornField {
  // Pairs the stored string and the live item with the slot used for taking off and putting on.
  PlayerData_24::Text PlayerData_24::*seed;
  PlayerEquipment::EquipmentPtr PlayerEquipment::*item;
  CustomSlotType slot;
};

// Differs from the record's field order: shoulders come last here, and the main weapon goes on
// before the off hand. Sorting it like the record would change the order of the equip calls.
const WornField kWornFields[] = {
    {&PlayerData_24::rangedWeaponSeed, &PlayerEquipment::rangedWeapon, CustomSlotType::RANGED_WEAPON},
    {&PlayerData_24::helmetSeed, &PlayerEquipment::helmet, CustomSlotType::HELMET},
    {&PlayerData_24::amuletSeed, &PlayerEquipment::amulet, CustomSlotType::AMULET},
    {&PlayerData_24::mainWeaponSeed, &PlayerEquipment::mainWeapon, CustomSlotType::MAIN_WEAPON},
    {&PlayerData_24::armorSeed, &PlayerEquipment::armor, CustomSlotType::ARMOR},
    {&PlayerData_24::offHandSeed, &PlayerEquipment::offHand, CustomSlotType::OFFHAND},
    {&PlayerData_24::glovesSeed, &PlayerEquipment::gloves, CustomSlotType::GLOVES},
    {&PlayerData_24::bootsSeed, &PlayerEquipment::boots, CustomSlotType::BOOTS},
    {&PlayerData_24::beltSeed, &PlayerEquipment::belt, CustomSlotType::BELT},
    {&PlayerData_24::ringSeed, &PlayerEquipment::ring, CustomSlotType::RING},
    {&PlayerData_24::potionSeed, &PlayerEquipment::potion, CustomSlotType::POTION},
    {&PlayerData_24::shouldersSeed, &PlayerEquipment::shoulders, CustomSlotType::SHOULDERS},
};

// Bag positions 1 to 3.
struct BagField {
  // Counts from 1, as UnequipBag and EquipBag are called with it.
  int position;
  PlayerData_24::Text PlayerData_24::*seed;
  bool PlayerData_24::*unlocked;
  PlayerEquipment::BagPtr PlayerEquipment::*bag;
  // The unlock flag exists twice, on the record and on the live equipment; load and save each
  // combine the source flag with the level.
  bool PlayerEquipment::*liveUnlocked;
  std::int32_t requiredLevel;
};

const BagField kBagFields[] = {
    {1, &PlayerData_24::bag1Seed, &PlayerData_24::bag1Unlocked, &PlayerEquipment::bag1, &PlayerEquipment::bag1Unlocked,
     RPGConst::BAG_SLOT_1_REQUIRED_LEVEL},
    {2, &PlayerData_24::bag2Seed, &PlayerData_24::bag2Unlocked, &PlayerEquipment::bag2, &PlayerEquipment::bag2Unlocked,
     RPGConst::BAG_SLOT_2_REQUIRED_LEVEL},
    {3, &PlayerData_24::bag3Seed, &PlayerData_24::bag3Unlocked, &PlayerEquipment::bag3, &PlayerEquipment::bag3Unlocked,
     RPGConst::BAG_SLOT_3_REQUIRED_LEVEL},
};

// The four shops in the order they are saved and restocked.
struct ShopField {
  // Selects the live shop list, both for its items and for its save strings.
  CustomSellingItemType kind;
  PlayerData_24::TextList PlayerData_24::*seeds;
  // Load and save both pass false for the special offer.
  void (PlayerEquipment::*generate)(bool specialOffer);
};

// The scroll shop is the one entry whose effect-less scrolls are dropped on load.
const ShopField kShopFields[] = {
    {CustomSellingItemType::WEAPON_OR_SHIELD_ITEM, &PlayerData_24::shopWeaponOrShieldSeeds,
     &PlayerEquipment::GenerateNewShopWeaponsOrShields},
    {CustomSellingItemType::ARMOR_ITEM, &PlayerData_24::shopArmorSeeds, &PlayerEquipment::GenerateNewShopArmor},
    {CustomSellingItemType::ACCESSORY_OR_POTION_ITEM, &PlayerData_24::shopAccessoryOrPotionSeeds,
     &PlayerEquipment::GenerateNewShopAccessoryOrPotions},
    {CustomSellingItemType::SCROLLS_OTHER, &PlayerData_24::shopScrollsOrOtherSeeds,
     &PlayerEquipment::GenerateNewShopScrollsOrOther},
};

// An absent or empty save string, or one that yields nothing, is no item.
std::shared_ptr<CustomItem> Rebuild(const PlayerData_24::Text& seed) {
  // Absence and emptiness are settled here, so CreateItemFromSeed is called with real text only.
  if (!seed || seed->empty()) return nullptr;
  return ItemManager::CreateItemFromSeed(*seed);
}

// An enchant scroll with neither an item effect nor a bonus is worth nothing as a scroll.
bool IsEffectlessScroll(const std::shared_ptr<CustomItem>& item) {
  // The cast gives null for a missing item and for any other kind of item, so both answer false.
  const auto scroll = std::dynamic_pointer_cast<CustomEnchantScroll>(item);
  return scroll && scroll->IsZeroScroll();
}

// The counterpart of Rebuild: an empty slot becomes an absent text, which Rebuild turns back into
// no item.
PlayerData_24::Text SeedOf(const CustomItem* item) {
  return item ? PlayerData_24::Text(item->GetSeed()) : std::nullopt;
}

// Adds to the end without clearing, so callers empty the list first. Null entries are skipped,
// which means positions in the live list are not kept: item, null, item gives two strings.
void AppendSeeds(std::vector<std::string>& seeds, const auto& items) {
  for (const auto& item : items)
    if (item) seeds.push_back(item->GetSeed());
}

// With a required level of 10, level 12 opens the position without a flag, while level 8 needs the
// stored one.
bool UnlockedByLevel(std::int32_t level, std::int32_t requiredLevel, bool stored) {
  return level >= requiredLevel || stored;
}

// How long the restore waits for the file of a refunded scroll before the gems are credited.
constexpr int kRefundSaveWaitMs = 2000;

}  // namespace

// Puts points, unlock states, slots and ranks into the live tree and corrects values it cannot
// take. The skills' effects are not recalculated here; LoadPlayerFromData calls SkillsUpdated
// later, once items and bags are back.
void PlayerData_24::LoadSkills(PlayerSkills& tree) {
  const char* const pointFields[] = {"skillPointsToSpent", "skill1pointsSpent", "skill2pointsSpent",
                                     "skill3pointsSpent",  "skill4pointsSpent", "skill5pointsSpent"};
  // Steps through the names in pace with EachSkillCounter, one name per copied field.
  int counter = 0;
  EachSkillCounter(*this, tree, [&](const auto& stored, auto& live) {
    // A stored -3 becomes 0 and 100005 becomes 100000, each with a warning.
    live = Healed(pointFields[counter++], stored, std::clamp(stored, 0, kMostSkillPoints));
  });
  // Six entries, so slots 1 to 5 index it directly; entry 0 stays unused.
  bool slotTaken[kSlotCount + 1] = {};
  for (const SkillFields& f : kSkillFields) {
    // The handle from BlockSkill is used at once, so it must exist for all sixteen positions; only
    // the skill behind it may be missing.
    CustomSkill* skill = tree.BlockSkill(f.block, f.position)->Get();
    if (!skill) continue;
    skill->unlocked = this->*f.unlocked;
    const std::int32_t slot = this->*f.slot;
    // -1 and 0 are accepted because both mean that the skill sits in no slot.
    const bool inRange = slot >= -1 && slot <= kSlotCount;
    // The range test comes first and guards the array access: a stored 9 never reaches slotTaken.
    // Slots 0 and -1 are not checked, as many skills may have none.
    const bool taken = inRange && slot >= 1 && slotTaken[slot];
    // If skill1_1 and skill2_3 both store slot 2, skill1_1 keeps it and skill2_3 gets -1 with the
    // text about another skill.
    skill->slot = Healed(SkillField(f, "slot"), slot, inRange && !taken ? slot : -1,
                         taken ? "is the slot of another skill" : "is out of range");
    // Marks the slot after correction, so a refused skill does not occupy anything.
    if (skill->slot >= 1) slotTaken[skill->slot] = true;
    // The limit comes from the live skill: with a maxRank of 5, a stored 8 is read as 5.
    skill->rank = Healed(SkillField(f, "rank"), this->*f.rank, std::clamp(this->*f.rank, 0, skill->maxRank));
  }
  // The fifth skill has its own slot rule and is not entered in slotTaken, since its slot 6 lies
  // outside the HUD range.
  if (CustomSkill* potion = tree.skill5.Get()) {
    potion->unlocked = skill5_unlocked;
    // A stored 3 would put it on a tree skill's slot, so it goes to slot 6 instead.
    const bool placeable = skill5_slot == -1 || skill5_slot == 0 || skill5_slot == kPotionSlot;
    potion->slot = Healed("skill5_slot", skill5_slot, placeable ? skill5_slot : kPotionSlot);
  }
}

void PlayerData_24::SaveSkills(PlayerSkills& tree) {
  // The same field list as on load, with the assignment turned round.
  EachSkillCounter(*this, tree, [](auto& stored, const auto& live) { stored = live; });
  for (const SkillFields& f : kSkillFields) {
    const CustomSkill* skill = tree.BlockSkill(f.block, f.position)->Get();
    // Without a live skill the record keeps its earlier state for this position instead of being
    // reset.
    if (!skill) continue;
    this->*f.unlocked = skill->unlocked;
    this->*f.slot = skill->slot;
    this->*f.rank = skill->rank;
  }
  // Only the unlock state and the slot are stored for this skill; there is no rank field to fill.
  if (const CustomSkill* potion = tree.skill5.Get()) {
    skill5_unlocked = potion->unlocked;
    skill5_slot = potion->slot;
  }
}

// ---- Restore ----

void PlayerData_24::LoadStats(PlayerStats& stats, PlayerCharacter& hero) {
  // Comes first, because the stat lookups below need configured stats to write into.
  stats.ConfigureStatsIfNotDoneYet();
  // A record without a level leaves the live level and experience as they are.
  if (stats.level && currentLevel > 0) {
    // Only the top is limited, as the condition above already rules out 0 and less. The record's
    // own field keeps the stored number.
    stats.level->SetLevel(Healed("currentLevel", currentLevel, std::min(currentLevel, RPGConst::MAX_LEVEL)));
    stats.level->SetCurrentExp(Healed("currentExp", currentExp, std::max(currentExp, 0)));
  }
  stats.pointsToSpent = Healed("statPointsToSpent", statPointsToSpent, std::clamp(statPointsToSpent, 0, kMostStatPoints));
  // Base values go in as stored, with no range check; a stat the hero does not have is skipped.
  for (const StatField& f : kStatFields)
    if (RPGAttribute* stat = f.stat(stats)) stat->SetRealBaseValue(this->*f.field);
  if (Health* health = stats.HealthStat()) health->healthRegeneration = healthRegeneration;
  stats.SetPermanentStatElixirBonuses(permanentStrengthElixirBonus, permanentDexterityElixirBonus,
                                      permanentVitalityElixirBonus, permanentIntelligenceElixirBonus);
  // Both updates follow the base values and elixir bonuses, so they work from the restored numbers
  // and not from the hero's previous ones.
  stats.UpdateLinkers();
  stats.UpdateStatModifiers();
  if (Health* health = stats.HealthStat()) health->ScaleStat(currentLevel, &hero);
}

void PlayerData_24::LoadItems(PlayerEquipment& equipment, std::vector<std::int32_t>& scrollRefunds) {
  // Limits the purse to 0 to 100,000,000: a stored -50 is read as 0.
  equipment.money = Healed("money", money, std::clamp(money, 0, kMostMoney));
  equipment.reloadShopItemCount = reloadShopItemCount;
  // What the hero wears is taken off first rather than carried on: the bags and the loot are
  // replaced below, so a carried-on item would only pass through them (and their screens).
  for (const WornField& f : kWornFields)
    if (auto item = std::dynamic_pointer_cast<CustomEquipment>(Rebuild(this->*f.seed))) {
      // Reached only when the string gave an equipment, so a slot with an absent or unusable
      // string is left as it is.
      equipment.UnequipItem(f.slot);
      equipment.EquipItem(item, f.slot);
    }

  // Comes after the worn items, so anything that taking them off put into the loot is replaced by
  // the saved list.
  equipment.lootedItems.clear();
  for (const std::string& seed : lootedItemsSeeds.value_or(std::vector<std::string>{}))
    if (auto item = Rebuild(seed)) equipment.lootedItems.push_back(std::move(item));

  // An effect-less scroll leaves the bags and is paid out in gems, unless the save is an older
  // copy of the character whose rewards were paid already.
  const bool stale = GameData::IsInstanceSet() && GameData::Instance().staleSaveNoticePending;
  // Also follows the worn items for the same reason. An absent list then simply leaves the
  // inventory empty.
  equipment.inventoryItems.clear();
  for (const std::string& seed : inventoryItemsSeeds.value_or(std::vector<std::string>{})) {
    auto item = Rebuild(seed);
    if (!item) continue;
    if (IsEffectlessScroll(item)) {
      // Priced here while the item still exists; only the price is carried on to the refund.
      const std::int32_t gems = RPGConst::GetGemItemPrice(item.get());
      // A price below 1 is not paid, and neither is a stale save, but the scroll is dropped in
      // every case.
      if (gems >= 1 && !stale) scrollRefunds.push_back(gems);
      continue;
    }
    equipment.inventoryItems.push_back(std::move(item));
  }
  // Announces the change once for the whole list, since the items were pushed into it directly.
  equipment.MarkInventoryDirty();

  // Another build brings new stock; a missing list is stocked anew for the restored level.
  const bool sameBuild = appVersion == CustomPlatformUtils::GetGameBuildNumberVersion();
  for (const ShopField& f : kShopFields) {
    TextList& seeds = this->*f.seeds;
    // A changed build restocks even where a list is present. For the same build, an empty list
    // counts as present and is kept.
    if (!sameBuild || !seeds) {
      (equipment.*f.generate)(false);
      // Reads the new stock back as strings, so the loop below has a list to work from in both
      // cases and the later *seeds is valid.
      seeds = equipment.GetShopItemSeeds(f.kind);
    }
    std::vector<PlayerEquipment::ItemPtr>& live = equipment.GetShopItems(f.kind);
    // Fresh stock is cleared and rebuilt too, which makes new and saved shops take the same path.
    live.clear();
    for (const std::string& seed : *seeds) {
      auto item = Rebuild(seed);
      // A string that gives no item is skipped. Effect-less scrolls on sale are dropped without
      // gems, as the hero does not own them.
      if (!item || (f.kind == CustomSellingItemType::SCROLLS_OTHER && IsEffectlessScroll(item))) continue;
      live.push_back(std::move(item));
    }
  }
}

void PlayerData_24::LoadBags(PlayerEquipment& equipment) {
  // As the worn items: a bag worn now is taken off (unless it holds items, when it stays), not
  // carried on into the loot restored before.
  for (const BagField& f : kBagFields)
    if (auto bag = std::dynamic_pointer_cast<CustomBag>(Rebuild(this->*f.seed))) {
      // Happens only when a bag was rebuilt; otherwise the bag worn now stays in its position.
      equipment.UnequipBag(f.position);
      equipment.EquipBag(bag, f.position);
    }
  // A separate pass, because the unlock flag is set for each position, with or without a saved
  // bag.
  for (const BagField& f : kBagFields)
    equipment.*f.liveUnlocked = UnlockedByLevel(currentLevel, f.requiredLevel, this->*f.unlocked);
}

// Restores in a fixed order: identity, stats and skills first, then the item and world part, and
// the scroll refunds at the end. Each live part may be missing and is then skipped, so tips,
// quests and enemy levels are restored even without a hero.
void PlayerData_24::LoadPlayerFromData() {
  PlayerCharacter* hero = Hero();
  PlayerStats* stats = hero ? hero->Stats() : nullptr;
  PlayerSkills* tree = hero ? hero->skills.Get() : nullptr;
  PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  if (hero) {
    if (playerName) hero->name = *playerName;
    if (playerClass != CharacterClass::NONE) hero->characterClass = playerClass;
    if (stats) LoadStats(*stats, *hero);
    if (tree) LoadSkills(*tree);
  }
  // Declared outside the lambda, which fills it by reference, so the prices are still there once
  // the restore has ended.
  std::vector<std::int32_t> scrollRefunds;
  // Bundled as one call so that it can run either inside the equipment's event suppression or
  // directly.
  auto restore = [&] {
    if (equipment) LoadItems(*equipment, scrollRefunds);
    if (TipManager* tips = TipManager::InstanceIfSet(); tips && tipCompletedSeeds) tips->LoadDataFromSeeds(*tipCompletedSeeds);
    if (CharacterManager* characters = CharacterManager::InstanceIfSet()) {
      // Clearing first keeps levels of a previously loaded character from staying behind a shorter
      // list.
      characters->enemyLevels.fill(0);
      const std::vector<std::int32_t> levels = enemyLevelSeeds.value_or(std::vector<std::int32_t>{});
      // Copies no more than either side holds: three saved levels set the first three entries and
      // leave the others at 0, and a longer list is cut.
      std::copy_n(levels.begin(), std::min(levels.size(), characters->enemyLevels.size()),
                  characters->enemyLevels.begin());
    }
    if (QuestManager* quests = QuestManager::InstanceIfSet()) {
      // The active quest is set before the quest strings are loaded.
      quests->SetActiveQuest(static_cast<QuestId>(activeQuestId));
      quests->LoadDataFromSeeds(questSeeds.value_or(std::vector<std::string>{}),
                                questRewardItemSeeds.value_or(std::vector<Text>{}));
    }
    if (LevelManager::IsInstanceSet()) {
      LevelManager& levels = LevelManager::Instance();
      // A level entered before any dungeon was remembered is the one to return to.
      const bool adoptCurrent =
          levels.lastDungeonLocation == CustomLocation::NONE && levels.currentLocation != CustomLocation::CITY;
      // With nothing remembered and the hero already in a place other than the city, that place
      // wins over the saved one. In the city, or with a dungeon already remembered, the saved
      // value is taken.
      levels.lastDungeonLocation = adoptCurrent ? levels.currentLocation : lastDungeonLocation;
    }
    if (GameData::IsInstanceSet()) GameData::Instance().isBossDefeated = bossDefeated;
    // Leaves the lambda, not the method; the refund step after it is still reached.
    if (!hero) return;
    // A counter only grows from zero.
    EachCounter(*this, *hero, [](const auto& stored, auto& live) { live = stored < 0 ? 0 : stored; });
    // A negative total is read as 0, with a warning, unlike the silent correction of the other
    // counters.
    hero->charTimePlayedInSeconds = Healed("charTimePlayedInSeconds", charTimePlayedInSeconds,
                                           std::max<std::int64_t>(charTimePlayedInSeconds, 0));
    if (playerId) hero->playerId = *playerId;
    hero->hardcore = hardcore;
    // The record's field stays as stored; a hardcore hero below the default index is raised only
    // on the live side.
    hero->enemyPowerLevelIndex =
        hardcore ? std::max(enemyPowerLevelIndex, RPGConst::POWER_LEVEL_DEFAULT_INDEX) : enemyPowerLevelIndex;
    // Comes after LoadItems, so a bag that is taken off here lands after the loot has been
    // replaced.
    if (equipment) LoadBags(*equipment);
    // Every skill takes the values of its restored rank.
    if (tree) tree->SkillsUpdated(tree);
    // Filling up comes after items, bags and skills, so it uses the maximum they leave behind;
    // earlier, a later change of the maximum could leave the hero below full.
    if (stats) {
      if (RPGVital* health = stats->HealthStat()) health->SetCurrentValueToMax();
      if (RPGVital* absorb = stats->AbsorbStat()) absorb->SetCurrentValueToMax();
      if (RPGVital* energy = stats->EnergyStat()) energy->SetCurrentValueToMax();
    }
    if (GuiManager* gui = GuiManager::InstanceIfSet())
      if (UISwitchMenu* tabs = gui->characterTabs.Get()) tabs->UpdateLevelUpText();
  };
  // The wrapper belongs to the equipment, so without one the restore is called directly.
  if (equipment)
    equipment->LoadWithoutEquipEvents(restore);
  else
    restore();
  // Stays outside the restore because it saves: run earlier, it would write a partly restored hero
  // over the record.
  CreditScrollRefunds(scrollRefunds);
}

void PlayerData_24::CreditScrollRefunds(const std::vector<std::int32_t>& gems) {
  // Without refunds there is no extra save and no waiting.
  if (gems.empty()) return;
  // The file without the scrolls goes to disk before the gems reach the wallet: were the game
  // stopped in between, the next load would otherwise find the scrolls and pay them again.
  GameData* data = GameData::InstanceIfSet();
  // Both are needed for the save: the data object writes the file, and the record must be held by
  // a shared_ptr to be handed over. If one is missing, the credit below still takes place.
  if (std::shared_ptr<IPlayerData> self = weak_from_this().lock(); data && self) {
    // The live inventory no longer has the scrolls, so taking it back into the record is what
    // removes them from the file.
    SavePlayerToData();
    data->SavePlayerData(self, true, true, SaveReason::GEMS_ADDED);
    // The wait comes before the wallet is touched, which is what gives the order of file first and
    // gems second.
    SaveIoWorker::Flush(kRefundSaveWaitMs);
  }
  if (InAppPurchaseManager* wallet = FindManager<InAppPurchaseManager>())
    for (const std::int32_t price : gems) wallet->AddGems(price, true, GemPurpose::PLAY);
}

// ---- Save ----

void PlayerData_24::SaveItems(PlayerEquipment& equipment) {
  // The live purse is cast to the record's 32-bit field.
  money = static_cast<std::int32_t>(equipment.money);
  reloadShopItemCount = equipment.reloadShopItemCount;
  // An empty slot writes an absent text, which clears the string of an item worn at the previous
  // save.
  for (const WornField& f : kWornFields) this->*f.seed = SeedOf((equipment.*f.item).get());
  // An absent list has to be created before it can be cleared and filled through the arrow
  // operator.
  if (!lootedItemsSeeds) lootedItemsSeeds.emplace();
  lootedItemsSeeds->clear();
  AppendSeeds(*lootedItemsSeeds, equipment.lootedItems);
  if (!inventoryItemsSeeds) inventoryItemsSeeds.emplace();
  // Without clearing, each save would add the same items again to those already listed.
  inventoryItemsSeeds->clear();
  AppendSeeds(*inventoryItemsSeeds, equipment.inventoryItems);
  for (const ShopField& f : kShopFields) {
    TextList& seeds = this->*f.seeds;
    // Stocks a shop whose list is missing, so the strings read below come from real stock. A
    // present but empty list does not restock.
    if (!seeds) (equipment.*f.generate)(false);
    seeds = equipment.GetShopItemSeeds(f.kind);
  }
}

// Fills the record in stages and can end early: without a hero, or without a health stat, the
// later fields keep their earlier values. Tips and quests are still saved when there is no hero.
void PlayerData_24::SavePlayerToData() {
  if (dataVersion == 0) dataVersion = VERSION;
  PlayerCharacter* hero = Hero();
  const CharacterManager* characters = CharacterManager::InstanceIfSet();
  // The running level is the better source for place, floor and difficulty; GameData's load fields
  // stand in when there is none.
  if (LevelManager::IsInstanceSet()) {
    const LevelManager& levels = LevelManager::Instance();
    location = levels.currentLocation;
    if (GameData::IsInstanceSet()) bossDefeated = GameData::Instance().isBossDefeated;
    lastDungeonLocation = levels.lastDungeonLocation;
    gameLevel = levels.currentFloor;
    difficulty = levels.currentDifficulty;
  } else if (GameData::IsInstanceSet()) {
    // Outside a level the selection's load fields tell the place.
    const GameData& data = GameData::Instance();
    location = data.loadLocation;
    gameLevel = data.loadFloorNumber;
    // A 0 there means nothing was chosen, so the record's difficulty is kept.
    if (static_cast<int>(data.loadDifficulty) != 0) difficulty = data.loadDifficulty;
    bossDefeated = data.isBossDefeated;
  }
  // Covers a difficulty that neither source supplied; a saved record therefore does not keep 0.
  if (static_cast<int>(difficulty) == 0) difficulty = Difficulty::NORMAL;
  if (!hero) {
    // Leaves the build number alone as well, so a change of build is still noticed on the next
    // load.
    SaveWorld(nullptr);
    return;
  }
  playerName = hero->name;
  playerClass = hero->characterClass;
  PlayerStats* stats = hero->Stats();
  if (stats) {
    // Needed before reading, since the level and the stats below are taken from the configured
    // set.
    stats->ConfigureStatsIfNotDoneYet();
    currentLevel = stats->CurrentLevel();
    if (stats->level) currentExp = stats->level->ExpCurrent();
    statPointsToSpent = stats->pointsToSpent;
  } else if (currentLevel == 0) {
    // A record without any level gets 1; one that already has a level keeps it when the stats are
    // missing.
    currentLevel = 1;
  }
  // Ends before items, counters and the build number. Place, name, class and level have been
  // written by now, while the rest stays from the previous save.
  if (!stats || !stats->HealthStat()) {
    engine::Log::Warning("SavePlayerToData - EXIT BECAUSE OF NULL");
    return;
  }
  // Reads the same table as LoadStats and takes the base value, so what is stored is what
  // SetRealBaseValue gets back.
  for (const StatField& f : kStatFields)
    if (const RPGAttribute* stat = f.stat(*stats)) this->*f.field = stat->GetRealBaseValue();
  healthRegeneration = stats->HealthStat()->healthRegeneration;
  permanentStrengthElixirBonus = stats->PermanentStrengthElixirBonus();
  permanentDexterityElixirBonus = stats->PermanentDexterityElixirBonus();
  permanentVitalityElixirBonus = stats->PermanentVitalityElixirBonus();
  permanentIntelligenceElixirBonus = stats->PermanentIntelligenceElixirBonus();
  if (PlayerSkills* tree = hero->skills.Get()) SaveSkills(*tree);
  PlayerEquipment* equipment = hero->equipment.Get();
  // Without equipment the stored items, shops and money remain, rather than being saved as empty.
  if (equipment) SaveItems(*equipment);
  // Writes the whole live array, so the saved list has its full length even if a shorter one was
  // loaded.
  if (characters) enemyLevelSeeds = std::vector<std::int32_t>(characters->enemyLevels.begin(), characters->enemyLevels.end());
  SaveWorld(hero);
  // Set before the power level, which is chosen by this field.
  hardcore = hero->hardcore;
  // A hardcore hero never plays below the default power level; the hero's own value stays.
  enemyPowerLevelIndex = hardcore ? std::max(hero->enemyPowerLevelIndex, RPGConst::POWER_LEVEL_DEFAULT_INDEX)
                                  : hero->enemyPowerLevelIndex;
  if (equipment) {
    // Runs after the level was refreshed above, because the unlock check compares currentLevel
    // with the position's required level.
    for (const BagField& f : kBagFields) {
      this->*f.seed = SeedOf((equipment->*f.bag).get());
      // Reaching the level turns the stored flag on: at or above it, true is saved even if the
      // live flag is still false.
      this->*f.unlocked = UnlockedByLevel(currentLevel, f.requiredLevel, equipment->*f.liveUnlocked);
    }
  }
  // Stamped at the end, so it marks a complete save and lets the next load with the same build
  // keep the shop stock.
  appVersion = CustomPlatformUtils::GetGameBuildNumberVersion();
}

// Also serves the save without a hero: the managers' part comes first and needs none, the counters
// follow only for a real one.
void PlayerData_24::SaveWorld(PlayerCharacter* hero) {
  // Without a TipManager the earlier list stays, so a save at such a time does not lose the
  // completed tips.
  if (TipManager* tips = TipManager::InstanceIfSet()) tipCompletedSeeds = tips->GetDataSeeds();
  if (QuestManager* quests = QuestManager::InstanceIfSet()) {
    activeQuestId = static_cast<std::int32_t>(quests->activeQuestId);
    questSeeds = quests->GetQuestSeeds();
    // Re-evaluates the quest states; rolled reward items keep their stats through the old list.
    questRewardItemSeeds = quests->GetQuestRewardItemSeeds(questRewardItemSeeds.value_or(std::vector<Text>{}));
    // Asked after the reward strings, because that call re-evaluates the quest states; asked
    // earlier, the flags could show the state before it.
    hasAvailableQuests = quests->HasAvailableQuests();
    hasFinishedQuests = quests->HasFinishedQuests();
  }
  // A null hero ends here, leaving the counters, play time and id of the record untouched.
  if (!hero) return;
  EachCounter(*this, *hero, [](auto& stored, const auto& live) { stored = live; });
  // Asks the hero for the current total instead of copying the field that the load filled.
  charTimePlayedInSeconds = hero->GetCharPlayedTimeInSeconds();
  playerId = hero->playerId;
}

}  // namespace game
