// Quest seeds come from save files that may be edited or damaged: the reader must take any text
// and either refuse it, leaving the quest as it was, or give a state the game knows and a
// progress within the quest, which the writer puts back into the same 11 digits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "world/QuestManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  game::Quest quest;
  quest.id = game::QuestId::QUEST_07_ACT2_DWARVEN_CHRONICLE;
  quest.endProgress = 42;
  quest.state = game::QuestState::AVAILABLE;
  if (!quest.LoadQuestFromSeed(text, {})) {
    if (quest.state != game::QuestState::AVAILABLE || quest.currentProgress != 0) std::abort();
    return 0;
  }
  const int state = static_cast<int>(quest.state);
  if (state < 0 || state > 5 || quest.currentProgress < 0 || quest.currentProgress > quest.endProgress) std::abort();
  const std::string seed = quest.GetSeed();
  if (seed.size() != 11 || seed.compare(2, 3, text, 2, 3) != 0) std::abort();
  return 0;
}
