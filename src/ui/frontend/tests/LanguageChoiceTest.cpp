// The language choice in the main menu: the dialog lists the languages the game ships, a choice
// re-texts the shown menu at once and is kept in the preferences, a refused one changes nothing,
// and the cycling button goes round the list. The shipped phrase tables hold the same keys with
// the same placeholders. The menu's flag, lettering and title art and the intro's voice follow the
// chosen language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Culture.h"
#include "engine/services/Files.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizationLoader.h"
#include "types/CustomScene.h"
#include "ui/frontend/LocalizationDialog.h"
#include "ui/frontend/UINewCharacter.h"
#include "ui/frontend/tests/FrontEndFixture.h"

namespace game {
namespace {

using frontend_test::FrontEnd;

struct Menu : FrontEnd {
  Menu() : FrontEnd(platform::PlatformProfile::Android, false, DUNGEON_ASSETS) {
    engine::Culture::SetSystemLanguage("English");
    Boot();
  }
  std::string ButtonText() const {
    engine::SceneObject* button = Find("LanguageButton");
    engine::Transform* text = button ? button->transform().Find("Text") : nullptr;
    return text ? text->sceneObject().GetComponent<engine::ui::Text>()->text : "(none)";
  }
  bool BorderShown(const std::string& language) const {
    engine::SceneObject* item = Find("Language " + language);
    engine::Transform* border = item ? item->transform().Find("SelectionBorder") : nullptr;
    return border && border->sceneObject().activeSelf();
  }
};

TEST(LanguageChoice, TheDialogSwitchesTheLanguageReTextsTheMenuAndKeepsTheChoice) {
  Menu m;
  ASSERT_TRUE(m.Shown("LanguageButton"));
  EXPECT_FALSE(m.Shown("LocalizationDialog"));
  EXPECT_EQ(m.ButtonText(), "Language");
  ASSERT_TRUE(m.Press("LanguageButton"));
  ASSERT_TRUE(m.Shown("LocalizationDialog"));
  // Every shipped table is offered, under its own name.
  for (const char* language : {"English", "German"}) EXPECT_TRUE(m.Shown(std::string("Language ") + language)) << language;
  EXPECT_TRUE(m.BorderShown("English"));
  EXPECT_FALSE(m.BorderShown("German"));

  ASSERT_TRUE(m.Press("Language German"));
  EXPECT_EQ(TomeLocalization::CurrentLanguage(), "German");
  EXPECT_EQ(m.ButtonText(), "Sprache");  // the open menu, at once
  EXPECT_EQ(TomeLocalization::GetTranslationText("general__class_name__ranger"), "Waldläufer");
  EXPECT_TRUE(m.BorderShown("German"));
  EXPECT_FALSE(m.BorderShown("English"));
  EXPECT_EQ(engine::Prefs::GetString(TomeLocalization::kLanguagePrefKey), "German");

  ASSERT_TRUE(m.Press("CloseButton"));
  EXPECT_FALSE(m.Shown("LocalizationDialog"));
  EXPECT_EQ(m.ButtonText(), "Sprache");
}

TEST(LanguageChoice, ARefusedLanguageChangesNothingAndTheButtonCyclesTheList) {
  Menu m;
  ASSERT_TRUE(m.Press("LanguageButton"));
  // An item of a language the game has no table of: the switch is refused.
  LocalizationDialog* dialog = m.rt.FindFirst<LocalizationDialog>();
  ASSERT_NE(dialog, nullptr);
  engine::SceneObject& stray = m.rt.CreateObject("Language Klingon");
  stray.transform().SetParent(&dialog->transform(), false);
  LocalizationItem& item = stray.AddComponent<LocalizationItem>();
  item.language = "Klingon";
  item.parent = dialog;
  engine::SceneObject& border = m.rt.CreateObject("SelectionBorder");
  border.transform().SetParent(&stray.transform(), false);
  border.SetActive(false);
  item.selectionBorder = &border;
  item.SelectLanguage();
  EXPECT_EQ(TomeLocalization::CurrentLanguage(), "English");
  EXPECT_FALSE(border.activeSelf());
  EXPECT_TRUE(m.BorderShown("English"));
  EXPECT_EQ(engine::Prefs::GetString(TomeLocalization::kLanguagePrefKey), "");

  ASSERT_TRUE(m.Press("CloseButton"));
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(m.Press("NextLanguageButton"));
    seen.push_back(TomeLocalization::CurrentLanguage() + ":" + m.ButtonText());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"German:Sprache", "English:Language", "German:Sprache"}));
}

// key -> text of one shipped table, parsed as the loader reads it.
std::map<std::string, std::string> Table(const std::filesystem::path& file) {
  std::map<std::string, std::string> phrases;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string source = text.str();  // the lines are views into it
  for (std::string_view line : TomeLocalizationLoader::SplitLines(source)) {
    const std::size_t separator = line.find(" = ");
    if (separator == std::string_view::npos) continue;
    phrases[engine::Text::Trim(line.substr(0, separator))] = engine::Text::Trim(line.substr(separator + 3));
  }
  return phrases;
}

std::set<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{\d+\})");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

TEST(LanguageChoice, EveryShippedTableHoldsEveryKeyWithTheSamePlaceholders) {
  std::map<std::string, std::map<std::string, std::string>> tables;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(DUNGEON_ASSETS) / "localization"))
    if (entry.path().extension() == ".txt") tables[entry.path().stem().string()] = Table(entry.path());
  ASSERT_GE(tables.size(), 2u);  // English and at least one more
  ASSERT_TRUE(tables.count("English"));
  for (const auto& [language, phrases] : tables) {
    EXPECT_GT(phrases.size(), 100u) << language;
    for (const auto& [other, otherPhrases] : tables) {
      if (other == language) continue;
      for (const auto& [key, text] : phrases) {
        const auto there = otherPhrases.find(key);
        if (there == otherPhrases.end()) {
          ADD_FAILURE() << language << " has \"" << key << "\", " << other << " has not";
          continue;
        }
        EXPECT_EQ(Placeholders(text), Placeholders(there->second))
            << "\"" << key << "\": " << language << " \"" << text << "\", " << other << " \"" << there->second << "\"";
      }
    }
  }
}

// The assets that change with the language follow the dialog's choice on the open menu and on
// the screens after it: the button's flag and lettering, the title art behind the menu, and the
// intro's voice.
TEST(LanguageChoice, TheMenusFlagFontTitleArtAndTheIntrosVoiceFollowTheLanguage) {
  Menu m;
  auto flag = [&m] { return m.Find("Flag")->GetComponent<engine::ui::Image>()->sprite; };
  auto font = [&m] {
    return m.Find("LanguageButton")->transform().Find("Text")->sceneObject().GetComponent<engine::ui::Text>()->font;
  };
  auto art = [&m] { return m.Find("TitleArt")->GetComponent<engine::SpriteRenderer>()->sprite; };
  struct Case {
    const char* language;
    const char* flag;
    const char* font;
    const char* art;
  };
  const Case cases[] = {
      {"English", "flag_united_kingdom", "serif_latin", "title_art_english"},
      {"German", "flag_germany", "blackletter", "title_art_german"},
      {"English", "flag_united_kingdom", "serif_latin", "title_art_english"},
  };
  ASSERT_TRUE(m.Shown("Flag") && m.Shown("TitleArt"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(m.Press("LanguageButton"));
    ASSERT_TRUE(m.Press(std::string("Language ") + c.language));
    ASSERT_TRUE(m.Press("CloseButton"));
    EXPECT_EQ(TomeLocalization::CurrentLanguage(), c.language);
    ASSERT_TRUE(flag() && font() && art());
    EXPECT_EQ(flag()->GetName(), c.flag);
    EXPECT_EQ(font()->GetName(), c.font);
    EXPECT_EQ(art()->GetName(), c.art);
  }
  // The intro, after the menu's Play, reads its story aloud in the chosen language: the hero made
  // on the next screen as a player makes one.
  ASSERT_TRUE(m.Press("LanguageButton"));
  ASSERT_TRUE(m.Press("Language German"));
  ASSERT_TRUE(m.Press("CloseButton"));
  UINewCharacter* screen = m.OpenScene<UINewCharacter>(CustomScene::UI_NEW_CHARACTER);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(m.Shown("StoryVoice"));
  screen->characterNameObject->text = "Fenwyn";
  screen->OnCharacterNameInput();
  ASSERT_TRUE(m.Press("WardenButton"));
  ASSERT_TRUE(m.Press("CreateButton"));
  ASSERT_GE(m.UntilShown("StoryVoice", 10), 0);
  const engine::AudioSource* voice = m.Find("StoryVoice")->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(voice->clip);
  EXPECT_EQ(voice->clip->GetName(), "INTRO_VOICE_GERMAN_01");
  EXPECT_EQ(voice->playCount(), 1) << "started once as the intro shows";
}

}  // namespace
}  // namespace game
