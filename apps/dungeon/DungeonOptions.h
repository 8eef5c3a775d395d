#pragma once
// The game executable's command line. Every value is checked here, so a typing error ends the
// program with a message that names the option and the value instead of running with a default.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/services/StoreClient.h"
#include "types/CharacterClass.h"
#include "types/ControlScheme.h"

namespace dungeon_app {

struct Options {
  std::optional<int> frames;  // stop after this many frames; none: until quit
  bool headless = false;      // frames back to back on the game's own clock (needs an end)
  std::string dataDir;
  // The folder of the game services' saved games (the stand-in's store); with it the stand-in's
  // player is signed in, so saves get cloud copies and a fresh data folder restores from them.
  // Empty: signed out, no cloud copies.
  std::string cloudDir;
  std::string assetsDir;
  // A file of remote-configuration values ("key = value" lines) the remote-configuration stand-in
  // serves to the start-up fetch; empty: every key on its default.
  std::string remoteValuesFile;
  // A file of the store stand-in's answers for this run (format at ParseStoreOutcomes); empty:
  // every purchase completes and restores succeed.
  std::string storeOutcomesFile;
  // A file of the platform stand-ins' settings for this run (format at ConfigureStandIns): the
  // asset delivery's and the runtime permissions'; empty: their defaults.
  std::string standInsFile;
  std::optional<std::uint32_t> seed;  // none: drawn at start
  // A floor visit of a new character instead of the menu; empty: none.
  std::string newCharacterName;
  game::CharacterClass newCharacterClass = game::CharacterClass::NONE;
  bool hardcore = false;  // the new character is a hardcore one
  // The new character's floor is played through the virtual input source instead of completed.
  bool autoplay = false;
  // Floors an autoplay run plays, one after the other as a player goes on after a floor.
  int floors = 1;
  // Test setting of an autoplay run: the hero's health is held at most at this value.
  std::optional<std::int32_t> testHeroHealth;
  // The control scheme (1 to 8) the player chooses before the visit, stored as the settings window
  // stores it; none: the stored choice, else the default (scheme eight).
  std::optional<game::ControlScheme> controlScheme;
  // Entries below it are not written; debug adds the level start-up's diagnostics.
  engine::LogLevel logLevel = engine::LogLevel::Info;
  // What the analytics service would receive is also written as JSON lines to ANALYTICS_LOG_FILE
  // in the data folder.
  bool analyticsLog = false;
  // The stand-in ad networks fill every load; off: every load fails for want of ads.
  bool adFill = true;
  // Runs the game's built-in self-checks once start-up has settled, then quits (exit status 1
  // when one fails).
  bool selfChecks = false;
  // Visits every screen from the main menu through the virtual input source, one line a screen
  // reached, then quits (exit status 1 when one was not reached).
  bool tour = false;
  // The last drawn frame of the run is written there as PNG (the frames are drawn, also headless).
  std::string screenshot;
  // With --tour: a PNG of each screen the tour reaches, in this folder.
  std::string screenshotDir;
  bool help = false;
};

inline constexpr int kMaxAutoplayFloors = 99;

inline constexpr const char* ANALYTICS_LOG_FILE = "analytics.jsonl";

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the arguments are accepted
  bool Accepted() const { return error.empty(); }
};

// Parses the arguments after the program name. Folders not given keep the defaults' folders.
ParsedOptions ParseOptions(const std::vector<std::string>& args, const Options& defaults);

std::string UsageText(const std::string& defaultDataDir);

// What a refused command line prints on standard error: the reason and one line pointing at
// --help (the whole usage would bury the reason).
std::string RefusalText(const std::string& error);

// The values of a remote-values file: "key = value" lines, '#' starts a comment line, blank lines
// are skipped. Empty when the text is accepted; else the first malformed line, named by number.
inline constexpr std::size_t kMaxRemoteValuesFileBytes = 64 * 1024;
std::string ParseRemoteValues(const std::string& text, std::map<std::string, std::string>& values);

// The store stand-in's answers for a run, one a line in the order the purchases are asked for:
// "completed", "cancelled", "failed [REASON]" (default reason "PaymentDeclined"), "pending" (the
// store defers the purchase, as a parent's approval does); and, anywhere, "restore fails [REASON]"
// and "owned PRODUCT" (the account already owns that permanent product: the start-up restore
// delivers it). '#' starts a comment line, blank lines are skipped; purchases past the listed ones
// complete. Empty when accepted; else the first malformed line, named by number.
struct StoreOutcomes {
  std::vector<platform::StoreClientStandIn::PurchaseScript> purchases;
  bool restoreFails = false;
  std::string restoreFailure;
  std::vector<std::string> owned;
};
inline constexpr std::size_t kMaxStoreOutcomesFileBytes = 64 * 1024;
std::string ParseStoreOutcomes(const std::string& text, StoreOutcomes& outcomes);

// The platform stand-ins' settings, one a line: "asset-packs <key> = <value>" (the asset
// delivery) or "permission <name> = <answers>" (the runtime permissions); blank lines and lines
// starting with '#' are skipped. Every line is given to its stand-in; empty when all were taken,
// else the first refused line's number and why.
inline constexpr std::size_t kMaxStandInsFileBytes = 64 * 1024;
std::string ConfigureStandIns(const std::string& text);

// $XDG_DATA_HOME/dungeon, else ~/.local/share/dungeon, else a folder under the temporary folder.
std::string DefaultDataDir();

}  // namespace dungeon_app
