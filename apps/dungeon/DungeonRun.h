#pragma once
// One run of the game executable after its options were accepted: the assets folder, its content
// read whole and the cipher settings checked before anything is written, the data folder, the runtime with its clock, the boot, then either
// the menu until quit or a new character's floor visit, and the shut-down (quit saves, the save
// writer drained, the shut-down line). The exit status tells the caller how it went.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "apps/dungeon/DungeonOptions.h"

namespace dungeon_app {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // bad assets or settings, no data folder, a visit that did not complete or save
constexpr int kExitUsage = 2;    // options refused

// Frames a visit may take when --frames does not bound it: two minutes of play.
constexpr int kVisitFrameLimit = 60 * 120;
// Frames an autoplay run may take a floor when --frames does not bound it: ten minutes of play at the
// headless frame rate.
constexpr int kAutoplayFrameLimit = 144 * 600;
// One level of a longer run may take twice that: the act's last floors are large.
constexpr int kAutoplayLevelFrameLimit = 2 * kAutoplayFrameLimit;

// Frames the tour may take when --frames does not bound it: ten minutes of play for the screens, and
// a floor's play at the autoplay's bound for the floor below the city played to its end.
constexpr int kTourFrameLimit = 60 * 600 + kAutoplayFrameLimit;

struct RunIo {
  std::ostream& out;  // results
  std::ostream& err;  // failures (the log has its own sink)
  // Asked before every frame: true ends the run as a quit.
  std::function<bool()> quitRequested;
};

int RunGame(const Options& options, const RunIo& io);

// Where a headless run's own clock starts, given the wall clock's UTC ticks: at the wall clock,
// so that dates and backup names are real; a self-checking run (the autoplay, the tour) at noon
// of that day, so that a seed plays one run whenever it starts (the shops change at midnight: an
// act begun late in the evening met the change at a frame that moved with the start).
std::int64_t HeadlessClockStart(std::int64_t wallUtcTicks, const Options& options);

// The files of the assets folder the game cannot start without, relative to it.
extern const char* const kRequiredAssets[14];
// Why the folder cannot serve as the game's assets (missing, not a folder, or the files it
// lacks), naming the folder; none when it can.
std::optional<std::string> AssetsProblem(const std::string& assetsDir);

// SIGINT and SIGTERM set the flag QuitSignalled reads; a second signal takes the default action
// (the process ends at once).
void InstallQuitSignalHandlers();
bool QuitSignalled();
void ResetQuitSignal();

}  // namespace dungeon_app
