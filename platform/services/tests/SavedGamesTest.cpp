// The saved-games stand-in: a store in a folder that two runtimes share as two devices, answers on
// the next frame or after a scripted delay, scripted errors, missing results, throws, held calls
// released later, and conflicts settled by the caller's resolver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/Files.h"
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
  // A null game ends the helper early, so nullopt means either that the open gave no game or that
  // the read did not answer.
  if (!opened) return std::nullopt;
  // The write's error is ignored here; a failed write shows up as wrong bytes in the read that
  // follows. The callbacks capture locals by reference, so the helper suits calls that answer
  // within the single frame stepped after them.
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
  // Besides a plain name, the list has one that climbs out of the folder, one with both kinds of
  // path separator and one in capitals with digits.
  const std::vector<std::string> names = {"Hero", "../../escape", "a/b\\c", "SHARED_DATA_01_01_2026_00_00_00"};
  {
    // The inner scope ends the first device before the second starts, so the second can learn of
    // the games from the folder alone.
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
  // The listing is expected in byte order of the names: "../../escape", "Hero", the capitals name,
  // then "a/b\c", because capitals sort before small letters.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(seen, sorted);
  // Delete works inside the call: the name is gone with no frame stepped in between, leaving three
  // of the four.
  second.store().Delete((*listed)[0]);
  EXPECT_EQ(second.store().Names().size(), names.size() - 1);
}

// The only file of the folder with this extension.
std::string OnlyFile(const std::string& folder, const std::string& extension) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == extension) found.push_back(entry.path().string());
  // A wrong count is recorded without stopping. No match returns an empty string instead of
  // indexing an empty vector; several matches return the first one found.
  EXPECT_EQ(found.size(), 1u);
  return found.empty() ? std::string() : found[0];
}

TEST(SavedGames, AnEntryBeyondTheServicesLimitIsRefusedFromItsSize) {
  const std::uint64_t cap = SavedGamesStandIn::kMaxDataBytes;
  // The limit is inclusive: cap bytes are read whole and cap + 1 bytes are refused. The last row
  // makes both files 1 GiB, so reading before checking the size would be costly.
  const struct Case {
    std::uint64_t dataSize;
    std::uint64_t descriptionSize;
    bool read;
  } cases[] = {{cap, 10, true}, {cap + 1, 10, false}, {1ull << 30, 1ull << 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataSize);
    engine::testing::ScratchFolder cloud;
    Device device(cloud.path());
    // Put creates real files first; their sizes are then changed behind the store's back, so the
    // check has to go by the size on disk.
    device.store().Put("Hero", {1, 2, 3}, "Hero");
    // Sparse: sizes that cost no disk and, read, would cost their size in memory.
    std::filesystem::resize_file(OnlyFile(cloud.path(), ".data"), c.dataSize);
    std::filesystem::resize_file(OnlyFile(cloud.path(), ".desc"), c.descriptionSize);
    SavedGameRef opened;
    device.store().OpenWithAutomaticConflictResolution("Hero", [&](SavedGameRef game, const std::string&) { opened = game; });
    device.rt.Step(kFrame);
    // Opening succeeds even when the data is too large; the refusal comes with the read.
    ASSERT_TRUE(opened);
    const bool describable = c.descriptionSize <= SavedGamesStandIn::kMaxDescriptionBytes;
    // An oversized description is dropped to an empty one and does not stop the open.
    EXPECT_EQ(opened->description.size(), describable ? c.descriptionSize : 0u);
    std::optional<std::size_t> readSize;
    std::string error;
    device.store().ReadBinaryData(opened, [&](SavedGameRef, const SavedGameBytes& bytes, const std::string& e) {
      readSize = bytes.size();
      error = e;
    });
    device.rt.Step(kFrame);
    ASSERT_TRUE(readSize);
    // A refused read still runs its completion, with zero bytes and an error text. An unset
    // readSize would mean that it never ran.
    EXPECT_EQ(*readSize, c.read ? c.dataSize : 0u);
    EXPECT_EQ(error, c.read ? "" : "the saved game Hero is refused: larger than 4194304 bytes");
  }
  // Nor is a larger entry written.
  engine::testing::ScratchFolder cloud;
  Device device(cloud.path());
  std::string error;
  SavedGameRef opened;
  device.store().OpenWithAutomaticConflictResolution("Hero", [&](SavedGameRef game, const std::string&) { opened = game; });
  device.rt.Step(kFrame);
  // One byte past the limit, this time really allocated. The write is refused with its own
  // wording, and afterwards the game does not exist: opening a new name is not enough to create
  // it.
  device.store().CommitUpdate(opened, "Hero", SavedGameBytes(cap + 1), [&](SavedGameRef, const std::string& e) { error = e; });
  device.rt.Step(kFrame);
  EXPECT_EQ(error, "the saved game Hero is refused: larger than the service allows");
  EXPECT_FALSE(device.store().Exists("Hero"));
}

// A folder that fails answers every call through its completion with an error, as the platform
// does: a throw would end the answering routine and the caller would wait for ever.
TEST(SavedGames, AFailingFolderAnswersWithAnErrorNeverAThrow) {
  // The two flags say which call must report an error. With a plain file in the folder's place the
  // write fails, yet the read is expected to answer without an error.
  const struct Case {
    const char* name;
    bool folderIsPlainFile;
    std::optional<engine::FileOp> fault;
    bool failsWrite;
    bool failsRead;
  } cases[] = {
      {"folder is a plain file", true, std::nullopt, true, false},
      {"write refused (read-only folder)", false, engine::FileOp::WriteAtomic, true, false},
      {"read fails", false, engine::FileOp::ReadBytes, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::ScratchFolder scratch;
    // This path does not exist yet. The plain-file row creates a file there, which leaves no room
    // for a folder of that name.
    const std::string folder = scratch / "Cloud";
    if (c.folderIsPlainFile) {
      std::FILE* file = std::fopen(folder.c_str(), "w");
      ASSERT_TRUE(file);
      std::fclose(file);
    }
    Device device(folder);
    auto& store = device.store();
    // The game is stored before the fault is injected. Otherwise the write fault could hit this
    // setup call, and the read row would have no stored data to fail on.
    if (!c.folderIsPlainFile) store.Put("Hero", {1, 2, 3}, "Hero");
    if (c.fault) engine::FileFaults::Inject(*c.fault, ".data", engine::FileFailure::Io, -1);
    SavedGameRef opened;
    store.OpenWithAutomaticConflictResolution("Hero", [&](SavedGameRef game, const std::string&) { opened = game; });
    // Completions run inside the step, so an exception from the answering code would surface here.
    ASSERT_NO_THROW(device.rt.Step(kFrame));
    ASSERT_TRUE(opened);
    std::optional<std::string> writeError;
    store.CommitUpdate(opened, "Hero", {4, 5}, [&](SavedGameRef, const std::string& e) { writeError = e; });
    ASSERT_NO_THROW(device.rt.Step(kFrame));
    // An unset optional means the completion did not run, while an empty string means it ran and
    // reported success. Dereferencing below needs the first case ruled out.
    ASSERT_TRUE(writeError) << "the write's completion never ran";
    EXPECT_EQ(!writeError->empty(), c.failsWrite) << *writeError;
    if (c.failsWrite) {
      EXPECT_NE(writeError->find("could not be written"), std::string::npos) << *writeError;
    }
    std::optional<std::string> readError;
    store.ReadBinaryData(opened, [&](SavedGameRef, const SavedGameBytes&, const std::string& e) { readError = e; });
    ASSERT_NO_THROW(device.rt.Step(kFrame));
    ASSERT_TRUE(readError) << "the read's completion never ran";
    EXPECT_EQ(!readError->empty(), c.failsRead) << *readError;
    std::optional<std::string> fetchError;
    store.FetchAllSavedGames([&](const std::optional<std::vector<SavedGameRef>>&, const std::string& e) { fetchError = e; });
    ASSERT_NO_THROW(device.rt.Step(kFrame));
    // Checks just that the listing answered; whether it carries an error is left open.
    EXPECT_TRUE(fetchError);
    engine::FileFaults::Reset();
  }
}

TEST(SavedGames, ScriptedCallsEndAsScripted) {
  engine::testing::ScratchFolder cloud;
  Device device(cloud.path());
  auto& store = device.store();
  // "game" stands for an answer with a game; "none:" is followed by the error text, which stays
  // empty for a missing result.
  std::vector<std::string> outcomes;
  auto open = [&] {
    store.OpenWithAutomaticConflictResolution("Hero", [&](SavedGameRef game, const std::string& error) {
      outcomes.push_back(game ? "game" : "none:" + error);
    });
  };
  // Scripts queue up and each open takes the next one, so the fifth open is the one that throws,
  // straight out of the call.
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
  // A held call ignores time: 100 s pass and it is still waiting.
  device.rt.StepSeconds(100.0f, 1.0f);
  EXPECT_EQ(store.HeldCount(), 1u);
  // Releasing answers at once, without a frame step, and the text passed in becomes the error. The
  // second release finds nothing held and returns false.
  ASSERT_TRUE(store.ReleaseHeld("late"));
  EXPECT_EQ(outcomes.back(), "none:late");
  EXPECT_FALSE(store.ReleaseHeld());
  // The throwing call is counted as well, which makes five.
  EXPECT_EQ(store.CountCalls("open Hero"), 5);
}

// A run's setting slows every write not scripted otherwise, as a slow connection answers; the
// other calls and a scripted write keep their own timing, and a refused setting changes nothing.
TEST(SavedGames, ARunsSettingSlowsEveryWrite) {
  engine::testing::ScratchFolder cloud;
  Device device(cloud.path());
  auto& store = device.store();
  // Refused are a negative number, a word, a number that is too large, a call other than write,
  // and a line that names no call. Configure returns a text on refusal and nullopt on success.
  for (const char* refused : {"saved-games write seconds = -1", "saved-games write seconds = soon",
                              "saved-games write seconds = 601", "saved-games read seconds = 2", "saved-games = 2"}) {
    SCOPED_TRACE(refused);
    EXPECT_TRUE(store.Configure(refused));
  }
  EXPECT_EQ(WriteAndRead(device, "Quick", {1}), (SavedGameBytes{1}));  // still on the next frame
  ASSERT_EQ(store.Configure("saved-games write seconds = 3"), std::nullopt);
  SavedGameRef opened;
  store.OpenWithAutomaticConflictResolution("Hero", [&](SavedGameRef game, const std::string&) { opened = game; });
  device.rt.Step(kFrame);
  ASSERT_TRUE(opened);  // opens are not slowed
  std::vector<std::string> written;
  // The tag is a parameter of this lambda, so the callback copies it; a reference would dangle by
  // the time a slow write answers.
  const auto write = [&](const char* tag) {
    store.CommitUpdate(opened, "Hero", {2}, [&written, tag](SavedGameRef, const std::string&) { written.push_back(tag); });
  };
  // The first write takes this script and answers on the next frame; the second finds no script
  // left and gets the 3 s setting.
  store.Script(SavedGamesCall::Write, SavedGamesCallScript::Failing("offline"));
  write("scripted");
  write("slow");
  device.rt.Step(kFrame);
  EXPECT_EQ(written, (std::vector<std::string>{"scripted"}));
  // About 2.52 s have passed since the write, still under 3 s; the next second takes it to about
  // 3.52 s.
  device.rt.StepSeconds(2.5f, kFrame);
  EXPECT_EQ(written.size(), 1u);
  device.rt.StepSeconds(1.0f, kFrame);
  EXPECT_EQ(written, (std::vector<std::string>{"scripted", "slow"}));
  EXPECT_EQ(store.Data("Hero"), (SavedGameBytes{2}));
}

TEST(SavedGames, AConflictAsksTheResolverWhichVersionStays) {
  engine::testing::ScratchFolder cloud;
  Device device(cloud.path());
  auto& store = device.store();
  store.Put("Shared", {1}, "Shared");
  for (const ConflictStrategy answer : {ConflictStrategy::UseBase, ConflictStrategy::UseRemote}) {
    // The rival version is {2} in the first round and {3} in the second. Keeping the base leaves
    // {1} stored, so the second round also starts from {1} and must end with {3}.
    store.ScriptConflict("Shared",
                         SavedGameBytes{answer == ConflictStrategy::UseBase ? std::uint8_t{2} : std::uint8_t{3}});
    std::optional<SavedGameBytes> base, remote;
    store.OpenWithManualConflictResolution(
        "Shared", true,
        [&](SavedGameRef, const SavedGameBytes* baseData, SavedGameRef, const SavedGameBytes* remoteData) {
          // Either pointer may be null, and the bytes are copied so that they can be checked after
          // the resolver has returned.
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
