#pragma once
// Small HUD and bar components for the hero's momentary events and lasting effects: the status
// text of his latest event, the combat icon in place of the level number, the level badge with
// its level-up notice, the rows of effect icons, and the two buttons that load the next scene.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stats/StatEventArgs.h"

namespace game {

class CharacterStats;
class CustomCharacter;
class GameManager;
class PlayerCharacter;
class PlayerStats;

// One short text for the hero's latest dodge, parry or block, damage, healing or energy gain;
// a newer event replaces it, and it empties `showTime` seconds of game time after the last one.
class UIStatusText : public engine::Component {
 public:
  engine::Ref<PlayerCharacter> character;
  float showTime = 1.0f;
  engine::Ref<engine::ui::Text> statusText;
  float lastUpdatedTime = 0.0f;

  virtual void ShowAvoidStatus(AvoidType avoidType);
  virtual void ShowHealingReceived(std::int32_t healingReceived);
  virtual void ShowDamageReceived(std::int32_t damageReceived);
  virtual void ShowEnergyRegained(std::int32_t energyRegained);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The text widget is up: events are written and remembered only then.
  bool Writing();
  engine::Ref<CharacterStats> stats_;
  engine::EventToken avoidToken_ = 0, healToken_ = 0, damageToken_ = 0, energyToken_ = 0;
};

// The combat icon in place of the level number while the hero fights.
class UICombatIcon : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<engine::ui::Image> combatImage;
  engine::Ref<PlayerCharacter> player;

 protected:
  void Start() override;
  void OnEnable() override { Refresh(); }
  void OnDestroy() override;

 private:
  void Refresh();
  engine::EventToken combatToken_ = 0;
};

// The hero's level number, and the level-up notice while points wait to be spent out of combat.
class UILevelTextIncrease : public engine::Component {
 public:
  engine::Ref<PlayerCharacter> player;
  engine::Ref<engine::ui::Text> levelText, levelUpText, statusText;
  engine::Ref<engine::ui::Image> avatarImage;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void WriteLevel();
  void ShowLevelUp(bool shown);
  void Refresh();
  engine::Ref<GameManager> game_;
  engine::Ref<PlayerStats> stats_;
  engine::EventToken levelToken_ = 0, combatToken_ = 0, attackedToken_ = 0, loadToken_ = 0;
};

// One icon slot: the effect's icon and its remaining time.
class UIEffect : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> image;
  engine::Ref<engine::ui::Text> text;

 protected:
  void Awake() override;
};

// The visible effects of a character, packed into the slots in order.
class UIEffects : public engine::Component {
 public:
  engine::Ref<CustomCharacter> character;
  std::vector<engine::Ref<UIEffect>> effectsArray;

 protected:
  void Start() override;
  void LateUpdate() override;
  // Every effect, or only the visible ones.
  void ShowEffects(bool visibleOnly);
};

// The hero's strip: every effect, whatever its visible flag.
class UIPlayerEffects : public UIEffects {
 protected:
  void Start() override;
  void LateUpdate() override { ShowEffects(false); }
};

// Two buttons that load the scene named by `nextScene`.
class UICompleteLevel : public engine::Component {
 public:
  std::string nextScene = "LoadingScreen";
  void NextScene();
  void RestartScene();
};

// The hero's status read-outs of the HUD under `hud`: the status text of the latest dodge, block,
// damage or healing, the level badge with its combat icon, and the hero's effect strip of
// `effectSlots` icons.
void AddHeroStatusReadouts(engine::SceneObject& hud, int effectSlots = 6);

}  // namespace game
