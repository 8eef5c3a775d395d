/*
 * Reads the quest and tip lists from two text files and copies them into their managers. Both
 * loaders work line by line: a "quest" or "tip" line opens a new entry, and the lines after it set
 * fields of the entry opened last. Quest settings go through a table of setters, tip settings
 * through a short chain of comparisons. A fault ends the whole load, so a half-read list never
 * reaches a manager. The loaded content is kept once per runtime and serves as the master copy for
 * each later fill.
 */
#include "world/QuestContent.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "engine/core/Runtime.h"
#include "foundation/ContentReader.h"
#include "types/CustomItemType.h"
#include "types/CustomLocation.h"
#include "types/DungeonFloor.h"

namespace game {

namespace {

using Reader = ContentReader<QuestContentError>;

// The name of quest N stands at index N - 1, so the rows must stay in id order. The count below
// follows the table: one more row makes the loader demand one more quest in the file.
constexpr const char* kQuestNames[] = {
    "QUEST_01_ACT1_FIRST_VISIT",           "QUEST_02_ACT1_DIFFERENT_WAY_OUT",     "QUEST_03_ACT1_JUSTIFIED_REVENGE",
    "QUEST_04_ACT2_DWARVEN_SECRET",        "QUEST_05_ACT2_GOBLINS_HIDEOUT",       "QUEST_06_ACT2_SEARCHING_FOR_EVIDENCE",
    "QUEST_07_ACT2_DWARVEN_CHRONICLE",     "QUEST_08_ACT3_REVEALED_TRUTH",        "QUEST_09_ACT3_CRYSTAL_CAVE",
    "QUEST_10_ACT3_CLEANING_NEST",         "QUEST_11_ACT3_LOSING_POWER",          "QUEST_12_ACT4_FINDING_WEAKNESS",
    "QUEST_13_ACT4_LIVING_FLAME",          "QUEST_14_ACT4_NECROMANCERS_DEMISE",   "QUEST_15_ACT5_INTO_DEPTHS",
    "QUEST_16_ACT5_MOLTEN_CORE",           "QUEST_17_ACT5_BLOOD_PORTAL",          "QUEST_18_ACT6_RETURN_OF_THE_CHAMPION",
    "QUEST_19_ACT6_THE_PROPHECY",          "QUEST_20_ACT6_ESSENCE_OF_POWER",      "QUEST_21_ACT6_EYE_OF_THE_ORACLE",
    "QUEST_22_ACT7_SWAMP_MYSTERY",         "QUEST_23_ACT7_RATKIN_STRONGHOLD",     "QUEST_24_ACT7_GUARDIAN_LOST_TEMPLE",
    "QUEST_25_ACT7_TEMPLE_EXPLORATION",    "QUEST_26_ACT7_PROTECTIVE_TALISMAN",   "QUEST_27_ACT7_BLOOD_PORTAL",
};
constexpr int kQuestCount = static_cast<int>(sizeof kQuestNames / sizeof kQuestNames[0]);
// Tip ids start at 0, so the count is the last id plus one. A tip added behind this enumerator is
// refused by LoadTips until this line names the new last one.
constexpr int kTipCount = static_cast<int>(TipId::CITY__ELIXIRS_FOR_SALE) + 1;
// The error text in RewardId spells this limit out as well, so the two change together.
constexpr int kLastQuestItemId = 42;

// Saves match quests and tips by position: a short list would drop the rest of every save's
// entries, so the file must hold them all.
void RequireAll(const Reader& r, std::size_t held, int count, const char* what) {
  if (held == static_cast<std::size_t>(count)) return;
  const std::string at = r.line() > 0 ? ":" + std::to_string(r.line()) : std::string();  // an empty file has no line
  throw QuestContentError(r.path() + at + ": holds " + std::to_string(held) + " of the " + std::to_string(count) + " " + what);
}

// The member of an enumeration by its name, searched over the value range.
template <class E>
E ByName(const Reader& r, const std::string& name, int first, int last, const char* what) {
  // Both ends of the range are included. A member outside it is reported as unknown even if the
  // enumeration has it, so a new last member needs its caller's limit moved.
  for (int v = first; v <= last; ++v)
    if (ToString(static_cast<E>(v)) == name) return static_cast<E>(v);
  r.Fail("unknown " + std::string(what) + " \"" + name + "\"");
}

DungeonFloor Floor(const Reader& r, const std::string& name) {
  // The search starts at -1 because a floor may have a value below zero.
  return ByName<DungeonFloor>(r, name, -1, static_cast<int>(DungeonFloor::TEST_FLOOR), "floor");
}

CustomItemType ItemType(const Reader& r, const std::string& name) {
  return ByName<CustomItemType>(r, name, 0, static_cast<int>(CustomItemType::ELIXIR_OF_VITALITY), "item type");
}

CustomLocation Location(const Reader& r, const std::string& name) {
  // NONE is matched by hand, so the search has to cover only the values 1 to 3.
  if (name == "NONE") return CustomLocation::NONE;
  return ByName<CustomLocation>(r, name, 1, 3, "location");
}

QuestNPC Npc(const Reader& r, const std::string& name) {
  // A character missing from this table is refused in the file, even if the enumeration has it.
  static const std::pair<const char*, QuestNPC> kNpcs[] = {
      {"NONE", QuestNPC::NONE},
      {"CAPTAIN_GRENDAR", QuestNPC::CAPTAIN_GRENDAR},
      {"INNKEEPER", QuestNPC::INNKEEPER},
      {"LORD_RYMUS", QuestNPC::LORD_RYMUS},
      {"INNKEEPER_ZOLA", QuestNPC::INNKEEPER_ZOLA}};
  for (const auto& [n, npc] : kNpcs)
    if (name == n) return npc;
  r.Fail("unknown quest character \"" + name + "\"");
}

TouchIconId Icon(const Reader& r, const std::string& name) {
  static const std::pair<const char*, TouchIconId> kIcons[] = {
      {"NONE", TouchIconId::NONE},     {"AVATAR", TouchIconId::AVATAR}, {"INVENTORY", TouchIconId::INVENTORY},
      {"DEFEND", TouchIconId::DEFEND}, {"HEAL", TouchIconId::HEAL},     {"SKILLS", TouchIconId::SKILLS},
      {"STATS", TouchIconId::STATS}};
  for (const auto& [n, icon] : kIcons)
    if (name == n) return icon;
  r.Fail("unknown touch icon \"" + name + "\"");
}

QuestItemId RewardId(const Reader& r, const std::string& word) {
  const int id = r.Int(word);
  // The range is checked before the cast, since the cast itself would accept any number.
  if (id < 0 || id > kLastQuestItemId) r.Fail("reward id " + word + " is not a quest reward (0 to 42)");
  return static_cast<QuestItemId>(id);
}

using QuestSetter = std::function<void(const Reader&, const std::vector<std::string>&, Quest&)>;

// Wraps a setter for a setting with a single value. The count of two includes the setting's own
// word, so the value is words[1].
QuestSetter One(std::function<void(const Reader&, const std::string&, Quest&)> set) {
  return [set = std::move(set)](const Reader& r, const std::vector<std::string>& words, Quest& q) {
    r.Count(words, 2, 2);
    set(r, words[1], q);
  };
}

QuestSetter Switch(bool Quest::*field) {
  return One([field](const Reader& r, const std::string& v, Quest& q) { q.*field = r.Switch(v); });
}

QuestSetter Key(std::string Quest::*field) {
  return One([field](const Reader&, const std::string& v, Quest& q) { q.*field = v; });
}

// The table is built on the first call and then shared. A new quest setting needs only a row here.
// Setters run in file order, so a repeated setting keeps its last value.
const std::map<std::string, QuestSetter>& QuestSettings() {
  static const std::map<std::string, QuestSetter> kSettings = {
      {"giver", One([](const Reader& r, const std::string& v, Quest& q) { q.npcGiver = Npc(r, v); })},
      {"receiver", One([](const Reader& r, const std::string& v, Quest& q) { q.npcReceiver = Npc(r, v); })},
      {"availableAtFloor", One([](const Reader& r, const std::string& v, Quest& q) { q.availableAtFloor = Floor(r, v); })},
      {"failedAtFloor", One([](const Reader& r, const std::string& v, Quest& q) { q.failedAtFloor = Floor(r, v); })},
      {"autostartLocation",
       One([](const Reader& r, const std::string& v, Quest& q) { q.autostartLocation = Location(r, v); })},
      {"finishByInteraction", Switch(&Quest::finishByInteraction)},
      {"openExitDoorOnFinish", Switch(&Quest::openExitDoorOnFinish)},
      {"receiveMoney", Switch(&Quest::receiveMoney)},
      {"giveOnStartItem", One([](const Reader& r, const std::string& v, Quest& q) { q.giveOnStartItem = ItemType(r, v); })},
      {"requiresItem", One([](const Reader& r, const std::string& v, Quest& q) { q.requiresItem = ItemType(r, v); })},
      {"endProgress", One([](const Reader& r, const std::string& v, Quest& q) {
         const int steps = r.Int(v);
         // A value of 100 would print as three digits and make the quest's seed 12 characters
         // long, and LoadQuestFromSeed accepts only 11. Zero is refused as well, since
         // IncreaseProgress could then never take a step.
         if (steps < 1 || steps > QuestContent::MAX_END_PROGRESS)
           r.Fail("endProgress " + v + " does not fit the two digits of the saved progress (1 to 99)");
         q.endProgress = steps;
       })},
      {"rewards",
       [](const Reader& r, const std::vector<std::string>& words, Quest& q) {
         r.Count(words, 3, 3);
         q.rewarditemId1 = RewardId(r, words[1]);
         q.rewarditemId2 = RewardId(r, words[2]);
       }},
      {"prerequisite", One([](const Reader& r, const std::string& v, Quest& q) {
         const int id = r.Int(v);
         if (id < 0 || id > kQuestCount) r.Fail("unknown prerequisite quest " + v);
         q.prerequisiteCompletedQuestId = static_cast<QuestId>(id);
       })},
      {"title", Key(&Quest::titleKey)},
      {"description", Key(&Quest::descriptionKey)},
      {"descriptionCompleted", Key(&Quest::descriptionCompletedKey)},
      {"objective", Key(&Quest::objectiveKey)},
  };
  return kSettings;
}

std::vector<Quest> LoadQuests(const std::string& path) {
  std::vector<Quest> quests;
  Reader r(path);
  std::vector<std::string> words;
  while (r.Next(words)) {
    if (words[0] == "quest") {
      r.Count(words, 3, 3);
      const int id = r.Int(words[1]);
      const int position = static_cast<int>(quests.size());
      // The third quest line finds two quests read, so it must carry id 3. This also guarantees
      // that id is at least 1, which keeps the index id - 1 below from going negative.
      if (id != position + 1)
        r.Fail("quest " + words[1] + " stands at position " + std::to_string(position) + " (quest N must be the N-th)");
      // The limit is tested first, so that id 28 stops here and does not read past the end of the
      // 27 names.
      if (id > kQuestCount || words[2] != kQuestNames[id - 1])
        r.Fail("quest " + words[1] + " is not named \"" + words[2] + "\"");
      Quest quest;
      quest.id = static_cast<QuestId>(id);
      char prefix[32];
      // Gives default text keys: quest 7 gets "quest__07__title" and so on. They are set before
      // the quest's own lines are read, so a title, description or objective line can replace
      // them.
      std::snprintf(prefix, sizeof prefix, "quest__%02d__", id);
      quest.titleKey = std::string(prefix) + "title";
      quest.descriptionKey = std::string(prefix) + "description";
      quest.descriptionCompletedKey = std::string(prefix) + "description_completed";
      quest.objectiveKey = std::string(prefix) + "objective";
      quests.push_back(quest);
      continue;
    }
    // The setters write to the last quest, and calling back() on an empty list is undefined.
    if (quests.empty()) r.Fail("\"" + words[0] + "\" before the first quest");
    auto setting = QuestSettings().find(words[0]);
    if (setting == QuestSettings().end()) r.Fail("unknown quest setting \"" + words[0] + "\"");
    setting->second(r, words, quests.back());
  }
  // Gaps inside the list already fail the position check, so this catches a file that ends too
  // early.
  RequireAll(r, quests.size(), kQuestCount, "quests");
  return quests;
}

std::vector<TipManager::Tip> LoadTips(const std::string& path) {
  std::vector<TipManager::Tip> tips;
  Reader r(path);
  std::vector<std::string> words;
  while (r.Next(words)) {
    if (words[0] == "tip") {
      r.Count(words, 4, 4);
      const int id = r.Int(words[1]);
      const int position = static_cast<int>(tips.size());
      // Unlike quests, tips count from 0, so id and position are equal. A negative id fails here
      // too, which leaves only the upper limit to test.
      if (id != position)
        r.Fail("tip " + words[1] + " stands at position " + std::to_string(position) + " (tip N must be the (N+1)-th)");
      if (id >= kTipCount) r.Fail("tip " + words[1] + " is no tip of the game (0 to " + std::to_string(kTipCount - 1) + ")");
      if (words[2] != ToString(static_cast<TipId>(id))) r.Fail("tip " + words[1] + " is not named \"" + words[2] + "\"");
      TipManager::Tip tip;
      tip.id = static_cast<TipId>(id);
      tip.tipKey = words[3];
      tips.push_back(tip);
      continue;
    }
    if (tips.empty()) r.Fail("\"" + words[0] + "\" before the first tip");
    // Runs before the setting is recognised, so an unknown setting with a wrong number of words is
    // reported for its count.
    r.Count(words, 2, 2);
    if (words[0] == "touchIcon") {
      tips.back().showTouchIcon = Icon(r, words[1]);
    } else if (words[0] == "touchIconDelay") {
      const float delay = r.Float(words[1]);
      // The negated comparison also refuses a value that is not a number, which `delay < 0.0f`
      // would let through.
      if (!(delay >= 0.0f)) r.Fail("touchIconDelay " + words[1] + " is negative");
      tips.back().showTouchIconDelay = delay;
    } else {
      r.Fail("unknown tip setting \"" + words[0] + "\"");
    }
  }
  RequireAll(r, tips.size(), kTipCount, "tips");
  return tips;
}

// Kept as a service of the runtime, so each runtime has its own content; the empty optional means
// "not read yet".
struct QuestContentHolder {
  std::optional<QuestContent> content;
};

}  // namespace

QuestContent QuestContent::Load(const std::string& folder) {
  QuestContent content;
  // Quests are read first, so a fault in their file is reported before the tips are opened. The
  // caller gets content only if both files load.
  content.quests = LoadQuests(folder + "/" + QUESTS_FILE);
  content.tips = LoadTips(folder + "/" + TIPS_FILE);
  return content;
}

std::string QuestContent::DefaultFolder() { return AssetsFolder() + "/" + FOLDER; }

const QuestContent& QuestContent::ForRuntime() {
  QuestContentHolder& holder = engine::Runtime::Current().Service<QuestContentHolder>();
  // If loading throws, the holder stays empty and the next call tries again.
  if (!holder.content) holder.content = Load(DefaultFolder());
  return *holder.content;
}

// Replaces both lists as a whole, including each quest's state and progress, so it belongs before
// a save is read and before QuestManager::Start. Pointers obtained from GetQuest earlier must not
// be used afterwards. Content that is already loaded is used without looking at the folder again.
void QuestContent::Fill(QuestManager* questManager, TipManager* tipManager) {
  // A data folder without quests (a tool's or a test's) plays without them; the game's own start
  // refuses one.
  if (!engine::Runtime::Current().Service<QuestContentHolder>().content &&
      !std::filesystem::exists(DefaultFolder() + "/" + QUESTS_FILE))
    return;
  const QuestContent& content = ForRuntime();
  if (questManager) questManager->quests = content.quests;
  if (tipManager) {
    tipManager->tips = content.tips;
    // The text is set on the manager's copies only; the kept content stays as it was loaded.
    for (TipManager::Tip& tip : tipManager->tips) tip.tip = tip.GetTip();
  }
}

}  // namespace game
