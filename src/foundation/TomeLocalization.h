#pragma once
// Phrase lookup. Every user-facing text is a phrase key ("general__class_name__ranger") looked up
// in the current language. Each TomeLocalization component holds languages, culture aliases and
// phrases with one translation per language; the enabled components together make the current
// tables that every lookup reads. A key without a translation comes back as the key itself, so a
// missing phrase shows on screen instead of failing.
//
// The shared tables belong to the run: they live with the runtime (one set per runtime) and change
// only when a component is enabled or disabled, the current language changes, or a loader loads
// the current language; each change ends with OnLocalizationChanged.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/Text.h"

namespace game {

// Format arguments of a phrase ("{0}", "{1}", ...), held by value.
using TextArgs = std::vector<engine::FormatArg>;

struct TomeTranslation {
  std::string Language;
  std::string Text;
  engine::Ref<engine::Object> Object;  // for translations that are assets rather than texts
};

struct TomePhrase {
  std::string Name;
  std::unordered_map<std::string, TomeTranslation> Translations;  // language name -> translation

  TomeTranslation* FindTranslation(const std::string& language);
  // The translation of the language, added (without text) when missing.
  TomeTranslation& AddTranslation(const std::string& language);
};

struct TomeCulture {
  std::string Language;
  std::string Alias;  // a culture code ("en-GB") or a device language name ("English")
};

class TomeLocalization : public engine::Component {
 public:
  enum class DetectType { None = 0, SystemLanguage = 1, CurrentCulture = 2, CurrentUICulture = 3 };

  // The plain (unscrambled) preference entry of the chosen language.
  static constexpr const char* kLanguagePrefKey = "TomeLocalization.CurrentLanguage";
  static constexpr std::size_t kPhraseCapacity = 2000;

  // ---- Serialised fields ----
  std::string DefaultLanguage;
  DetectType DetectLanguage = DetectType::SystemLanguage;
  bool SaveLanguage = true;
  std::optional<std::vector<std::string>> Languages;
  std::optional<std::vector<TomeCulture>> Cultures;
  std::unordered_map<std::string, TomePhrase> Phrases;

  // ---- Shared state of the run ----
  static engine::Event<>& OnLocalizationChanged();
  static std::vector<TomeLocalization*> AllLocalizations();
  static const std::string& CurrentLanguage();
  // Switches the language when it differs: rebuilds the tables and, when any enabled component
  // saves the language, stores it under kLanguagePrefKey.
  static void CurrentLanguage(const std::string& language);
  static bool CurrentSaveLanguage();
  static const std::vector<std::string>& CurrentLanguages();
  static const std::unordered_set<std::string>& CurrentPhrases();
  static void ClearSave();

  // ---- Lookups ----
  // None for an empty name or one without a translation in the current language.
  static const TomeTranslation* GetTranslation(const std::string& phraseName);
  static std::string GetTranslationText(const std::string& phraseName);
  // Composite formatting of the translation with the arguments ("{0}", "{1,5:F2}", ...). A missing
  // phrase gives the name unformatted, no arguments give the text unformatted, and a text that does
  // not fit the arguments is logged as an error and comes back unformatted.
  static std::string GetTranslationText(const std::string& phraseName, const TextArgs& arguments);
  static engine::Object* GetTranslationObject(const std::string& phraseName);
  static bool IsLoaded();
  // Exactly "Turkish" (case-sensitive): the percent sign goes before the number.
  static bool IsLanguageWithSwitchedPercentageOrder();
  static void UpdateTranslations();

  // ---- Instance operations ----
  void SetCurrentLanguage(const std::string& newLanguage) { CurrentLanguage(newLanguage); }
  void AddLanguage(const std::string& language, const std::vector<std::string>* aliases);
  TomeCulture& AddCulture(const std::string& language, const std::string& alias);
  TomePhrase& AddPhrase(const std::string& phraseName);
  TomeTranslation& AddTranslation(const std::string& language, const std::string& phraseName);
  // A language name equal to the alias (last first), else the language of the last culture with
  // that alias; none otherwise.
  std::optional<std::string> FindLanguageName(const std::string& alias) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
