#pragma once
// The game's scenes as builders of what exists of them so far, and the table from location and
// floor to scene names (editor data of the scene manager). Later subsystems fill the builders.
#include <string>
#include <vector>

namespace game {

class CustomSceneManager;

// Scene names of the city, level, boss-room and test scenes, by the scene table.
std::vector<std::string> LevelSceneNames();
// Fills the scene manager's table.
void ConfigureSceneTable(CustomSceneManager& manager);
// Registers a builder for every scene of the build (those not registered yet).
void RegisterGameScenes();

}  // namespace game
