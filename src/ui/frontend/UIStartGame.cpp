/*
 * Runs one routine from Start to the scene change. Start takes the start-up ticket and starts
 * LoadPack, which polls the pack request and passes its progress to ShowProgress. A delivery error
 * goes to ShowFailure and completes the ticket at once; a pack that lists scenes has its first one
 * loaded, with the ticket left to OnDestroy. The texts and the notice may be unset, so each is
 * tested before use.
 */
#include "ui/frontend/UIStartGame.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/services/Files.h"
#include "foundation/TomeLocalization.h"
#include "platform/services/AssetDelivery.h"
#include "session/CustomSceneManager.h"

namespace game {

// "Assets/Scenes/Main.unity" gives "Main".
std::string UIStartGame::SceneNameOf(const std::string& scenePath) {
  return engine::Paths::GetFileNameWithoutExtension(scenePath);
}

void UIStartGame::Start() {
  engine::Log::Info("Starting asset bundle load: " + assetBundleToLoad);
  ticket_ = StartupWorkCoordinator::RegisterSceneStartupTask(STARTUP_WORK_NAME);
  if (failedNotice) failedNotice->SetActive(false);
  StartRoutine(LoadPack());
}

void UIStartGame::OnDestroy() {
  if (ticket_) ticket_->Complete();
}

void UIStartGame::ShowProgress(float progress) {
  if (!progressText) return;
  // Rounds to the nearest percent, so 0.456 shows 46; the clamp holds a stray value within 0 to
  // 100.
  const int percent = static_cast<int>(std::lround(std::clamp(progress, 0.0f, 1.0f) * 100.0f));
  progressText->text = TomeLocalization::GetTranslationText(PROGRESS_PHRASE, {engine::FormatArg(percent)});
}

void UIStartGame::ShowFailure(const std::string& error) {
  if (progressText) progressText->sceneObject().SetActive(false);
  if (failedText) failedText->text = TomeLocalization::GetTranslationText(FAILED_PHRASE, {engine::FormatArg(error)});
  if (failedNotice) failedNotice->SetActive(true);
}

engine::Routine UIStartGame::LoadPack() {
  request = platform::AssetDelivery::Get().RetrieveAssetPack(assetBundleToLoad);
  const std::shared_ptr<platform::AssetPackRequest> pack = request;
  while (!pack->IsDone()) {
    ShowProgress(pack->Progress());
    if (pack->Status() == platform::AssetPackStatus::WaitingForWifi) {
      // The answer changes nothing here: the delivery goes on, or waits on, by itself.
      auto answered = std::make_shared<bool>(false);
      // The flag is shared with the callback, so an answer that comes after this routine is gone
      // still writes to live memory.
      platform::AssetDelivery::Get().ShowCellularDataConfirmation(
          [answered](bool, std::optional<std::string>) { *answered = true; });
      auto asked = [answered] { return *answered; };
      co_await engine::WaitUntil(asked);
      auto wifiOver = [pack] { return pack->Status() != platform::AssetPackStatus::WaitingForWifi; };
      // Without this second wait the loop would ask again while the status still reads
      // WaitingForWifi.
      co_await engine::WaitUntil(wifiOver);
    }
    co_await engine::NextFrame{};
  }
  if (const std::optional<std::string> error = pack->Error()) {
    engine::Log::Warning("Asset load failed: " + *error);
    ShowFailure(*error);
    if (ticket_) ticket_->Complete();
    co_await engine::NextFrame{};
    co_return;
  }
  const std::vector<std::string> scenes = pack->AllScenePaths();
  if (scenes.empty()) co_return;
  ShowProgress(1.0f);
  engine::Log::Info("Asset load finished. Starting scene: " + scenes.front());
  CustomSceneManager::LoadScene(SceneNameOf(scenes.front()));
}

}  // namespace game
