#include "ui/screens/GuiManager.h"

#include "items/EquipmentKinds.h"
#include "items/ItemManager.h"
#include "session/GameManager.h"

namespace game {

void InfoPanelScript::ShowMessage(const std::string& text, InfoPanelMessageDuration duration,
                                  InfoPanelMessagePriority priority, bool hidePrevious) {
  if (hidePrevious) HideText();
  messages_.push_back({text, duration, priority});
}

void InfoPanelScript::HideText() { messages_.clear(); }

// The stand-in shows the newest message.
bool InfoPanelScript::IsDisplayingMessage(const std::string& text) const {
  if (messages_.empty()) return false;
  return text.empty() || messages_.back().text.find(text) != std::string::npos;
}

void GuiManager::ShowAndHideLastMessage(const std::string& textKey, InfoPanelScript::InfoPanelMessageDuration duration,
                                        InfoPanelScript::InfoPanelMessagePriority priority, const TextArgs& arguments) {
  if (InfoPanelScript* panel = infoPanel.Get())
    panel->ShowMessage(TomeLocalization::GetTranslationText(textKey, arguments), duration, priority, true);
}

void GuiManager::ShowMessage(const std::string& textKey, InfoPanelScript::InfoPanelMessageDuration duration,
                             InfoPanelScript::InfoPanelMessagePriority priority, const TextArgs& arguments) {
  if (InfoPanelScript* panel = infoPanel.Get())
    panel->ShowMessage(TomeLocalization::GetTranslationText(textKey, arguments), duration, priority, false);
}

void GuiManager::ShowQuestWindow(QuestId questId, QuestNPC npc) {
  questWindowQuestId = questId;
  questWindowNpc = npc;
  ++questWindowShownCount;
  GameManager::PauseGame();
}

void GuiManager::HideMessage() {
  if (InfoPanelScript* panel = infoPanel.Get()) panel->HideText();
}

void GuiManager::ShowImportantMessage(const std::string& key, InfoPanelScript::InfoPanelMessageDuration duration,
                                      InfoPanelScript::InfoPanelMessagePriority priority) {
  importantMessageKeys.push_back(key);
  if (InfoPanelScript* panel = infoPanel.Get())
    panel->ShowMessage(TomeLocalization::GetTranslationText(key, {}), duration, priority, false);
}

engine::SceneObject* GuiManager::GetHitEffect(HitEffectType hitEffectType) {
  if (hitEffectType == HitEffectType::NONE) return nullptr;
  auto it = hitEffects.find(hitEffectType);
  if (it == hitEffects.end() || it->second.empty()) return nullptr;
  return it->second.RandomItem().Get();
}

engine::Color GuiManager::GetTrailColor(const CustomWeapon* weapon) {
  const ItemManager* items = ItemManager::InstanceIfSet();
  if (!weapon || !items) return engine::Color::white();
  switch (weapon->damageType) {
    case AttackDamageType::FIRE: return items->fireTrailColor;
    case AttackDamageType::LIGHTNING: return items->lightningTrailColor;
    case AttackDamageType::WATER: return items->waterTrailColor;
    case AttackDamageType::ARCANE: return items->arcaneTrailColor;
    case AttackDamageType::POISON: return items->poisonTrailColor;
    default: return engine::Color::white();
  }
}

}  // namespace game
