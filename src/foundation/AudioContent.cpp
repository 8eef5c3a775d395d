/*
 * Turns the clip and music tables of the assets folder into sounds and tracks, and builds the
 * scene objects that play them. Load fills the runtime's shared clip registry, groups its clips
 * into sounds by name, then reads the music table against those clips. AddAudioManager and
 * AddMenuMusic both call it while their object is still inactive, log an AudioContentError instead
 * of passing it on, and activate the object last.
 */
#include "foundation/AudioContent.h"

#include <cctype>
#include <map>
#include <set>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "foundation/AudioManager.h"
#include "foundation/ContentReader.h"
#include "foundation/MusicSingleton.h"
#include "foundation/RefreshAudioMixer.h"
#include "types/CustomScene.h"

namespace game {

namespace {

// The music table has no volume column, so every track gets this value.
constexpr float kMusicVolume = 0.5f;

}  // namespace

std::string AudioContent::SoundOf(const std::string& clipName) {
  std::size_t end = clipName.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(clipName[end - 1]))) --end;
  // "step_03" gives "step". "boss2" has no underscore before its digits and "step_" has no digits,
  // so both stay whole. So does "_7", whose sound name would be empty; the length test also keeps
  // the index from going below zero.
  if (end == clipName.size() || end < 2 || clipName[end - 1] != '_') return clipName;
  return clipName.substr(0, end - 1);
}

AudioContent AudioContent::Load(const std::string& assetsFolder) {
  engine::AudioClipRegistry& clips = engine::AudioClipRegistry::Get();
  const std::string clipTable = assetsFolder + "/" + CLIPS;
  // The registry outlives this call, so a later Load reuses the clips already there instead of
  // reading the table again.
  if (clips.Count() == 0)
    if (const auto problem = clips.LoadTableStrict(clipTable)) throw AudioContentError(*problem);
  AudioContent content;
  std::map<std::string, SoundPtr> byName;
  for (const std::string& name : clips.Names()) {
    // The map entry is taken by reference: a name seen for the first time creates an empty pointer
    // that is filled here, and further variants join the same Sound.
    SoundPtr& sound = byName[SoundOf(name)];
    if (!sound) {
      sound = std::make_shared<Sound>();
      sound->name = SoundOf(name);
      content.sounds.push_back(sound);
    }
    sound->clips.push_back(clips.Find(name));
  }
  ContentReader<AudioContentError> r(assetsFolder + "/" + MUSIC);
  std::vector<std::string> w;
  std::set<std::string> ids;
  while (r.Next(w)) {
    if (w.size() != 3 || w[1] != "=") r.Fail("expected \"<music id> = <clip>\"");
    if (!ids.insert(w[0]).second) r.Fail("music \"" + w[0] + "\" is named twice");
    engine::AudioClipPtr clip = clips.Find(w[2]);
    if (!clip) r.Fail("no clip \"" + w[2] + "\" in " + CLIPS);
    auto track = std::make_shared<Music>();
    track->name = w[0];
    track->clip = clip;
    track->volume = kMusicVolume;
    content.music.push_back(track);
  }
  if (content.music.empty()) throw AudioContentError(assetsFolder + "/" + MUSIC + ": no music");
  if (!ids.contains(MENU_MUSIC))
    throw AudioContentError(assetsFolder + "/" + MUSIC + ": no menu music \"" + MENU_MUSIC + "\"");
  return content;
}

AudioManager& AddAudioManager(bool keepAcrossLoads) {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& object = rt.CreateObject("AudioManager");
  object.SetActive(false);  // set up whole before it wakes
  AudioManager& audio = object.AddComponent<AudioManager>();
  audio.dontDestroyOnLoad = keepAcrossLoads;
  auto channel = [&](const char* name) {
    engine::SceneObject& child = rt.CreateObject(name);
    child.transform().SetParent(&object.transform(), false);
    return &child.AddComponent<engine::AudioSource>();
  };
  audio.musicSource = channel("Music");
  audio.combatMusicSource = channel("CombatMusic");
  engine::AudioMixerPtr mixer = engine::AudioMixer::Create("MainMixer");
  mixer->ExposeParameter(AudioManager::PARAM_MUSIC_VOLUME, 0.0f);
  mixer->ExposeParameter(AudioManager::PARAM_SOUND_VOLUME, 0.0f);
  mixer->AddGroup("Sound");
  mixer->AddGroup("Music");
  audio.mixer = mixer;
  audio.soundMixerGroup = mixer->FindGroup("Sound");
  engine::SceneObject& pooled = rt.CreateAsset("PooledAudioSource");
  audio.audioSourcePoolTemplate = &pooled.AddComponent<PooledAudioSource>();
  // The lists are moved over only after Load has fully succeeded, so an error leaves both empty
  // and never half filled.
  try {
    AudioContent content = AudioContent::Load(AssetsFolder());
    audio.sounds = std::move(content.sounds);
    audio.music = std::move(content.music);
  } catch (const AudioContentError& e) {
    engine::Log::Error(std::string("Audio content: ") + e.what());
  }
  // Waking comes after the sounds are assigned because the manager builds its name table only
  // once; sounds added later would not be in it.
  object.SetActive(true);
  return audio;
}

void AddMenuMusic() {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& object = rt.CreateObject("MenuMusic");
  object.SetActive(false);  // set up whole before it wakes and starts the track
  engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
  source.loop = true;
  engine::AudioMixerPtr mixer = engine::AudioMixer::Create("MenuMixer");
  mixer->ExposeParameter(RefreshAudioMixer::PARAM_MUSIC_VOLUME, 0.0f);
  mixer->ExposeParameter(RefreshAudioMixer::PARAM_SOUND_VOLUME, 0.0f);
  mixer->AddGroup("Music");
  source.outputAudioMixerGroup = mixer->FindGroup("Music");
  object.AddComponent<RefreshAudioMixer>().mixer = mixer;
  object.AddComponent<MenuMusicScript>();
  MusicSingleton& player = object.AddComponent<MusicSingleton>();
  player.musicSource = &source;
  player.destroyScriptInScenes = {CustomScene::GAME_MAIN};
  try {
    // The loop range is a member of a temporary, which keeps the whole content alive until the
    // loop ends. Load rejects repeated ids and a missing menu track, so exactly one track matches.
    for (const MusicPtr& track : AudioContent::Load(AssetsFolder()).music)
      if (track->name == AudioContent::MENU_MUSIC) {
        source.clip = track->clip;
        player.baseVolume = track->volume;
      }
  } catch (const AudioContentError& e) {
    engine::Log::Error(std::string("Audio content: ") + e.what());
  }
  object.SetActive(true);
}

}  // namespace game
