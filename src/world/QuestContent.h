#pragma once
// The quests and tutorial tips the editor would hold below their managers, read from the assets'
// "quests" folder (its format is written in its README.md). The order of both lists is a save
// format: the loader refuses a quest or tip that does not stand at the position of its id, a file
// that lacks any of the game's quests or tips, and a quest whose progress would not fit the two
// digits of its save string. A missing or malformed
// file raises QuestContentError naming the file and the line.
#include <stdexcept>
#include <string>
#include <vector>

#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game {

class QuestContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class QuestContent {
 public:
  static constexpr const char* FOLDER = "quests";
  static constexpr const char* QUESTS_FILE = "quests.txt";
  static constexpr const char* TIPS_FILE = "tips.txt";
  // The save string keeps the progress in two digits.
  static constexpr int MAX_END_PROGRESS = 99;

  std::vector<Quest> quests;
  std::vector<TipManager::Tip> tips;

  static QuestContent Load(const std::string& folder);
  static std::string DefaultFolder();
  // The current runtime's content from its assets (read on first use, then kept).
  static const QuestContent& ForRuntime();
  // The content of the build's assets into the two managers (either may be missing).
  static void Fill(QuestManager* questManager, TipManager* tipManager);
};

}  // namespace game
