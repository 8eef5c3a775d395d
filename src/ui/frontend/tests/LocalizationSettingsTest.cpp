// The language settings' start-up: the phrase table of the device's (or the stored) language is
// loaded, English when that language has no table, under the start-up ticket "localization".
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/services/Culture.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/tests/ScratchFolder.h"
#include "session/StartupWorkCoordinator.h"
#include "ui/frontend/LocalizationSettings.h"

namespace {

using game::LocalizationSettings;
using game::TomeLocalization;
using game::TomeLocalizationLoader;

// A runtime whose data folder holds the phrase tables English.txt and German.txt.
struct World {
  engine::testing::ScratchFolder persistent;
  engine::Runtime rt{Options(persistent.path(), std::string(DUNGEON_TEST_DATA))};
  engine::LogCapture log;

  static engine::RuntimeOptions Options(const std::string& persistentPath, const std::string& dataPath) {
    engine::RuntimeOptions o;
    o.persistentDataPath = persistentPath;
    o.dataPath = dataPath;
    return o;
  }
  explicit World(const std::string& deviceLanguage = "English") {
    engine::Culture::SetSystemLanguage(deviceLanguage);
  }
};

TEST(LocalizationSettings, TheDeviceLanguagesTableIsLoadedAtStart) {
  World w("German");
  LocalizationSettings& settings = LocalizationSettings::CreateForPhraseTables(w.rt);
  EXPECT_EQ(TomeLocalization::CurrentLanguage(), "German");
  EXPECT_EQ(TomeLocalization::GetTranslationText("main_menu__play"), "main_menu__play");  // not before start
  w.rt.Step(0.02f);

  EXPECT_EQ(TomeLocalization::GetTranslationText("main_menu__play"), "Spielen");
  EXPECT_EQ(TomeLocalization::GetTranslationText("general__class_name__ranger"), "Waldläufer");
  EXPECT_EQ(settings.loadedLanguages, (std::set<std::string>{"German"}));  // English waits until chosen
  EXPECT_EQ(*settings.localization->Languages, (std::vector<std::string>{"English", "German"}));
  EXPECT_EQ(engine::Prefs::GetString(TomeLocalization::kLanguagePrefKey), "");  // detected, not chosen
  EXPECT_FALSE(game::StartupWorkCoordinator::HasPending("localization"));
  EXPECT_EQ(settings.startupWorkTicket, nullptr);
}

TEST(LocalizationSettings, ALanguageWithoutATableFallsBackToEnglish) {
  struct Case {
    const char* device;
    const char* stored;  // nullptr: nothing stored
    const char* storedAfter;
  };
  // The undetected device language leaves the default; the stored one is replaced by the fallback.
  for (const Case& c : {Case{"French", nullptr, ""}, Case{"English", "Klingon", "English"}}) {
    SCOPED_TRACE(c.device);
    World w(c.device);
    if (c.stored) engine::Prefs::SetString(TomeLocalization::kLanguagePrefKey, c.stored);
    LocalizationSettings::CreateForPhraseTables(w.rt);
    w.rt.Step(0.02f);
    EXPECT_EQ(TomeLocalization::CurrentLanguage(), "English");
    EXPECT_EQ(TomeLocalization::GetTranslationText("main_menu__play"), "Play");
    EXPECT_EQ(engine::Prefs::GetString(TomeLocalization::kLanguagePrefKey), c.storedAfter);
  }
}

TEST(LocalizationSettings, BrokenSetUpsAreLoggedAndStillCompleteTheTicket) {
  World w;
  // Two loaders for English (the first stays) and a German one without a source, stored as chosen.
  engine::Prefs::SetString(TomeLocalization::kLanguagePrefKey, "German");
  auto& object = w.rt.CreateObject("Localization");
  object.SetActive(false);
  object.AddComponent<TomeLocalization>().DefaultLanguage = "English";
  auto addLoader = [&](const char* language, std::optional<std::string> source) {
    auto& child = w.rt.CreateObject(std::string("Phrases ") + language);
    child.transform().SetParent(&object.transform());
    auto& loader = child.AddComponent<TomeLocalizationLoader>();
    loader.SourceLanguage = language;
    loader.LoadOnStart = false;
    loader.Source = std::move(source);
    return &loader;
  };
  TomeLocalizationLoader* first = addLoader("English", "main_menu__play = Play");
  addLoader("English", "main_menu__play = Second");
  addLoader("German", std::nullopt);
  LocalizationSettings& settings = object.AddComponent<LocalizationSettings>();
  object.SetActive(true);
  w.rt.Step(0.02f);

  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Warning, "Multiple localization loaders found for English"));
  EXPECT_EQ(settings.TryGetLoader("English"), first);
  EXPECT_EQ(settings.TryGetLoader(""), nullptr);
  // German stays current without phrases: the keys show.
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Warning, "Localization source is missing for German"));
  EXPECT_EQ(TomeLocalization::CurrentLanguage(), "German");
  EXPECT_EQ(TomeLocalization::GetTranslationText("main_menu__play"), "main_menu__play");
  EXPECT_FALSE(game::StartupWorkCoordinator::HasPending("localization"));
}

TEST(LocalizationSettings, WithoutPhraseTablesTheKeysShowAndStartUpGoesOn) {
  engine::testing::ScratchFolder persistent, noTables;
  engine::Runtime rt(World::Options(persistent.path(), noTables.path()));
  engine::LogCapture log;
  LocalizationSettings::CreateForPhraseTables(rt);
  rt.Step(0.02f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No phrase tables in " + noTables.path() + "/localization"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "No localization loader was found for English and the English fallback could not be loaded"));
  EXPECT_EQ(TomeLocalization::GetTranslationText("main_menu__play"), "main_menu__play");
  EXPECT_FALSE(game::StartupWorkCoordinator::HasPending("localization"));
}

}  // namespace

namespace {

TEST(LocalizationSettings, ChoosingALanguageLoadsItsTableOnceAndTheNextOneWraps) {
  World w("English");
  LocalizationSettings& settings = LocalizationSettings::CreateForPhraseTables(w.rt);
  w.rt.Step(0.02f);
  ASSERT_EQ(TomeLocalization::CurrentLanguage(), "English");

  settings.NextLanguage();
  EXPECT_EQ(TomeLocalization::CurrentLanguage(), "German");
  EXPECT_EQ(TomeLocalization::GetTranslationText("main_menu__play"), "Spielen");
  EXPECT_EQ(engine::Prefs::GetString(TomeLocalization::kLanguagePrefKey), "German");
  settings.NextLanguage();  // from the last back to the first
  EXPECT_EQ(TomeLocalization::CurrentLanguage(), "English");

  // Switching back does not parse the table again.
  settings.TryGetLoader("German")->Source = std::string("main_menu__play = Nochmal");
  EXPECT_TRUE(settings.TrySetLanguage("German"));
  EXPECT_EQ(TomeLocalization::GetTranslationText("main_menu__play"), "Spielen");

  // A catalogued language without a table, and one outside the catalogue, change nothing.
  settings.localization->AddLanguage("French", nullptr);
  EXPECT_TRUE(settings.IsLanguageInCatalog("French"));
  EXPECT_FALSE(settings.TrySetLanguage("French"));
  EXPECT_FALSE(settings.TrySetLanguage("Klingon"));
  EXPECT_FALSE(settings.TrySetLanguage("german"));  // names compare exactly
  EXPECT_EQ(TomeLocalization::CurrentLanguage(), "German");
  settings.NextLanguage();  // German's successor has no table: stays
  EXPECT_EQ(TomeLocalization::CurrentLanguage(), "German");
}

}  // namespace
