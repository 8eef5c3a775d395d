// Save store timings: writing a full level-99 hero record through the atomic writer, loading it
// back, and finding the newest save and backup among 50 characters.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "SideBySide.h"
#include "engine/Engine.h"
#include "engine/services/Files.h"
#include "foundation/CustomUtils.h"
#include "records/PlayerData_24.h"
#include "session/GameData.h"
#include "session/GameSave.h"
#include "session/SaveIoWorker.h"
#include "session/tests/FullHeroRecord.h"
#include "types/CustomConstants.h"

namespace {

using save_test::FullHero;

// One runtime with a scratch persistent folder and GameData, for the whole program.
struct SaveWorld {
  SaveWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "session-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
    engine::RuntimeOptions options;
    options.persistentDataPath = path;
    rt = std::make_unique<engine::Runtime>(std::move(options));
    engine::Log::SetEnabled(false);  // the timings are of the save store, not of console output
    data = &rt->CreateObject("GameData").AddComponent<game::GameData>();
  }
  ~SaveWorld() {
    game::SaveIoWorker::Flush(10000);
    data = nullptr;
    rt.reset();
    std::filesystem::remove_all(path);
  }
  void ClearFolders() {
    game::SaveIoWorker::Flush(10000);
    std::filesystem::remove_all(std::string(game::CustomConstants::SAVE_FOLDER_PATH));
    std::filesystem::remove_all(std::string(game::CustomConstants::BACKUP_FOLDER_PATH));
  }

  std::string path;
  std::unique_ptr<engine::Runtime> rt;
  game::GameData* data = nullptr;
};

SaveWorld* world = nullptr;

SaveWorld& World() {
  if (!world) world = new SaveWorld();
  return *world;
}

void BM_SaveFullHeroRecord(benchmark::State& state) {
  SaveWorld& world = World();
  world.ClearFolders();
  auto hero = FullHero("Hero");
  std::size_t stored = 0;
  for (auto _ : state) {
    ++hero->money;  // a changed record each time
    game::GameSave save(hero);  // serialise and encipher
    benchmark::DoNotOptimize(save.SaveFile(false, false, game::SaveReason::LEVEL_COMPLETED));  // queue
    game::SaveIoWorker::Flush(10000);  // commit
    stored = save.encryptedFileContent.size();
  }
  state.counters["stored_bytes"] = static_cast<double>(stored);
  state.counters["json_bytes"] = static_cast<double>(hero->ToJson(true).size());
}
BENCHMARK(BM_SaveFullHeroRecord)->Unit(benchmark::kMicrosecond);

// Bare POSIX: the text to a temporary file, flushed to the device, renamed onto the target, the
// folder flushed.
void RawAtomicWrite(const std::string& target, std::string_view prefix, const std::string& text) {
  const std::string temp = target + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("open failed");
  bool ok = ::write(fd, prefix.data(), prefix.size()) == static_cast<ssize_t>(prefix.size()) &&
            ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) throw std::runtime_error("write failed");
  const int dir = ::open(std::filesystem::path(target).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) throw std::runtime_error("open folder failed");
  ::fsync(dir);
  ::close(dir);
}

double ThreadCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A changed level-99 hero saved on the queued path with its backup, the whole call timed: the
// GameSave constructor (serialise and encipher), SaveFile and the wait until both files are
// committed, against the same two files' bytes written by bare POSIX calls. The ratio to read is
// the median of each round's own ratio; the main thread's share is beside it: SaveFile alone, and
// with the constructor before it.
void BM_QueuedSaveWithBackupVsRawPosix(benchmark::State& state) {
  SaveWorld& world = World();
  world.ClearFolders();
  const std::string rawRoot = world.path + "/raw";
  const std::string rawSaves = rawRoot + "/Saves", rawBackups = rawRoot + "/backup_saves/Hero";
  std::filesystem::create_directories(rawSaves);
  std::filesystem::create_directories(rawBackups);
  auto hero = FullHero("Hero");
  {
    // Both sides' files exist before the first round: every round replaces them.
    game::GameSave first(hero);
    first.SaveFile(false, true, game::SaveReason::LEVEL_COMPLETED);
    game::SaveIoWorker::Flush(10000);
    RawAtomicWrite(rawSaves + "/" + first.fileName, "\xEF\xBB\xBF", first.encryptedFileContent);
    RawAtomicWrite(rawBackups + "/" + first.fileName + "__raw", "\xEF\xBB\xBF", first.encryptedFileContent);
  }
  bench::SideBySide sides;
  // Wall time, and the main thread's own processor time (without the time it waits while the
  // writer or another process has the core).
  std::vector<double> mainThread, withConstructor, mainThreadCpu, withConstructorCpu;
  for (auto _ : state) {
    ++hero->money;  // a changed record each time
    // The raw side's bytes: the same record's stored text, made outside the timing.
    std::string rawName, rawText;
    {
      game::GameSave bytes(hero);
      rawName = bytes.fileName;
      rawText = bytes.encryptedFileContent;
    }
    bool saved = false;
    sides.Round(
        state,
        [&] {
          const auto made = std::chrono::steady_clock::now();
          const double madeCpu = ThreadCpuSeconds();
          game::GameSave save(hero);
          const auto start = std::chrono::steady_clock::now();
          const double startCpu = ThreadCpuSeconds();
          saved = save.SaveFile(false, true, game::SaveReason::LEVEL_COMPLETED);
          const auto end = std::chrono::steady_clock::now();
          const double endCpu = ThreadCpuSeconds();
          mainThread.push_back(std::chrono::duration<double>(end - start).count());
          mainThreadCpu.push_back(endCpu - startCpu);
          withConstructor.push_back(std::chrono::duration<double>(end - made).count());
          withConstructorCpu.push_back(endCpu - madeCpu);
          saved = game::SaveIoWorker::Flush(10000) && saved && save.mainSaveRequestState &&
                  save.mainSaveRequestState->Succeeded();
        },
        [&] {
          RawAtomicWrite(rawSaves + "/" + rawName, "\xEF\xBB\xBF", rawText);
          RawAtomicWrite(rawBackups + "/" + rawName + "__raw", "\xEF\xBB\xBF", rawText);
        });
    if (!saved) return state.SkipWithError("the queued save did not commit");
  }
  sides.Report(state, "ms", 1.3);
  state.counters["ratio_of_medians"] = state.counters["ratio"];
  state.counters["ratio"] = sides.MedianRoundRatio();  // the goal's measure
  state.counters["main_thread_ms"] = bench::SideBySide::Median(mainThread) * 1e3;
  state.counters["goal_main_thread_ms"] = 0.1;
  state.counters["with_constructor_ms"] = bench::SideBySide::Median(withConstructor) * 1e3;
  state.counters["main_thread_cpu_ms"] = bench::SideBySide::Median(mainThreadCpu) * 1e3;
  state.counters["with_constructor_cpu_ms"] = bench::SideBySide::Median(withConstructorCpu) * 1e3;
  state.counters["goal_with_constructor_ms"] = 0.2;
}
BENCHMARK(BM_QueuedSaveWithBackupVsRawPosix)->Unit(benchmark::kMillisecond)->UseManualTime();

// The content check that SaveFile runs on both texts of a level-99 save (22 kB JSON, 67 kB stored).
void BM_ByteContentCheckOfAFullSave(benchmark::State& state) {
  World();
  game::GameSave save(FullHero("Hero"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::CustomUtils::IsByteContentCorrupted(save.jsonContent));
    benchmark::DoNotOptimize(game::CustomUtils::IsByteContentCorrupted(save.encryptedFileContent));
  }
}
BENCHMARK(BM_ByteContentCheckOfAFullSave)->Unit(benchmark::kMicrosecond);

void BM_LoadFullHeroRecord(benchmark::State& state) {
  SaveWorld& world = World();
  world.ClearFolders();
  game::GameSave save(FullHero("Hero"));
  save.SaveFile(false, false, game::SaveReason::EXIT_GAME);
  game::SaveIoWorker::Flush(10000);
  for (auto _ : state) {
    auto record = world.data->LoadPlayerData("Hero", false);  // find, read, decipher, parse, upgrade
    if (!record || record->GetPlayerLevel() != 99) state.SkipWithError("the hero did not load");
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_LoadFullHeroRecord)->Unit(benchmark::kMicrosecond);

// 50 characters, each with its save file and three backup copies.
void PlaceFiftyCharacters(SaveWorld& world) {
  world.ClearFolders();
  for (int c = 0; c < 50; ++c) {
    auto hero = FullHero("Hero" + std::to_string(c));
    game::GameSave save(hero);
    engine::Directories::Create(game::CustomConstants::SAVE_FOLDER_PATH);
    engine::Files::WriteAllText(save.filePath, save.encryptedFileContent);
    const std::string backups = engine::Paths::Combine(game::CustomConstants::BACKUP_FOLDER_PATH, *hero->playerName);
    engine::Directories::Create(backups);
    for (int b = 0; b < 3; ++b)
      engine::Files::WriteAllText(backups + "/" + save.fileName + "__" + std::to_string(1766050000 + b),
                                  save.encryptedFileContent);
  }
}

void BM_FindNewestSaveAmong50Characters(benchmark::State& state) {
  SaveWorld& world = World();
  PlaceFiftyCharacters(world);
  for (auto _ : state) benchmark::DoNotOptimize(game::GameData::FindNewestSavePathForPlayer("Hero37"));
}
BENCHMARK(BM_FindNewestSaveAmong50Characters)->Unit(benchmark::kMicrosecond);

void BM_FindNewestBackupAmong50Characters(benchmark::State& state) {
  SaveWorld& world = World();
  PlaceFiftyCharacters(world);
  for (auto _ : state) benchmark::DoNotOptimize(game::GameData::FindNewestBackupSavePathForPlayer("Hero37"));
}
BENCHMARK(BM_FindNewestBackupAmong50Characters)->Unit(benchmark::kMicrosecond);

}  // namespace

// The world is taken down before main returns: the runtime still writes its preference store then,
// which needs the crypto library that exit handlers shut down.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete world;
  return 0;
}
