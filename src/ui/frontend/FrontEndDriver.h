#pragma once
// A scripted player for the front end: from the main menu through Play (answering the consent
// dialog when it asks), the load window's row and Load for a saved character, or the new-character screen (typing the name as the on-screen keyboard
// would, picking the class and hardcore, pressing Create) and the intro's Continue, to the loading
// screen with the gameplay scene loaded behind it. Every press goes through the virtual input
// source: focus on the button, then the UI submit action.
#include <functional>
#include <optional>
#include <string>

#include "types/CharacterClass.h"

namespace engine {
class Runtime;
class SceneObject;
}

namespace game {

struct FrontEndEntry {
  std::string name;
  CharacterClass characterClass = CharacterClass::WARDEN;
  bool hardcore = false;
  // The saved character of that name (and class) is loaded through the load window instead.
  bool loadExisting = false;
};

struct FrontEndEntryResult {
  // The loading screen is up with its gameplay scene ready; none when it was reached, else why not.
  std::optional<std::string> failure;
  int frames = 0;
};

// A player's press of the button on `target`: focus on it, then the UI submit action of the
// virtual source held for one frame (`frame`) and let go for the next (`frame` again, when
// `more` allows it). The scene's event system takes both.
void PressUiButton(engine::SceneObject& target, const std::function<void()>& frame, const std::function<bool()>& more);

// Steps frames with `step` (at most maxFrames; also ends once `stop` answers true) until the
// loading screen's Continue shows.
FrontEndEntryResult EnterNewCharacterThroughFrontEnd(engine::Runtime& runtime, const std::function<void()>& step,
                                                     int maxFrames, const std::function<bool()>& stop,
                                                     const FrontEndEntry& entry);

}  // namespace game
