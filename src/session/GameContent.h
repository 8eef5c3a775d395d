#pragma once
// The game's content read whole before anything is written: every file the game plays from
// (phrase tables, audio clips, animation, level content, enemy templates, skill trees, quests and
// tips, item looks), each read once into the runtime that the game then plays from.
#include <optional>
#include <string>

namespace game {

// Reads the current runtime's content; the first problem (a missing, empty or broken file, named
// with its line where there is one), or none.
std::optional<std::string> ReadGameContent();

}  // namespace game
