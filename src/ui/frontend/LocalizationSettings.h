#pragma once
// The language settings on the phrase store's object: the loaders of the build's phrase tables,
// one per language, and the start-up load of the current language's table (English when the
// current language has no loader), under the start-up work ticket "localization". Loaded tables
// stay for the run, so switching back never parses a table again.
#include <map>
#include <set>
#include <string>

#include "foundation/Singleton.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizationLoader.h"
#include "session/StartupWorkCoordinator.h"

namespace game {

class LocalizationSettings : public Singleton<LocalizationSettings> {
 public:
  static constexpr const char* FallbackLanguage = "English";

  engine::Ref<TomeLocalization> localization;  // the store on the same object
  std::map<std::string, engine::Ref<TomeLocalizationLoader>> languageLoaders;
  std::set<std::string> loadedLanguages;
  StartupWorkCoordinator::Ticket startupWorkTicket;

  // The registered loader of the language; none for an empty name or an unknown language.
  TomeLocalizationLoader* TryGetLoader(const std::string& language) const;
  // Loads the language's table once per run; false (with a warning or an error) when the loader
  // is missing, has no source, is of another language, or fails.
  bool TryLoadLanguage(const std::string& language, TomeLocalizationLoader* loader);
  // Loads English and makes it current.
  bool TryLoadFallbackLanguage();
  // Makes a catalogued language with a loadable table current; false changes nothing.
  bool TrySetLanguage(const std::string& language);
  bool IsLanguageInCatalog(const std::string& language) const;
  // The language after the current one in the store's list, wrapping from the last to the first.
  void NextLanguage();

  // The store and the loaders of one language per phrase table under the data folder
  // (localization/<language>.txt), set up as the game's first scene places them: the store's
  // default is English and the device language picks a table of the same name.
  static LocalizationSettings& CreateForPhraseTables(engine::Runtime& runtime);

 protected:
  void InitializeSingleton() override;
  void Start() override;
};

}  // namespace game
