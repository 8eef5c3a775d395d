// The shared payloads' fuzz scene keeps its managers from one input to the next: an input run after
// another ends as it ends in a scene built for it alone (its merge's answer, every preference entry,
// the shared record, the gem count), and the managers are kept after an input that went through
// the merge alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/PreferenceStore.h"
#include "online/cloud/tests/FuzzSceneOnAFolder.h"
#include "online/cloud/tests/fuzz/SharedPayloadScene.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/GameData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Outcome {
  platform::ConflictStrategy strategy = platform::ConflictStrategy::UseBase;
  engine::PreferenceStore::Entries preferences;
  std::string sharedRecord;
  std::int64_t gems = 0;
  bool operator==(const Outcome&) const = default;
};

// The fuzz target's scene over a fresh data folder, the game running as in the target.
class KeptScene {
 public:
  Outcome Run(const Bytes& input) {
    Outcome outcome;
    scene_.afterInput = [&outcome] {
      outcome.preferences = engine::Prefs::Store().Snapshot();
      const game::ISharedData* record = game::GameData::Instance().GetCurrentSharedData();
      outcome.sharedRecord = record ? record->ToJson(false) : "none";
      outcome.gems = game::InAppPurchaseManager::GetCurrentGemCount();
    };
    outcome.strategy = scene_.Run(input.data(), input.size());
    return outcome;
  }
  bool kept() const { return scene_.kept(); }

 private:
  cloud_test::FuzzSceneOnAFolder<shared_payload_fuzz::Scene> world_;
  shared_payload_fuzz::Scene& scene_ = world_.scene;
};

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Inputs that go through the merge alone (none picked for a restore cycle).
std::vector<Bytes> MergeOnlyInputs() {
  const std::vector<Bytes> inputs = {
      Text(R"({"gemOperations":[{"dateUTCKey":"02_02_2020_00_00_00","value":40}]})"),
      Text(R"({"gemOperations":[{"dateUTCKey":"03_02_2020_00_00_00","value":-1000},)"
           R"({"dateUTCKey":"04_02_2020_00_00_00","value":25}]})"),
      Text(R"({"controlSettings":{"schemaVersion":1,"records":[{"key":"scheme","origin":2,)"
           R"("modifiedMs":1767225600000,"changeId":"abc","value":8,"reset":false,"positions":[]}]}})"),
      Text(R"({"deadHardcoreCharacterIds":["a","b"],"characterProgressLedger":["x"]})"),
      Text("{}"),
      Bytes{0x00, 0xff, 0x7b, 0x22},
  };
  for (const Bytes& input : inputs) EXPECT_FALSE(shared_payload_fuzz::TakesRestoreCycle(input));
  return inputs;
}

Outcome Alone(const Bytes& input) { return cloud_test::Alone<KeptScene>(input); }

TEST(SharedPayloadScene, AnInputAfterAnotherEndsAsItEndsAlone) {
  const std::vector<Bytes> inputs = MergeOnlyInputs();
  std::vector<Outcome> alone;
  for (const Bytes& input : inputs) alone.push_back(Alone(input));
  cloud_test::ExpectEachAfterEachEndsAsAlone<KeptScene>(inputs, alone);
}

// An input picked for a restore cycle ends the scene; the next input, in a scene built anew, ends
// as it ends alone.
TEST(SharedPayloadScene, ARestoreCycleEndsTheSceneAndTheNextInputIsBuiltAnew) {
  const std::vector<Bytes> inputs = MergeOnlyInputs();
  std::optional<Bytes> cycle;
  for (int i = 0; i < 256 && !cycle; ++i) {
    Bytes candidate = Text(R"({"gemOperations":[{"dateUTCKey":"05_02_2020_00_00_00","value":)" +
                           std::to_string(i) + "}]}");
    if (shared_payload_fuzz::TakesRestoreCycle(candidate)) cycle = candidate;
  }
  ASSERT_TRUE(cycle);
  const Outcome alone = Alone(inputs[0]);
  KeptScene scene;
  (void)scene.Run(*cycle);
  EXPECT_FALSE(scene.kept());
  EXPECT_TRUE(scene.Run(inputs[0]) == alone);
}

}  // namespace
