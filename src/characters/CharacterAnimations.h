#pragma once
// The character models' animator controllers, read from the content once per runtime, with the
// state behaviours the files may name.
#include <string>

#include "engine/animation/AnimatorContent.h"

namespace game {

class CharacterAnimations {
 public:
  static constexpr const char* FILE_NAME = "animation/characters.txt";
  static constexpr const char* HERO_ONE_HANDED = "HeroOneHanded";
  static constexpr const char* HERO_TWO_HANDED = "HeroTwoHanded";
  static constexpr const char* ENEMY = "Enemy";

  CharacterAnimations() = delete;

  // Every behaviour type a controller file may attach, by class name.
  static const engine::StateBehaviourTypes& BehaviourTypes();
  // The content of the runtime's data folder (the build's own assets without one); a broken file
  // raises engine::AnimatorContentError naming file and line.
  static const engine::AnimatorContent& ForRuntime();
  static std::string DefaultPath();
};

}  // namespace game
