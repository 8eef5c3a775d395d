#pragma once
// A runtime for the audio tests: its own persistent data folder (so stored volume levels never
// leak between test processes), the game's assets as its data folder, and a mixer that exposes
// the game's two levels.
#include <string>

#include "TextsTestWorld.h"  // its temporary folder
#include "engine/Engine.h"
#include "engine/audio/Audio.h"

namespace audio_test {

using TempFolder = texts_test::TempFolder;

inline engine::RuntimeOptions Options(const std::string& persistent) {
  engine::RuntimeOptions o;
  o.persistentDataPath = persistent;
  o.dataPath = DUNGEON_ASSETS;  // the build's settings (the preference cipher's shift)
  return o;
}

struct World {
  TempFolder folder;
  engine::Runtime rt;
  World() : rt(Options(folder.path)) {}
};

// The game's mixer: "MusicVol" and "SoundVol" at 0 dB, a "Sound" and a "Music" group.
inline engine::AudioMixerPtr MakeMixer() {
  auto mixer = engine::AudioMixer::Create("MainMixer");
  mixer->ExposeParameter("MusicVol", 0.0f);
  mixer->ExposeParameter("SoundVol", 0.0f);
  mixer->AddGroup("Sound");
  mixer->AddGroup("Music");
  return mixer;
}

inline float Level(const engine::AudioMixerPtr& mixer, const std::string& param) {
  float v = 12345.0f;
  mixer->GetFloat(param, v);
  return v;
}

}  // namespace audio_test
