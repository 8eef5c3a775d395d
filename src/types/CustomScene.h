#pragma once
// The scene names the code loads by name. Each constant's value is its own name.
namespace game {

struct CustomScene {
  static constexpr const char* GAME_MAIN = "GAME_MAIN";  // gameplay base; level scenes are added beside it
  static constexpr const char* GAME_PLAYER = "GAME_PLAYER";
  static constexpr const char* GAME_TUTORIAL = "GAME_TUTORIAL";
  static constexpr const char* GAME_CITY = "GAME_CITY";
  static constexpr const char* GAME_BOSS_1 = "GAME_BOSS_1";
  // The first scene of the build: it waits for the front end's asset pack, then loads its first scene.
  static constexpr const char* UI_START = "UI_START";
  static constexpr const char* UI_MENU = "UI_MENU";
  static constexpr const char* UI_NEW_CHARACTER = "UI_NEW_CHARACTER";
  static constexpr const char* UI_LOAD_CHARACTER = "UI_LOAD_CHARACTER";
  static constexpr const char* UI_LOADING_SCREEN = "UI_LOADING_SCREEN";
  static constexpr const char* UI_LEVEL_COMPLETE = "UI_LEVEL_COMPLETE";
  static constexpr const char* UI_SETTINGS = "UI_SETTINGS";
};

}  // namespace game
