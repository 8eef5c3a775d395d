// The phrase tables' fuzz scene keeps its phrase store and loaders from one input to the next: an
// input run after another ends as it ends in a scene built for it alone (every phrase it gave with
// its three lookups, the store's phrases and languages, the current languages, every line logged),
// and the store is kept after each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/TomeLocalization.h"
#include "foundation/tests/fuzz/PhraseTableScene.h"
#include "online/cloud/tests/FuzzSceneOnAFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Outcome {
  std::vector<std::string> phrases;  // name, then its three lookups
  std::vector<std::string> stored;   // the store's phrases with their translations
  std::vector<std::string> languages;
  std::vector<std::string> currentLanguages;
  std::vector<std::string> log;
  bool operator==(const Outcome&) const = default;
};

// The fuzz target's scene over a fresh data folder.
class KeptScene : public cloud_test::KeptSceneUnderTest<phrase_table_fuzz::Scene> {
 public:
  Outcome Run(const Bytes& input) {
    Outcome outcome;
    engine::LogCapture log;
    engine::Log::SetEnabled(true);  // the scene's end switches it off
    scene_.onPhrase = [&](const std::string& name, const std::string& plain, const std::string& three,
                          const std::string& one) {
      outcome.phrases.push_back(name + " | " + plain + " | " + three + " | " + one);
    };
    scene_.afterInput = [&](const game::TomeLocalization& store) {
      std::sort(outcome.phrases.begin(), outcome.phrases.end());
      for (const auto& [name, phrase] : store.Phrases)
        for (const auto& [language, translation] : phrase.Translations)
          outcome.stored.push_back(name + "/" + phrase.Name + "/" + language + "/" + translation.Language + "/" +
                                   translation.Text);
      std::sort(outcome.stored.begin(), outcome.stored.end());
      if (store.Languages) outcome.languages = *store.Languages;
      outcome.currentLanguages = game::TomeLocalization::CurrentLanguages();
      for (const engine::LogEntry& entry : log.Entries()) outcome.log.push_back(entry.text);
      LeaveWhatWasAsked();
    };
    scene_.Run(input.data(), input.size());
    return outcome;
  }

 private:
  phrase_table_fuzz::Scene& scene_ = scene();
};

// The one-language file (even first byte) or the table of languages (odd).
Bytes Single(const std::string& text) {
  Bytes bytes{0};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}
Bytes Table(const std::string& text) {
  Bytes bytes{1};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

std::vector<Bytes> Inputs() {
  return {Single("greeting = Hello {0}\nfarewell = Bye\\nnow\n"),
          Single("count = {0} of {1,5:F1} {2}\nbraces = {{literal}} }\nbad = {9}\n"),
          Single("  spaced   =   trimmed \xC2\xA0\r\nrepeated = one\nrepeated = two\n = nameless\n"),
          Table("key | English | German\nhello | Hello | Hallo\nonly | | Nur\n"),
          Table("key | German | Turkish\nhello | Hallo | Merhaba\n"),
          Table("// comment | x\nkey | English\n// skipped | y\nz | {0}\n"),
          Single(std::string("\xff\x00 = \x80{", 7)),
          Single("")};
}

Outcome Alone(const Bytes& input) { return cloud_test::Alone<KeptScene>(input); }

TEST(PhraseTableScene, AnInputAfterAnotherEndsAsItEndsAlone) {
  const std::vector<Bytes> inputs = Inputs();
  std::vector<Outcome> alone;
  for (const Bytes& input : inputs) alone.push_back(Alone(input));
  // The table reaches what the scene puts back: phrases formatted and stored, languages added
  // that are not the current one, a phrase whose format fails (logged).
  EXPECT_EQ(alone[0].phrases.size(), 2u);
  EXPECT_EQ(alone[0].phrases[1], "greeting | Hello {0} | Hello Ann | Hello only");
  EXPECT_EQ(alone[3].languages, (std::vector<std::string>{"English", "German"}));
  EXPECT_TRUE(alone[4].phrases.empty());
  EXPECT_FALSE(alone[4].stored.empty());
  EXPECT_FALSE(alone[1].log.empty());
  cloud_test::ExpectEachAfterEachEndsAsAlone<KeptScene>(inputs, alone);
}

// An input that left a trace outside what the scene puts back ends the scene; the next input, in a
// scene built anew, ends as it ends alone.
TEST(PhraseTableScene, AnInputThatLeavesATraceEndsTheSceneAndTheNextIsBuiltAnew) {
  const std::vector<Bytes> inputs = Inputs();
  cloud_test::ExpectATraceEndsTheSceneAndTheNextIsBuiltAnew<KeptScene>(inputs[0], inputs[3]);
}

}  // namespace
