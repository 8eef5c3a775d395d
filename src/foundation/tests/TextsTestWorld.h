#pragma once
// A runtime for the phrase, text and device tests: its own persistent data folder (so preference
// entries never leak between test processes), the game's assets as its data folder, and the
// scene objects those helpers look up.
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "foundation/BuildSettings.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizationLoader.h"
#include "platform/services/NetworkReachability.h"
#include "session/GameData.h"

namespace texts_test {

struct TempFolder {
  std::string path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dungeon-texts-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

inline engine::RuntimeOptions Options(const std::string& persistent) {
  engine::RuntimeOptions o;
  o.persistentDataPath = persistent;
  o.dataPath = DUNGEON_ASSETS;
  return o;
}

struct World {
  TempFolder folder;
  engine::Runtime rt;
  World() : rt(Options(folder.path)) {}

  game::GameData& Data() {
    if (!game::GameData::IsInstanceSet()) rt.CreateObject("GameData").AddComponent<game::GameData>();
    return game::GameData::Instance();
  }
  platform::NetworkReachabilityVerifier& Network(platform::NetworkStatus status) {
    if (!verifier) verifier = &rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();
    verifier->SetStatus(status);
    return *verifier;
  }
  // A phrase store with the shipped table of a language loaded as the current language.
  game::TomeLocalization& Phrases(const std::string& language = "English") {
    auto& object = rt.CreateObject("Localization");
    object.SetActive(false);
    auto& store = object.AddComponent<game::TomeLocalization>();
    store.DefaultLanguage = language;
    store.SaveLanguage = false;
    object.SetActive(true);
    auto& loader = object.AddComponent<game::TomeLocalizationLoader>();
    loader.Target = &store;
    loader.SourceLanguage = language;
    loader.Source = game::TomeLocalizationLoader::ReadSource(game::TomeLocalizationLoader::SourceFileFor(language));
    loader.LoadFromSource();
    return store;
  }

  platform::NetworkReachabilityVerifier* verifier = nullptr;
};

}  // namespace texts_test
