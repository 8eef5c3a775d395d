#pragma once
// The enemy power level the hero picks on a slider: an index into the power-level tables, with
// the five bonus percentages of the picked index shown beside it. Changes are made only in the
// city and not while a defeated boss awaits its follow-up; hardcore heroes cannot pick the easiest
// levels. Every enemy's stats subscribe to the change and recompute their health.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class CharacterStats;
class PlayerCharacter;
class UIEnemyPowerLevelDialog;

// The change event of the power level, one per runtime. Adding and removing handlers swap the
// handler list atomically, so any thread may subscribe; raising runs on the main thread.
class EnemyPowerLevelChangeEvent {
 public:
  using Handler = std::function<void(UIEnemyPowerLevelDialog* sender)>;
  long long Add(Handler handler, const void* owner = nullptr);
  bool Remove(long long token);
  bool RemoveOwner(const void* owner);
  void Raise(UIEnemyPowerLevelDialog* sender) const;
  std::size_t Count() const;

 private:
  struct Entry {
    long long token;
    const void* owner;
    Handler handler;
  };
  using List = std::vector<Entry>;
  template <class Change>
  void Swap(Change change);
  std::atomic<std::shared_ptr<const List>> handlers_{std::make_shared<const List>()};
  std::atomic<long long> nextToken_{1};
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
  // An enemy's stats follow the power level until they are gone; subscribing again replaces the
  // earlier subscription of the same stats.
  static void SubscribeEnemyStats(CharacterStats& stats);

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

}  // namespace game
