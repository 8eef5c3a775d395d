#pragma once
// One floor visit without the front end: the selection a new-character screen makes, then
// "GAME_MAIN" with that character until play starts, the floor completed through the game
// manager, and the scene that follows. The app's headless option and the end-to-end tests run
// through here until the front end takes over.
#include <functional>
#include <optional>
#include <string>

#include "types/CharacterClass.h"

namespace engine {
class Runtime;
}

namespace game {

class GameData;

// The load fields a new character starts with (tutorial floor, normal difficulty). A name that
// GameData::RefuseNewCharacterName refuses (one a save cannot hold, or an existing character's)
// leaves the selection as it was: the refusal's message is returned and logged as an error, and
// the caller must not start the visit (nor, in the app, exit with success).
[[nodiscard]] std::optional<std::string> SelectNewCharacter(GameData& data, const std::string& name,
                                                            CharacterClass characterClass, bool hardcore);
// The load fields of a brand-new character: the tutorial floor in the dungeon, or the city's
// floor 1 when the tutorial is skipped; normal difficulty, a new player id, the developer play
// switches off. The name is taken as given (the caller checks it).
void FillNewCharacterLoadFields(GameData& data, const std::string& name, CharacterClass characterClass, bool hardcore,
                                bool skipTutorial);
// Turns the developer play switches off, as every way into a level from the front end does.
void ClearDeveloperPlaySwitches(GameData& data);
// "RANGER", "MAGE" or "WARDEN" in any case; none otherwise.
std::optional<CharacterClass> ParseCharacterClass(const std::string& text);

struct FloorVisitResult {
  bool started = false;    // play of the floor began
  bool left = false;       // the next scene was reached
  std::string nextScene;   // the scene the visit ended on
  int frames = 0;
};

// Loads "GAME_MAIN" with the selected character, steps frames of `delta` until play starts,
// completes the floor and steps until the next scene is active (at most maxFrames in all).
FloorVisitResult RunFloorVisit(engine::Runtime& runtime, float delta, int maxFrames);
// The same with the caller's frame step (the app paces frames on the real clock); the visit also
// ends, unfinished, once `stop` answers true (checked before each frame).
FloorVisitResult RunFloorVisit(engine::Runtime& runtime, const std::function<void()>& step, int maxFrames,
                               const std::function<bool()>& stop = {});

// Waits at most flushTimeoutMs for the save writer, then tells why the character's last save
// request did not reach the disk: refused, failed, not written in time, or never made. None
// when it was written.
std::optional<std::string> LastSaveProblem(int flushTimeoutMs);

}  // namespace game
