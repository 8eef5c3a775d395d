/*
 * Reads the item looks from a text file, checks them and hands them to an item manager. A fixed
 * table of holders ties each name in the file to a member of the manager, and loading, checking
 * and handing out all go through it. Load turns each line into an entry and refuses the file
 * unless every holder has its basic look. GiveTo then empties the collections, places a copy of
 * each entry and builds the rarity pools last. The loaded content is kept in the current runtime,
 * so later managers there reuse it without reading the file again.
 */
#include "items/ItemLookContent.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/core/Runtime.h"
#include "foundation/ContentReader.h"
#include "items/ItemManager.h"

namespace game {

namespace {

using Reader = ContentReader<ItemLookContentError>;

// Where a holder's looks go in the manager: a collection with its rarity pools, a weight of an
// armour collection, or one single look.
struct Holder {
  // Must be unique in the table, as the lookup by name stops at the first match. Beside it a row
  // sets exactly one target: collection, armour together with weight, single, or key.
  const char* name;
  IconModelCollection ItemManager::*collection = nullptr;
  ArmorCollection ItemManager::*armour = nullptr;
  IconModelCollection ArmorCollection::*weight = nullptr;
  ItemIconModelPtr ItemManager::*single = nullptr;
  int key = -1;  // the position in the key collection
};

const std::vector<Holder>& Holders() {
  using M = ItemManager;
  // Built on the first call and never changed afterwards, so pointers to its rows stay valid.
  static const std::vector<Holder> holders = [] {
    std::vector<Holder> all = {
        {"sword", &M::swordCollection},
        {"axe", &M::axeCollection},
        {"mace", &M::maceCollection},
        {"two_handed_sword", &M::twoHandedSwordCollection},
        {"two_handed_hammer", &M::twoHandedHammerCollection},
        {"two_handed_axe", &M::twoHandedAxeCollection},
        {"bow", &M::bowCollection},
        {"wand", &M::staffCollection},
        {"shield", &M::shieldCollection},
        {"book", &M::bookCollection},
        {"amulet", &M::amuletCollection},
        {"ring", &M::ringCollection},
        {"potion", &M::potionCollection},
        {"bag", &M::bagCollection},
        {"enchant_scroll", &M::enchantScrollCollection},
    };
    // Each armour kind in its three weights.
    ArmorCollection M::*const armours[] = {&M::helmetCollection, &M::shouldersCollection, &M::armorCollection,
                                           &M::glovesCollection, &M::beltCollection,      &M::bootsCollection};
    // The order must follow the armour members above, each as light, medium, heavy, because the
    // loop below pairs them by counting. Name 4, "shoulders_medium", meets member 1 (4 / 3) and
    // weight 1 (4 % 3). A swapped name would send looks to the wrong armour without an error.
    static constexpr const char* kArmourNames[] = {
        "helmet_light",    "helmet_medium",    "helmet_heavy",    "shoulders_light", "shoulders_medium",
        "shoulders_heavy", "armor_light",      "armor_medium",    "armor_heavy",     "gloves_light",
        "gloves_medium",   "gloves_heavy",     "belt_light",      "belt_medium",     "belt_heavy",
        "boots_light",     "boots_medium",     "boots_heavy"};
    std::size_t n = 0;
    for (ArmorCollection M::*member : armours)
      for (IconModelCollection ArmorCollection::*weight :
           {&ArmorCollection::light, &ArmorCollection::medium, &ArmorCollection::heavy})
        all.push_back({kArmourNames[n++], nullptr, member, weight});
    const std::pair<const char*, ItemIconModelPtr M::*> singles[] = {
        {"inventory_bag", &M::inventoryBag},
        {"disenchant_scroll", &M::disenchantScroll},
        {"ankh_of_resurrection", &M::ankhOfResurrection},
        {"elixir_of_dexterity", &M::elixirOfDexterity},
        {"elixir_of_strength", &M::elixirOfStrength},
        {"elixir_of_intelligence", &M::elixirOfIntelligence},
        {"elixir_of_vitality", &M::elixirOfVitality},
        {"money", &M::coins},
        {"gem", &M::gem},
        {"quest_chronicle_page", &M::chroniclePage},
        {"quest_dwarven_chronicle", &M::dwarvenChronicle},
        {"quest_power_crystal", &M::powerCrystal},
        {"quest_bone_skull", &M::boneSkull},
        {"quest_orb_empty", &M::orbEmpty},
        {"quest_orb_living_flame", &M::orbLivingFlame},
        {"quest_necro_scroll", &M::necroScroll},
        {"quest_dragon_heart", &M::dragonHeart},
        {"quest_molten_core", &M::moltenCore},
        {"quest_stone_shard", &M::stoneShard},
        {"quest_cyclops_eye", &M::cyclopsEye},
        {"quest_cyclops_eye_capsule", &M::cyclopsEyeCapsule},
        {"quest_temple_map", &M::templeMap},
        {"quest_cup_of_blood", &M::cupOfBlood},
        {"quest_horn_of_minotaur", &M::hornOfMinotaur},
        {"quest_blood_talisman", &M::bloodTalisman},
    };
    for (const auto& [name, member] : singles) all.push_back({name, nullptr, nullptr, nullptr, member});
    // The order of the names sets the positions: exit 0, gold 1, silver 2, bronze 3.
    int key = 0;
    for (const char* name : {"key_exit", "key_gold", "key_silver", "key_bronze"})
      all.push_back({name, nullptr, nullptr, nullptr, nullptr, key++});
    return all;
  }();
  return holders;
}

const Holder* FindHolder(const std::string& name) {
  const auto& holders = Holders();
  const auto found = std::find_if(holders.begin(), holders.end(), [&](const Holder& h) { return name == h.name; });
  return found == holders.end() ? nullptr : &*found;
}

// True for the holders that may have rarity pools besides their basic look.
bool IsCollection(const Holder& h) { return h.collection || h.armour; }

// An armour holder takes two steps: first the armour kind in the manager, then the weight inside
// it. Null for a holder of one look.
IconModelCollection* CollectionOf(ItemManager& items, const Holder& h) {
  if (h.collection) return &(items.*h.collection);
  if (h.armour) return &((items.*h.armour).*h.weight);
  return nullptr;
}

// Returns the address of the manager's slot, so the caller can replace the look in it. Null for a
// collection holder.
ItemIconModelPtr* SingleOf(ItemManager& items, const Holder& h) {
  if (h.single) return &(items.*h.single);
  if (h.key >= 0) return &items.keyCollection[static_cast<std::size_t>(h.key)];
  return nullptr;
}

// A collection's rarity lists; their order in the file is each look's icon index, kept in saves.
std::vector<ItemIconModelPtr>* PoolOf(IconModelCollection& c, const std::string& pool) {
  // "basic" is not among these names; callers deal with it before they ask for a list.
  if (pool == "common") return &c.common;
  if (pool == "uncommon") return &c.uncommon;
  if (pool == "rare") return &c.rare;
  if (pool == "epic") return &c.epic;
  if (pool == "legendary") return &c.legendary;
  if (pool == "heroic") return &c.heroic;
  return nullptr;
}

bool IsPool(const std::string& pool) {
  // Asks PoolOf with an empty collection so that the pool names stand in one place. The pointer is
  // only compared with null, as it points into the local probe.
  IconModelCollection probe;
  return PoolOf(probe, pool) != nullptr;
}

// A save string holds a name key of up to 99 characters and a description key of up to 999.
std::string Key(const Reader& r, const std::string& word, std::size_t most, const char* what) {
  // A line must have all its words, so "-" stands for a key left out and becomes an empty one.
  if (word == "-") return std::string();
  if (word.size() > most)
    r.Fail(std::string(what) + " \"" + word.substr(0, 20) + "...\" is longer than the " + std::to_string(most) +
           " characters a save string holds");
  return word;
}

// Empty until ForRuntime first loads the content.
struct ItemLookContentHolder {
  std::optional<ItemLookContent> content;
};

}  // namespace

// An empty file fails as well, since no holder then has its basic look.
ItemLookContent ItemLookContent::Load(const std::string& folder) {
  ItemLookContent content;
  Reader r(folder + "/" + FILE_NAME);
  std::set<std::string> withBasic;
  std::vector<std::string> words;
  while (r.Next(words)) {
    const Holder* holder = FindHolder(words[0]);
    // The lines below use the holder and words 1 to 5 unchecked, so they rely on Fail not
    // returning.
    if (!holder) r.Fail("unknown item look holder \"" + words[0] + "\"");
    if (words.size() != 6)
      r.Fail("\"" + words[0] + "\" takes 5 values: pool, icon, model, name key, description key");
    const std::string& pool = words[1];
    if (pool == "basic") {
      // The set refuses a repeated basic look and, after the last line, shows which holders never
      // had one.
      if (!withBasic.insert(words[0]).second) r.Fail("a second basic look of \"" + words[0] + "\"");
    } else if (!IsCollection(*holder)) {
      r.Fail("\"" + words[0] + "\" holds one look: its pool is basic, not \"" + pool + "\"");
    } else if (!IsPool(pool)) {
      r.Fail("unknown look pool \"" + pool + "\" (basic, common, uncommon, rare, epic, legendary or heroic)");
    }
    Entry entry{words[0], pool, {}};
    entry.look.icon = words[2];
    entry.look.modelIndex = r.Int(words[3], 0, 9999);
    // Own and default key start out the same, so an item whose own key is blank falls back to the
    // name given here.
    entry.look.translationKey = entry.look.defaultTranslationKey = Key(r, words[4], 99, "name key");
    entry.look.descriptionKey = entry.look.defaultDescriptionKey = Key(r, words[5], 999, "description key");
    content.entries.push_back(std::move(entry));
  }
  // Every kind needs its look: an item without one would show blank.
  for (const Holder& holder : Holders())
    if (!withBasic.count(holder.name)) throw ItemLookContentError(r.path() + ": no basic look of \"" + holder.name + "\"");
  return content;
}

std::string ItemLookContent::DefaultFolder() { return AssetsFolder() + "/" + FOLDER; }

const ItemLookContent& ItemLookContent::ForRuntime() {
  ItemLookContentHolder& holder = engine::Runtime::Current().Service<ItemLookContentHolder>();
  // If Load throws, the content stays empty and the next call tries again.
  if (!holder.content) holder.content = Load(DefaultFolder());
  return *holder.content;
}

const std::vector<std::string>& ItemLookContent::HolderNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const Holder& holder : Holders()) all.emplace_back(holder.name);
    return all;
  }();
  return names;
}

void ItemLookContent::GiveTo(ItemManager& items) const {
  // Emptying first lets a second call replace the looks instead of appending them to the old
  // lists. Single looks need no emptying, as assignment overwrites them.
  for (const Holder& holder : Holders())
    if (IconModelCollection* collection = CollectionOf(items, holder)) *collection = IconModelCollection{};
  for (const Entry& entry : entries) {
    const Holder* holder = FindHolder(entry.holder);
    if (!holder) continue;
    // The manager gets its own copy: Init writes the icon index into the basic look, and the
    // content kept for the runtime must not change with it.
    ItemIconModelPtr look = std::make_shared<ItemIconModel>(entry.look);
    if (ItemIconModelPtr* single = SingleOf(items, *holder)) {
      *single = std::move(look);
    } else if (IconModelCollection* collection = CollectionOf(items, *holder)) {
      if (entry.pool == "basic") collection->basic = std::move(look);
      else if (std::vector<ItemIconModelPtr>* pool = PoolOf(*collection, entry.pool)) pool->push_back(std::move(look));
    }
  }
  // Pools are clones of the lists, so they are built only when every entry is placed; a look added
  // later would be missing from them. Each armour weight is a holder of its own and is built here
  // too.
  for (const Holder& holder : Holders())
    if (IconModelCollection* collection = CollectionOf(items, holder)) collection->Init();
}

void AssembleItemManager(ItemManager& items) {
  items.generator = engine::Ref<CustomItemGenerator>(&items.sceneObject().AddComponent<CustomItemGenerator>());
  items.lootGenerator =
      engine::Ref<CustomLootTypeGenerator>(&items.sceneObject().AddComponent<CustomLootTypeGenerator>());
  // Both generators must exist by now; the loot generator works with the same item generator as
  // the manager.
  items.lootGenerator->itemGenerator = items.generator;
  // The game's own start refuses a data folder without looks (the content check).
  std::error_code ec;
  // With the error code a path that can't be read counts as no file instead of throwing, and the
  // manager stays without looks. A file that is there but faulty still throws from Load.
  if (std::filesystem::is_regular_file(ItemLookContent::DefaultFolder() + "/" + ItemLookContent::FILE_NAME, ec))
    ItemLookContent::ForRuntime().GiveTo(items);
}

}  // namespace game
