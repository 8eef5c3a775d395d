/*
 * Keeps one phrase loader per language, loads a language's phrases the first time they are needed
 * and switches the store to it. CreateForPhraseTables builds the store, a child loader for each
 * phrase file and this component; InitializeSingleton then indexes the loaders, and Start loads
 * the current language or, if it has no loader, English. Later switches go through TrySetLanguage,
 * which loads before it switches. `loadedLanguages` is shared by these paths, so a language is not
 * loaded twice.
 */
#include "ui/frontend/LocalizationSettings.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "foundation/ContentReader.h"
#include "foundation/LocalizedAssetTable.h"

namespace game {

void LocalizationSettings::InitializeSingleton() {
  localization = GetComponent<TomeLocalization>();
  languageLoaders.clear();
  for (TomeLocalizationLoader* loader : GetComponentsInChildren<TomeLocalizationLoader>(true)) {
    const std::string& language = loader->SourceLanguage;
    if (language.empty()) continue;
    // The first loader found for a language wins; a later duplicate is logged and ignored.
    if (languageLoaders.contains(language)) {
      engine::Log::Warning("Multiple localization loaders found for " + language);
      continue;
    }
    languageLoaders.emplace(language, loader);
    if (TomeLocalization* store = localization.Get()) {
      // Adds only languages the store doesn't list yet. Those from CreateForPhraseTables are
      // listed already, together with their device name, and are left as they are.
      const bool listed = store->Languages && std::find(store->Languages->begin(), store->Languages->end(),
                                                        language) != store->Languages->end();
      if (!listed) store->AddLanguage(language, nullptr);
    }
  }
}

void LocalizationSettings::Start() {
  startupWorkTicket = StartupWorkCoordinator::RegisterSceneStartupTask("localization");
  if (!localization) {
    engine::Log::Error("LocalizationSettings: the localization store is missing on " + sceneObject().GetName());
  } else {
    const std::string language = TomeLocalization::CurrentLanguage();
    // Three outcomes: a loader that works loads the current language; a loader that fails leaves
    // its log entry and English is not tried; no loader at all leads to the English fallback,
    // which also becomes the current language.
    if (TomeLocalizationLoader* loader = TryGetLoader(language)) {
      TryLoadLanguage(language, loader);  // a failure is not retried with English
    } else if (!TryLoadFallbackLanguage()) {
      engine::Log::Error("No localization loader was found for " + language +
                         " and the English fallback could not be loaded");
    }
  }
  // Reached on success and on the handled failures alike, because TryLoadLanguage turns standard
  // exceptions into false. The startup task is thus completed even when no phrases could be
  // loaded.
  if (startupWorkTicket) startupWorkTicket->Complete();
  startupWorkTicket.reset();
}

TomeLocalizationLoader* LocalizationSettings::TryGetLoader(const std::string& language) const {
  if (language.empty()) return nullptr;
  const auto it = languageLoaders.find(language);
  return it == languageLoaders.end() ? nullptr : it->second.Get();
}

bool LocalizationSettings::TryLoadLanguage(const std::string& language, TomeLocalizationLoader* loader) {
  // Comes before the loader checks, so a loaded language succeeds even with a null loader. A
  // language is recorded only after LoadFromSource returns; one that failed can be tried again by
  // a later call.
  if (loadedLanguages.contains(language)) return true;
  if (!loader || !loader->Source || loader->SourceLanguage != language) {
    engine::Log::Warning("Localization source is missing for " + language);
    return false;
  }
  try {
    loader->LoadFromSource();
  } catch (const std::exception& e) {
    engine::Log::Error("Failed to load localization source for " + language + ": " + e.what());
    return false;
  }
  loadedLanguages.insert(language);
  return true;
}

bool LocalizationSettings::TryLoadFallbackLanguage() {
  if (!TryLoadLanguage(FallbackLanguage, TryGetLoader(FallbackLanguage))) return false;
  // Switches only after the load succeeded; otherwise the current language stays.
  if (TomeLocalization* store = localization.Get()) store->SetCurrentLanguage(FallbackLanguage);
  return true;
}

LocalizationSettings& LocalizationSettings::CreateForPhraseTables(engine::Runtime& runtime) {
  engine::SceneObject& object = runtime.CreateObject("Localization");
  object.SetActive(false);  // everything is placed before the store picks its language
  TomeLocalization& store = object.AddComponent<TomeLocalization>();
  store.DefaultLanguage = FallbackLanguage;
  store.DetectLanguage = TomeLocalization::DetectType::SystemLanguage;
  const std::string folder = engine::Paths::Combine(engine::Paths::DataPath(), TomeLocalizationLoader::kPhraseFolder);
  if (engine::Directories::Exists(folder)) {
    for (const std::string& path : engine::Directories::GetFiles(folder, "*.txt")) {
      // The file name is the language name: "German.txt" gives "German", used for the list entry,
      // the device name and the loader's SourceLanguage, which TryLoadLanguage compares with the
      // requested language.
      const std::string language = engine::Paths::GetFileNameWithoutExtension(path);
      const std::vector<std::string> deviceName{language};  // the device names its language alike
      store.AddLanguage(language, &deviceName);
      engine::SceneObject& child = runtime.CreateObject("Phrases " + language);
      // Attached to the inactive parent before the loader is added, so the loader isn't active
      // while its fields are still being set.
      child.transform().SetParent(&object.transform());
      TomeLocalizationLoader& loader = child.AddComponent<TomeLocalizationLoader>();
      loader.Target = &store;
      loader.SourceLanguage = language;
      loader.LoadOnStart = false;  // the settings load the current language only
      loader.Source = TomeLocalizationLoader::ReadSource(TomeLocalizationLoader::SourceFileFor(language));
    }
  } else {
    engine::Log::Warning("No phrase tables in " + folder);
  }
  // The assets that change with the language, where the game's data has them (the start-up check
  // has refused a broken table before the first scene).
  if (std::filesystem::is_regular_file(engine::Paths::Combine(AssetsFolder(), LocalizedAssetTable::FILE_NAME))) {
    try {
      // A table error is logged and creation goes on, leaving the phrases usable without the
      // localized assets.
      LocalizedAssetTable::ForRuntime().InstallInto(store);
    } catch (const LocalizedAssetError& e) {
      engine::Log::Error(e.what());
    }
  }
  LocalizationSettings& settings = object.AddComponent<LocalizationSettings>();
  object.SetActive(true);
  return settings;
}

bool LocalizationSettings::IsLanguageInCatalog(const std::string& language) const {
  if (language.empty() || !localization || !localization->Languages) return false;
  const std::vector<std::string>& list = *localization->Languages;
  return std::find(list.begin(), list.end(), language) != list.end();
}

bool LocalizationSettings::TrySetLanguage(const std::string& language) {
  if (!localization || !IsLanguageInCatalog(language)) return false;
  TomeLocalizationLoader* loader = TryGetLoader(language);
  // Loading precedes the switch, so a missing loader or a failed load returns false with the
  // previous language still current.
  if (!loader || !TryLoadLanguage(language, loader)) return false;
  localization->SetCurrentLanguage(language);
  return true;
}

void LocalizationSettings::NextLanguage() {
  try {
    if (!localization || !localization->Languages || localization->Languages->empty()) return;
    // A copy, because `*next` is passed by reference into TrySetLanguage and must stay valid
    // whatever the switch does to the store's list.
    const std::vector<std::string> list = *localization->Languages;
    const auto it = std::find(list.begin(), list.end(), TomeLocalization::CurrentLanguage());
    if (it == list.end()) return;
    // With English, German, French: English leads to German, and French wraps to English. A
    // current language that isn't in the list has already returned above.
    const auto next = std::next(it) == list.end() ? list.begin() : std::next(it);
    TrySetLanguage(*next);
  } catch (const std::exception& e) {
    engine::Log::Error("Next Language failed");
    engine::Log::Error(e.what());
  }
}

}  // namespace game
