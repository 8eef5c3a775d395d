/*
 * Derives a sound's id from its current name through the animator's string hash.
 */
#include "foundation/Sound.h"

#include "engine/animation/Animator.h"

namespace game {

std::int32_t Sound::HashOf(const std::string& soundName) { return engine::Animator::StringToHash(soundName); }

void Sound::Init() { id = HashOf(name); }

}  // namespace game
