// Preference store: a save of 500 entries (the whole file written and synced), and the encoding
// alone, so the disk's share of the cost is visible.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"

namespace {

constexpr int kEntries = 500;

// A third each of texts, ints and floats; keys hold shifted (surrogate) units as the game's do.
engine::PreferenceStore::Entries MakeEntries() {
  engine::PreferenceStore::Entries entries;
  for (int i = 0; i < kEntries; ++i) {
    std::u16string key = u"PREFERENCE_KEY_";
    key.push_back(static_cast<char16_t>(0xD800 + i % 64));
    for (char c : std::to_string(i)) key.push_back(static_cast<char16_t>(c));
    switch (i % 3) {
      case 0:
        entries[key] = std::u16string(u"{\"stringList\":[\"a\",\"b\",\"c\"]} shifted value");
        break;
      case 1:
        entries[key] = static_cast<std::int32_t>(i * 7919);
        break;
      default:
        entries[key] = static_cast<float>(i) * 0.25f;
        break;
    }
  }
  return entries;
}

void BM_PrefsSave500(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "bench-prefs-XXXXXX").string();
  if (!::mkdtemp(dir.data())) return state.SkipWithError("no scratch folder");
  {
    engine::RuntimeOptions options;
    options.persistentDataPath = dir;
    engine::Runtime rt(std::move(options));
    auto& store = engine::Prefs::Store();
    for (auto& [key, value] : MakeEntries()) {
      if (auto* text = std::get_if<std::u16string>(&value))
        store.SetString(key, *text);
      else if (auto* n = std::get_if<std::int32_t>(&value))
        store.SetInt(key, *n);
      else
        store.SetFloat(key, std::get<float>(value));
    }
    for (auto _ : state)
      if (!engine::Prefs::Save()) state.SkipWithError("save failed");
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsSave500)->Unit(benchmark::kMicrosecond);

void BM_PrefsEncode500(benchmark::State& state) {
  const auto entries = MakeEntries();
  for (auto _ : state) benchmark::DoNotOptimize(engine::PreferenceStore::Encode(entries));
}
BENCHMARK(BM_PrefsEncode500)->Unit(benchmark::kMicrosecond);

}  // namespace
