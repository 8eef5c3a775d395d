// The loading chain over outside data: a save file's stored text with a companion and a backup,
// the JSON reader of every record version with its escape repair and upgrade, and cloud copies.
// Nothing may crash, and a loaded record must write itself back to the same JSON.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/Files.h"
#include "types/CustomConstants.h"
#include "items/CustomItemGenerator.h"
#include "items/ItemManager.h"
#include "online/cloud/CloudSaveManager.h"
#include "records/PlayerDataVersions.h"
#include "session/GameData.h"
#include "session/GameSave.h"
#include "session/SaveIoWorker.h"
#include "session/tests/fuzz/FuzzScene.h"
#include "world/TipManager.h"

namespace {

// The scene that the loading chain needs, made for each input in the run's one runtime.
game::GameData& MakeScene(engine::Runtime& rt) {
  game::GameData& data = rt.CreateObject("GameData").AddComponent<game::GameData>();
  // The oldest records' upgrade asks the item generator for a shop and counts the tips.
  game::ItemManager& items = rt.CreateObject("ItemManager").AddComponent<game::ItemManager>();
  items.generator = engine::Ref<game::CustomItemGenerator>(&items.sceneObject().AddComponent<game::CustomItemGenerator>());
  rt.CreateObject("TipManager").AddComponent<game::TipManager>();
  return data;
}

void CheckRecord(const std::shared_ptr<game::IPlayerData>& record) {
  if (!record) return;
  const std::string json = record->ToJson(true);
  auto back = game::PlayerDataVersions::Parse(record->GetDataVersion() >= 24 ? 24 : record->GetDataVersion(), json);
  if (back && back->ToJson(true) != json) std::abort();
}

void Write(const std::string& path, const std::string& bytes) {
  engine::Directories::Create(engine::Paths::GetDirectoryName(path));
  engine::Files::WriteAllText(path, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] % 4;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  engine::Runtime& rt = scene_fuzz::Begin();
  game::GameData& gameData = MakeScene(rt);
  fuzz_support::ForgetCoverage();  // the set-up, the same for every input
  switch (mode) {
    case 0: {
      // A save file, its rollback companion and a backup cut from the input.
      const std::size_t a = input.size() / 3, b = 2 * input.size() / 3;
      const std::string primary =
          engine::Paths::Combine(game::CustomConstants::SAVE_FOLDER_PATH, "Hero_2_12_1_5_24_2_0.save");
      Write(primary, input.substr(0, a));
      if (input.size() % 2) Write(primary + ".rollback", input.substr(a, b - a));
      Write(engine::Paths::Combine(game::CustomConstants::BACKUP_FOLDER_PATH, "Hero/Hero_2_12_1_5_24_2_0.save__1"),
            input.substr(b));
      CheckRecord(gameData.LoadPlayerData("Hero", false));
      break;
    }
    case 1: {
      const std::string repaired = game::GameData::SanitizeInvalidJsonEscapes(input);
      if (game::GameData::SanitizeInvalidJsonEscapes(repaired) != repaired) std::abort();  // one repair is enough
      try {
        // The first byte picks the record version the text is read as.
        const int version = input.empty() ? 24 : 1 + static_cast<unsigned char>(input[0]) % 24;
        CheckRecord(gameData.ConvertToCurrentPlayerData(version, input.empty() ? input : input.substr(1)));
      } catch (const std::exception&) {
      }
      break;
    }
    case 2: {
      // A stored text under a file name of any record version (base64 below 8, digits above).
      const int version = input.empty() ? 24 : 1 + static_cast<unsigned char>(input[0]) % 24;
      game::GameSave save("Hero_2_12_1_5_" + std::to_string(version) + "_2_0.save",
                          input.empty() ? input : input.substr(1));
      CheckRecord(save.playerData);
      break;
    }
    case 3: {
      const game::CloudSavedGame cloud{"Hero"};
      game::GameSave save(&cloud, std::vector<std::uint8_t>(input.begin(), input.end()));
      CheckRecord(save.playerData);
      break;
    }
  }
  game::SaveIoWorker::Flush(10000);
  // No file of this input is found by the next.
  std::filesystem::remove_all(std::string(game::CustomConstants::SAVE_FOLDER_PATH));
  std::filesystem::remove_all(std::string(game::CustomConstants::BACKUP_FOLDER_PATH));
  scene_fuzz::End(rt);
  return 0;
}
