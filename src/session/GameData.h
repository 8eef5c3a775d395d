#pragma once
// The state shared across scenes: build switches set on the placed object, and the flags that
// hand decisions from one scene to the next. Only the members the game uses so far are here;
// the record, loading and saving members join them as those parts of the game are built.
#include <cstdint>
#include <memory>

#include "dungeon/DungeonFloor.h"
#include "foundation/Singleton.h"
#include "records/IPlayerData.h"

namespace game {

class GameData : public Singleton<GameData> {
 public:
  // ---- Build switches (set per build on the placed object; the code never writes them) ----
  bool pcTest = false;           // behave as the desktop version
  bool steamdeckTest = false;    // behave as a handheld PC
  bool steamVersion = false;     // desktop store build
  bool playTestVersion = false;  // play-test build

  // ---- Flow flags ----
  bool showReviewDialog = false;  // a store review is due; the loading screen asks for it

  // ---- Development switches (set on the placed object; cleared when a character is loaded) ----
  bool screenshotRecordingMode = false;  // no in-game messages, no music
  bool videoRecordingMode = false;       // as screenshot mode; the music level defaults to 0
  bool cheatsEnabled = false;            // developer buttons work; reset, bag and shop gems cost 0
  bool cheatEquipOnStart = false;        // the hero gets developer equipment when it starts
  bool immortal = false;                 // a hit never brings the hero below 1 health
  bool instaKill = false;                // damage dealt by the hero is multiplied by 100
  bool keepCheatGuiAfterLoad = false;    // keep the developer buttons after a load

  // ---- Level selection ----
  bool useTestLevel = false;                                     // play a test level scene
  DungeonFloor lastLevelCompleteFloor = DungeonFloor::TUTORIAL;  // the floor last completed

  // The current player record, read through GetCurrentPlayerData.
  std::shared_ptr<IPlayerData> playerData;
  IPlayerData* GetCurrentPlayerData() const { return playerData.get(); }

  // The highest character level.
  static constexpr std::int32_t MaxPlayerLevel() { return 99; }
};

}  // namespace game
