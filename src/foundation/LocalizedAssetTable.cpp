/*
 * Reads the asset table line by line, checks it and hands its assets to the phrase store.
 * ForRuntime fills the runtime's one table through Read and needs the clip registry filled first,
 * because clips are looked up there while sprites and fonts are created by name. InstallInto
 * passes plain pointers, so the entries here keep the ownership.
 */
#include "foundation/LocalizedAssetTable.h"

#include <filesystem>
#include <set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "engine/services/Files.h"
#include "engine/ui/Font.h"
#include "foundation/ContentReader.h"
#include "foundation/TomeLocalization.h"

namespace game {

namespace {

const char* KindName(LocalizedAssetTable::Kind kind) {
  switch (kind) {
    case LocalizedAssetTable::Kind::Sprite: return "sprite";
    case LocalizedAssetTable::Kind::Font: return "font";
    case LocalizedAssetTable::Kind::Clip: return "clip";
  }
  return "?";
}

}  // namespace

LocalizedAssetTable& LocalizedAssetTable::ForRuntime() {
  LocalizedAssetTable& table = engine::Runtime::Current().Service<LocalizedAssetTable>();
  if (!table.loaded_) {
    const std::string folder = AssetsFolder();
    // The voiced clips are the audio table's: read it when no scene has placed the audio yet.
    engine::AudioClipRegistry& clips = engine::AudioClipRegistry::Get();
    if (clips.Count() == 0) {
      const std::string clipTable = engine::Paths::Combine(folder, "audio/clips.txt");
      // Without this file the registry stays empty, and the first clip line then fails in Read.
      if (std::filesystem::is_regular_file(clipTable)) clips.LoadTable(clipTable);
    }
    // The assignment replaces the whole table, its loaded_ flag included, so the flag is set
    // afterwards. If Read throws, the flag stays false and the next call reads again.
    table = Read(engine::Paths::Combine(folder, FILE_NAME), engine::Paths::Combine(folder, "localization"));
    table.loaded_ = true;
  }
  return table;
}

LocalizedAssetTable LocalizedAssetTable::Read(const std::string& path, const std::string& phraseFolder) {
  LocalizedAssetTable table;
  ContentReader<LocalizedAssetError> in(path);
  std::map<std::string, Kind> kindOfKey;
  std::map<std::string, std::set<std::string>> languagesOfKey;
  std::set<std::string> languages;
  std::map<std::string, int> firstLineOfKey;
  for (std::vector<std::string> words; in.Next(words);) {
    if (words.size() != 4) in.Fail("a line is <phrase key> <language> <sprite|font|clip> <asset name>");
    const std::string& key = words[0];
    const std::string& language = words[1];
    const std::string& kindWord = words[2];
    const std::string& name = words[3];
    if (key.find(KEY_LEVEL) == std::string::npos) in.Fail("the asset key " + key + " has no \"" + KEY_LEVEL + "\" level");
    if (!std::filesystem::is_regular_file(std::filesystem::path(phraseFolder) / (language + ".txt")))
      in.Fail("no phrase table of the language " + language);
    Kind kind;
    std::shared_ptr<engine::Object> asset;
    if (kindWord == "sprite") {
      kind = Kind::Sprite;
      asset = engine::Sprite::Create(name, nullptr);
    } else if (kindWord == "font") {
      kind = Kind::Font;
      asset = engine::ui::Font::Create(name);
    } else if (kindWord == "clip") {
      kind = Kind::Clip;
      asset = engine::AudioClipRegistry::Get().Find(name);
      if (!asset) in.Fail("no clip \"" + name + "\" in audio/clips.txt");
    } else {
      in.Fail("the kind \"" + kindWord + "\" is not sprite, font or clip");
    }
    // The first line of a key fixes its kind: a key listed as sprite for one language fails when a
    // later line gives it a font for another.
    if (const auto it = kindOfKey.find(key); it != kindOfKey.end() && it->second != kind)
      in.Fail(key + " is a " + KindName(it->second) + " key, not a " + kindWord + " one");
    // emplace does not overwrite, so a repeated key and language pair is reported here instead of
    // being dropped silently.
    if (!table.entries_.emplace(std::pair{key, language}, Entry{kind, asset}).second)
      in.Fail(key + " has an asset for " + language + " already");
    kindOfKey.emplace(key, kind);
    // Keeps the key's first line number, which the completeness check after the loop reports.
    firstLineOfKey.emplace(key, in.line());
    languagesOfKey[key].insert(language);
    // Gathered over the whole file, so completeness can be judged only after the last line: if one
    // key lists en and de and another only en, the second fails for de.
    languages.insert(language);
  }
  // A language without its asset would show the fallback in that language alone.
  for (const auto& [key, given] : languagesOfKey)
    for (const std::string& language : languages)
      if (!given.count(language))
        throw LocalizedAssetError(path + ":" + std::to_string(firstLineOfKey[key]) + ": " + key + " has no asset for " +
                                  language);
  return table;
}

const LocalizedAssetTable::Entry* LocalizedAssetTable::Find(const std::string& key, const std::string& language) const {
  const auto it = entries_.find({key, language});
  return it == entries_.end() ? nullptr : &it->second;
}

void LocalizedAssetTable::InstallInto(TomeLocalization& store) const {
  // The map key holds the phrase key first, while AddTranslation is given the language first.
  for (const auto& [at, entry] : entries_) store.AddTranslation(at.second, at.first).Object = entry.asset.get();
}

}  // namespace game
