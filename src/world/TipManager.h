#pragma once
// The tutorial tips: short hints shown once per character in the city and on the start level,
// completed when the player does what they ask. The tips come from the content
// (`assets/quests/tips.txt`) in the order of their ids; the saved flags carry no id and are
// matched by position, so that order is part of the save format.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "foundation/Singleton.h"
#include "foundation/TomeLocalization.h"
#include "types/InfoPanelMessage.h"
#include "types/TipId.h"
#include "types/TouchIconId.h"

namespace game {

class PlayerStats;

class CustomTrigger;
class GameManager;
class InfoPanelScript;
struct RPGLevelChangeEventArgs;

class TipManager : public Singleton<TipManager> {
 public:
  struct Tip {
    TipId id = TipId::NONE;
    bool shown = false;
    bool completed = false;
    TouchIconId showTouchIcon = TouchIconId::NONE;
    float showTouchIconDelay = 1.0f;  // seconds
    std::string tipKey;
    std::string tip;  // translated when the tips are made

    bool CanTake() const { return true; }
    // Once, in the city or on the start level (never on the test level); true when shown.
    bool ShowTip();
    // Once; a tip never shown counts as shown, and its text leaves the panel.
    void CompleteTip();
    std::string GetTip() const { return TomeLocalization::GetTranslationText(tipKey); }
    void ShowTouchIcon();
    void LoadSavedState() {}
  };
  struct TipEventArgs {
    Tip* tip = nullptr;
  };

  static constexpr float ELIXIR_TIP_DELAY_SECONDS = 2.0f;
  static constexpr std::int32_t ELIXIR_TIP_HERO_LEVEL = 90;
  static constexpr float CHARACTER_SHEET_TIP_POLL_SECONDS = 0.49f;
  static constexpr const char* TIP_HEADER_KEY = "tip__general__header";

  engine::Ref<InfoPanelScript> infoPanel;
  std::vector<Tip> tips;
  engine::Event<Tip*, const TipEventArgs&> OnTipShown;
  // Fired whenever an item or bag is equipped.
  std::vector<engine::Ref<CustomTrigger>> equipChangedTriggers;
  int equipChangedTriggerCount = 0;  // visible for testing

  // The first tip with that id, or none.
  Tip* GetTip(TipId id) {
    for (Tip& tip : tips)
      if (tip.id == id) return &tip;
    return nullptr;
  }
  bool ShowTip(TipId id);
  bool ShowTipIfNotCompleted(TipId id);
  void CompleteTip(TipId id);
  void ShowTipMessage(const std::string& textKey, InfoPanelMessagePriority priority, const TextArgs& arguments = {});
  void ShowTwoLineMessage(const std::string& firstLineKey, const std::string& secondLineKey,
                          InfoPanelMessageDuration duration, InfoPanelMessagePriority priority,
                          bool hidePreviousMessage, const TextArgs& arguments = {});
  static std::string CreateTwoLineMessage(const std::string& firstLine, const std::string& secondLine);
  void ShowMessage(const std::string& textKey, InfoPanelMessageDuration duration, InfoPanelMessagePriority priority,
                   bool hidePreviousMessage, const TextArgs& arguments = {});
  void HideMessage();
  bool IsShowingMessage(const std::string& text) const;
  void HideElixirTipIfShowing();
  void TriggerEquipChangedTriggers();

  // One flag per tip in list order: completed or not. A loaded record's flags beyond the tips of
  // the content (a later build's tips) are kept as they were and written back after them.
  std::vector<bool> GetDataSeeds() const;
  void LoadDataFromSeeds(const std::vector<bool>& flags);
  // Tip N at position N; each misplaced tip is logged as an error. True when all stand right.
  bool CheckTipOrder() const;

 protected:
  void InitializeSingleton() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnGameStarted(GameManager& manager);
  void OnHeroLevelUp(const RPGLevelChangeEventArgs& args);
  engine::Routine ElixirTipRoutine();
  engine::Routine CharacterSheetTipRoutine();
  engine::Ref<GameManager> subscribedGame_;
  engine::Ref<PlayerStats> subscribedHeroLevel_;
  std::vector<bool> unheldFlags_;
};

using Tip = TipManager::Tip;
using TipEventArgs = TipManager::TipEventArgs;

}  // namespace game
