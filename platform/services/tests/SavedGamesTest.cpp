// The saved-games stand-in: a store in a folder that two runtimes share as two devices, answers on
// the next frame or after a scripted delay, scripted errors, missing results, throws, held calls
// released later, and conflicts settled by the caller's resolver.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "platform/services/SavedGames.h"

namespace {

using namespace platform;

constexpr float kFrame = 0.02f;

struct Device {
  explicit Device(const std::string& folder) { SavedGames::StandIn().SetFolder(folder); }
  engine::Runtime rt;
  SavedGamesStandIn& store() { return SavedGames::StandIn(); }
};

// Opens, writes and reads back `name`, stepping frames between the calls.
std::optional<SavedGameBytes> WriteAndRead(Device& device, const std::string& name, const SavedGameBytes& data) {
  SavedGameRef opened;
  device.store().OpenWithAutomaticConflictResolution(name,
                                                     [&](SavedGameRef game, const std::string&) { opened = game; });
  device.rt.Step(kFrame);
  if (!opened) return std::nullopt;
  device.store().CommitUpdate(opened, name, data, [](SavedGameRef, const std::string&) {});
  device.rt.Step(kFrame);
  std::optional<SavedGameBytes> read;
  device.store().ReadBinaryData(opened,
                                [&](SavedGameRef, const SavedGameBytes& bytes, const std::string&) { read = bytes; });
  device.rt.Step(kFrame);
  return read;
}

TEST(SavedGames, TwoDevicesOnOneFolderSeeEachOthersSavedGamesUnderAnyName) {
  engine::testing::ScratchFolder cloud;
  const std::vector<std::string> names = {"Hero", "../../escape", "a/b\\c", "SHARED_DATA_01_01_2026_00_00_00"};
  {
    Device first(cloud.path());
    for (const std::string& name : names)
      EXPECT_EQ(WriteAndRead(first, name, {1, 2, 3}), SavedGameBytes({1, 2, 3})) << name;
  }
  // Every file stays inside the folder, whatever the name.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(cloud.path()))
    EXPECT_EQ(entry.path().parent_path(), std::filesystem::path(cloud.path()));
  Device second(cloud.path());
  std::optional<std::vector<SavedGameRef>> listed;
  second.store().FetchAllSavedGames(
      [&](const std::optional<std::vector<SavedGameRef>>& games, const std::string&) { listed = games; });
  EXPECT_FALSE(listed);  // answers arrive on the next frame, on the main thread
  second.rt.Step(kFrame);
  ASSERT_TRUE(listed);
  std::vector<std::string> seen;
  for (const SavedGameRef& game : *listed) seen.push_back(game->name);
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(seen, sorted);
  second.store().Delete((*listed)[0]);
  EXPECT_EQ(second.store().Names().size(), names.size() - 1);
}

TEST(SavedGames, ScriptedCallsEndAsScripted) {
  engine::testing::ScratchFolder cloud;
  Device device(cloud.path());
  auto& store = device.store();
  std::vector<std::string> outcomes;
  auto open = [&] {
    store.OpenWithAutomaticConflictResolution("Hero", [&](SavedGameRef game, const std::string& error) {
      outcomes.push_back(game ? "game" : "none:" + error);
    });
  };
  store.Script(SavedGamesCall::Open, SavedGamesCallScript::Failing("offline"));
  store.Script(SavedGamesCall::Open, SavedGamesCallScript::Missing());
  store.Script(SavedGamesCall::Open, SavedGamesCallScript::Delayed(1.0f));
  store.Script(SavedGamesCall::Open, SavedGamesCallScript::Held());
  store.Script(SavedGamesCall::Open, SavedGamesCallScript::Throwing());
  for (int i = 0; i < 4; ++i) open();
  EXPECT_THROW(open(), std::runtime_error);
  device.rt.Step(kFrame);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"none:offline", "none:"}));
  device.rt.StepSeconds(1.0f, kFrame);
  EXPECT_EQ(outcomes.size(), 3u);
  device.rt.StepSeconds(100.0f, 1.0f);
  EXPECT_EQ(store.HeldCount(), 1u);
  ASSERT_TRUE(store.ReleaseHeld("late"));
  EXPECT_EQ(outcomes.back(), "none:late");
  EXPECT_FALSE(store.ReleaseHeld());
  EXPECT_EQ(store.CountCalls("open Hero"), 5);
}

TEST(SavedGames, AConflictAsksTheResolverWhichVersionStays) {
  engine::testing::ScratchFolder cloud;
  Device device(cloud.path());
  auto& store = device.store();
  store.Put("Shared", {1}, "Shared");
  for (const ConflictStrategy answer : {ConflictStrategy::UseBase, ConflictStrategy::UseRemote}) {
    store.ScriptConflict("Shared",
                         SavedGameBytes{answer == ConflictStrategy::UseBase ? std::uint8_t{2} : std::uint8_t{3}});
    std::optional<SavedGameBytes> base, remote;
    store.OpenWithManualConflictResolution(
        "Shared", true,
        [&](SavedGameRef, const SavedGameBytes* baseData, SavedGameRef, const SavedGameBytes* remoteData) {
          if (baseData) base = *baseData;
          if (remoteData) remote = *remoteData;
          return answer;
        },
        [](SavedGameRef, const std::string&) {});
    device.rt.Step(kFrame);
    ASSERT_TRUE(base && remote);
    EXPECT_EQ(*store.Data("Shared"), answer == ConflictStrategy::UseBase ? SavedGameBytes{1} : SavedGameBytes{3});
  }
}

}  // namespace
