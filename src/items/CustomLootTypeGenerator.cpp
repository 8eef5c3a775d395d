/*
 * Decides what enemies, chests, tutorial spots and quest sources yield, and hands the result to
 * the hero. A loot type enters GenerateItems, which fills a list from fixed sets or from the
 * random roll in CreateLoot_New; DropItems then moves that list into the hero's loot, or equips it
 * when it is the test kit. Rarity is rolled around the static rarity of the hero's level, with
 * chances picked by the kind of source and a miss counter kept in GamePrefs. Generating is
 * therefore not free of effects: it can change saved values and play a sound before anything is
 * handed over.
 */
#include "items/CustomLootTypeGenerator.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "foundation/AudioManager.h"
#include "foundation/Probability.h"
#include "items/CustomBag.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "session/ProgressLedger.h"
#include "stats/CharacterStats.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"
#include "world/QuestManager.h"

namespace game {

namespace {

using Gen = CustomItemGenerator;
using L = CustomLootType;
using R = CustomRarity;
using T = CustomItemType;
using ItemList = CustomLootTypeGenerator::ItemList;

// The six chances of one source, in the order GetLootDropRarity takes them.
struct ChanceRow {
  // The rows below fill these fields by position and all six are floats, so a swapped pair would
  // compile unnoticed. The first four are steps relative to the hero's static rarity; unique also
  // scales the elixir chance in CreateLoot_New.
  float minusOne, defaultChance, plusOne, plusTwo, divine5, unique;
};

constexpr ChanceRow kBossRow{CustomLootTypeGenerator::DROP_CHANCE__MINUS_ONE__BOSS_ENEMY,
                             CustomLootTypeGenerator::DROP_CHANCE__DEFAULT__BOSS_ENEMY,
                             CustomLootTypeGenerator::DROP_CHANCE__PLUS_ONE__BOSS_ENEMY,
                             CustomLootTypeGenerator::DROP_CHANCE__PLUS_TWO__BOSS_ENEMY,
                             CustomLootTypeGenerator::DROP_CHANCE__DIVINE_5__BOSS_ENEMY,
                             CustomLootTypeGenerator::DROP_CHANCE__UNIQUE__BOSS_ENEMY};
constexpr ChanceRow kChestRow{CustomLootTypeGenerator::DROP_CHANCE__MINUS_ONE__CHEST,
                              CustomLootTypeGenerator::DROP_CHANCE__DEFAULT__CHEST,
                              CustomLootTypeGenerator::DROP_CHANCE__PLUS_ONE__CHEST,
                              CustomLootTypeGenerator::DROP_CHANCE__PLUS_TWO__CHEST,
                              CustomLootTypeGenerator::DROP_CHANCE__DIVINE_5__CHEST,
                              CustomLootTypeGenerator::DROP_CHANCE__UNIQUE__CHEST};
constexpr ChanceRow kEliteRow{CustomLootTypeGenerator::DROP_CHANCE__MINUS_ONE__ELITE_ENEMY,
                              CustomLootTypeGenerator::DROP_CHANCE__DEFAULT__ELITE_ENEMY,
                              CustomLootTypeGenerator::DROP_CHANCE__PLUS_ONE__ELITE_ENEMY,
                              CustomLootTypeGenerator::DROP_CHANCE__PLUS_TWO__ELITE_ENEMY,
                              CustomLootTypeGenerator::DROP_CHANCE__DIVINE_5__ELITE_ENEMY,
                              CustomLootTypeGenerator::DROP_CHANCE__UNIQUE__ELITE_ENEMY};
constexpr ChanceRow kNormalRow{CustomLootTypeGenerator::DROP_CHANCE__MINUS_ONE__NORMAL_ENEMY,
                               CustomLootTypeGenerator::DROP_CHANCE__DEFAULT__NORMAL_ENEMY,
                               CustomLootTypeGenerator::DROP_CHANCE__PLUS_ONE__NORMAL_ENEMY,
                               CustomLootTypeGenerator::DROP_CHANCE__PLUS_TWO__NORMAL_ENEMY,
                               CustomLootTypeGenerator::DROP_CHANCE__DIVINE_5__NORMAL_ENEMY,
                               CustomLootTypeGenerator::DROP_CHANCE__UNIQUE__NORMAL_ENEMY};

// No enemy is a chest; a boss drops as an elite while the floor is replayed.
const ChanceRow& RowFor(const EnemyCharacter* enemy, bool replay) {
  if (!enemy) return kChestRow;
  if (enemy->IsBossEnemy() && !replay) return kBossRow;
  // The second test catches a boss on a replayed floor, which the line above let through; without
  // it such a boss would fall to the normal chances.
  if (enemy->IsEliteEnemy() || enemy->IsBossEnemy()) return kEliteRow;
  return kNormalRow;
}

// Null before the character manager exists, and callers treat that as having no hero: no random
// roll, no quest object, nothing handed over.
PlayerCharacter* Hero() { return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr; }

PlayerEquipment* HeroEquipment() {
  PlayerCharacter* hero = Hero();
  return hero ? hero->equipment.Get() : nullptr;
}

// NONE stands for missing game data. The class switches then add no class item, though the second
// tutorial drop still takes its branch for everyone but mages.
CharacterClass LoadedClass() {
  return GameData::IsInstanceSet() ? GameData::Instance().loadCharacterClass : CharacterClass::NONE;
}

const CustomLootTypeGenerator* LootComponent() {
  return ItemManager::IsInstanceSet() ? ItemManager::Instance().lootGenerator.Get() : nullptr;
}

// The loot component's own generator setting, else the item manager's.
const CustomItemGenerator* ItemGenerator() {
  // Serves the GenerateItem overload with the two flags, which needs an instance to roll its
  // rarity. The tutorial drops build a generator of their own instead.
  if (!ItemManager::IsInstanceSet()) return nullptr;
  const CustomLootTypeGenerator* loot = LootComponent();
  if (const CustomItemGenerator* own = loot ? loot->itemGenerator.Get() : nullptr) return own;
  return ItemManager::Instance().generator.Get();
}

void PlayUniqueDropSound() {
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("UNIQUE_ITEM_DROPPED");
}

// A free inventory slot when there is one, else the loot list.
void StoreInBagsOrLoot(PlayerEquipment& equipment, const std::shared_ptr<CustomItem>& item) {
  // Asked anew for each item, so a kit larger than the free space fills the inventory first and
  // the remainder goes to the loot list.
  if (equipment.HasEmptyInventorySlot())
    equipment.AddItemToInventory(item);
  else
    equipment.AddLoot(item);
}

void Append(ItemList& items, std::shared_ptr<CustomItem> item) {
  // Dropping null here lets callers pass a generator's result straight in, and keeps the lists
  // built in GenerateItems free of null entries.
  if (item) items.push_back(std::move(item));
}

// The first mines' elite weapon: the class's main damage kind with a guaranteed elemental bonus.
std::shared_ptr<CustomWeapon> ElementalClassWeapon(CharacterClass cls, R rarity) {
  // Handed over by address, so the vector has to live until the chosen generator call returns. An
  // unknown class gives null, which Append ignores.
  std::vector<RPGStatType> elemental{RPGStatType::ElementalDamage};
  switch (cls) {
    case CharacterClass::WARDEN: return Gen::GenerateRandom2hMeleeWeapon(rarity, &elemental);
    case CharacterClass::MAGE: return Gen::GenerateWand(rarity, &elemental);
    case CharacterClass::RANGER: return Gen::GenerateBow(rarity, &elemental);
    default: return nullptr;
  }
}

struct QuestDrop {
  L lootType;
  T itemType;
};
// Read both by IsQuestLoot, to recognise a quest source, and by AddQuestObject, to find its item.
// A quest loot type without a row here would fall to the single random item at the end of
// GenerateItems.
constexpr QuestDrop kQuestDrops[] = {
    {L::QUEST_CHRONICLE_PAGE, T::QUEST_CHRONICLE_PAGE},     {L::QUEST_DWARVEN_CHRONICLE, T::QUEST_DWARVEN_CHRONICLE},
    {L::QUEST_POWER_CRYSTAL, T::QUEST_POWER_CRYSTAL},       {L::QUEST_BONE_SKULL, T::QUEST_BONE_SKULL},
    {L::QUEST_ORB_EMPTY, T::QUEST_ORB_EMPTY},               {L::QUEST_ORB_LIVING_FLAME, T::QUEST_ORB_LIVING_FLAME},
    {L::QUEST_NECRO_SCROLL, T::QUEST_NECRO_SCROLL},         {L::QUEST_DRAGON_HEART, T::QUEST_DRAGON_HEART},
    {L::QUEST_MOLTEN_CORE, T::QUEST_MOLTEN_CORE},           {L::QUEST_STONE_SHARD, T::QUEST_STONE_SHARD},
    {L::QUEST_CYCLOPS_EYE, T::QUEST_CYCLOPS_EYE},           {L::QUEST_TEMPLE_MAP, T::QUEST_TEMPLE_MAP},
    {L::QUEST_CUP_OF_BLOOD, T::QUEST_CUP_OF_BLOOD},         {L::QUEST_HORN_OF_MINOTAUR, T::QUEST_HORN_OF_MINOTAUR},
    {L::QUEST_BLOOD_TALISMAN, T::QUEST_BLOOD_TALISMAN},
};

bool IsQuestLoot(L lootType) {
  for (const QuestDrop& drop : kQuestDrops)
    if (drop.lootType == lootType) return true;
  return false;
}

}  // namespace

const std::vector<RPGStatType>& CustomLootTypeGenerator::forbiddenQuestItemStats() {
  // Built on first use and kept for the rest of the run, so its address can be passed to the armor
  // generators without concern for lifetime.
  static const std::vector<RPGStatType> stats{RPGStatType::Armor};
  return stats;
}

// ---- Dispatch ----

ItemList CustomLootTypeGenerator::GenerateItems(const EnemyCharacter* enemy, CustomLootType lootType) const {
  // The order of adding matters to the single-item GenerateItem, which takes the front: for a
  // quest source that is the random drop if there was one, not the quest object.
  ItemList items;
  switch (lootType) {
    case L::TUTORIAL_LOOT_01:
    case L::TUTORIAL_LOOT_02:
    case L::TUTORIAL_LOOT_03:
    case L::TUTORIAL_LOOT_04: AddTutorialLoot(lootType, items); break;
    // Chests and sarcophagi roll with the chest chances whoever opens them.
    case L::COMMON_CHEST_LOOT:
    case L::BOSS_CHEST_LOOT:
    // Null does two things: RowFor answers with the chest chances, and AddEnemyKey adds no key.
    case L::COMMON_SARCOPHAGUS_LOOT: CreateLoot_New(nullptr, items); break;
    case L::COMMON_BARREL_LOOT:
    case L::COMMON_CERAMIC_POT_LOOT:
    case L::COMMON_ENEMY_LOOT:
    case L::RARE_ENEMY_LOOT:
    // The loot type no longer counts from here on. The enemy object picks the chances, so an elite
    // passed with BOSS_ENEMY_LOOT rolls as an elite, and a barrel without an enemy rolls as a
    // chest.
    case L::BOSS_ENEMY_LOOT: CreateLoot_New(enemy, items); break;
    case L::MINES_1_ELITE_LOOT: AddMinesEliteLoot(enemy, items); break;
    case L::NONE: break;
    case L::TEST_EQUIP: AddTestKit(items); break;
    default:
      if (IsQuestLoot(lootType)) {
        // The quest object comes on top of the ordinary drop and does not depend on how that roll
        // went.
        CreateLoot_New(enemy, items);
        AddQuestObject(lootType, items);
        break;
      }
      // Any other kind (the rare sarcophagus among them): one random item and the enemy's key.
      Append(items, GenerateItem(false, false));
      // CreateLoot_New adds the key for the branches that use it; this one does not pass through
      // there and has to add it itself.
      AddEnemyKey(enemy, items);
      break;
  }
  return items;
}

std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateItem(const EnemyCharacter* enemy,
                                                                  CustomLootType lootType) const {
  // Runs the whole generation and keeps one item, so the miss counter, the once-only mines flag
  // and the sound are affected just as in a full drop.
  ItemList items = GenerateItems(enemy, lootType);
  return items.empty() ? nullptr : items.front();
}

void CustomLootTypeGenerator::AddTutorialLoot(CustomLootType lootType, ItemList& items) const {
  const PlayerEquipment* equipment = HeroEquipment();
  // Without equipment nothing counts as owned, so the hero is offered the full set. The slot is
  // passed along so that a piece already worn counts as well as one carried.
  const auto owns = [&](T type, CustomSlotType slot) { return equipment && equipment->HasItemTypeOrEquipped(type, slot); };
  const CharacterClass cls = LoadedClass();
  const CustomItemGenerator generator;
  const auto tenGold = [] { return Gen::GenerateMoney(T::MONEY, 10); };
  switch (lootType) {
    case L::TUTORIAL_LOOT_01: {
      // Remembered before the potion is added because it also decides about the gold. A mage with
      // neither potion nor wand gets both; with a wand but no potion, just the potion; with both,
      // 10 gold.
      const bool givePotion = !owns(T::POTION, CustomSlotType::POTION);
      if (givePotion) Append(items, Gen::GenerateBasicPotion());
      std::shared_ptr<CustomItem> weapon;
      if (cls == CharacterClass::RANGER && !owns(T::SWORD, CustomSlotType::MAIN_WEAPON))
        weapon = generator.GenerateBasicSword();
      else if (cls == CharacterClass::MAGE && !owns(T::WAND, CustomSlotType::RANGED_WEAPON))
        weapon = generator.GenerateBasicWand();
      else if (cls == CharacterClass::WARDEN && !owns(T::MACE, CustomSlotType::MAIN_WEAPON))
        weapon = generator.GenerateBasicMace();
      // Gold stands in for a weapon already owned, but only when no potion came either.
      if (weapon)
        Append(items, weapon);
      else if (!givePotion)
        Append(items, tenGold());
      break;
    }
    case L::TUTORIAL_LOOT_02:
      // Every class but the mage takes the shield side, including NONE. Here gold replaces an
      // owned piece directly, without the potion condition of the first drop.
      if (cls == CharacterClass::MAGE)
        Append(items, owns(T::BOOK, CustomSlotType::OFFHAND) ? std::shared_ptr<CustomItem>(tenGold())
                                                             : generator.GenerateBasicBook());
      else
        Append(items, owns(T::SHIELD, CustomSlotType::OFFHAND) ? std::shared_ptr<CustomItem>(tenGold())
                                                               : generator.GenerateBasicShield());
      break;
    case L::TUTORIAL_LOOT_03:
      // No gold stands in here: a hero who already owns the piece, or has no known class, gets an
      // empty list, and DropItems reports false for it. Helmet and shoulders are generated with
      // Armor as a forbidden stat.
      if (cls == CharacterClass::RANGER && !owns(T::BOW, CustomSlotType::RANGED_WEAPON))
        Append(items, generator.GenerateBasicBow());
      else if (cls == CharacterClass::MAGE && !owns(T::HELMET, CustomSlotType::HELMET))
        Append(items, Gen::GenerateHelmet(R::BASIC, CustomArmorType::LIGHT, &forbiddenQuestItemStats()));
      else if (cls == CharacterClass::WARDEN && !owns(T::SHOULDERS, CustomSlotType::SHOULDERS))
        Append(items, Gen::GenerateShoulders(R::BASIC, CustomArmorType::HEAVY, &forbiddenQuestItemStats()));
      break;
    case L::TUTORIAL_LOOT_04: {
      // An enchanted item counts like a scroll, since a scroll already used is no longer in the
      // bags. The 150 gold is tied to the scroll, while the chest piece below is decided
      // separately.
      const bool hasScroll = equipment && (equipment->HasItemType(T::ENCHANT_SCROLL) || equipment->HasEnchantedItem());
      if (!hasScroll) {
        std::vector<RPGStatType> vitality{RPGStatType::Vitality};
        Append(items, Gen::GenerateEnchantScroll(R::COMMON, &vitality, CustomItemEffect::NONE));
        Append(items, Gen::GenerateMoney(T::MONEY, 150));
      }
      const bool knownClass =
          cls == CharacterClass::RANGER || cls == CharacterClass::WARDEN || cls == CharacterClass::MAGE;
      if (knownClass && !owns(T::ARMOR, CustomSlotType::ARMOR))
        Append(items, Gen::GenerateChest(R::UNCOMMON,
                                         cls == CharacterClass::MAGE ? CustomArmorType::LIGHT : CustomArmorType::MEDIUM));
      break;
    }
    default: break;
  }
}

void CustomLootTypeGenerator::AddMinesEliteLoot(const EnemyCharacter* enemy, ItemList& items) const {
  // Null when no level manager is set; the condition below then fails and the ordinary roll is
  // used.
  const DifficultySetting* difficulty = LevelManager::IsInstanceSet() ? LevelManager::GetCurrentDifficulty() : nullptr;
  // Once per device, and only on the first difficulty.
  if (!GamePrefs::LoadBool(GamePrefKey::MINES_1_ELITE_LOOT_DROPPED_ONCE) && difficulty &&
      difficulty->name == Difficulty::NORMAL) {
    Append(items, ElementalClassWeapon(LoadedClass(), R::UNCOMMON));
    // Saved when the drop is generated, not when it is picked up, so the next call takes the
    // ordinary roll even if this list is never handed over.
    GamePrefs::SaveBool(GamePrefKey::MINES_1_ELITE_LOOT_DROPPED_ONCE, true);
    return;
  }
  CreateLoot_New(enemy, items);
}

void CustomLootTypeGenerator::AddTestKit(ItemList& items) {
  // Weapons of the warden and ranger use the full static rarity of the hero's level; everything
  // else, the mage's book and wand included, is one step lower.
  const R full = Gen::GetStaticRarity(CharacterManager::GetPlayerCharacterLevel());
  const R r = CustomItemUtils::GetLesserRarity(full);
  const CustomArmorType weight = Gen::GetArmorTypeBasedOnClass();
  Append(items, Gen::GeneratePotion(r));
  Append(items, Gen::GenerateRing(r));
  Append(items, Gen::GenerateAmulet(r));
  Append(items, Gen::GenerateHelmet(r, weight));
  Append(items, Gen::GenerateChest(r, weight));
  Append(items, Gen::GenerateBoots(r, weight));
  Append(items, Gen::GenerateGloves(r, weight));
  Append(items, Gen::GenerateShoulders(r, weight));
  Append(items, Gen::GenerateBelt(r, weight));
  Append(items, Gen::GenerateBag(r));
  switch (LoadedClass()) {
    case CharacterClass::WARDEN:
      // DropItems equips in list order, so of two usable pieces for one slot the later stays worn.
      // The mace follows the axe and ends up in hand, with the shield after it.
      Append(items, Gen::GenerateTwoHandedAxe(full));
      Append(items, Gen::GenerateMace(full));
      Append(items, Gen::GenerateShield(r));
      break;
    case CharacterClass::RANGER:
      Append(items, Gen::GenerateSword(full));
      Append(items, Gen::GenerateBow(full));
      Append(items, Gen::GenerateShield(r));
      break;
    case CharacterClass::MAGE:
      Append(items, Gen::GenerateBook(r));
      Append(items, Gen::GenerateWand(r));
      break;
    default: break;
  }
}

// Adds at most one item, as each loot type has a single row in the table. Without a hero nothing
// is added, while a hero without equipment counts as lacking the item.
void CustomLootTypeGenerator::AddQuestObject(CustomLootType lootType, ItemList& items) {
  const PlayerCharacter* hero = Hero();
  for (const QuestDrop& drop : kQuestDrops) {
    if (drop.lootType != lootType) continue;
    // The dragon heart drops whenever the hero lacks one, whatever the quests say.
    const bool wanted = drop.itemType == T::QUEST_DRAGON_HEART
                            ? hero && !(hero->equipment && hero->equipment->HasItemType(T::QUEST_DRAGON_HEART))
                            : RequiresQuestDrop(hero, drop.itemType);
    if (wanted) Append(items, Gen::GenerateQuestItem(drop.itemType));
  }
}

void CustomLootTypeGenerator::AddEnemyKey(const EnemyCharacter* enemy, ItemList& items) {
  // Independent of any roll: CreateLoot_New calls this even when there is no hero or the rarity
  // came out as NONE.
  if (enemy && enemy->dropKeyType != T::NONE) Append(items, GenerateKey(enemy->dropKeyType));
}

// ---- The random drop ----

CustomRarity CustomLootTypeGenerator::CreateLoot_New(const EnemyCharacter* enemy, ItemList& items) const {
  // The returned rarity describes the main roll only. NONE does not mean an empty list, since an
  // elixir or a key may still have been added.
  CustomRarity rarity = R::NONE;
  if (PlayerCharacter* hero = Hero()) {
    CharacterStats* stats = hero->Stats();
    const float magicFind = stats && stats->MagicFindStat() ? static_cast<float>(stats->MagicFindStat()->Value()) : 0.0f;
    const int level = CharacterManager::GetPlayerCharacterLevel();
    const bool startLevel = LevelManager::IsStartLevel();
    const bool replay = ProgressLedger::IsReplayNow();
    // The start level switches off unique drops here and the elixir below. It also keeps the miss
    // counter still, because that is raised only where uniques are allowed.
    rarity = GetRarityBasedOnEnemy(enemy, level, magicFind, !startLevel, replay);
    if (rarity == R::UNIQUE) {
      const PlayerEquipment* equipment = hero->equipment.Get();
      Append(items, Gen::GenerateRandomUniqueScroll(equipment ? equipment->GetAvailableItemEffects()
                                                              : std::vector<CustomItemEffect>{}));
      PlayUniqueDropSound();
    } else if (rarity != R::NONE) {
      // The kind is drawn before the bag and scroll rolls, whichever wins.
      const int kind = Probability::RandomFromRange(0, 2);
      // The scroll is rolled only after the bag has failed, so its real share is smaller than its
      // chance: at 10 percent for each, bags would come in 10 of 100 drops and scrolls in 9.
      // Ordinary gear fills what is left.
      if (Probability::RollPercent(DROP_CHANCE__BAG, magicFind))
        Append(items, Gen::GenerateBag(rarity));
      else if (Probability::RollPercent(DROP_CHANCE__DISENCHANT_SCROLL, magicFind))
        Append(items, Gen::GenerateDisenchantScroll());
      else if (kind == 0)
        Append(items, Gen::GenerateRandomWeaponOrShield(false, rarity));
      else if (kind == 1)
        Append(items, Gen::GenerateRandomArmor(false, rarity));
      else
        Append(items, Gen::GenerateRandomAccessoryOrPotion(false, rarity));
    }
    // A separate roll that ignores the rarity above, so an elixir can accompany a unique scroll or
    // come alone. Its chance is the source's unique chance times the factor, which means a
    // replayed boss uses the elite value here too.
    if (!startLevel && Probability::RollPercent(ELIXIR_CHANCE_FACTOR * RowFor(enemy, replay).unique, magicFind)) {
      Append(items, CustomPermanentStatElixir::CreateRandom(hero->characterClass));
      PlayUniqueDropSound();
    }
  }
  AddEnemyKey(enemy, items);
  return rarity;
}

CustomRarity CustomLootTypeGenerator::GetRarityBasedOnEnemy(const EnemyCharacter* enemy, int currentPlayerLevel,
                                                            float magicFindBonus, bool uniqueAllowed,
                                                            bool replay) const {
  // The same row lookup as for the elixir, so both rolls of one drop agree on the kind of source.
  // The six values must be passed in the parameter order of GetLootDropRarity.
  const ChanceRow& row = RowFor(enemy, replay);
  return GetLootDropRarity(row.minusOne, row.defaultChance, row.plusOne, row.plusTwo, row.divine5, row.unique,
                           currentPlayerLevel, magicFindBonus, uniqueAllowed, replay);
}

CustomRarity CustomLootTypeGenerator::GetLootDropRarity(float minusOneChance, float defaultChance, float plusOneChance,
                                                        float plusTwoChance, float divine5Chance, float uniqueChance,
                                                        int currentPlayerLevel, float magicFindBonus,
                                                        bool uniqueAllowed, bool replay) const {
  R d = Gen::GetStaticRarity(currentPlayerLevel);
  R minus = CustomItemUtils::GetLesserRarity(d);
  R plus1 = CustomItemUtils::GetHigherRarity(d);
  R plus2 = CustomItemUtils::GetHigherRarity(plus1);
  // At the top of the ladder the tiers stay four steps wide.
  if (d == R::DIVINE_3 || d == R::DIVINE_4 || d == R::DIVINE_5) {
    // Heroes at DIVINE_3, DIVINE_4 and DIVINE_5 all share this one ladder. Without it a DIVINE_5
    // hero's default result would be DIVINE_5, which the last line turns into DIVINE_4, and the
    // steps above would have no room.
    minus = R::DIVINE_2;
    d = R::DIVINE_3;
    plus1 = R::DIVINE_4;
    plus2 = R::DIVINE_5;
  }
  if (uniqueAllowed) {
    // A success returns before the counter is touched, so a lucky unique neither raises nor clears
    // the count of misses.
    if (Probability::RollPercent(uniqueChance, magicFindBonus)) return R::UNIQUE;
    // The pity counter is shared by every hero on the device; replays neither raise nor spend it.
    if (!replay) {
      const std::int64_t misses = GamePrefs::IncrementLong(GamePrefKey::UNIQUE_SCROLL_UNSUCCESSFULL_DROP_COUNT);
      // Based on the normal enemy's unique chance whatever the source was, so misses from chests
      // and bosses count the same. With a threshold of 200, a count of 201 pays out and starts
      // again from 0.
      const int threshold = Probability::GetRollPercentMaxAttemptTreshold(DROP_CHANCE__UNIQUE__NORMAL_ENEMY, magicFindBonus);
      if (misses > threshold) {
        engine::Log::Info("Unsuccesful treshold reached. Dropping unique: " + std::to_string(misses));
        GamePrefs::SaveLong(GamePrefKey::UNIQUE_SCROLL_UNSUCCESSFULL_DROP_COUNT, 0);
        return R::UNIQUE;
      }
    }
  }
  // The checks on the ladder come first, so no roll is made for a hero whose best step lies below
  // DIVINE_5. After the adjustment above plus2 is DIVINE_5, which opens this roll to all three top
  // rarities.
  if ((plus2 == R::DIVINE_5 || plus1 == R::DIVINE_5 || d == R::DIVINE_5) &&
      Probability::RollPercent(divine5Chance, magicFindBonus))
    return R::DIVINE_5;
  // Rolled from the best step down, first success wins, so each chance applies only to what the
  // earlier ones left. Chances of 10, 20, 50 and 50 would give plus2 in 10 percent of rolls, plus1
  // in 18, the default in 36, minus in 18 and NONE in the last 18.
  R chosen = R::NONE;
  if (Probability::RollPercent(plusTwoChance, magicFindBonus))
    chosen = plus2;
  else if (Probability::RollPercent(plusOneChance, magicFindBonus))
    chosen = plus1;
  else if (Probability::RollPercent(defaultChance, magicFindBonus))
    chosen = d;
  else if (Probability::RollPercent(minusOneChance, magicFindBonus))
    chosen = minus;
  // DIVINE_5 comes only from its own roll.
  return chosen == R::DIVINE_5 ? R::DIVINE_4 : chosen;
}

// ---- Class-level operations ----

ItemList CustomLootTypeGenerator::PrepareDropItems(const EnemyCharacter* enemy, CustomLootType lootType) {
  // Needs the loot component held by the item manager; without it the list is empty, and handing
  // that over reports false.
  const CustomLootTypeGenerator* loot = LootComponent();
  return loot ? loot->GenerateItems(enemy, lootType) : ItemList{};
}

bool CustomLootTypeGenerator::DropItems(const EnemyCharacter* enemy, CustomLootType lootType) {
  // Generating and handing over are separate steps, so a caller may also prepare a list early and
  // pass it to the other overload later.
  const ItemList items = PrepareDropItems(enemy, lootType);
  return DropItems(lootType, &items);
}

bool CustomLootTypeGenerator::DropItems(CustomLootType lootType, const ItemList* items) {
  // False also covers a missing list or a hero without equipment; true means that at least one
  // item that is not null was passed on.
  if (!items) return false;
  PlayerEquipment* equipment = HeroEquipment();
  if (!equipment) return false;
  const bool testKit = lootType == L::TEST_EQUIP;
  // The test kit replaces everything the hero wears.
  if (testKit) equipment->ClearEquipment();
  bool handed = false;
  for (const std::shared_ptr<CustomItem>& item : *items) {
    if (!item) continue;
    // Set before the item is placed, so it counts pieces that were equipped, stored or added to
    // the loot alike.
    handed = true;
    if (!testKit) {
      equipment->AddLoot(item);
      engine::Log::Info("Item dropped " + ToString(item->GetRarity()) + " item: " + item->ItemName());
      continue;
    }
    // A bag has no worn slot of its own: it waits in the inventory for a bag position.
    if (auto wearable = std::dynamic_pointer_cast<CustomEquipment>(item);
        wearable && wearable->CanUse() && !std::dynamic_pointer_cast<CustomBag>(item)) {
      // Two kit pieces may share a slot (a Warden's axe and mace): the one taken off is kept.
      if (std::shared_ptr<CustomEquipment> replaced = equipment->UnequipItem(wearable->slotType))
        StoreInBagsOrLoot(*equipment, replaced);
      // The slot was emptied just above and the old piece stored, so nothing worn is overwritten
      // here.
      equipment->EquipItem(wearable);
    } else {
      // Takes the bags, whatever the hero cannot use and anything that is not equipment.
      StoreInBagsOrLoot(*equipment, item);
    }
  }
  return handed;
}

std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateItem(bool lesserRarity, bool boss) {
  const CustomItemGenerator* generator = ItemGenerator();
  if (!generator) return nullptr;
  // The rarity comes from the generator itself, so neither the chance rows nor the miss counter
  // play a part. A boss drop is raised one step and the lesser flag lowers one; with both set, the
  // two steps cancel out inside the ladder.
  R rarity = generator->GetRarity(boss);
  if (boss) rarity = CustomItemUtils::GetHigherRarity(rarity);
  if (lesserRarity) rarity = CustomItemUtils::GetLesserRarity(rarity);
  return generator->GenerateRandomDrop(boss, rarity);
}

void CustomLootTypeGenerator::DropItem(bool lesserRarity, bool boss) {
  std::shared_ptr<CustomItem> item = GenerateItem(lesserRarity, boss);
  PlayerEquipment* equipment = HeroEquipment();
  // Either part may be missing, and then the item is dropped silently: no loot, no log line.
  if (!item || !equipment) return;
  equipment->AddLoot(item);
  engine::Log::Info("Item dropped " + ToString(item->GetRarity()) + " item: " + item->ItemName());
}

std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateKey(CustomItemType keyType) {
  return Gen::GenerateKey(keyType);
}

// Gives the key straight to the hero without an enemy, unlike AddEnemyKey, which only adds it to a
// list for a later hand-over.
void CustomLootTypeGenerator::DropKey(CustomItemType keyType) {
  std::shared_ptr<CustomItem> key = GenerateKey(keyType);
  PlayerEquipment* equipment = HeroEquipment();
  if (!key || !equipment) return;
  equipment->AddLoot(key);
  engine::Log::Info("Received item: " + key->ItemName());
}

bool CustomLootTypeGenerator::RequiresQuestDrop(const PlayerCharacter* player, CustomItemType itemType) {
  // An owned copy blocks the drop, so a quest source yields no second one while the first is held.
  // A player without equipment passes this test and depends on the quest check alone.
  if (!player || (player->equipment && player->equipment->HasItemType(itemType))) return false;
  return QuestManager::IsInstanceSet() && QuestManager::Instance().HasOpenQuestWithItemRequired(itemType);
}

// This and the makers below create their item unconditionally; the ownership and quest checks
// belong to AddQuestObject, so a caller has to make them itself if they matter.
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestChroniclePage() { return Gen::GenerateQuestItem(T::QUEST_CHRONICLE_PAGE); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestDwarvenChronicle() { return Gen::GenerateQuestItem(T::QUEST_DWARVEN_CHRONICLE); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestPowerCrystal() { return Gen::GenerateQuestItem(T::QUEST_POWER_CRYSTAL); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestBoneSkull() { return Gen::GenerateQuestItem(T::QUEST_BONE_SKULL); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestOrbEmpty() { return Gen::GenerateQuestItem(T::QUEST_ORB_EMPTY); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestOrbLivingFlame() { return Gen::GenerateQuestItem(T::QUEST_ORB_LIVING_FLAME); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestNecroScroll() { return Gen::GenerateQuestItem(T::QUEST_NECRO_SCROLL); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestDragonHeart() { return Gen::GenerateQuestItem(T::QUEST_DRAGON_HEART); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestMoltenCore() { return Gen::GenerateQuestItem(T::QUEST_MOLTEN_CORE); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestStoneShard() { return Gen::GenerateQuestItem(T::QUEST_STONE_SHARD); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestCyclopsEye() { return Gen::GenerateQuestItem(T::QUEST_CYCLOPS_EYE); }
// This kind has no row in kQuestDrops, so no loot type handled by AddQuestObject produces it.
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestCyclopsEyeCapsule() { return Gen::GenerateQuestItem(T::QUEST_CYCLOPS_EYE_CAPSULE); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestTempleMap() { return Gen::GenerateQuestItem(T::QUEST_TEMPLE_MAP); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestCupOfBlood() { return Gen::GenerateQuestItem(T::QUEST_CUP_OF_BLOOD); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestHornOfMinotaur() { return Gen::GenerateQuestItem(T::QUEST_HORN_OF_MINOTAUR); }
std::shared_ptr<CustomItem> CustomLootTypeGenerator::GenerateQuestBloodTalisman() { return Gen::GenerateQuestItem(T::QUEST_BLOOD_TALISMAN); }

// ---- Stat elixirs ----

std::shared_ptr<CustomPermanentStatElixir> CustomPermanentStatElixir::CreateRandom(CharacterClass playerClass) {
  const T favoured = GetFavoredElixirType(playerClass);
  // The class's own stat twice, then every other once.
  std::vector<T> pool;
  // With five elixir types, the favoured one among them, the pool has six entries and the favoured
  // type is drawn in two of six cases. A class without a favourite gets NONE here, and the loop
  // then enters each type once at equal odds.
  if (favoured != T::NONE) pool = {favoured, favoured};
  for (T type : AllElixirTypes())
    if (type != favoured) pool.push_back(type);
  return std::make_shared<CustomPermanentStatElixir>(Probability::GetRandomItem(pool), 0);
}

}  // namespace game
