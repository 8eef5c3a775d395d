#pragma once
// The HUD of the gameplay scene beside its action buttons: the gold counter, the quest button,
// the tip relay and the bag button. Each finds the hero when it starts and follows the game's own
// events (gold, loot, quests, tips).
namespace engine {
class SceneObject;
}

namespace game {

class GuiManager;
class UIButtonAction;

// The skill button of a slot (1 to 5, 6 the healing potion) on a holder under `parent`, which
// stays active so that a hidden button still counts its cooldown down; `widget` is the pressable
// object, whose press and release the button forwards, with the grey and coloured icons and the
// countdown label under it.
UIButtonAction& AddSkillButton(engine::SceneObject& parent, int slot, engine::SceneObject& widget);
// The HUD's counters, quest button, tip relay and bag button under one new root, returned.
engine::SceneObject& AddHudPanels(GuiManager& gui);

}  // namespace game
