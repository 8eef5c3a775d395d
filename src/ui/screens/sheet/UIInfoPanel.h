#pragma once
// The read-out of the character tab: the hero's name, class, level, experience and combat
// values, each coloured normal, modified (buffs, items or bonuses change it) or at its limit.
// It redraws on the hero's point, health, energy, level and equipment changes, also while hidden.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

class PlayerCharacter;
class PlayerStats;

class UIInfoPanel : public engine::Component {
 public:
  engine::Ref<PlayerCharacter> player;
  engine::Color normalTextColor = engine::Color::white();
  engine::Color modifiedTextColor = engine::Color::white();
  engine::Color limitReachedTextColor = engine::Color::white();
  engine::Ref<engine::ui::Text> playerNameValue, playerClassValue, levelValue, experienceValue, nextLevelValue;
  engine::Ref<engine::SceneObject> experiencePanel, nextLevelPanel;
  engine::Ref<engine::ui::Text> healthValue, energyValue, meleeDamageRangeValue, rangedDamageRangeValue,
      rangedDamageLabel, armorValue, criticalChanceValue, magicResistanceValue, dodgeValue, physicalValue,
      magicFindValue, goldFindValue;
  engine::Ref<PlayerStats> stats;

  void UpdateStats();
  void OnStatPointSpent() { UpdateStats(); }
  void OnHealthChange() { UpdateStats(); }
  void OnEnergyChange() { UpdateStats(); }
  void OnLevelUp() { UpdateStats(); }
  void OnEquipChange() { UpdateStats(); }

 protected:
  void OnEnable() override;

 private:
  void Subscribe();
  void Write(engine::ui::Text* text, const std::string& value, const engine::Color* colour) const;
  // Limit colour at the limit; else modified for a value of at least 1 that bonuses change.
  engine::Color PercentColour(bool limitReached, bool raised, int value) const;
};

// The character tab's read-out of the hero's name, class, level, experience and stats under
// `parent`.
UIInfoPanel& AddInfoPanel(engine::SceneObject& parent);

}  // namespace game
