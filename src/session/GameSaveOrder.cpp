// Which of a character's saves or backups holds the later record, by the files' names and
// contents rather than their times.
#include <array>
#include <compare>

#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "session/GameData.h"
#include "session/GameSave.h"

namespace game {

namespace {

// The backup stamp's seconds (none for a plain save name) and the save name's fields.
struct NameOrder {
  std::int64_t seconds = 0;
  // In name order, so index 4 is the record version, which CompareByRecordCounters relies on.
  std::array<std::int64_t, 7> fields{};
};

// Hero_2_12_1_5_24_2_0.save__1700000000 gives seconds 1700000000 and fields 2, 12, 1, 5, 24, 2, 0.
// The character name is left out, so it plays no part in the order.
std::optional<NameOrder> OrderOfName(std::string_view path) {
  const std::string name = engine::Paths::GetFileName(path);
  NameOrder order;
  std::string saveName = name;
  if (const std::optional<std::string> inner = GameSave::BackupSaveName(name)) {
    saveName = *inner;
    try {
      // Searches from the end because the character name may itself hold "__". A number too large
      // for 64 bits throws, and the name then counts as unparsed.
      order.seconds = std::stoll(name.substr(name.rfind("__") + 2));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  std::optional<GameSave::SaveFilenameData> parsed;
  if (!GameSave::TryParseFileName(saveName, parsed)) return std::nullopt;
  order.fields = {static_cast<std::int64_t>(parsed->characterClass), parsed->characterLevel,
                  static_cast<std::int64_t>(parsed->difficulty),     static_cast<std::int64_t>(parsed->floorLevel),
                  parsed->dataVersion,                               static_cast<std::int64_t>(parsed->location),
                  parsed->hardcore ? 1 : 0};
  return order;
}

int Sign(std::strong_ordering order) { return order > 0 ? 1 : order < 0 ? -1 : 0; }

}  // namespace

// Comparing numbers puts level 12 after level 9, which text order would reverse. The stamp
// outweighs the fields: a backup stamped 200 at level 3 is later than one stamped 100 at level 12.
int GameSave::CompareByName(std::string_view a, std::string_view b) {
  const std::optional<NameOrder> x = OrderOfName(a);
  const std::optional<NameOrder> y = OrderOfName(b);
  if (!x || !y) return x ? 1 : y ? -1 : 0;
  if (x->seconds != y->seconds) return x->seconds > y->seconds ? 1 : -1;
  return Sign(x->fields <=> y->fields);
}

// The counters are compared in the order listed, and the first difference decides: with equal time
// played, 4 finished floors beat 3 whatever the kills. Two unreadable files compare as 0.
int GameSave::CompareByRecordCounters(const std::string& pathA, const std::string& pathB) {
  auto countersOf = [](const std::string& path) -> std::optional<std::array<std::int64_t, 5>> {
    try {
      const std::optional<NameOrder> order = OrderOfName(path);
      if (!order) return std::nullopt;
      const std::optional<std::string> text = engine::Files::ReadBoundedText(path, MAX_SAVE_FILE_BYTES);
      if (!text) return std::nullopt;
      const auto version = static_cast<std::int32_t>(order->fields[4]);
      // DecryptData needs an object; the private default constructor is reachable because this
      // lambda sits inside a member function.
      const GameSave reader;
      // Parsed only: the game data's current record and its load state stay as they are.
      const std::string json = reader.DecryptData(version, *text);
      std::shared_ptr<IPlayerData> record = GameData::ParsePlayerDataByVersion(version, json);
      // The record's own version wins over the name's: named 24 but stating 22, it is parsed again
      // as 22. A stated 0, or a version above the current one, keeps the first parse.
      if (record && record->GetRealDataVersion() > 0 && record->GetRealDataVersion() != version &&
          record->GetRealDataVersion() <= GameData::currentPlayerDataVersion)
        record = GameData::ParsePlayerDataByVersion(record->GetRealDataVersion(), json);
      if (!record) return std::nullopt;
      return std::array<std::int64_t, 5>{record->GetCharTimePlayedInSeconds(), record->GetCharLevelsFinished(),
                                         record->GetCharPlaythroughsFinished(), record->GetCharKills(),
                                         record->GetCharBossKills()};
    } catch (const std::exception& e) {
      engine::Log::Info("The record of " + path + " cannot be read for its counters: " + e.what());
      return std::nullopt;
    }
  };
  // A record that cannot be read counts as the earliest: the order stays one order.
  const auto x = countersOf(pathA);
  const auto y = countersOf(pathB);
  if (!x || !y) return x ? 1 : y ? -1 : 0;
  return Sign(*x <=> *y);
}

// Files are opened only when their names tie, which keeps sorting a folder cheap. The final path
// comparison separates distinct paths and yields false for a path against itself, as std::sort
// requires.
bool GameSave::HoldsLaterRecord(const std::string& pathA, const std::string& pathB) {
  if (const int byName = CompareByName(pathA, pathB)) return byName > 0;
  if (const int byCounters = CompareByRecordCounters(pathA, pathB)) return byCounters > 0;
  return pathA > pathB;
}

}  // namespace game
