#pragma once
// The gold and gem read-outs. `MoneyScript` is the HUD's gold: after a gain it shows the gain on
// a label for two seconds of play (further gains add to it), then counts the number up to the
// new total. `MoneyPanelScript` and `GemPanelScript` are plain counters with a plus button that
// opens the gem store; `UICurrentMoney` shows the gold of the current saved record. They only
// display: gold belongs to the hero's equipment, gems to the store client.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace engine::ui {
class Button;
class Text;
}

namespace game {

class IPlayerData;
class InAppPurchaseManager;
class PlayerCharacter;
class PlayerEquipment;
struct GemChangedEventArgs;
struct MoneyChangedEventArgs;

class MoneyScript : public engine::Component {
 public:
  static constexpr float SHOW_TARGET_DELAY_SECONDS = 2.0f;
  static constexpr const char* GAIN_TRIGGER = "Activate";

  engine::Ref<engine::ui::Text> moneyText;
  engine::Ref<engine::ui::Text> receivedMoneyText;  // "+" and the gain
  engine::Ref<engine::Animator> receivedAnimator;
  engine::Ref<PlayerCharacter> player;
  std::int64_t currentShownMoney = 0;
  std::int64_t targetMoney = 0;
  bool updateMoneyCalled = false;  // a gain is being shown
  bool updateMoney = false;        // the count-up runs

  void OnMoneyChange(PlayerEquipment* sender, const MoneyChangedEventArgs& args);
  // Writes the shown gold while the hero is known.
  void RefreshMoney();
  // The gain label empties and the count-up to the hero's gold starts.
  void ShowTargetMoney();
  // The count-up's step toward the target: larger while far from it.
  static std::int64_t CountUpStep(std::int64_t difference);

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<PlayerEquipment> equipment_;  // whose changes this counter follows
};

class MoneyPanelScript : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> moneyCountText;
  engine::Ref<engine::ui::Button> plusButton;
  bool plusButtonVisible = true;
  engine::Ref<PlayerCharacter> player;

  void Refresh();
  // Opens the character sheet on the gem store.
  void PlusButtonClicked();

 protected:
  void Start() override { Refresh(); }
  void OnEnable() override;
  void OnDisable() override { Unsubscribe(); }
  void OnDestroy() override { Unsubscribe(); }

 private:
  void Unsubscribe();
  engine::Ref<PlayerEquipment> equipment_;
};

class GemPanelScript : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> gemCountText;
  engine::Ref<engine::ui::Button> plusButton;
  bool plusButtonVisible = true;

  // The gem balance in decimal.
  void Refresh();
  void OnGemChange(InAppPurchaseManager& sender, const GemChangedEventArgs& args);
  void PlusButtonClicked();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override { Unsubscribe(); }
  void OnDestroy() override { Unsubscribe(); }

 private:
  void Unsubscribe();
  engine::Ref<InAppPurchaseManager> store_;
};

class UICurrentMoney : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> money;
  std::shared_ptr<IPlayerData> playerData;  // the saved record, found on first use

 protected:
  void OnEnable() override;
};

// The gold and gem panels of the character sheet under `parent`, each with its plus button to
// the gem store.
void AddMoneyPanels(engine::SceneObject& parent);
// The gold of the saved record under `parent` (the pause menu shows it).
UICurrentMoney& AddSavedMoney(engine::SceneObject& parent);

}  // namespace game
