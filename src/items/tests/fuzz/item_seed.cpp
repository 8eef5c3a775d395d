// Item save strings come from save files a player may have damaged or edited: the reader must take
// any text without crashing, and whatever it accepts and can write faithfully must write a text
// that reads back to the same class and writes the very same text again.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/Engine.h"
#include "items/CustomItem.h"
#include "items/ItemManager.h"

namespace {

game::ItemIconModelPtr Look(const std::string& name) {
  auto look = std::make_shared<game::ItemIconModel>();
  look->icon = name;
  look->defaultTranslationKey = "item__" + name;
  return look;
}

// A level whose item manager has looks for some kinds and not for others, so both paths run.
struct World {
  World() {
    game::ItemManager& items = rt.CreateObject("ItemManager").AddComponent<game::ItemManager>();
    for (game::IconModelCollection* collection : {&items.swordCollection, &items.ringCollection,
                                                  &items.potionCollection, &items.bagCollection,
                                                  &items.enchantScrollCollection, &items.shieldCollection}) {
      collection->basic = Look("basic");
      collection->common = {Look("a"), Look("b")};
      collection->rare = {Look("c")};
    }
    items.armorCollection.heavy.basic = Look("heavy");
    items.coins = Look("coins");
    items.ankhOfResurrection = Look("ankh");
    items.elixirOfStrength = Look("elixir");
    items.disenchantScroll = Look("disenchant");
    items.keyCollection = {Look("exit"), nullptr, Look("silver"), nullptr};
    items.InitializeSingleton();
  }
  engine::Runtime rt;
};

World* world = nullptr;
// Errors logged while an item writes itself: a value it held did not fit its field.
int writeErrors = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::AddListener([](const engine::LogEntry& entry) {
    if (entry.level == engine::LogLevel::Error) ++writeErrors;
  });
  world = new World();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::shared_ptr<game::CustomItem> item = game::ItemManager::CreateItemFromSeed(text);
  if (!item) return 0;
  // The reader forgives what it can (defaults, blanks); a value it took that does not fit its
  // field is kept inside it by the writer, which logs an error: that text is another item.
  writeErrors = 0;
  const std::string seed = item->GetSeed();
  const bool clamped = writeErrors > 0;
  const std::shared_ptr<game::CustomItem> back = game::ItemManager::CreateItemFromSeed(seed);
  if (clamped) return 0;
  if (!back) std::abort();
  const game::CustomItem& first = *item;
  const game::CustomItem& second = *back;
  if (typeid(second) != typeid(first) || second.GetSeed() != seed) std::abort();
  return 0;
}
