// Every phrase key the game can show has a text in each language's table: the keys written in the
// game's sources and those the content makes (quests, tips, item looks, level and location names).
// A missing phrase shows its key on screen, so each one is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "dungeon/LevelContent.h"
#include "engine/Engine.h"
#include "foundation/EnumUtils.h"
#include "foundation/LocalizedAssetTable.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizationLoader.h"
#include "items/ItemLookContent.h"
#include "session/tests/BootedRuntime.h"
#include "types/DungeonFloor.h"
#include "world/QuestContent.h"

namespace {

using Keys = std::set<std::string>;

// One language's table, read by the game's loader from the game's data folder; none without it.
const game::TomeLocalization* Table(const std::string& language) {
  const auto source = game::TomeLocalizationLoader::ReadSource(game::TomeLocalizationLoader::SourceFileFor(language));
  if (!source) {
    ADD_FAILURE() << "no phrase table for " << language;
    return nullptr;
  }
  engine::SceneObject& object = engine::Runtime::Current().CreateObject("Phrases " + language);
  auto& store = object.AddComponent<game::TomeLocalization>();
  auto& loader = object.AddComponent<game::TomeLocalizationLoader>();
  loader.LoadOnStart = false;
  loader.Target = engine::Ref<game::TomeLocalization>(&store);
  loader.Source = *source;
  loader.SourceLanguage = language;
  loader.LoadFromSource();
  return &store;
}

// The text of `key` in `language`'s table; empty when it has none.
std::string PhraseText(const game::TomeLocalization& table, const std::string& key, const std::string& language) {
  const auto phrase = table.Phrases.find(key);
  if (phrase == table.Phrases.end()) return {};
  const auto it = phrase->second.Translations.find(language);
  return it == phrase->second.Translations.end() ? std::string() : it->second.Text;
}

// The keys one language's table holds.
Keys TableKeys(const std::string& language) {
  const game::TomeLocalization* table = Table(language);
  Keys keys;
  if (!table) return keys;
  for (const auto& entry : table->Phrases)
    if (!PhraseText(*table, entry.first, language).empty()) keys.insert(entry.first);
  return keys;
}

// A key the code only starts or ends (a prefix such as "item__effect__") is made into whole keys
// at run time; those come from the content instead.
bool IsWholeKey(const std::string& key) {
  return key.front() != '_' && key.back() != '_';
}

// The phrase keys written in the game's sources (tests left out).
Keys CodeKeys() {
  const std::filesystem::path sources = std::filesystem::path(DUNGEON_ASSETS).parent_path() / "src";
  const std::regex literal("\"([a-z0-9_]+__[a-z0-9_]+(__[a-z0-9_]+)*)\"");
  Keys keys;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
    const std::string path = entry.path().generic_string();
    if (!entry.is_regular_file() || path.find("/tests/") != std::string::npos) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
      if (IsWholeKey((*it)[1].str())) keys.insert((*it)[1].str());
  }
  return keys;
}

// The keys the content makes: quest texts, tutorial tips, item names and descriptions, level names.
Keys ContentKeys() {
  Keys keys;
  const game::QuestContent& quests = game::QuestContent::ForRuntime();
  for (const auto& quest : quests.quests)
    for (const std::string* key : {&quest.titleKey, &quest.descriptionKey, &quest.descriptionCompletedKey, &quest.objectiveKey})
      keys.insert(*key);
  for (const auto& tip : quests.tips) keys.insert(tip.tipKey);
  for (const auto& entry : game::ItemLookContent::ForRuntime().entries)
    for (const std::string& key : {entry.look.TranslationKey(), entry.look.DescriptionKey()})
      if (!key.empty()) keys.insert(key);
  for (const auto& level : game::LevelContent::ForRuntime().Levels())
    keys.insert(level.nameKey.empty() ? "level__" + engine::Text::ToLowerInvariant(level.scene) + "__name" : level.nameKey);
  return keys;
}

std::string Missing(const Keys& wanted, const Keys& table) {
  std::ostringstream out;
  for (const std::string& key : wanted)
    if (!table.count(key)) out << "\n  " << key;
  return out.str();
}

// The game booted on the build's assets, so that its data folder holds the phrase tables.
struct PhraseCoverage : ::testing::Test {
  session_test::Scratch scratch;
  engine::Runtime rt{Options(scratch.path())};
  engine::LogCapture log;

  static engine::RuntimeOptions Options(const std::string& path) {
    engine::RuntimeOptions o = session_test::BootedRuntime::Options(path);
    o.dataPath = DUNGEON_ASSETS;
    return o;
  }
  PhraseCoverage() {
    game::BootGame(rt);
    rt.StepFrames(3, 1.0f / 60.0f);
  }
};

// The keys of assets (a level "__asset__") are the localized asset table's, the others texts.
Keys AssetKeysOf(const Keys& keys, bool assets) {
  Keys out;
  for (const std::string& key : keys)
    if ((key.find(game::LocalizedAssetTable::KEY_LEVEL) != std::string::npos) == assets) out.insert(key);
  return out;
}

TEST_F(PhraseCoverage, EnglishHoldsEveryKeyTheCodeWrites) {
  const Keys code = AssetKeysOf(CodeKeys(), false);
  ASSERT_GT(code.size(), 250u) << "the source scan found too few keys";
  EXPECT_EQ(Missing(code, TableKeys("English")), "");
}

// Every asset key the code names has its asset in every language of the phrase tables.
TEST_F(PhraseCoverage, EveryAssetKeyTheCodeNamesHasAnAssetInEachLanguage) {
  const Keys assets = AssetKeysOf(CodeKeys(), true);
  ASSERT_GE(assets.size(), 4u);
  const game::LocalizedAssetTable& table = game::LocalizedAssetTable::ForRuntime();
  for (const std::string& key : assets)
    for (const char* language : {"English", "German"})
      EXPECT_NE(table.Find(key, language), nullptr) << key << " in " << language;
}

TEST_F(PhraseCoverage, EnglishHoldsEveryKeyTheContentMakes) {
  const Keys content = ContentKeys();
  ASSERT_GT(content.size(), 150u);
  EXPECT_EQ(Missing(content, TableKeys("English")), "");
}

// Level and location names are composed from the floor number: the name the game shows for every
// level of the content is a text, not its key.
TEST_F(PhraseCoverage, EveryLevelOfTheContentShowsItsName) {
  for (const auto& level : game::LevelContent::ForRuntime().Levels()) {
    if (level.floor >= 99) continue;  // the developers' test level
    const std::string shown = game::EnumUtils::GetLevelName(level.location, static_cast<game::DungeonFloor>(level.floor));
    EXPECT_FALSE(shown.empty() || shown.find("__") != std::string::npos) << level.scene << " shows \"" << shown << "\"";
  }
}

// A failed purchase's message carries the store's reason as its argument: every language's text
// has its place (a text without it drops the reason), and the reason has its own text.
TEST_F(PhraseCoverage, APurchaseFailureNamesItsReasonInEveryLanguage) {
  for (const char* language : {"English", "German"}) {
    SCOPED_TRACE(language);
    const game::TomeLocalization* table = Table(language);
    ASSERT_NE(table, nullptr);
    const std::string text = PhraseText(*table, "inapp__purchase_failed", language);
    EXPECT_NE(text.find("{0}"), std::string::npos) << text;
    EXPECT_FALSE(PhraseText(*table, "inapp__purchase_failed_reason__payment_declined", language).empty());
  }
}

TEST_F(PhraseCoverage, GermanAndEnglishHoldTheSameKeys) {
  const Keys english = TableKeys("English");
  const Keys german = TableKeys("German");
  EXPECT_EQ(Missing(english, german), "") << "German lacks these";
  EXPECT_EQ(Missing(german, english), "") << "English lacks these";
}

}  // namespace
