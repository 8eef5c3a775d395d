// Texts and language of the cross-promotion panel: names and codes to codes, the lookup with its
// fallbacks, legacy defaults, the popup title's voice, and casing by the language's rules.
#include <gtest/gtest.h>

#include "engine/services/tests/ScratchFolder.h"
#include "foundation/TomeLocalization.h"
#include "online/services/tests/CrossPromoTestScene.h"

namespace {

using game::CrossPromoLocalizedText;
using game::CrossPromoTextCase;
using game::CrossPromoTextCaseUtil;
using game::SupabaseCrossPromo;


// These tests check which text the panel picks for a language and how it cases it, mostly by
// calling its text functions directly, without a server or a banner. This helper adds the panel to
// an inactive object and activates it afterwards, so its start-up runs on a complete object. The
// chosen language stays in the panel, so each lookup answers for the last SetLanguage call. Casing
// needs no panel, and the last test steps a frame after the game's language changes.
SupabaseCrossPromo& Panel(engine::Runtime& rt) {
  engine::SceneObject& object = rt.CreateObject("CrossPromo");
  object.SetActive(false);
  auto& panel = object.AddComponent<SupabaseCrossPromo>();
  object.SetActive(true);
  return panel;
}

TEST(CrossPromoTexts, LanguageNamesAndCodesBecomeCodes) {
  engine::testing::ScratchFolder folder;
  engine::Runtime rt(rctest::InFolder(folder.path()));
  SupabaseCrossPromo& panel = Panel(rt);
  // For " pt_BR " the blanks are cut, the underscore becomes a hyphen and the letters are lowered,
  // giving "pt-br". Old codes are replaced in the language part only: "in-ID" becomes "id-id",
  // with the region kept. A name that is not recognised, like "Deutsch", comes back unchanged,
  // capital included, while "Hindi" is sent to English.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Portuguese", "pt"}, {"Chinese (Simplified)", "zh"}, {" pt_BR ", "pt-br"}, {"zh_Hant", "zh-tw"}, {"zh-Hans", "zh-cn"},
      {"iw", "he"},        {"in-ID", "id-id"},           {"nb-NO", "no-no"},  {"fil-PH", "tl-ph"}, {"fil", "tl"},
      {"Deutsch", "Deutsch"}, {"Hindi", "en"},          {"thai", "th"},      {"Unknown", "Unknown"}, {"EN", "en"},
  };
  for (const auto& [input, code] : cases) EXPECT_EQ(panel.NormalizeLanguageInput(input), code) << input;
  panel.SetLanguage("pt_BR");
  // The base is the part before the hyphen, so "pt_BR" gives "pt-br" and "pt". Lookups use it when
  // the exact code has no text.
  EXPECT_EQ(panel.languageCode, "pt-br");
  EXPECT_EQ(panel.languageBase, "pt");
  panel.SetLanguage("Deutsch");
  // The normaliser leaves "Deutsch" as it is, so the lower case here comes from SetLanguage
  // itself.
  EXPECT_EQ(panel.languageCode, "deutsch");
}

TEST(CrossPromoTexts, LookupsPreferTheExactLanguageThenItsBaseThenEnglishThenTheFirstText) {
  engine::testing::ScratchFolder folder;
  engine::Runtime rt(rctest::InFolder(folder.path()));
  SupabaseCrossPromo& panel = Panel(rt);
  // The codes are in mixed case on purpose, because matching ignores case. The empty Polish text
  // counts as no text, so "pl" goes on to English instead of showing a blank.
  const std::vector<CrossPromoLocalizedText> descriptions = {{"fr", "Bonjour"}, {"pt-BR", "Olá"}, {"EN", "Hello"}, {"pl", ""}};
  struct Case {
    const char* language;
    const char* expected;
  };
  // A base matches in both directions: "pt" finds the entry "pt-BR", and "fr-ca" finds "fr".
  for (const Case c : {Case{"pt", "Olá"}, Case{"pt-br", "Olá"}, Case{"fr-ca", "Bonjour"}, Case{"th", "Hello"}, Case{"pl", "Hello"}}) {
    panel.SetLanguage(c.language);
    EXPECT_EQ(panel.GetLocalized(descriptions, "-"), c.expected) << c.language;
  }
  panel.SetLanguage("th");
  // With neither Thai nor English in the list, its order decides: "de" stands first, so "Hallo"
  // wins. Only an empty list reaches the fallback "-".
  EXPECT_EQ(panel.GetLocalized({{"de", "Hallo"}, {"fr", "Salut"}}, "-"), "Hallo");
  EXPECT_EQ(panel.GetLocalized({}, "-"), "-");

  panel.SetLanguage("Portuguese");
  EXPECT_EQ(panel.GetLocalizedWithBuiltIns(panel.headerTranslations, SupabaseCrossPromo::BuiltInHeader(), "x"),
            "Você também pode gostar...");
  // An older placed panel still holding the Polish header without diacritics shows the built-in one.
  panel.SetLanguage("pl");
  EXPECT_EQ(panel.GetLocalizedWithBuiltIns({{"pl", "Moze ci sie spodobac..."}}, SupabaseCrossPromo::BuiltInHeader(), "x"),
            "Może ci się spodobać...");
}

TEST(CrossPromoTexts, APopupTitleInOneLanguageOnlyServesEveryLanguageWithoutABuiltInTitle) {
  engine::testing::ScratchFolder folder;
  engine::Runtime rt(rctest::InFolder(folder.path()));
  SupabaseCrossPromo& panel = Panel(rt);
  panel.popupTitleTranslations = {{"de", "Unsere Tipps"}};
  // French has a built-in title, which beats a custom title written only in German. Thai has none,
  // so it takes the German text rather than the built-in English one.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"de", "Unsere Tipps"}, {"fr", "Jeux recommandés"}, {"th", "Unsere Tipps"}};
  for (const auto& [language, title] : cases) {
    panel.SetLanguage(language);
    EXPECT_EQ(panel.PopupTitle(), title) << language;
  }
  panel.popupTitleTranslations.clear();
  panel.popupTitleVoice = SupabaseCrossPromo::PopupTitleVoice::WeRecommend;
  panel.SetLanguage("th");
  // Once the custom titles are gone, Thai falls back to the English built-in title of the selected
  // voice.
  EXPECT_EQ(panel.PopupTitle(), "Indie Games We Recommend");
  panel.popupTitleVoice = SupabaseCrossPromo::PopupTitleVoice::IRecommend;
  panel.SetLanguage("tr");
  EXPECT_EQ(panel.PopupTitle(), "Önerdiğim bağımsız oyunlar");
}

TEST(CrossPromoTexts, CasingFollowsTheLanguageTurkishAndAzeriDottedAndDotlessI) {
  engine::Runtime rt;
  struct Case {
    const char* text;
    CrossPromoTextCase mode;
    const char* language;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"istanbul", CrossPromoTextCase::AllCaps, "tr", "\xC4\xB0STANBUL"},
      {"istanbul", CrossPromoTextCase::AllCaps, "en", "ISTANBUL"},
      {"bakı il", CrossPromoTextCase::AllCaps, "az", "BAKI \xC4\xB0L"},
      {"ISPARTA", CrossPromoTextCase::AllLowercase, "tr", "\xC4\xB1sparta"},
      {"ISPARTA", CrossPromoTextCase::AllLowercase, "xx-unknown", "isparta"},
      {"Görüntüle", CrossPromoTextCase::AllCaps, "tr", "GÖRÜNTÜLE"},
      {"Смотреть", CrossPromoTextCase::AllCaps, "ru", "СМОТРЕТЬ"},
      {"Mixed", CrossPromoTextCase::Normal, "tr", "Mixed"},
      {"", CrossPromoTextCase::AllCaps, "tr", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CrossPromoTextCaseUtil::Apply(c.text, c.mode, c.language), c.expected) << c.text << " " << c.language;
}

TEST(CrossPromoTexts, ThePanelsFollowTheGamesLanguageAndTheSameLanguageAgainRefreshesNothing) {
  engine::testing::ScratchFolder folder;
  engine::Runtime rt(rctest::InFolder(folder.path()));
  SupabaseCrossPromo& first = Panel(rt);
  engine::SceneObject& header = rt.CreateObject("Header");
  first.headerText = &header.AddComponent<engine::ui::Text>();
  engine::SceneObject& other = rt.CreateObject("Other");
  // The second panel and its sync component are both in place before the object is activated. The
  // first panel has no sync component and must follow the language all the same.
  other.SetActive(false);
  auto& second = other.AddComponent<SupabaseCrossPromo>();
  auto& sync = other.AddComponent<game::CrossPromoLocalizationSync>();
  (void)sync;
  other.SetActive(true);
  // The localization is created after both panels are active, so the language has to reach panels
  // that are already running.
  auto& localization = rt.CreateObject("Localization").AddComponent<game::TomeLocalization>();
  localization.Languages = std::vector<std::string>{"English", "Turkish"};
  game::TomeLocalization::CurrentLanguage("Turkish");
  rt.Step(promotest::kFrame);
  EXPECT_EQ(first.languageCode, "tr");
  EXPECT_EQ(second.languageCode, "tr");
  EXPECT_EQ(first.headerText->text, "Bunları da beğenebilirsin...");
  // This marker would be overwritten by the Turkish header if the texts were refreshed. "Turkish"
  // normalises to "tr", the code already set, so the marker must survive.
  first.headerText->text = "changed";
  first.SetLanguage("Turkish");
  EXPECT_EQ(first.headerText->text, "changed");
  EXPECT_EQ(second.GetCurrentLanguageCode(), "tr");
}

}  // namespace
