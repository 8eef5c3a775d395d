#pragma once
// The per-language assets of the localized asset components (pictures, sprites, voiced clips,
// fonts), read from the game's data: localized/assets.txt (format in assets/localized/README.md).
// The table owns the assets for the runtime's life and puts each one into the phrase store as the
// translation object of its phrase key and language, so the components swap them as the current
// language changes.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Engine.h"

namespace game {

class TomeLocalization;

struct LocalizedAssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class LocalizedAssetTable {
 public:
  static constexpr const char* FILE_NAME = "localized/assets.txt";
  // Every asset key names its kind by this level ("main_menu__asset__language_flag").
  static constexpr const char* KEY_LEVEL = "__asset__";

  enum class Kind { Sprite, Font, Clip };
  struct Entry {
    Kind kind = Kind::Sprite;
    std::shared_ptr<engine::Object> asset;
  };

  explicit LocalizedAssetTable(engine::Runtime&) {}
  // The runtime's table, read from the game's data on first use (an unreadable or broken file
  // raises LocalizedAssetError naming the file and the line).
  static LocalizedAssetTable& ForRuntime();
  // Reads a table; every language must have a phrase table in `phraseFolder`, every clip must be
  // a clip of the runtime's clip registry, and every key must give each language named in the
  // file an asset of one kind.
  static LocalizedAssetTable Read(const std::string& path, const std::string& phraseFolder);

  // (key, language) -> the asset.
  const std::map<std::pair<std::string, std::string>, Entry>& Entries() const { return entries_; }
  const Entry* Find(const std::string& key, const std::string& language) const;
  // Puts every asset into the store as the translation object of its key and language.
  void InstallInto(TomeLocalization& store) const;

 private:
  LocalizedAssetTable() = default;
  std::map<std::pair<std::string, std::string>, Entry> entries_;
  bool loaded_ = false;
};

}  // namespace game
