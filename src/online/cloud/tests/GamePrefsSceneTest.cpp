// The typed preference reads' fuzz scene keeps its services from one input to the next: an input
// run after another ends as it ends in a scene built for it alone (every read's answer, the
// wallet's ledger and its compaction, the remote values, every preference entry and the names the
// typed preferences know), and the services are kept after each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"
#include "online/cloud/tests/FuzzSceneOnAFolder.h"
#include "online/cloud/tests/fuzz/GamePrefsScene.h"
#include "session/GamePrefs.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Outcome {
  std::vector<std::string> reads;  // each answer as text (a float's bits, so NaN equals itself)
  engine::PreferenceStore::Entries preferences;
  std::vector<std::string> knownKeys;
  std::vector<std::string> log;
  bool operator==(const Outcome&) const = default;
};

std::string Bits(float value) { return std::to_string(std::bit_cast<std::uint32_t>(value)); }

std::string Ledger(const std::vector<game::GemOperation>& ledger) {
  std::string text;
  for (const game::GemOperation& operation : ledger) text += operation.ToString() + ";";
  return text;
}

std::vector<std::string> Texts(const game_prefs_fuzz::Reads& r) {
  std::string list;
  for (const std::string& entry : r.list) list += entry + "|";
  return {r.text, std::to_string(r.integer), std::to_string(r.number), Bits(r.real), r.flag ? "true" : "false",
          std::to_string(r.dateTicks), list, std::to_string(r.incremented), std::to_string(r.ledgerTotal),
          Ledger(r.ledger), Ledger(r.historized), r.compacted ? "compacted" : "kept", std::to_string(r.remoteInt),
          Bits(r.remoteFloat), std::to_string(r.remoteLong), r.remoteBool ? "true" : "false"};
}

// The fuzz target's scene over a fresh data folder, the game running as in the target.
class KeptScene : public cloud_test::KeptSceneUnderTest<game_prefs_fuzz::Scene> {
 public:
  Outcome Run(const Bytes& input) {
    Outcome outcome;
    engine::LogCapture log;
    engine::Log::SetEnabled(true);  // the scene's end switches it off
    scene_.afterInput = [&] {
      outcome.preferences = engine::Prefs::Store().Snapshot();
      for (const std::string& key : rt().Service<game::GamePrefs::GamePrefsFlusher>().savedKeys)
        outcome.knownKeys.push_back(key);
      std::sort(outcome.knownKeys.begin(), outcome.knownKeys.end());
      for (const engine::LogEntry& entry : log.Entries()) outcome.log.push_back(entry.text);
      LeaveWhatWasAsked();
    };
    outcome.reads = Texts(scene_.Run(input.data(), input.size()));
    return outcome;
  }

 private:
  game_prefs_fuzz::Scene& scene_ = scene();
};

// The input of a text in an entry form (0 the current, 1 the older enciphered, 2 a plain value
// under an enciphered key, 3 plain).
Bytes Input(int form, const std::string& text) {
  Bytes bytes{static_cast<std::uint8_t>(form)};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

std::vector<Bytes> Inputs() {
  return {Input(0, "42"),
          Input(1, "true"),
          Input(2, "2.5"),
          Input(3, "-9223372036854775808"),
          Input(0, R"(["a","b",""])"),
          Input(1, R"({"gemOperations":[{"dateUTCKey":"02_02_2020_00_00_00","value":40},)"
                   R"({"dateUTCKey":"03_02_2020_00_00_00","value":-15}]})"),
          Input(3, R"({"gemOperations":[{"dateUTCKey":"not a date","value":7}]})"),
          Input(0, "01/02/2024 03:04:05"),
          Input(2, "nan"),
          Input(3, std::string("\xff\x00{[\"", 5)),
          Input(1, "")};
}

Outcome Alone(const Bytes& input) { return cloud_test::Alone<KeptScene>(input); }

TEST(GamePrefsScene, AnInputAfterAnotherEndsAsItEndsAlone) {
  const std::vector<Bytes> inputs = Inputs();
  std::vector<Outcome> alone;
  for (const Bytes& input : inputs) alone.push_back(Alone(input));
  // The table reaches what the scene puts back: entries the reads and the wallet store, a ledger
  // summed and compacted, answers that differ from input to input.
  EXPECT_EQ(alone[0].reads[1], "42");
  EXPECT_EQ(alone[5].reads[8], "25");
  EXPECT_EQ(alone[5].reads[11], "compacted");
  EXPECT_NE(alone[5].preferences, alone[0].preferences);
  EXPECT_FALSE(alone[0].knownKeys.empty());
  cloud_test::ExpectEachAfterEachEndsAsAlone<KeptScene>(inputs, alone);
}

// An input that left a trace outside what the scene puts back ends the scene; the next input, in a
// scene built anew, ends as it ends alone.
TEST(GamePrefsScene, AnInputThatLeavesATraceEndsTheSceneAndTheNextIsBuiltAnew) {
  const std::vector<Bytes> inputs = Inputs();
  cloud_test::ExpectATraceEndsTheSceneAndTheNextIsBuiltAnew<KeptScene>(inputs[1], inputs[5]);
}

}  // namespace
