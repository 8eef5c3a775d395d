#pragma once
// The enemy power level the hero picks on a slider: an index into the power-level tables, with
// the five bonus percentages of the picked index shown beside it. Changes are made only in the
// city and not while a defeated boss awaits its follow-up; hardcore heroes cannot pick the easiest
// levels. Every enemy's stats subscribe to the change and recompute their health.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class CharacterStats;
class PlayerCharacter;
class UIEnemyPowerLevelDialog;

// The change event of the power level, one per runtime. Any thread may subscribe: the handlers
// stand in a locked table keyed by token, so a subscription costs one insertion (an enemy's is made
// on every configure) and raising, on the main thread, runs a copy taken under the lock.
class EnemyPowerLevelChangeEvent {
 public:
  using Handler = std::function<void(UIEnemyPowerLevelDialog* sender)>;
  // Holding it keeps the handler; dropping it removes the handler (nothing once the event is gone).
  using Subscription = std::shared_ptr<void>;

  // An owner has at most one handler: a second replaces the first.
  long long Add(Handler handler, const void* owner = nullptr);
  Subscription Subscribe(Handler handler, const void* owner = nullptr);
  bool Remove(long long token);
  bool RemoveOwner(const void* owner);
  void Raise(UIEnemyPowerLevelDialog* sender) const;
  std::size_t Count() const;

 private:
  struct Entry {
    const void* owner;
    Handler handler;
  };
  struct Table {
    mutable std::mutex mutex;
    std::map<long long, Entry> entries;
    std::unordered_map<const void*, long long> tokenOfOwner;
    long long nextToken = 1;
    bool Erase(long long token);  // under the lock
  };
  std::shared_ptr<Table> table_ = std::make_shared<Table>();
};

class UIEnemyPowerLevelDialog : public engine::Component {
 public:
  engine::Ref<PlayerCharacter> player;
  int defaultFontSize = 50, selectedFontSize = 75;
  engine::Ref<engine::ui::Slider> slider;
  engine::Ref<engine::ui::Text> restrictionLabel;
  engine::Ref<engine::ui::Text> monsterDamagePercentageText, monsteHealthPercentageText,
      monsterExperiencePercentageText, leaderboardPointsPercentageText, magicFindPercentageText;
  std::vector<engine::Ref<engine::ui::Text>> powerLevelLables;
  // The font size of each level label (the headless text widget has no size of its own).
  std::vector<int> powerLevelLabelFontSizes;
  // Whether the slider may be moved (the headless slider has no such switch of its own).
  bool sliderInteractable = true;
  bool lockEasyLevelsInHardcore = true;
  int lowestAllowedIndexHardcore = 2;

  // The change event of the current runtime.
  static EnemyPowerLevelChangeEvent& OnEnemyPowerLevelChange();
  // An enemy's stats follow the power level while they hold the subscription (they drop it when
  // they are destroyed); subscribing again replaces the earlier subscription of the same stats.
  static EnemyPowerLevelChangeEvent::Subscription SubscribeEnemyStats(CharacterStats& stats);

  void Confirm();
  void Cancel();
  void OnSliderChanged(float raw);
  std::int32_t ClampForHardcore(std::int32_t index) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The message key of the change restriction (empty for none); whether changes are blocked.
  std::string Restriction(bool& blocked) const;
  void ApplyRestriction();
  void ShowValues(std::int32_t index);
  void FindPlayer();

  std::vector<std::string> _origLabelTexts;
  bool _cachedColors = false;
  bool _suppressSliderCb = false;
  long long sliderToken_ = 0;
};

// The dialog under `parent`, hidden: the slider over every power level with a label a level, the
// five bonus read-outs, the restriction line, confirm and cancel.
UIEnemyPowerLevelDialog& AddEnemyPowerLevelDialog(engine::SceneObject& parent);

}  // namespace game
