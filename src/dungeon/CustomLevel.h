#pragma once
// The level component of a location (set in the level scene). So far: the phrase key of its name
// and the ids of its music tracks, matched against the names of the audio service's music list.
#include <string>

#include "engine/Engine.h"

namespace game {

class CustomLevel : public engine::Component {
 public:
  std::string nameKey;
  std::string musicId;
  std::string combatMusicId;
};

}  // namespace game
