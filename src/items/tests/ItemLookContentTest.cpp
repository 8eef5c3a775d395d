// The item looks of the game's content: every kind the game makes or loads finds its look in the
// item manager as the gameplay scene places it, and a broken file names its file and line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "items/ItemLookContent.h"
#include "items/ItemManager.h"

namespace game {
namespace {

using T = CustomItemType;

TEST(ItemLookContent, TheGamesManagerHasALookForEveryKindItCanMakeOrLoad) {
  engine::Runtime rt;
  ItemManager& items = rt.CreateObject("ItemManager").AddComponent<ItemManager>();
  AssembleItemManager(items);
  // Both generators must be set as well as the looks, and the test stops here if either is
  // missing.
  ASSERT_TRUE(items.generator && items.lootGenerator);
  // This list is kept by hand, so a new kind is covered only once it is added here. Armour pieces
  // are left out because their looks also depend on weight, and they have their own loop below.
  const T unweighted[] = {T::POTION, T::AMULET, T::RING, T::SHIELD, T::BOW, T::SWORD, T::AXE, T::MACE,
                          T::TWO_HANDED_SWORD, T::TWO_HANDED_HAMMER, T::TWO_HANDED_AXE, T::WAND, T::BOOK,
                          T::ENCHANT_SCROLL, T::BAG, T::KEY_EXIT, T::KEY_GOLD, T::KEY_SILVER, T::KEY_BRONZE,
                          T::QUEST_CHRONICLE_PAGE, T::QUEST_DWARVEN_CHRONICLE, T::QUEST_POWER_CRYSTAL,
                          T::QUEST_BONE_SKULL, T::QUEST_ORB_EMPTY, T::QUEST_ORB_LIVING_FLAME, T::QUEST_NECRO_SCROLL,
                          T::QUEST_DRAGON_HEART, T::QUEST_MOLTEN_CORE, T::QUEST_STONE_SHARD, T::QUEST_CYCLOPS_EYE,
                          T::QUEST_CYCLOPS_EYE_CAPSULE, T::QUEST_TEMPLE_MAP, T::QUEST_CUP_OF_BLOOD,
                          T::QUEST_HORN_OF_MINOTAUR, T::QUEST_BLOOD_TALISMAN, T::MONEY, T::GEM, T::DISENCHANT_SCROLL,
                          T::ANKH_OF_RESURRECTION, T::ELIXIR_OF_DEXTERITY, T::ELIXIR_OF_STRENGTH,
                          T::ELIXIR_OF_INTELLIGENCE, T::ELIXIR_OF_VITALITY};
  // Every rarity band and a loaded index beyond the pools (a save of a build with more looks).
  for (T type : unweighted)
    for (CustomRarity rarity : {CustomRarity::BASIC, CustomRarity::COMMON, CustomRarity::EPIC, CustomRarity::UNIQUE})
      for (int index : {0, 7}) {
        // Index 7 stands for a loaded item whose look no longer fits the pool. It must still yield
        // a look, by falling back, and not null.
        const ItemIconModelPtr look = items.GetIconModel(type, CustomArmorType::NONE, rarity, index);
        // An assertion that ends the test, because the next lines dereference the look.
        ASSERT_TRUE(look) << ToString(type);
        EXPECT_FALSE(look->icon.empty()) << ToString(type);
        EXPECT_FALSE(look->TranslationKey().empty()) << ToString(type);
        // The random choice is a separate way into the pools and can return null on its own, so it
        // is checked beside the lookup by index.
        EXPECT_TRUE(items.GetRandomIconModel(type, CustomArmorType::NONE, rarity)) << ToString(type);
      }
  // Each armour piece is looked up under all three weights, which makes 6 * 3 = 18 combinations.
  for (T type : {T::HELMET, T::ARMOR, T::BOOTS, T::GLOVES, T::BELT, T::SHOULDERS})
    for (CustomArmorType weight : {CustomArmorType::LIGHT, CustomArmorType::MEDIUM, CustomArmorType::HEAVY}) {
      EXPECT_TRUE(items.GetIconModel(type, weight, CustomRarity::RARE, 0)) << ToString(type);
      EXPECT_TRUE(items.GetRandomIconModel(type, weight, CustomRarity::RARE)) << ToString(type);
    }
  EXPECT_TRUE(items.inventoryBag);
}

TEST(ItemLookContent, PoolLooksTakeTheirIndexInTheFilesOrder) {
  engine::testing::ScratchFolder folder;
  std::string file;
  // Loading refuses a file in which a holder lacks its basic look, so every holder gets one first.
  // A line gives holder, pool, icon, model number, name key and description key, with a dash for
  // no description.
  for (const std::string& holder : ItemLookContent::HolderNames())
    file += holder + " basic icon_" + holder + " 0 item__name__" + holder + " -\n";
  // The model numbers 1 and 2 differ from the positions 0 and 1, so the checks can tell the number
  // in the file from the index in the pool.
  file += "sword common icon_sword_a 1 item__a -\nsword common icon_sword_b 2 item__b item__b__description\n";
  // The stream is a temporary, so it is closed and its text written out by the end of this
  // statement, before the file is loaded.
  std::ofstream(folder / ItemLookContent::FILE_NAME) << file;
  const ItemLookContent content = ItemLookContent::Load(folder.path());
  engine::Runtime rt;
  ItemManager& items = rt.CreateObject("ItemManager").AddComponent<ItemManager>();
  content.GiveTo(items);
  const ItemIconModelPtr second = items.GetIconModel(T::SWORD, CustomArmorType::NONE, CustomRarity::COMMON, 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->icon, "icon_sword_b");
  EXPECT_EQ(second->modelIndex, 2);
  // The position in the pool counts from 0 in file order, so the second line gets 1 while its
  // model number stays 2.
  EXPECT_EQ(second->iconIndex, 1);
  EXPECT_EQ(second->DescriptionKey(), "item__b__description");
  // The pool holds two looks, so index 5 finds nothing there and the basic look answers.
  EXPECT_EQ(items.GetIconModel(T::SWORD, CustomArmorType::NONE, CustomRarity::COMMON, 5)->icon, "icon_sword");
  // The axe has only its basic look here, so even index 0 of COMMON leads to it, and its dash
  // reads as an empty description.
  EXPECT_EQ(items.GetIconModel(T::AXE, CustomArmorType::NONE, CustomRarity::COMMON, 0)->DescriptionKey(), "");
}

TEST(ItemLookContent, ABrokenFileNamesItsFileAndLine) {
  engine::testing::ScratchFolder folder;
  std::string complete;
  for (const std::string& holder : ItemLookContent::HolderNames())
    complete += holder + " basic icon_" + holder + " 0 item__name__" + holder + " -\n";
  struct Case {
    std::string text;
    std::string message;
  };
  // Errors in a line are reported before missing holders, so most cases can be a single line.
  // Comment lines count towards the line number. A missing basic look concerns the whole file and
  // names no line; the first missing holder is reported, so these cases depend on sword coming
  // before axe in the holder order.
  const Case cases[] = {
      {"# a comment\nswrod basic icon 0 a -\n", "looks.txt:2: unknown item look holder \"swrod\""},
      {"sword basic icon 0 a\n", "looks.txt:1: \"sword\" takes 5 values"},
      {"sword basic icon 0 a -\nsword basic icon 0 a -\n", "looks.txt:2: a second basic look of \"sword\""},
      {"gem rare icon 0 a -\n", "looks.txt:1: \"gem\" holds one look: its pool is basic, not \"rare\""},
      {"sword shiny icon 0 a -\n", "looks.txt:1: unknown look pool \"shiny\""},
      {"sword basic icon 10000 a -\n", "looks.txt:1: sword 10000 is outside 0 to 9999"},
      {"sword basic icon x a -\n", "looks.txt:1: \"x\" is not a whole number"},
      {"sword basic icon 0 " + std::string(100, 'k') + " -\n", "looks.txt:1: name key \"kkkkkkkkkkkkkkkkkkkk...\" is longer than the 99"},
      {"sword basic icon 0 a -\n", "looks.txt: no basic look of \"axe\""},
      {"", "looks.txt: no basic look of \"sword\""},
      {complete + "ring legendary icon 0 a " + std::string(1000, 'd') + "\n", "description key"},
  };
  for (const Case& c : cases) {
    // Opening the file for writing empties it, so nothing of the previous case remains.
    std::ofstream(folder / ItemLookContent::FILE_NAME) << c.text;
    try {
      ItemLookContent::Load(folder.path());
      // Reached only if loading accepts the broken text. An exception of another type is not
      // caught here and fails the test as well.
      ADD_FAILURE() << c.message;
    } catch (const ItemLookContentError& e) {
      // The message only has to contain the expected part, which lets the last case name just the
      // field at fault.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // These three bytes are the UTF-8 byte order mark that some editors put at the start of a file.
  // It has to be skipped, or it would become part of the first holder's name.
  std::ofstream(folder / ItemLookContent::FILE_NAME) << "\xEF\xBB\xBF" + complete;
  EXPECT_NO_THROW(ItemLookContent::Load(folder.path()));
  // A folder that does not exist raises the same exception type as a broken file, so callers need
  // only one handler.
  EXPECT_THROW(ItemLookContent::Load(folder / "missing"), ItemLookContentError);
}

}  // namespace
}  // namespace game
