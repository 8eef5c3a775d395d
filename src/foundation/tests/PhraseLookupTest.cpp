// Phrase lookup: the current tables, language choice, the source loader and the localized labels.
#include <gtest/gtest.h>

#include "engine/services/Culture.h"
#include "engine/services/Files.h"
#include "engine/ui/Text.h"
#include "foundation/TomeLocalizationMultiLoader.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "TextsTestWorld.h"

namespace {

using game::TomeLocalization;
using game::TomeLocalizationLoader;
using game::TomeLocalizationMultiLoader;
using texts_test::World;

// A phrase store set up before it is enabled, as the editor would place it.
TomeLocalization& Store(World& w, const std::string& name, const std::string& defaultLanguage = "English") {
  auto& object = w.rt.CreateObject(name);
  // On an active object AddComponent would enable the store at once, before DefaultLanguage is
  // set, and the first enabled store chooses the current language from its fields.
  object.SetActive(false);
  auto& store = object.AddComponent<TomeLocalization>();
  store.DefaultLanguage = defaultLanguage;
  // Keeps language switches out of engine::Prefs. The test that checks the stored key turns saving
  // back on.
  store.SaveLanguage = false;
  object.SetActive(true);
  return store;
}

// Read the way the game reads its phrase files (a byte-order mark skipped).
std::string ReadFixture(const std::string& name) {
  return engine::Files::ReadAllText(std::string(DUNGEON_TEST_DATA) + "/" + name);
}

TEST(PhraseLookup, MissingKeysComeBackAsThemselvesWithOrWithoutArguments) {
  World w;
  auto& store = Store(w, "Phrases");
  store.AddTranslation("English", "greeting").Text = "Hello {0}";
  // Lookups are static and read the current tables, which this call rebuilds from the enabled
  // stores.
  TomeLocalization::UpdateTranslations();

  EXPECT_EQ(TomeLocalization::GetTranslationText("greeting", {"Ann"}), "Hello Ann");
  EXPECT_EQ(TomeLocalization::GetTranslationText("no_such__key"), "no_such__key");
  // A missing key is returned as it is, even when arguments are given.
  EXPECT_EQ(TomeLocalization::GetTranslationText("no_such__key", {1, 2}), "no_such__key");
  // An empty argument list skips formatting, so the placeholder stays in the text instead of
  // counting as a mismatch.
  EXPECT_EQ(TomeLocalization::GetTranslationText("greeting", {}), "Hello {0}");
  EXPECT_EQ(TomeLocalization::GetTranslation(""), nullptr);
  EXPECT_TRUE(TomeLocalization::IsLoaded());
}

TEST(PhraseLookup, ATextThatDoesNotFitItsArgumentsIsLoggedAndReturnedUnformatted) {
  World w;
  auto& store = Store(w, "Phrases");
  store.AddTranslation("English", "pair").Text = "{0} and {1}";
  store.AddTranslation("English", "broken").Text = "{0";
  TomeLocalization::UpdateTranslations();

  // Has to exist before the lookups, since their log lines are what it collects.
  engine::LogCapture log;
  // {1} needs a second argument and only one is given. The caller gets the raw text back rather
  // than a half-filled one or an exception.
  EXPECT_EQ(TomeLocalization::GetTranslationText("pair", {"one"}), "{0} and {1}");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Translation's '{0} and {1}' argument count (1) doesn't match"));
  EXPECT_EQ(TomeLocalization::GetTranslationText("broken", {"x"}), "{0");
  // One error for each failed lookup: the short argument list of "pair" and the unclosed brace of
  // "broken".
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST(PhraseLookup, TheComponentEnabledFirstSuppliesATranslationBothHave) {
  World w;
  auto& first = Store(w, "First");
  auto& second = Store(w, "Second");
  first.AddTranslation("English", "shared").Text = "from first";
  second.AddTranslation("English", "shared").Text = "from second";
  second.AddTranslation("English", "own").Text = "second only";
  TomeLocalization::UpdateTranslations();
  EXPECT_EQ(TomeLocalization::GetTranslationText("shared"), "from first");
  EXPECT_EQ(TomeLocalization::GetTranslationText("own"), "second only");

  // Disabling a store rebuilds the tables by itself, so no UpdateTranslations call is needed
  // before the next lookup.
  first.SetEnabled(false);
  EXPECT_EQ(TomeLocalization::GetTranslationText("shared"), "from second");
  // The first store still exists but is disabled, so with the second one destroyed no enabled
  // store is left. The key then comes back as text and IsLoaded turns false.
  w.rt.DestroyImmediate(&second.sceneObject());
  EXPECT_EQ(TomeLocalization::GetTranslationText("shared"), "shared");
  EXPECT_FALSE(TomeLocalization::IsLoaded());
}

TEST(PhraseLookup, CurrentTablesHoldOnlyTheCurrentLanguageAndTheUnionOfNames) {
  World w;
  auto& store = Store(w, "Phrases");
  store.AddTranslation("English", "a").Text = "A";
  store.AddTranslation("German", "b").Text = "B";
  TomeLocalization::UpdateTranslations();
  // "b" has only a German text while English is current, so the lookup falls back to the key. Its
  // name is still counted among the current phrases, which is why their number is 2 and not 1.
  EXPECT_EQ(TomeLocalization::GetTranslationText("b"), "b");
  EXPECT_EQ(TomeLocalization::CurrentPhrases().size(), 2u);
  // Languages are taken from the last to the first of each component.
  EXPECT_EQ(TomeLocalization::CurrentLanguages(), (std::vector<std::string>{"German", "English"}));

  // Switching the language rebuilds the tables too, and the two lookups change places: "b" is now
  // translated and "a" is not.
  TomeLocalization::CurrentLanguage("German");
  EXPECT_EQ(TomeLocalization::GetTranslationText("b"), "B");
  EXPECT_EQ(TomeLocalization::GetTranslationText("a"), "a");
}

TEST(PhraseLookup, SettingTheCurrentLanguageAgainDoesNothing) {
  int raised = 0;  // outlives the world, whose tear-down raises the event
  World w;
  auto& store = Store(w, "Phrases");
  // Saving is on, so the missing preference key below proves that the repeated language was
  // ignored and not merely left unsaved.
  store.SaveLanguage = true;
  TomeLocalization::OnLocalizationChanged().Add([&] { ++raised; });

  // English is already current through the store's DefaultLanguage.
  TomeLocalization::CurrentLanguage("English");
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(engine::Prefs::HasKey(TomeLocalization::kLanguagePrefKey));

  // A real change raises the event once and stores the name. German has no phrases and was never
  // registered in this store, yet it is accepted.
  store.SetCurrentLanguage("German");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(engine::Prefs::GetString(TomeLocalization::kLanguagePrefKey), "German");
  TomeLocalization::ClearSave();
  EXPECT_FALSE(engine::Prefs::HasKey(TomeLocalization::kLanguagePrefKey));
}

// The rows go down the order of precedence. A stored language wins even if it is not registered:
// "French" is chosen although only German and Turkish are added. A detected language counts only
// if a registered name or alias matches it; otherwise DefaultLanguage is used.
TEST(PhraseLookup, TheFirstEnabledComponentChoosesStoredThenDetectedThenDefaultLanguage) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    TomeLocalization::DetectType detect;
    bool withCultures;
    const char* expected;
  };
  const Case cases[] = {
      {"French", TomeLocalization::DetectType::SystemLanguage, true, "French"},
      {nullptr, TomeLocalization::DetectType::SystemLanguage, true, "German"},     // device language "German"
      {nullptr, TomeLocalization::DetectType::CurrentCulture, true, "Turkish"},    // culture alias tr-TR
      {nullptr, TomeLocalization::DetectType::CurrentUICulture, true, "English"},  // ui culture en-GB: no alias
      {nullptr, TomeLocalization::DetectType::None, true, "English"},
      {nullptr, TomeLocalization::DetectType::SystemLanguage, false, "English"},  // no cultures: no detection
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Each case needs its own world: the second row expects nothing stored, so "French" from the
    // first must not carry over.
    World w;
    // The device language and both cultures are set in each case, so the detect type alone decides
    // which of them is looked at. They must be in place before the store is enabled, when the
    // choice is made.
    engine::Culture::SetSystemLanguage("German");
    engine::Culture::SetCurrent(engine::Culture::Get("tr-TR"));
    engine::Culture::SetCurrentUI(engine::Culture::Get("en-GB"));
    if (c.stored) engine::Prefs::SetString(TomeLocalization::kLanguagePrefKey, c.stored);
    auto& object = w.rt.CreateObject("Phrases");
    object.SetActive(false);
    auto& store = object.AddComponent<TomeLocalization>();
    store.DefaultLanguage = "English";
    store.DetectLanguage = c.detect;
    if (c.withCultures) {
      std::vector<std::string> turkish{"tr-TR"};
      // German gets no aliases and is found by its own name, which equals the device language set
      // above. Turkish is reached through its alias "tr-TR".
      store.AddLanguage("German", nullptr);
      store.AddLanguage("Turkish", &turkish);
    }
    object.SetActive(true);
    EXPECT_EQ(TomeLocalization::CurrentLanguage(), c.expected);
  }
}

TEST(PhraseLookup, LanguageAndCultureRegistration) {
  World w;
  auto& store = Store(w, "Phrases");
  // The repeated "pt-BR" and the second AddLanguage call with the same list check that registering
  // something twice adds nothing.
  std::vector<std::string> aliases{"pt-BR", "pt-PT", "pt-BR"};
  store.AddLanguage("Portuguese", &aliases);
  store.AddLanguage("Portuguese", &aliases);
  std::vector<std::string> shared{"pt-BR"};
  store.AddLanguage("Brazilian", &shared);
  ASSERT_TRUE(store.Languages.has_value());
  EXPECT_EQ(*store.Languages, (std::vector<std::string>{"Portuguese", "Brazilian"}));
  // Pairs of language and alias are kept once each: Portuguese with pt-BR, Portuguese with pt-PT,
  // Brazilian with pt-BR. The same alias under two languages is therefore allowed.
  EXPECT_EQ(store.Cultures->size(), 3u);
  // The last mapping of an alias wins; a language name matches itself first.
  EXPECT_EQ(store.FindLanguageName("pt-BR"), "Brazilian");
  EXPECT_EQ(store.FindLanguageName("pt-PT"), "Portuguese");
  EXPECT_EQ(store.FindLanguageName("Portuguese"), "Portuguese");
  EXPECT_EQ(store.FindLanguageName("xx"), std::nullopt);
  // Adding a known pair returns the entry already in the list, here the second one, so the
  // addresses are equal.
  EXPECT_EQ(&store.AddCulture("Portuguese", "pt-PT"), &store.Cultures->at(1));
}

TEST(PhraseLoader, SourceLinesBecomePhrasesOfTheSourceLanguage) {
  World w;
  auto& store = Store(w, "Phrases");
  auto& loader = store.sceneObject().AddComponent<TomeLocalizationLoader>();
  loader.LoadOnStart = false;
  loader.Target = &store;
  loader.SourceLanguage = "English";
  loader.Source = ReadFixture("phrases-mixed-lines.txt");
  // No UpdateTranslations call follows: loading phrases of the current language refreshes the
  // lookup tables by itself.
  loader.LoadFromSource();

  struct Expect {
    const char* key;
    const char* text;
  };
  // Only the first separator splits a line, so "spaced" keeps the second " = " in its text. This
  // loader has no comment syntax, and a line that starts with slashes becomes a phrase like the
  // others.
  const Expect expected[] = {
      {"first", "after a byte-order mark"},
      {"crlf__line", "windows line end"},
      {"cr__line", "old mac line end"},
      {"two__lines", "one\ntwo"},
      {"// commented", "still a phrase"},
      {"repeated", "the later line wins"},
      {"spaced", "trimmed = text keeps later separators"},
      {"last", "no newline at the end"},
  };
  for (const Expect& e : expected) EXPECT_EQ(TomeLocalization::GetTranslationText(e.key), e.text) << e.key;
  EXPECT_EQ(TomeLocalization::GetTranslation("line without separator"), nullptr);
  // The exact count catches extra phrases that the lookups by key would miss.
  EXPECT_EQ(TomeLocalization::CurrentPhrases().size(), std::size(expected));
}

TEST(PhraseLoader, ANonCurrentLanguageLoadsWithoutRebuildingAndAMissingTargetIsFoundOrMade) {
  int raised = 0;  // outlives the world, whose tear-down raises the event
  World w;
  auto& loaderObject = w.rt.CreateObject("Loader");
  auto& loader = loaderObject.AddComponent<TomeLocalizationLoader>();
  loader.LoadOnStart = false;
  loader.SourceLanguage = "German";
  loader.Source = "hallo = Hallo";
  loader.LoadFromSource();  // no component exists: one is made
  // The loader made its own store on a new object and kept it in Target, so a later load goes to
  // the same place.
  auto all = TomeLocalization::AllLocalizations();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->sceneObject().GetName(), "TomeLocalization");
  EXPECT_EQ(loader.Target.Get(), all[0]);
  TomeLocalization::OnLocalizationChanged().Add([&] { ++raised; });

  TomeLocalization::CurrentLanguage("English");  // made component: no default, no language
  // The switch to English may have raised the event, so the count starts again and covers only the
  // loads that follow.
  raised = 0;
  auto& english = w.rt.CreateObject("English").AddComponent<TomeLocalizationLoader>();
  english.LoadOnStart = false;
  english.SourceLanguage = "German";
  english.Source = "tschuess = Tschuess";
  english.LoadFromSource();
  // German is not the current language, so the phrases are stored without a rebuild and without an
  // event.
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(english.Target.Get(), all[0]);  // the first enabled component
  // The same loader now reads the current language, which does rebuild the tables and raises the
  // event once.
  english.SourceLanguage = "English";
  english.Source = "bye = Bye";
  english.LoadFromSource();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(TomeLocalization::GetTranslationText("bye"), "Bye");

  loader.Source.reset();
  loader.LoadFromSource();  // no source: nothing
  // The load without a source made no second store either.
  EXPECT_EQ(TomeLocalization::AllLocalizations().size(), 1u);
}

TEST(PhraseLoader, LoadsOnStartUnlessTold) {
  World w;
  auto& store = Store(w, "Phrases");
  // LoadOnStart is left at its default here, which is what the test's name refers to.
  auto& eager = w.rt.CreateObject("Eager").AddComponent<TomeLocalizationLoader>();
  eager.Target = &store;
  eager.SourceLanguage = "English";
  eager.Source = "eager = yes";
  auto& lazy = w.rt.CreateObject("Lazy").AddComponent<TomeLocalizationLoader>();
  lazy.Target = &store;
  lazy.LoadOnStart = false;
  lazy.SourceLanguage = "English";
  lazy.Source = "lazy = yes";
  // The loaders read their fields in this first step and not when they are added, so setting
  // Target, Source and LoadOnStart after AddComponent is early enough.
  w.rt.Step(0.02f);
  EXPECT_EQ(TomeLocalization::GetTranslationText("eager"), "yes");
  EXPECT_EQ(TomeLocalization::GetTranslationText("lazy"), "lazy");
}

TEST(LocalizedText, LabelsFollowTheLanguageAndKeepTheirTextWithoutATranslation) {
  World w;
  auto& store = Store(w, "Phrases");
  store.AddTranslation("English", "menu__play").Text = "Play";
  store.AddTranslation("German", "menu__play").Text = "Spielen";
  TomeLocalization::UpdateTranslations();

  auto& label = w.rt.CreateObject("Label");
  auto& widget = label.AddComponent<engine::ui::Text>();
  widget.text = "placeholder";
  // The component takes FallbackText from the widget when it is added, so the placeholder has to
  // be set before this line.
  auto& localized = label.AddComponent<game::TomeLocalizedText>();
  EXPECT_EQ(localized.FallbackText, "placeholder");
  localized.PhraseName("menu__play");
  EXPECT_EQ(widget.text, "Play");
  // The label subscribes to the language change and redraws without a call from here.
  TomeLocalization::CurrentLanguage("German");
  EXPECT_EQ(widget.text, "Spielen");
  // A key without a translation leaves the last text in place; this component does not go back to
  // its FallbackText, while TomeLocalizedTextArgs does.
  localized.PhraseName("menu__missing");
  EXPECT_EQ(widget.text, "Spielen");

  localized.SetEnabled(false);  // unsubscribed
  // With the component disabled the switch does not reach the label, which still shows the German
  // text until the key is set again.
  TomeLocalization::CurrentLanguage("English");
  localized.PhraseName("menu__play");
  EXPECT_EQ(widget.text, "Play");  // the key setter still redraws
  TomeLocalization::CurrentLanguage("German");
  EXPECT_EQ(widget.text, "Play");
}

TEST(LocalizedText, ArgumentsGrowOnDemandAndAMismatchLeavesTheLabelUnchanged) {
  World w;
  auto& store = Store(w, "Phrases");
  store.AddTranslation("English", "score").Text = "Score {0}, bonus {3}";
  TomeLocalization::UpdateTranslations();

  auto& label = w.rt.CreateObject("Label");
  auto& widget = label.AddComponent<engine::ui::Text>();
  widget.text = "Loading";
  auto& localized = label.AddComponent<game::TomeLocalizedTextArgs>();
  // Writes the field directly instead of using the PhraseName setter; the first SetArg below draws
  // the label.
  localized.phraseName = "score";
  EXPECT_EQ(localized.FallbackText, "Loading");

  // Index 3 makes the list grow to four entries. Entries 0 to 2 are empty strings, so {0} prints
  // nothing and the label reads "Score , bonus 7".
  localized.SetArg(7, 3);
  ASSERT_TRUE(localized.Args.has_value());
  EXPECT_EQ(localized.Args->size(), 4u);
  EXPECT_EQ(widget.text, "Score , bonus 7");
  localized.SetArg(120, 0);
  EXPECT_EQ(widget.text, "Score 120, bonus 7");
  // A negative index is ignored: the list neither grows nor changes size.
  localized.SetArg(1, -1);
  EXPECT_EQ(localized.Args->size(), 4u);

  engine::LogCapture log;
  // With a single argument left {3} has nothing to print. The failed format is logged once and the
  // widget keeps its previous text, not the fallback.
  localized.Args->resize(1, std::string());
  localized.UpdateLocalization();
  EXPECT_EQ(widget.text, "Score 120, bonus 7");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

  localized.Args.reset();
  localized.PhraseName("missing");
  EXPECT_EQ(widget.text, "Loading");  // no translation: the fallback, unformatted
}

TEST(LocalizedText, ASliderFeedsArgumentZero) {
  World w;
  auto& store = Store(w, "Phrases");
  store.AddTranslation("English", "volume").Text = "Volume {0}";
  TomeLocalization::UpdateTranslations();

  auto& object = w.rt.CreateObject("VolumeRow");
  auto& widget = object.AddComponent<engine::ui::Text>();
  auto& slider = object.AddComponent<engine::ui::Slider>();
  // The range is set before the value, so that 4 already lies within it.
  slider.maxValue = 10.0f;
  slider.wholeNumbers = true;
  // Sets the starting value without an event, so "Volume 4" below can come only from the link
  // reading the slider when it is enabled.
  slider.SetValueWithoutNotify(4.0f);
  auto& label = object.AddComponent<game::TomeLocalizedTextArgs>();
  label.PhraseName("volume");
  // The link is added to an inactive object, so that both of its references are set before it is
  // enabled.
  object.SetActive(false);
  auto& link = object.AddComponent<game::TomeSliderToArg>();
  link.Slider = &slider;
  link.LocalizedTextArgs = &label;
  object.SetActive(true);
  EXPECT_EQ(widget.text, "Volume 4");
  // SetValue notifies, and the link passes the new value on as argument 0.
  slider.SetValue(7.0f);
  EXPECT_EQ(widget.text, "Volume 7");
}

TEST(PhraseLookup, OnlyTurkishExactlySwitchesThePercentageOrder) {
  World w;
  Store(w, "Phrases");
  // The comparison is by exact spelling: "turkish" in lower case does not switch the order.
  const std::pair<const char*, bool> cases[] = {{"Turkish", true}, {"turkish", false}, {"English", false}};
  for (auto [language, switched] : cases) {
    TomeLocalization::CurrentLanguage(language);
    EXPECT_EQ(TomeLocalization::IsLanguageWithSwitchedPercentageOrder(), switched) << language;
  }
}

TEST(PhraseMultiLoader, EachColumnFillsItsLanguage) {
  int raised = 0;  // outlives the world, whose tear-down raises the event
  World w;
  auto& store = Store(w, "Phrases");
  auto& loader = store.sceneObject().AddComponent<TomeLocalizationMultiLoader>();
  loader.Target = &store;
  loader.Source = ReadFixture("phrases-multi-language.txt");
  TomeLocalization::OnLocalizationChanged().Add([&] { ++raised; });
  loader.LoadFromSource();
  // The event comes once for the whole file, not once for each phrase or column.
  EXPECT_EQ(raised, 1);  // English, the current language, was read

  struct Expect {
    const char* key;
    const char* english;
    const char* german;  // nullptr: no translation
    const char* turkish;
  };
  const Expect expected[] = {
      {"greeting__hello", "Hello", "Hallo", "Merhaba"},
      {"two__lines", "one\ntwo", "eins\nzwei", "bir\niki"},
      {"only__english", "Only English", nullptr, nullptr},
      {"gap__german", "Gap", nullptr, "Bosluk"},
      {"spaced", "wide", "weit", "genis"},
      {"repeated", "second", "zweit", "ikinci"},
      {"last", "no newline", "kein Zeilenende", "son"},
  };
  for (const Expect& e : expected) {
    const game::TomePhrase& phrase = store.Phrases.at(e.key);
    const std::pair<const char*, const char*> columns[] = {{"English", e.english}, {"German", e.german},
                                                           {"Turkish", e.turkish}};
    for (auto [language, text] : columns) {
      // Looks into the store itself: a lookup by key covers only the current language and could
      // not show what the other columns filled.
      const auto it = phrase.Translations.find(language);
      if (text) {
        // ASSERT and not EXPECT, because the next line would otherwise dereference the end
        // iterator.
        ASSERT_NE(it, phrase.Translations.end()) << e.key << " " << language;
        EXPECT_EQ(it->second.Text, text) << e.key << " " << language;
      } else {
        // An empty column leaves no entry at all, rather than one with an empty text.
        EXPECT_EQ(it, phrase.Translations.end()) << e.key << " " << language;
      }
    }
  }
  // Comment lines, the title line, lines without separator and a line without a name add nothing.
  EXPECT_EQ(store.Phrases.size(), std::size(expected));
  // The languages are registered in the order of the title line's columns.
  EXPECT_EQ(*store.Languages, (std::vector<std::string>{"English", "German", "Turkish"}));
  EXPECT_EQ(TomeLocalization::GetTranslationText("greeting__hello"), "Hello");
  TomeLocalization::CurrentLanguage("Turkish");
  EXPECT_EQ(TomeLocalization::GetTranslationText("two__lines"), "bir\niki");
  // Turkish has no text for this key, and the lookup returns the key instead of falling back to
  // the English text.
  EXPECT_EQ(TomeLocalization::GetTranslationText("only__english"), "only__english");
}

TEST(PhraseMultiLoader, ALanguageFilterReadsOneColumnAndLoadsOnStart) {
  int raised = 0;  // outlives the world, whose tear-down raises the event
  World w;
  auto& store = Store(w, "Phrases");
  TomeLocalization::OnLocalizationChanged().Add([&] { ++raised; });
  auto& german = w.rt.CreateObject("German").AddComponent<TomeLocalizationMultiLoader>();
  german.Language = "German";
  // Replaces the default separator, which the French loader below keeps and which its source uses.
  german.Separator = ";";
  german.Source = "key;English;German\nhello;Hello;Hallo\nbye;Bye;";
  auto& unknown = w.rt.CreateObject("French").AddComponent<TomeLocalizationMultiLoader>();
  unknown.Target = &store;
  // The title line has no French column, so this loader adds no phrase and does not register
  // French either.
  unknown.Language = "French";
  unknown.Source = "key | English\nhello | Hello again";
  w.rt.Step(0.02f);

  EXPECT_EQ(german.Target.Get(), &store);  // the first enabled store
  EXPECT_EQ(raised, 0);                    // nothing of English was read
  // The filter also limits which languages are registered: English stands in both title lines and
  // is still left out.
  EXPECT_EQ(*store.Languages, std::vector<std::string>{"German"});
  EXPECT_EQ(store.Phrases.size(), 1u);  // "bye" has no German text
  // Only the German text of "hello" was taken; the English column of the same line was passed
  // over.
  EXPECT_EQ(store.Phrases.at("hello").Translations.size(), 1u);
  TomeLocalization::CurrentLanguage("German");
  EXPECT_EQ(TomeLocalization::GetTranslationText("hello"), "Hallo");
  EXPECT_EQ(TomeLocalization::GetTranslationText("bye"), "bye");
}

}  // namespace
