/*
 * Keeps one set of lookup tables per runtime, merged from the phrases of the enabled components,
 * and answers lookups from it. Enabling, disabling and a language switch each end in
 * UpdateTranslations, which rebuilds the tables from nothing and then raises the change event. The
 * translation map holds plain pointers into the components' own phrase maps, so a phrase taken out
 * of an enabled component has to be followed by a rebuild before the next lookup. Adding phrases
 * moves no existing one, but a new phrase is found only after a rebuild.
 */
#include "foundation/TomeLocalization.h"

#include <algorithm>

#include "engine/services/Culture.h"
#include "engine/services/PreferenceStore.h"

namespace game {

namespace {

// The tables every lookup reads, one set per runtime (the run's static state).
struct LocalizationState {
  explicit LocalizationState(engine::Runtime&) {}

  engine::Event<> changed;
  std::vector<engine::Ref<TomeLocalization>> all;  // enabled components, in enabling order
  std::string currentLanguage;
  std::vector<std::string> languages;
  std::unordered_set<std::string> phrases;
  // Points into the phrases of enabled components; rebuilt whenever one is disabled.
  std::unordered_map<std::string, const TomeTranslation*> translations;
};

// Null when no runtime is current, which lets the readers built on it answer with an empty result
// instead of needing a run.
LocalizationState* TryState() {
  return engine::Runtime::HasCurrent() ? &engine::Runtime::Current().Service<LocalizationState>() : nullptr;
}

// For callers that need a current runtime; those that may run without one go through TryState.
LocalizationState& State() { return engine::Runtime::Current().Service<LocalizationState>(); }

}  // namespace

// ---- TomePhrase ----------------------------------------------------------------------------

TomeTranslation* TomePhrase::FindTranslation(const std::string& language) {
  auto it = Translations.find(language);
  return it == Translations.end() ? nullptr : &it->second;
}

TomeTranslation& TomePhrase::AddTranslation(const std::string& language) {
  auto it = Translations.find(language);
  if (it != Translations.end()) return it->second;
  TomeTranslation made;
  // The language is kept both as the map key and in the value, so a translation reached by pointer
  // still tells its language.
  made.Language = language;
  return Translations.emplace(language, std::move(made)).first->second;
}

// ---- Shared state --------------------------------------------------------------------------

engine::Event<>& TomeLocalization::OnLocalizationChanged() { return State().changed; }

// Builds a fresh list in enabling order and leaves out references that no longer give a component.
// The caller walks its own copy, so a change to the shared list does not disturb the loop.
std::vector<TomeLocalization*> TomeLocalization::AllLocalizations() {
  std::vector<TomeLocalization*> out;
  if (auto* s = TryState())
    for (auto& ref : s->all)
      if (auto* l = ref.Get()) out.push_back(l);
  return out;
}

const std::string& TomeLocalization::CurrentLanguage() {
  // The function returns a reference, so the case without a runtime needs a string that outlives
  // the call.
  static const std::string none;
  auto* s = TryState();
  return s ? s->currentLanguage : none;
}

void TomeLocalization::CurrentLanguage(const std::string& language) {
  auto& s = State();
  // Setting the same language again does no rebuild, raises no event and writes no preference.
  if (s.currentLanguage == language) return;
  // Set before the rebuild, which picks translations by this value. Listeners run inside the
  // rebuild, so they see the new language, but the preference is written only after them.
  s.currentLanguage = language;
  UpdateTranslations();
  if (CurrentSaveLanguage()) engine::Prefs::SetString(kLanguagePrefKey, language);
}

bool TomeLocalization::CurrentSaveLanguage() {
  auto all = AllLocalizations();
  // One enabled component with SaveLanguage set is enough, whatever the others say.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->SaveLanguage) return true;
  return false;
}

const std::vector<std::string>& TomeLocalization::CurrentLanguages() { return State().languages; }

const std::unordered_set<std::string>& TomeLocalization::CurrentPhrases() { return State().phrases; }

void TomeLocalization::ClearSave() { engine::Prefs::DeleteKey(kLanguagePrefKey); }

// Clears and refills all three tables. The cost grows with the phrases of all enabled components,
// so a loader adds its whole source first and calls this once.
void TomeLocalization::UpdateTranslations() {
  auto& s = State();
  s.translations.clear();
  s.languages.clear();
  s.phrases.clear();
  for (TomeLocalization* localization : AllLocalizations()) {
    for (auto& [name, phrase] : localization->Phrases) {
      // The name is recorded even when the phrase has no translation in the current language, so
      // CurrentPhrases can hold names that GetTranslation does not find.
      s.phrases.insert(name);
      if (s.translations.contains(name)) continue;  // the component enabled first wins
      // Only a translation that was found takes the name. If the first component has "play" in
      // English alone and the second has it in German, the German text of the second is used while
      // German is current.
      if (const TomeTranslation* t = phrase.FindTranslation(s.currentLanguage)) s.translations.emplace(name, t);
    }
    // Each component's languages are read from last to first and a repeat keeps its first place:
    // {English, German} followed by a component with {French, English} gives German, English,
    // French.
    if (localization->Languages)
      for (auto it = localization->Languages->rbegin(); it != localization->Languages->rend(); ++it)
        if (std::find(s.languages.begin(), s.languages.end(), *it) == s.languages.end()) s.languages.push_back(*it);
  }
  // Raised last, because listeners look their phrases up again at once and must find finished
  // tables.
  s.changed.Raise();
}

// ---- Lookups -------------------------------------------------------------------------------

const TomeTranslation* TomeLocalization::GetTranslation(const std::string& phraseName) {
  if (phraseName.empty()) return nullptr;
  auto* s = TryState();
  if (!s) return nullptr;
  auto it = s->translations.find(phraseName);
  return it == s->translations.end() ? nullptr : it->second;
}

std::string TomeLocalization::GetTranslationText(const std::string& phraseName) {
  const TomeTranslation* t = GetTranslation(phraseName);
  return t ? t->Text : phraseName;
}

std::string TomeLocalization::GetTranslationText(const std::string& phraseName, const TextArgs& arguments) {
  const TomeTranslation* t = GetTranslation(phraseName);
  // A missing phrase returns before any formatting, so braces in a key are never read as
  // placeholders.
  if (!t) return phraseName;
  if (arguments.empty()) return t->Text;
  try {
    return engine::FormatList(engine::Culture::Current(), t->Text, arguments);
  } catch (const engine::FormatException&) {
    engine::Log::Error("Translation's '" + t->Text + "' argument count (" + std::to_string(arguments.size()) +
                       ") doesn't match");
    return t->Text;
  }
}

engine::Object* TomeLocalization::GetTranslationObject(const std::string& phraseName) {
  const TomeTranslation* t = GetTranslation(phraseName);
  return t ? t->Object.Get() : nullptr;
}

// True only when the current language has at least one translation; phrases in other languages
// alone do not count.
bool TomeLocalization::IsLoaded() {
  auto* s = TryState();
  return s && !s->translations.empty();
}

bool TomeLocalization::IsLanguageWithSwitchedPercentageOrder() { return CurrentLanguage() == "Turkish"; }

// ---- Instance operations -------------------------------------------------------------------

void TomeLocalization::AddLanguage(const std::string& language, const std::vector<std::string>* aliases) {
  if (!Languages) Languages.emplace();
  if (std::find(Languages->begin(), Languages->end(), language) == Languages->end()) Languages->push_back(language);
  // Without aliases Cultures stays unset, and OnEnable detects a language only when it is set.
  if (!aliases || aliases->empty()) return;
  if (!Cultures) Cultures.emplace();
  for (const std::string& alias : *aliases) {
    // The pair is compared, not the alias alone, so one alias may belong to two languages;
    // FindLanguageName then gives the one added last.
    bool known = std::any_of(Cultures->begin(), Cultures->end(),
                             [&](const TomeCulture& c) { return c.Language == language && c.Alias == alias; });
    if (!known) Cultures->push_back({language, alias});
  }
}

// The reference points into a vector: adding another culture may move the entries and leave it
// dangling.
TomeCulture& TomeLocalization::AddCulture(const std::string& language, const std::string& alias) {
  if (!Cultures) Cultures.emplace();
  for (TomeCulture& c : *Cultures)
    if (c.Language == language && c.Alias == alias) return c;
  Cultures->push_back({language, alias});
  return Cultures->back();
}

// An existing phrase is returned as it is. The reference stays valid while further phrases are
// added, since an unordered_map does not move its elements when it grows.
TomePhrase& TomeLocalization::AddPhrase(const std::string& phraseName) {
  if (Phrases.empty()) Phrases.reserve(kPhraseCapacity);
  auto it = Phrases.find(phraseName);
  if (it != Phrases.end()) return it->second;
  TomePhrase made;
  made.Name = phraseName;
  return Phrases.emplace(phraseName, std::move(made)).first->second;
}

// Changes the component's data only. A new text set on a translation already in the tables shows
// at the next lookup, but a new phrase needs UpdateTranslations.
TomeTranslation& TomeLocalization::AddTranslation(const std::string& language, const std::string& phraseName) {
  AddLanguage(language, nullptr);
  return AddPhrase(phraseName).AddTranslation(language);
}

std::optional<std::string> TomeLocalization::FindLanguageName(const std::string& alias) const {
  if (Languages)
    for (auto it = Languages->rbegin(); it != Languages->rend(); ++it)
      if (*it == alias) return *it;
  if (Cultures)
    for (auto it = Cultures->rbegin(); it != Cultures->rend(); ++it)
      if (it->Alias == alias) return it->Language;
  return std::nullopt;
}

// The language is chosen in steps, each tried only while it is still empty: the saved preference,
// the detected culture, then DefaultLanguage. A component enabled after a language was chosen
// leaves it alone.
void TomeLocalization::OnEnable() {
  auto& s = State();
  // Must come before UpdateTranslations, which reads only listed components.
  s.all.emplace_back(this);
  if (s.currentLanguage.empty() && SaveLanguage) s.currentLanguage = engine::Prefs::GetString(kLanguagePrefKey);
  if (s.currentLanguage.empty() && Cultures) {
    std::optional<std::string> detected;
    switch (DetectLanguage) {
      case DetectType::SystemLanguage: detected = engine::Culture::SystemLanguage(); break;
      case DetectType::CurrentCulture: detected = engine::Culture::Current().Name(); break;
      case DetectType::CurrentUICulture: detected = engine::Culture::CurrentUI().Name(); break;
      case DetectType::None: break;
    }
    // A detected name that matches nothing gives an empty string, so the default below takes over:
    // "fr-FR" without such a language or alias ends as DefaultLanguage.
    if (detected) s.currentLanguage = FindLanguageName(*detected).value_or(std::string());
  }
  if (s.currentLanguage.empty()) s.currentLanguage = DefaultLanguage;
  UpdateTranslations();
}

void TomeLocalization::OnDisable() {
  auto& s = State();
  // Entries whose component is gone are dropped along with this one.
  std::erase_if(s.all, [this](const engine::Ref<TomeLocalization>& r) {
    return r.Raw() == this || r.Get() == nullptr;
  });
  // Follows the removal so that no pointer into this component's phrases stays in the map. The
  // current language is kept, even if no remaining component has it.
  UpdateTranslations();
}

}  // namespace game
