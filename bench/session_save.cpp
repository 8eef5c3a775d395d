// Save store costs: a 200 KB save queued on the background writer until it is committed and
// synced (and the synchronous write for comparison), and the end-of-frame preference flush of a
// store holding the 133 game keys of which one changed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/SaveIoWorker.h"

namespace {

constexpr std::size_t kSaveBytes = 200 * 1024;

using bench::ScratchFolder;

// Digit text, as save files hold it.
std::string SaveText() {
  std::string text;
  text.reserve(kSaveBytes);
  for (std::size_t i = 0; text.size() < kSaveBytes; ++i) text += std::to_string(100 + i * 7919 % 156);
  return text.substr(0, kSaveBytes);
}

void BM_QueuedSave200KB(benchmark::State& state) {
  ScratchFolder dir;
  if (dir.path().empty()) return state.SkipWithError("no scratch folder");
  const std::string target = dir.path() + "/Saves/Mira_2_12_1_5_24_2_0.save";
  const std::string text = SaveText();
  engine::Runtime runtime;  // the writer is the runtime's
  game::SaveIoWorker::WriteTextAtomicSync(target, text);  // later writes replace an existing file
  for (auto _ : state) {
    auto request = game::SaveIoWorker::Enqueue(
        {.targetFilePath = target, .text = text, .tag = "player-save-bench", .isCritical = true});
    if (!request || !game::SaveIoWorker::Flush(10000) || !request->Succeeded())
      return state.SkipWithError("queued save failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_QueuedSave200KB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SynchronousSave200KB(benchmark::State& state) {
  ScratchFolder dir;
  if (dir.path().empty()) return state.SkipWithError("no scratch folder");
  const std::string target = dir.path() + "/Saves/Mira_2_12_1_5_24_2_0.save";
  const std::string text = SaveText();
  for (auto _ : state) game::SaveIoWorker::WriteTextAtomicSync(target, text);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SynchronousSave200KB)->Unit(benchmark::kMillisecond)->UseRealTime();

// A runtime whose preference store holds the 133 game keys, saved once.
class PrefsWorld {
 public:
  explicit PrefsWorld(const std::string& dir) {
    engine::RuntimeOptions options;
    options.persistentDataPath = dir;
    rt = std::make_unique<engine::Runtime>(std::move(options));
    for (std::string_view key : game::GamePrefKey::All) game::GamePrefs::SaveLong(std::string(key), 1234567);
    rt->Step(0.02f);
  }
  std::unique_ptr<engine::Runtime> rt;
};

// One frame in which one of the 133 entries changes: the write, the frame, and the flush at its end.
void BM_PrefsFrameFlush133OneChanged(benchmark::State& state) {
  ScratchFolder dir;
  if (dir.path().empty()) return state.SkipWithError("no scratch folder");
  PrefsWorld world(dir.path());
  const int savesBefore = engine::Prefs::SaveCount();
  std::int64_t value = 0;
  for (auto _ : state) {
    game::GamePrefs::SaveLong(game::GamePrefKey::TOTAL_KILLS, ++value);
    world.rt->Step(0.02f);
  }
  if (engine::Prefs::SaveCount() - savesBefore != static_cast<int>(state.iterations()))
    state.SkipWithError("not one save per frame");
}
BENCHMARK(BM_PrefsFrameFlush133OneChanged)->Unit(benchmark::kMicrosecond);

// The same frame with a read and nothing to flush, to show the flush's share.
void BM_PrefsFrameWithoutChange133(benchmark::State& state) {
  ScratchFolder dir;
  if (dir.path().empty()) return state.SkipWithError("no scratch folder");
  PrefsWorld world(dir.path());
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::GamePrefs::LoadLong(game::GamePrefKey::TOTAL_KILLS));
    world.rt->Step(0.02f);
  }
}
BENCHMARK(BM_PrefsFrameWithoutChange133)->Unit(benchmark::kMicrosecond);

}  // namespace
