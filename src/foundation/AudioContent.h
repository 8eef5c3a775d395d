#pragma once
// The sounds and music tracks of the audio service, from the audio content (its format is in
// "audio/README.md"): every clip of "audio/clips.txt" is a variant of the sound its name gives
// without its "_NN" number, and "audio/music.txt" names the clip of each music id the levels ask
// for. A missing or broken file raises AudioContentError naming the file and the line.
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Sound.h"

namespace game {

class AudioManager;

class AudioContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AudioContent {
  static constexpr const char* CLIPS = "audio/clips.txt";
  static constexpr const char* MUSIC = "audio/music.txt";
  // The front end's track, which music.txt must name.
  static constexpr const char* MENU_MUSIC = "menu_theme";

  std::vector<SoundPtr> sounds;
  std::vector<MusicPtr> music;

  // Reads both files of the assets folder; the clips go to the runtime's clip registry.
  static AudioContent Load(const std::string& assetsFolder);
  // The sound a clip is a variant of: its name without a trailing "_" and digits.
  static std::string SoundOf(const std::string& clipName);
};

// The audio service as a scene holds it: the music and combat-music channels, the game's mixer
// (the "MusicVol" and "SoundVol" levels, the "Sound" and "Music" groups), a pool of sound
// sources and the content's sounds and tracks. Broken content is logged and leaves the service
// silent rather than absent. `keepAcrossLoads`: the service outlives its scene.
AudioManager& AddAudioManager(bool keepAcrossLoads);

// Marks the menu's music object; it has no behaviour of its own.
class MenuMusicScript : public engine::Component {};

// The front end's music: a stand-alone player of the content's menu track on a mixer that the
// stored music level sets. It outlives the front-end scenes and fades itself out when the
// gameplay scene becomes active; a copy in a scene entered again leaves the playing track alone.
// Broken content is logged and the front end stays silent. A copy met by the playing player is
// gone once this returns.
void AddMenuMusic();

}  // namespace game
