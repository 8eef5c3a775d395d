#pragma once
// The state shared across scenes: build switches set on the placed object, and the flags that
// hand decisions from one scene to the next. Only the members the game uses so far are here;
// the record, loading and saving members join them as those parts of the game are built.
#include "foundation/Singleton.h"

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
};

}  // namespace game
