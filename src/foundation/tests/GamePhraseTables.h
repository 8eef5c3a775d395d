#pragma once
// The phrase tables the game ships, for tests that read texts as the player sees them: one
// language's table loaded from the build's assets and made current, and the check that a text is
// readable (something, with no phrase key and no unfilled placeholder in it).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/Engine.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizationLoader.h"

namespace game::test {

// The languages the game ships a table for.
inline constexpr const char* kGameLanguages[] = {"English", "German"};

// The game's phrase table of `language`, read from its assets and made the current language.
inline void LoadGamePhrases(engine::Runtime& rt, const std::string& language) {
  std::ifstream in(std::string(DUNGEON_ASSETS) + "/" + TomeLocalizationLoader::SourceFileFor(language));
  ASSERT_TRUE(in) << language;
  engine::SceneObject& object = rt.CreateObject("Phrases");
  TomeLocalization& store = object.AddComponent<TomeLocalization>();
  TomeLocalizationLoader& loader = object.AddComponent<TomeLocalizationLoader>();
  loader.LoadOnStart = false;
  loader.Target = engine::Ref<TomeLocalization>(&store);
  loader.Source = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  loader.SourceLanguage = language;
  loader.LoadFromSource();
  TomeLocalization::CurrentLanguage(language);
}

inline ::testing::AssertionResult Readable(const std::string& text) {
  if (text.empty()) return ::testing::AssertionFailure() << "empty";
  if (text.find("__") != std::string::npos || text.find('{') != std::string::npos)
    return ::testing::AssertionFailure() << "\"" << text << "\"";
  return ::testing::AssertionSuccess();
}

}  // namespace game::test
