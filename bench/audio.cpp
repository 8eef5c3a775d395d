// The audio service under load: a frame in which 100 positional sounds start around the hero
// and the sounds of the previous frame finish, are released and are reclaimed by the pool.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "foundation/AudioManager.h"
#include "foundation/BuildSettings.h"

namespace {

constexpr float kDelta = 0.02f;

struct AudioBench {
  std::unique_ptr<engine::Runtime> rt;
  game::AudioManager* audio = nullptr;
  std::vector<engine::Transform*> targets;

  explicit AudioBench(int sounds) {
    engine::RuntimeOptions options;
    options.persistentDataPath = (std::filesystem::temp_directory_path() / "dungeon-bench-audio").string();
    rt = std::make_unique<engine::Runtime>(std::move(options));
    // The stored volume levels are read through the preference cipher; any shift serves here.
    game::BuildSettings::Override("pref_shift", "5");
    rt->CreateObject("CharacterManager").AddComponent<game::CharacterManager>();
    auto& hero = rt->CreateObject("Hero");
    auto mixer = engine::AudioMixer::Create("MainMixer");
    mixer->ExposeParameter("MusicVol", 0.0f);
    mixer->ExposeParameter("SoundVol", 0.0f);
    auto& templ = rt->CreateAsset("PooledAudioSource");
    auto& pooled = templ.AddComponent<game::PooledAudioSource>();
    auto& o = rt->CreateObject("AudioManager");
    o.SetActive(false);
    audio = &o.AddComponent<game::AudioManager>();
    audio->mixer = mixer;
    audio->soundMixerGroup = mixer->AddGroup("Sound");
    audio->audioSourcePoolTemplate = &pooled;
    audio->player = &hero.AddComponent<game::PlayerCharacter>();
    // Clips shorter than a frame: every sound of a frame has finished by the next one.
    for (const char* name : {"FOOTSTEP", "WEAPON_HIT", "WEAPON_SWING", "BLOCK"}) {
      auto s = std::make_shared<game::Sound>();
      s->name = name;
      for (int i = 0; i < 3; ++i)
        s->clips.push_back(engine::AudioClip::Create(std::string(name) + "_0" + std::to_string(i), 0.01f));
      audio->sounds.push_back(s);
    }
    o.SetActive(true);
    for (int i = 0; i < sounds; ++i) {
      auto& t = rt->CreateObject("spot");
      // Spread over every distance band and a few out of range.
      t.transform().SetPosition({static_cast<float>(i % 22), 0.0f, static_cast<float>(i % 3)});
      targets.push_back(&t.transform());
    }
    rt->Step(kDelta);
  }
};

void BM_PlayAndRelease100PositionalSoundsPerFrame(benchmark::State& state) {
  AudioBench bench(100);
  const std::string names[] = {"FOOTSTEP", "WEAPON_HIT", "WEAPON_SWING", "BLOCK"};
  std::int64_t played = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < bench.targets.size(); ++i)
      if (bench.audio->Play(names[i % 4], bench.targets[i])) ++played;
    bench.rt->Step(kDelta);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 100);
  state.counters["played_per_frame"] = static_cast<double>(played) / static_cast<double>(state.iterations());
  state.counters["pooled_copies"] =
      static_cast<double>(bench.audio->sceneObject().GetComponentsInChildren<game::PooledAudioSource>(true).size());
}
BENCHMARK(BM_PlayAndRelease100PositionalSoundsPerFrame);

// The same frame without any sound, to read the cost of the sounds alone.
void BM_FrameWithoutSounds(benchmark::State& state) {
  AudioBench bench(100);
  for (auto _ : state) bench.rt->Step(kDelta);
}
BENCHMARK(BM_FrameWithoutSounds);

}  // namespace
