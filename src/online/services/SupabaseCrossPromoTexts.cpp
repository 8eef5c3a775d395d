// Texts and language of the cross-promotion panel: the language code of each panel, the lookup
// with its fallbacks, the built-in captions in 17 languages and letter case by language.
#include <map>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Culture.h"
#include "engine/services/Text.h"
#include "engine/ui/Text.h"
#include "foundation/BuildSettings.h"
#include "foundation/TomeLocalization.h"
#include "online/services/CrossPromoEntryView.h"
#include "online/services/SupabaseCrossPromo.h"

namespace game {

namespace {

using engine::Text;
using Texts = std::vector<CrossPromoLocalizedText>;

// Rows in the order en, pl, pt, ru, it, de, zh, es, cs, vi, tr, fr, ja, ko, sk, id, uk.
const char* const kLanguages[] = {"en", "pl", "pt", "ru", "it", "de", "zh", "es", "cs", "vi", "tr", "fr", "ja", "ko", "sk", "id", "uk"};

// Pairs each text with the language at the same index, so position alone decides the language:
// index 1 is Polish, index 16 Ukrainian. Every caller has to pass 17 texts in the order of
// kLanguages. A longer list does not compile, but a shorter one would leave null pointers at its
// end, which must not reach a std::string.
Texts Table(const char* const (&texts)[17]) {
  Texts out;
  for (int i = 0; i < 17; ++i) out.push_back({kLanguages[i], texts[i]});
  return out;
}

// The device languages the engine reports, with their codes; every other is English.
struct DeviceLanguage {
  const char* name;
  const char* code;
};
// Names are compared whole, so spelling matters here. Several codes, such as "ar" or "sv", have no
// built-in captions; players with those languages get the panel's own texts or the English
// fallback of the lookups.
const DeviceLanguage kDeviceLanguages[] = {
    {"Afrikaans", "en"}, {"Arabic", "ar"}, {"Basque", "en"}, {"Belarusian", "en"}, {"Bulgarian", "bg"},
    {"Catalan", "en"}, {"Chinese", "zh"}, {"Czech", "cs"}, {"Danish", "da"}, {"Dutch", "nl"},
    {"English", "en"}, {"Estonian", "en"}, {"Faroese", "en"}, {"Finnish", "fi"}, {"French", "fr"},
    {"German", "de"}, {"Greek", "el"}, {"Hebrew", "he"}, {"Icelandic", "en"}, {"Indonesian", "id"},
    {"Italian", "it"}, {"Japanese", "ja"}, {"Korean", "ko"}, {"Latvian", "en"}, {"Lithuanian", "en"},
    {"Norwegian", "no"}, {"Polish", "pl"}, {"Portuguese", "pt"}, {"Romanian", "ro"}, {"Russian", "ru"},
    {"SerboCroatian", "sr"}, {"Slovak", "sk"}, {"Slovenian", "sl"}, {"Spanish", "es"}, {"Swedish", "sv"},
    {"Thai", "th"}, {"Turkish", "tr"}, {"Ukrainian", "uk"}, {"Vietnamese", "vi"}, {"ChineseSimplified", "zh"},
    {"ChineseTraditional", "zh"}, {"Hungarian", "hu"}, {"Hindi", "en"}, {"Unknown", "en"},
};

// The language's part of a code: up to its first "-" or "_" when that stands after the start.
std::string BaseOf(const std::string& code) {
  // "pt-br" gives "pt" and "zh_tw" gives "zh". A code without a separator, or one that starts with
  // it, comes back whole, so the base is empty only for an empty code.
  const std::size_t cut = code.find_first_of("-_");
  return cut != std::string::npos && cut > 0 ? code.substr(0, cut) : code;
}

// Casing rules per language code, filled on demand; shared by every panel of the run.
struct CasingRules {
  // A code that names no known culture is stored too, with the invariant rules, so the failed
  // search is not repeated.
  std::map<std::string, engine::Culture> byCode;
};

}  // namespace

namespace {
// Held as a runtime service, so all panels read the same provider. Until one is assigned the
// function is empty and tests false, which GetCurrentLanguageCode relies on.
struct LanguageProviderSlot {
  std::function<std::optional<std::string>()> provider;
};
}  // namespace

// Returns a reference to the stored function: callers install a provider by assigning to the
// result, and a new one replaces the old for all panels.
std::function<std::optional<std::string>()>& SupabaseCrossPromo::LanguageProvider() {
  return engine::Runtime::Current().Service<LanguageProviderSlot>().provider;
}

const Texts& SupabaseCrossPromo::BuiltInHeader() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid; the
  // other built-in tables work the same way.
  static const Texts texts = Table({"You might also like...", "Może ci się spodobać...", "Você também pode gostar...",
                                    "Вам также может понравиться...", "Potrebbe piacerti anche...",
                                    "Das könnte dir auch gefallen...", "你可能还会喜欢...", "También te puede gustar...",
                                    "Mohlo by se ti také líbit...", "Có thể bạn cũng thích...", "Bunları da beğenebilirsin...",
                                    "Vous aimerez peut-être aussi...", "こちらもおすすめ...", "이런 게임도 좋아하실 거예요...",
                                    "Mohlo by sa ti páčiť aj...", "Kamu mungkin juga suka...", "Вам також може сподобатися..."});
  return texts;
}

const Texts& SupabaseCrossPromo::BuiltInViewButton() {
  static const Texts texts = Table({"View", "Zobacz", "Ver", "Смотреть", "Vedi", "Ansehen", "查看", "Ver", "Zobrazit", "Xem",
                                    "Görüntüle", "Voir", "見る", "보기", "Zobraziť", "Lihat", "Переглянути"});
  return texts;
}

const Texts& SupabaseCrossPromo::BuiltInPopupTitleNeutral() {
  static const Texts texts = Table({"Recommended Games", "Polecane gry", "Jogos recomendados", "Рекомендуемые игры",
                                    "Giochi consigliati", "Empfohlene Spiele", "推荐游戏", "Juegos recomendados", "Doporučené hry",
                                    "Game đề xuất", "Önerilen oyunlar", "Jeux recommandés", "おすすめゲーム", "추천 게임",
                                    "Odporúčané hry", "Game rekomendasi", "Рекомендовані ігри"});
  return texts;
}

const Texts& SupabaseCrossPromo::BuiltInPopupTitleI() {
  static const Texts texts = Table({"Indie Games I Recommend", "Gry indie, które polecam", "Jogos indie que recomendo",
                                    "Инди-игры, которые я рекомендую", "Giochi indie che consiglio", "Indie-Spiele, die ich empfehle",
                                    "我推荐的独立游戏", "Juegos indie que recomiendo", "Indie hry, které doporučuji",
                                    "Game indie tôi giới thiệu", "Önerdiğim bağımsız oyunlar", "Jeux indé que je recommande",
                                    "私のおすすめインディーゲーム", "제가 추천하는 인디 게임", "Indie hry, ktoré odporúčam",
                                    "Game indie yang saya rekomendasikan", "Інді-ігри, які я рекомендую"});
  return texts;
}

const Texts& SupabaseCrossPromo::BuiltInPopupTitleWe() {
  static const Texts texts = Table({"Indie Games We Recommend", "Gry indie, które polecamy", "Jogos indie que recomendamos",
                                    "Инди-игры, которые мы рекомендуем", "Giochi indie che consigliamo", "Indie-Spiele, die wir empfehlen",
                                    "我们推荐的独立游戏", "Juegos indie que recomendamos", "Indie hry, které doporučujeme",
                                    "Game indie chúng tôi giới thiệu", "Önerdiğimiz bağımsız oyunlar", "Jeux indé que nous recommandons",
                                    "私たちのおすすめインディーゲーム", "저희가 추천하는 인디 게임", "Indie hry, ktoré odporúčame",
                                    "Game indie yang kami rekomendasikan", "Інді-ігри, які ми рекомендуємо"});
  return texts;
}

// Texts that count as "not customised". If a panel still carries one of them, it would win over
// the built-in caption for that language; WithoutLegacyDefaults drops it so that the built-in one
// shows. The second text comes from the build settings and is added only when set, since an empty
// one would match entries with empty text.
std::vector<std::string> SupabaseCrossPromo::LegacyDefaults() {
  std::vector<std::string> legacy = {"Moze ci sie spodobac..."};
  const std::string former = BuildSettings::GetOr(LEGACY_HEADER_SETTING, "");
  if (!former.empty()) legacy.push_back(former);
  return legacy;
}

// ---- language code ----

std::string SupabaseCrossPromo::CodeFor(const std::string& language) {
  // An exact, case-sensitive match on the table's spelling. Names in any other case have to go
  // through TryParseSystemLanguage first.
  for (const DeviceLanguage& entry : kDeviceLanguages)
    if (language == entry.name) return entry.code;
  return "en";
}

bool SupabaseCrossPromo::TryParseSystemLanguage(const std::string& name, std::string& language) {
  for (const DeviceLanguage& entry : kDeviceLanguages) {
    // "Unknown" is refused here although the table holds it, so typing it counts as an
    // unrecognised name and is logged, while a device that reports it still gets "en" from
    // CodeFor. The output is the table's own spelling, which CodeFor needs.
    if (Text::EqualsIgnoreCase(name, entry.name) && std::string(entry.name) != "Unknown") {
      language = entry.name;
      return true;
    }
  }
  return false;
}

// Turns a code, a culture name or an English language name into a lower-case code with dashes.
// "Polish (Poland)" becomes "Polish" and then "pl"; "pt_BR" becomes "pt-br"; "in-ID" becomes
// "id-id".
std::string SupabaseCrossPromo::NormalizeLanguageInput(const std::string& value) {
  std::string text = Text::Trim(value);
  // Cuts a remark in brackets, but only when something stands before it; a value that starts with
  // a bracket is kept whole.
  if (const std::size_t bracket = text.find('('); bracket != std::string::npos && bracket > 0)
    text = Text::Trim(text.substr(0, bracket));
  // More than three characters without a separator cannot be a plain code like "pl" or "fil", so
  // the value is tried as a language name.
  if (text.size() > 3 && text.find_first_of("-_") == std::string::npos) {
    std::string language;
    if (TryParseSystemLanguage(text, language)) return CodeFor(language);
    LogWarning("Language \"" + text + "\" is neither a language code nor an English language name; English is shown. "
               "Pass a code such as \"pl\" or \"pt-BR\".");
    // The text is returned as it is. It matches no built-in entry, so the lookups end at their
    // English fallback unless the panel has texts under that very code.
    return text;
  }
  std::string code = Text::ToLowerInvariant(text);
  for (char& c : code)
    if (c == '_') c = '-';
  // Script tags become region codes before the split at the dash; the base stays "zh", so the
  // Chinese captions still match either way.
  if (code == "zh-hant") return "zh-tw";
  if (code == "zh-hans") return "zh-cn";
  const std::size_t dash = code.find('-');
  const std::string head = code.substr(0, dash);
  const std::string rest = dash == std::string::npos ? "" : code.substr(dash);
  // Older or narrower codes and the ones used here in their place. Only the part before the first
  // dash is compared and the rest is put back, so "nb-no" becomes "no-no".
  static const std::pair<const char*, const char*> replaced[] = {{"iw", "he"}, {"in", "id"}, {"ji", "yi"},
                                                                 {"nb", "no"}, {"nn", "no"}, {"fil", "tl"}};
  for (const auto& [old, now] : replaced)
    if (head == old) return now + rest;
  return code;
}

// Sets both fields together, as MatchPlayerLanguage needs the full code and its base to agree.
// Does not refresh any text; SetLanguage does that.
void SupabaseCrossPromo::SetLanguageInternal(const std::string& code) {
  languageCode = Text::ToLowerInvariant(Text::Trim(code.empty() ? std::string("en") : code));
  languageBase = BaseOf(languageCode);
}

void SupabaseCrossPromo::SetLanguage(const std::string& languageCodeOrCulture) {
  // An empty value leaves the current language alone. A value of blanks only passes this check,
  // normalises to an empty code and so selects English.
  if (languageCodeOrCulture.empty()) return;
  // Has to be a copy, because SetLanguageInternal overwrites the field before the comparison.
  // Without a real change the texts are not rewritten and an open popup is not opened again.
  const std::string old = languageCode;
  SetLanguageInternal(NormalizeLanguageInput(languageCodeOrCulture));
  if (languageCode != old) RefreshLocalizedText();
}

void SupabaseCrossPromo::SetLanguageForAll(const std::string& languageCodeOrCulture) {
  for (SupabaseCrossPromo* panel : engine::FindAll<SupabaseCrossPromo>(true)) panel->SetLanguage(languageCodeOrCulture);
}

void SupabaseCrossPromo::RefreshLanguageFromSystem() { SetLanguage(GetCurrentLanguageCode()); }

std::string SupabaseCrossPromo::GetCurrentLanguageCode() {
  if (const auto& provider = LanguageProvider()) {
    try {
      const std::optional<std::string> answer = provider();
      // A missing or empty answer, like an exception, falls through to the device language.
      if (answer && !answer->empty()) return NormalizeLanguageInput(*answer);
    } catch (const std::exception& e) {
      LogWarning(std::string("LanguageProvider threw, using the device language: ") + e.what());
    }
  }
  return CodeFor(engine::Culture::SystemLanguage());
}

// ---- lookups ----

std::optional<std::string> SupabaseCrossPromo::MatchPlayerLanguage(const Texts& entries) const {
  for (const CrossPromoLocalizedText& entry : entries)
    if (!entry.text.empty() && Text::EqualsIgnoreCase(entry.lang, languageCode)) return entry.text;
  for (const CrossPromoLocalizedText& entry : entries) {
    if (entry.text.empty() || entry.lang.empty()) continue;
    // Both sides are reduced to the base, so regional variants stand in for each other: a "pt-br"
    // player gets a "pt-pt" text when no exact entry exists. The first such entry in the list
    // wins.
    if (BaseOf(Text::ToLowerInvariant(Text::Trim(entry.lang))) == languageBase) return entry.text;
  }
  return std::nullopt;
}

// Order of choice: the player's language, then English, then the first entry with any text, and
// the given fallback only when no entry has text.
std::string SupabaseCrossPromo::GetLocalized(const Texts& entries, const std::string& fallback) const {
  if (entries.empty()) return fallback;
  if (std::optional<std::string> own = MatchPlayerLanguage(entries)) return *own;
  for (const CrossPromoLocalizedText& entry : entries)
    if (!entry.text.empty() && Text::EqualsIgnoreCase(entry.lang, "en")) return entry.text;
  for (const CrossPromoLocalizedText& entry : entries)
    if (!entry.text.empty()) return entry.text;
  return fallback;
}

Texts SupabaseCrossPromo::WithoutLegacyDefaults(const Texts& entries) {
  const std::vector<std::string> legacy = LegacyDefaults();
  Texts kept;
  for (const CrossPromoLocalizedText& entry : entries)
    if (std::find(legacy.begin(), legacy.end(), entry.text) == legacy.end()) kept.push_back(entry);
  return kept;
}

// A built-in caption in the player's language goes before the panel's own text in another one.
// With only an English text of its own, a panel shows the built-in Polish caption to a Polish
// player, but its own English text to a Swedish one, as no Swedish caption is built in.
std::string SupabaseCrossPromo::GetLocalizedWithBuiltIns(const Texts& own, const Texts& builtIn, const std::string& fallback) const {
  const Texts mine = WithoutLegacyDefaults(own);
  if (std::optional<std::string> text = MatchPlayerLanguage(mine)) return *text;
  if (std::optional<std::string> text = MatchPlayerLanguage(builtIn)) return *text;
  return GetLocalized(mine, GetLocalized(builtIn, fallback));
}

std::string SupabaseCrossPromo::PopupTitle() const {
  const Texts& builtIn = popupTitleVoice == PopupTitleVoice::IRecommend  ? BuiltInPopupTitleI()
                         : popupTitleVoice == PopupTitleVoice::WeRecommend ? BuiltInPopupTitleWe()
                                                                           : BuiltInPopupTitleNeutral();
  // The front entry is English by the order of kLanguages, so the last fallback keeps the chosen
  // voice.
  return GetLocalizedWithBuiltIns(popupTitleTranslations, builtIn, builtIn.front().text);
}

void SupabaseCrossPromo::RefreshLocalizedText() {
  if (engine::ui::Text* header = headerText.Get())
    header->text = Cased(GetLocalizedWithBuiltIns(headerTranslations, BuiltInHeader(), "You might also like..."), headerTextCase);
  if (engine::ui::Text* title = popupTitleText.Get()) title->text = Cased(PopupTitle(), popupTitleTextCase);
  // Game descriptions have no built-in texts, so the plain lookup is used and a game without any
  // gives an empty description.
  if (featuredGame) {
    if (engine::ui::Text* description = shortDescriptionText.Get())
      description->text = Cased(GetLocalized(featuredGame->short_descriptions, ""), shortDescriptionTextCase);
  }
  // An open popup holds texts in the former language, so it is opened again; a closed one is left
  // closed.
  if (popupRoot && popupRoot->activeSelf()) OpenPopup();
}

// ---- letter case ----

std::string CrossPromoTextCaseUtil::Apply(const std::string& text, CrossPromoTextCase mode, const std::string& languageCode) {
  // Normal text returns before the shared casing rules are touched.
  if (mode == CrossPromoTextCase::Normal || text.empty()) return text;
  auto& rules = engine::Runtime::Current().Service<CasingRules>().byCode;
  auto found = rules.find(languageCode);
  if (found == rules.end()) {
    // Starts from the invariant rules, which stay in force for an empty or unknown code. The
    // language matters because Turkish, for one, pairs "i" with a dotted capital.
    engine::Culture culture = engine::Culture::Invariant();
    if (!languageCode.empty()) {
      if (std::optional<engine::Culture> named = engine::Culture::Find(languageCode)) culture = *named;
    }
    found = rules.emplace(languageCode, culture).first;
  }
  return mode == CrossPromoTextCase::AllCaps ? Text::ToUpper(text, found->second) : Text::ToLower(text, found->second);
}

// ---- the language follower ----

void CrossPromoLocalizationSync::Awake() {
  promo_ = sceneObject().GetComponent<SupabaseCrossPromo>();
  // The function captures nothing, so it does not depend on this component staying alive.
  SupabaseCrossPromo::LanguageProvider() = []() -> std::optional<std::string> { return TomeLocalization::CurrentLanguage(); };
}

void CrossPromoLocalizationSync::OnEnable() {
  // Removing the earlier subscription first keeps a repeated enable from leaving two callbacks
  // behind.
  TomeLocalization::OnLocalizationChanged().Remove(changedToken_);
  changedToken_ = TomeLocalization::OnLocalizationChanged().Add([this] { SynchronizeLanguage(); });
  SynchronizeLanguage();
}

void CrossPromoLocalizationSync::Start() { SynchronizeLanguage(); }

void CrossPromoLocalizationSync::OnDisable() {
  // The callback holds a plain pointer to this component, so it must not stay subscribed once the
  // component is disabled.
  TomeLocalization::OnLocalizationChanged().Remove(changedToken_);
  changedToken_ = 0;
}

void CrossPromoLocalizationSync::SynchronizeLanguage() {
  // The panel on the same object only decides whether to act; the language then goes to all panels
  // found, not just to this one.
  if (!promo_) return;
  const std::string& language = TomeLocalization::CurrentLanguage();
  if (!language.empty()) SupabaseCrossPromo::SetLanguageForAll(language);
}

}  // namespace game
