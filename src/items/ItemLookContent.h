#pragma once
// The item looks the editor would hold below the item manager: for every item kind its icon,
// model and phrase keys, read from the assets' "items" folder (its format is written in its
// README.md). Every kind the game can make or load has a basic look, so no item is ever refused
// for want of one. A missing or malformed file raises ItemLookContentError naming the file and
// the line.
#include <stdexcept>
#include <string>
#include <vector>

#include "items/ItemIconModel.h"

namespace game {

class ItemManager;

class ItemLookContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ItemLookContent {
 public:
  static constexpr const char* FOLDER = "items";
  static constexpr const char* FILE_NAME = "looks.txt";
  // The icon of a loaded item whose look is missing: it still loads and shows this.
  static constexpr const char* PLACEHOLDER_ICON = "icon_placeholder";

  // One line of the file: the holder (`sword`, `helmet_light`, `ankh_of_resurrection`, ...), its
  // pool (`basic`, or a rarity list of a collection) and the look.
  struct Entry {
    std::string holder;
    std::string pool;
    ItemIconModel look;
  };
  std::vector<Entry> entries;

  static ItemLookContent Load(const std::string& folder);
  static std::string DefaultFolder();
  // The current runtime's content from its assets (read on first use, then kept).
  static const ItemLookContent& ForRuntime();
  // Every holder's name, collections and single looks alike, in the file's documented order.
  static const std::vector<std::string>& HolderNames();

  // Gives the manager every look and builds its pools (the old ones are replaced).
  void GiveTo(ItemManager& items) const;
};

// The item manager as the gameplay scene holds it: the item and loot generators on its object and
// every look of the game's content (none for a data folder without looks, a tool's or a test's).
void AssembleItemManager(ItemManager& items);

}  // namespace game
