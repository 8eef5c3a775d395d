#pragma once
// The HUD of the gameplay scene: its message lines, its action buttons with the skill buttons,
// and beside them its bars, floor label, gold counter, quest button, tip relay and bag button.
// Each finds the hero when it starts and follows the game's own events (vitals, combo, gold, loot,
// quests, tips).
namespace engine {
class SceneObject;
}

namespace game {

class GuiManager;
class PlayerCharacter;
class QuestManager;
class TipManager;
class UIButtonAction;

// The message lines under the interface owner: ordinary, important, quests and tips, and the
// menu's panel.
void AddMessageLines(GuiManager& gui, QuestManager& quests, TipManager& tips);
// The action-button area: every button the button controller shows and hides, as objects of the
// HUD, and the hero's wrapper reading the attack and skill buttons it shows. Without them a hero
// who wears a weapon could not attack and nothing faced could be used.
void AddActionButtons(PlayerCharacter& hero, GuiManager& gui);

// The skill button of a slot (1 to 5, 6 the healing potion) on a holder under `parent`, which
// stays active so that a hidden button still counts its cooldown down; `widget` is the pressable
// object, whose press and release the button forwards, with the grey and coloured icons and the
// countdown label under it.
UIButtonAction& AddSkillButton(engine::SceneObject& parent, int slot, engine::SceneObject& widget);
// The HUD's bars (the Ranger's power bar for a Ranger), floor label, gold counter, quest button,
// tip relay and bag button under one new root, returned.
engine::SceneObject& AddHudPanels(GuiManager& gui, const PlayerCharacter& hero);
// The character-sheet hub over `hud`: backdrops, the sheet window with its eight tabs and empty
// pages (each with its canvas) and the pause menu, all hidden until opened; the inventory page
// holds the inventory window, the loot page the loot list, the shop page the shop list, the
// character page the stat points and the skills page the skill tree and slots.
void AddCharacterSheet(GuiManager& gui, engine::SceneObject& hud);

}  // namespace game
