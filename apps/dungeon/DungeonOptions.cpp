#include "apps/dungeon/DungeonOptions.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>

#include "engine/services/Text.h"
#include "platform/services/AssetDelivery.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/RuntimePermissions.h"
#include "platform/services/SavedGames.h"
#include "session/HeadlessSession.h"

namespace dungeon_app {
namespace {

// The value as typed, in quotes; control characters shown as \xNN so that a message stays one line.
std::string Quoted(const std::string& value) {
  std::string out = "\"";
  // The loop variable must be unsigned: where `char` is signed, bytes from 0x80 up would be
  // negative, fall below 0x20 and be escaped. As it is, the bytes of UTF-8 letters pass through
  // unchanged.
  for (unsigned char c : value) {
    if (c < 0x20 || c == 0x7f) {
      // Four characters and the terminating null: a line feed becomes \x0A.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Decimal digits only (no sign, no blanks) up to `max`.
std::optional<std::uint64_t> WholeNumber(const std::string& text, std::uint64_t max) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  // `from_chars` skips no blanks, takes no plus sign and, for an unsigned type, no minus sign, so
  // " 5", "+5" and "-5" all fail. It does stop quietly at the first non-digit, which is why `stop`
  // is compared with the end: "12x" reads 12 but stops at the x and is refused. A number too big
  // for 64 bits comes back as an error rather than wrapped round.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value > max) return std::nullopt;
  return value;
}

}  // namespace

// The first problem ends the parse. The result then still carries the options read so far, so a
// caller must look at `Accepted()` before using them. An option given twice keeps its last value:
// "--frames 5 --frames 9" leaves 9.
ParsedOptions ParseOptions(const std::vector<std::string>& args, const Options& defaults) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  o = defaults;
  // The text of an accepted --class. It tells whether the option was given at all, which
  // `newCharacterClass` cannot, since that may come from the defaults; the checks after the loop
  // also quote it in their message.
  std::optional<std::string> className;
  // Returns a copy of `parsed` with the message set, so that each refusal below is a single return
  // statement.
  auto refuse = [&](const std::string& message) {
    parsed.error = message;
    return parsed;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // This list and the chain of branches below must be kept in step. The chain's last branch
    // takes whatever is left as --class, so an option added here without a branch of its own would
    // have its value read as a character class.
    const bool takesValue = option == "--frames" || option == "--data-dir" || option == "--cloud-dir" ||
                            option == "--assets" || option == "--remote-values" || option == "--store-outcomes" ||
                            option == "--stand-ins" ||
                            option == "--seed" || option == "--new-character" || option == "--class" ||
                            option == "--log-level" || option == "--test-hero-health" ||
                            option == "--control-scheme" || option == "--floors" || option == "--screenshot" ||
                            option == "--screenshot-dir";
    // Kept apart from the other switches because it turns a setting off, while those below set
    // theirs to true.
    if (option == "--no-ad-fill") {
      o.adFill = false;
      continue;
    }
    // The nested conditional picks the field to set, and its last arm stands for --analytics-log.
    // A switch added to this condition without its own arm would therefore turn the analytics log
    // on.
    if (option == "--headless" || option == "--autoplay" || option == "--hardcore" || option == "--analytics-log" ||
        option == "--self-checks" || option == "--tour") {
      (option == "--headless"      ? o.headless
       : option == "--autoplay"    ? o.autoplay
       : option == "--hardcore"    ? o.hardcore
       : option == "--self-checks" ? o.selfChecks
       : option == "--tour"        ? o.tour
                                   : o.analyticsLog) = true;
      continue;
    }
    if (option == "--help" || option == "-h") {
      // Parsing goes on after --help, so a later unknown option or bad value is still refused;
      // only the checks on combinations are skipped.
      o.help = true;
      continue;
    }
    if (!takesValue) return refuse("unknown option " + Quoted(option));
    if (i + 1 >= args.size()) return refuse(option + " needs a value");
    // The next argument is the value whatever it looks like: in "--frames --headless" the second
    // word is consumed here and then refused as a number. `option` was bound before the index
    // moved, so it still names the option.
    const std::string& value = args[++i];
    // The start of the messages below, for example --frames "abc".
    const std::string given = option + " " + Quoted(value);
    if (option == "--frames") {
      const auto n = WholeNumber(value, static_cast<std::uint64_t>(std::numeric_limits<int>::max()));
      if (!n) return refuse(given + ": a number of frames is a whole number from 0 to " +
                            std::to_string(std::numeric_limits<int>::max()));
      // The limit passed above is the largest `int`, so the cast loses nothing. Zero is a real
      // value here: the optional is then set, and --headless --frames 0 counts as having an end.
      o.frames = static_cast<int>(*n);
    } else if (option == "--test-hero-health") {
      const auto n = WholeNumber(value, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
      if (!n || *n == 0) return refuse(given + ": the hero's health is a whole number from 1 to " +
                                       std::to_string(std::numeric_limits<std::int32_t>::max()));
      o.testHeroHealth = static_cast<std::int32_t>(*n);
    } else if (option == "--floors") {
      // The limit comes from the header's constant, so the check and its message change together;
      // the usage text spells the number out and has to be edited by hand.
      const auto n = WholeNumber(value, kMaxAutoplayFloors);
      if (!n || *n == 0)
        return refuse(given + ": a number of floors is a whole number from 1 to " + std::to_string(kMaxAutoplayFloors));
      o.floors = static_cast<int>(*n);
    } else if (option == "--control-scheme") {
      // Only the range is checked, which makes the cast to the enum below valid. Scheme 7 passes
      // here and is turned down after the loop if --autoplay is also given.
      const auto n = WholeNumber(value, 8);
      if (!n || *n == 0) return refuse(given + ": a control scheme is a whole number from 1 to 8");
      o.controlScheme = static_cast<game::ControlScheme>(*n);
    } else if (option == "--seed") {
      const auto n = WholeNumber(value, std::numeric_limits<std::uint32_t>::max());
      if (!n) return refuse(given + ": a seed is a whole number from 0 to " +
                            std::to_string(std::numeric_limits<std::uint32_t>::max()));
      // Seed 0 is kept apart from no seed by the optional.
      o.seed = static_cast<std::uint32_t>(*n);
    } else if (option == "--data-dir" || option == "--cloud-dir" || option == "--assets") {
      // An empty folder has a meaning of its own in `Options`: an empty `cloudDir` is the
      // signed-out state. Refusing it here keeps an argument such as --cloud-dir "" from quietly
      // choosing that.
      if (value.empty()) return refuse(given + ": the folder must not be empty");
      (option == "--data-dir" ? o.dataDir : option == "--cloud-dir" ? o.cloudDir : o.assetsDir) = value;
    } else if (option == "--remote-values" || option == "--store-outcomes" || option == "--stand-ins") {
      // Only the name is checked and stored; the file is not opened here, so a missing one does
      // not show up in this function.
      if (value.empty()) return refuse(given + ": the file must not be empty");
      (option == "--remote-values"    ? o.remoteValuesFile
       : option == "--store-outcomes" ? o.storeOutcomesFile
                                      : o.standInsFile) = value;
    } else if (option == "--screenshot" || option == "--screenshot-dir") {
      if (value.empty()) return refuse(given + ": the " + (option == "--screenshot" ? "file" : "folder") + " must not be empty");
      (option == "--screenshot" ? o.screenshot : o.screenshotDir) = value;
    } else if (option == "--log-level") {
      const std::optional<engine::LogLevel> level = engine::Log::ParseLevel(value);
      if (!level) return refuse(given + ": the log level is debug, info, warning or error");
      o.logLevel = *level;
    } else if (option == "--new-character") {
      // A blank name is no name: saves would carry none.
      if (engine::Text::IsNullOrWhiteSpace(std::string_view(value)))
        return refuse(given + ": a character name must not be empty or blank");
      // Stored as typed, with any blanks round it. Since an accepted name is never empty, the
      // checks below can use `newCharacterName.empty()` to ask whether there is a floor visit.
      o.newCharacterName = value;
    } else {  // --class
      const std::optional<game::CharacterClass> cls = game::ParseCharacterClass(value);
      if (!cls) return refuse(given + ": the class is ranger, mage or warden");
      // Set only once the class has been recognised, so the later messages never quote an invalid
      // one.
      className = value;
      o.newCharacterClass = *cls;
    }
  }
  // The combinations are checked after the loop so that the order of the arguments does not
  // matter: --autoplay may come before or after --new-character. With --help none of them apply,
  // so "--help --autoplay" is accepted although --autoplay alone is not.
  if (o.help) return parsed;
  // The checks run in the menu's start-up; a floor visit would load other scenes beneath them.
  if (o.selfChecks && !o.newCharacterName.empty())
    return refuse("--self-checks runs alone: not with --new-character");
  // The tour starts at the main menu and makes its own character.
  if (o.tour && (o.selfChecks || !o.newCharacterName.empty()))
    return refuse(std::string("--tour runs alone: not with ") + (o.selfChecks ? "--self-checks" : "--new-character"));
  if (!o.screenshotDir.empty() && !o.tour) return refuse("--screenshot-dir needs --tour");
  // This test and the next make the two options a pair: a class without a name and a name without
  // a class are both refused.
  if (className && o.newCharacterName.empty())
    return refuse("--class " + Quoted(*className) + " needs --new-character NAME");
  if (!o.newCharacterName.empty() && !className)
    return refuse("--new-character " + Quoted(o.newCharacterName) + " needs --class ranger, mage or warden");
  // With both switches given, only --autoplay is named. Once past this test, --autoplay implies a
  // character, so the tests after it need to ask only for --autoplay.
  if ((o.autoplay || o.hardcore) && o.newCharacterName.empty())
    return refuse(std::string(o.autoplay ? "--autoplay" : "--hardcore") + " needs --new-character NAME --class CLASS");
  if (o.testHeroHealth && !o.autoplay) return refuse("--test-hero-health needs --autoplay");
  // Compares with the default instead of recording whether the option was given, so "--floors 1"
  // without --autoplay is accepted and changes nothing.
  if (o.floors != 1 && !o.autoplay) return refuse("--floors needs --autoplay");
  if (o.controlScheme && o.newCharacterName.empty())
    return refuse("--control-scheme needs --new-character NAME --class CLASS");
  // The floor played by itself steps and turns under the grid schemes or steers scheme eight's
  // stick; scheme 7's strafing stick has no driver.
  if (o.autoplay && o.controlScheme == game::ControlScheme::JOYSTICK_STRAFING_LEFT_FREE)
    return refuse("--control-scheme \"7\": --autoplay plays the grid schemes 1 to 6 and scheme 8");
  // Back to back frames with nothing to stop them would keep a core busy for ever.
  if (o.headless && !o.frames && o.newCharacterName.empty() && !o.selfChecks && !o.tour)
    return refuse(
        "--headless needs an end: --frames N, a floor visit (--new-character NAME --class CLASS), --self-checks or "
        "--tour");
  // `error` was never set on this path, which is what makes `Accepted()` true.
  return parsed;
}

// Only the default data folder is filled in. The limits, such as 2147483647 frames and 99 floors,
// are plain text and must be changed along with the checks in `ParseOptions`.
std::string UsageText(const std::string& defaultDataDir) {
  std::ostringstream out;
  out << "usage: dungeon [--frames N] [--headless] [--data-dir DIR] [--cloud-dir DIR] [--assets DIR] [--seed N]\n"
         "               [--log-level LEVEL] [--analytics-log] [--new-character NAME --class CLASS [--hardcore]\n"
         "               [--control-scheme N] [--autoplay [--floors N] [--test-hero-health N]]] [--self-checks]\n"
         "               [--tour [--screenshot-dir DIR]] [--screenshot FILE] [--remote-values FILE]\n"
         "               [--store-outcomes FILE] [--stand-ins FILE] [--no-ad-fill]\n"
         "  --frames N      stop after N frames (0 to 2147483647)\n"
         "  --headless      run frames back to back on the game's own clock, as fast as they go; needs\n"
         "                  --frames N or a floor visit to end it\n"
         "  --data-dir DIR  the persistent data folder: saves, backups, preferences (default: "
      << defaultDataDir
      << ";\n"
         "                  delete it to start over)\n"
         "  --cloud-dir DIR the game services' saved games, kept in this folder: signed in, saves get\n"
         "                  cloud copies, and a fresh data folder on the same cloud folder restores the\n"
         "                  characters and the shared record from it at start-up (default: signed out)\n"
         "  --assets DIR    the game's data (phrase tables, level content, settings; default: the build's\n"
         "                  assets)\n"
         "  --seed N        seed of the game's random source, 0 to 4294967295 (default: drawn, and logged)\n"
         "  --remote-values FILE\n"
         "                  remote-configuration values the start-up fetch receives, \"key = value\" lines\n"
         "                  ('#' starts a comment line, at most 64 KiB); keys not named keep their\n"
         "                  defaults\n"
         "  --store-outcomes FILE\n"
         "                  how the stand-in store answers this run's purchases, one a line in order:\n"
         "                  completed, cancelled, failed [REASON], pending; also \"restore fails\" and\n"
         "                  \"owned PRODUCT\" (restored at start-up); later purchases complete\n"
         "  --stand-ins FILE\n"
         "                  the platform stand-ins' settings for this run, one a line ('#' starts a\n"
         "                  comment line): \"asset-packs frames = N\" (the front end's pack arrives\n"
         "                  after N frames; default at once), \"asset-packs fail = front_end\" (its\n"
         "                  delivery fails), \"asset-packs wifi = front_end\", \"asset-packs folder =\n"
         "                  DIR\", \"permission NAME = granted|denied|ask[, ...]\", \"saved-games write\n"
         "                  seconds = S\" (every cloud write answers after S seconds), \"device platform =\n"
         "                  android|ios|desktop\" (the platform the game runs as; default android;\n"
         "                  desktop is the desktop edition, with its keys and display settings)\n"
         "  --no-ad-fill    the stand-in ad networks have no ads to give: every load fails as a network\n"
         "                  without fill does (default: every load fills)\n"
         "  --log-level L   debug, info (default), warning or error; debug adds the level start-up's\n"
         "                  diagnostics (layout printouts, the builder's steps)\n"
         "  --analytics-log write what the analytics service would receive (events, user properties,\n"
         "                  consent) as JSON lines to analytics.jsonl in the data folder\n"
         "  --new-character NAME --class CLASS\n"
         "                  create the character (CLASS: ranger, mage or warden), play its first floor\n"
         "                  through to its completion and save, then quit (exit status 1 when the visit\n"
         "                  does not complete or its save is refused or fails)\n"
         "  --hardcore      the new character is a hardcore one (its death ends it)\n"
         "  --control-scheme N\n"
         "                  the control scheme to play, 1 to 8, stored as the controls window stores it\n"
         "                  (default: the stored choice, else 8, free movement; 1 to 6 move on the grid)\n"
         "  --autoplay      play the floor through the game's input, as a player would: walk to the\n"
         "                  enemies, fight, loot, leave by the exit; prints one summary line; exit status 0\n"
         "                  when the floor is completed, the act ends or the hero dies, 1 at the frame cap\n"
         "                  or an error; a character of that name saved in the data folder is loaded and\n"
         "                  played on from its last save\n"
         "  --floors N      with --autoplay: floors to play, 1 (default) to 99; after a completed floor\n"
         "                  it goes on through the level-end screen, the loading screen and the city's\n"
         "                  gate as a player would, up to the act's end, and a second summary line tells\n"
         "                  the whole run\n"
         "  --test-hero-health N\n"
         "                  test setting of --autoplay: the hero's health is held at most at N\n"
         "  --self-checks   run the game's built-in self-checks (number parsing, old saves, leaderboard\n"
         "                  caches, gem history, item texts) once start-up has settled, print their\n"
         "                  outcome and quit (exit status 1 when one fails); the checks themselves\n"
         "                  leave every save and setting as they found it\n"
         "  --tour          visit every screen from the main menu on, pressing what a player presses\n"
         "                  through the game's input; one line a screen reached, the last one\n"
         "                  \"tour: N of M screens reached\"; exit status 1 when one was not reached\n"
         "  --screenshot-dir DIR\n"
         "                  with --tour: write a PNG of each screen reached into DIR (NN-screen.png)\n"
         "  --screenshot FILE\n"
         "                  draw the frames (also headless) and write the run's last frame to FILE as PNG\n"
         "The log goes to standard error. SIGINT (Ctrl-C) and SIGTERM quit: saves are written first.\n";
  return out.str();
}

std::string RefusalText(const std::string& error) {
  // The reason is expected to be a single line without a final newline; `Quoted` sees to that for
  // control characters in typed values.
  return "dungeon: " + error + "\nRun \"dungeon --help\" for the options.\n";
}

std::string ParseRemoteValues(const std::string& text, std::map<std::string, std::string>& values) {
  // Carriage returns are trimmed along with blanks, so files with CRLF line ends read the same.
  // For " a b\r" the first kept index is 1 and the last is 3, which gives "a b".
  auto trim = [](std::string_view part) {
    const std::size_t first = part.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return std::string();
    const std::size_t last = part.find_last_not_of(" \t\r");
    return std::string(part.substr(first, last - first + 1));
  };
  std::size_t start = 0;
  // `start` may equal the size: that is the empty piece after a final newline, or an empty text,
  // and it is skipped as blank. The last piece sets `start` to size + 1, which ends the loop.
  // Skipped lines are counted too, so the number matches what an editor shows.
  for (int number = 1; start <= text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = trim(std::string_view(text).substr(start, end - start));
    start = end + 1;
    // The line is already trimmed, so an indented '#' also starts a comment. A '#' further on
    // belongs to the value.
    if (line.empty() || line[0] == '#') continue;
    const std::size_t equals = line.find('=');
    // Without an equals sign the key is made empty on purpose, so that this case and "= 5" meet
    // the same refusal below.
    const std::string key = equals == std::string::npos ? std::string() : trim(std::string_view(line).substr(0, equals));
    if (key.empty()) return "line " + std::to_string(number) + ": \"key = value\" expected";
    // The split is at the first equals sign, so "a = b = c" stores "b = c" under "a". "key ="
    // stores an empty value, and a repeated key replaces the earlier one.
    values[key] = trim(std::string_view(line).substr(equals + 1));
  }
  return "";
}

std::string ConfigureStandIns(const std::string& text) {
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string trimmed = engine::Text::Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    std::optional<std::string> refused;
    if (trimmed.rfind("asset-packs ", 0) == 0) refused = platform::AssetDelivery::StandIn().Configure(trimmed);
    else if (trimmed.rfind("permission ", 0) == 0) refused = platform::RuntimePermissions::StandIn().Configure(trimmed);
    else if (trimmed.rfind("saved-games ", 0) == 0) refused = platform::SavedGames::StandIn().Configure(trimmed);
    else if (trimmed.rfind("device ", 0) == 0) refused = platform::DeviceFacts::StandIn().Configure(trimmed);
    else refused = "not a setting of a stand-in (\"asset-packs ...\", \"permission ...\", \"saved-games ...\" or "
                   "\"device ...\"): " + trimmed;
    if (refused) return "line " + std::to_string(number) + ": " + *refused;
  }
  return "";
}

// Results are added to what `outcomes` already holds, so a caller wanting just this text's answers
// passes a fresh one. The order of `purchases` is the order of the lines; "restore" and "owned"
// lines take no place in it.
std::string ParseStoreOutcomes(const std::string& text, StoreOutcomes& outcomes) {
  using Script = platform::StoreClientStandIn::PurchaseScript;
  std::istringstream lines(text);
  std::string raw;
  for (int number = 1; std::getline(lines, raw); ++number) {
    std::istringstream words(raw);
    // Declared inside the loop so that `rest` starts empty for each line: when nothing follows the
    // first word, the `getline` below fails and leaves it as it was.
    std::string word, rest;
    if (!(words >> word) || word[0] == '#') continue;
    std::getline(words >> std::ws, rest);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    // The test on `rest` is what rejects trailing words: "completed twice" matches no branch and
    // ends in the error below.
    if (word == "completed" && rest.empty()) {
      outcomes.purchases.push_back(Script::Completed());
    } else if (word == "cancelled" && rest.empty()) {
      outcomes.purchases.push_back(Script::Cancelled());
    } else if (word == "pending" && rest.empty()) {
      // A reason is a single word; "failed card declined" has a blank in `rest` and is refused.
      outcomes.purchases.push_back(Script::Deferred());
    } else if (word == "failed" && rest.find_first_of(" \t") == std::string::npos) {
      // Reached with either no reason or exactly one word, since `rest` has been stripped at both
      // ends.
      outcomes.purchases.push_back(Script::Failed(rest.empty() ? "PaymentDeclined" : rest));
    } else if (word == "restore" && rest.rfind("fails", 0) == 0 && (rest.size() == 5 || rest[5] == ' ')) {
      // The test on the sixth character keeps "failsafe" from passing as "fails". For "fails
      // Offline" the size is 13, and `substr(6)` gives "Offline".
      std::string reason = rest.size() > 5 ? rest.substr(6) : "";
      // Drops extra blanks between "fails" and the reason. With no reason the string is empty and
      // the search gives `npos`, for which `erase` removes nothing.
      reason.erase(0, reason.find_first_not_of(" \t"));
      outcomes.restoreFails = true;
      outcomes.restoreFailure = reason.empty() ? "NotSupported" : reason;
    } else if (word == "owned" && !rest.empty()) {
      // The whole rest of the line is the product, inner blanks included.
      outcomes.owned.push_back(rest);
    } else {
      return "line " + std::to_string(number) +
             ": completed, cancelled, failed [REASON], pending, restore fails [REASON] or owned PRODUCT expected";
    }
  }
  return "";
}

std::string DefaultDataDir() {
  // A variable that is set but empty counts as unset; otherwise the path would become "/dungeon",
  // at the root of the file system.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dungeon";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/dungeon";
  // This overload of `temp_directory_path` throws when it finds no usable folder. The path is only
  // put together here; no folder is created.
  return (std::filesystem::temp_directory_path() / "dungeon").string();
}

}  // namespace dungeon_app
