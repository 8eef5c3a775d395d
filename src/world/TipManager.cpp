/*
 * Shows each tutorial hint, remembers whether it was shown and completed, and turns the completed
 * flags into a saved list and back. Calls by id look the tip up in `tips` and pass to the tip
 * itself, which raises `OnTipShown` and schedules its touch icon. Two tips start from events
 * instead: game start and the hero's level-up, both subscribed in `Start` and released in
 * `OnDestroy`. Messages go to `infoPanel` and are dropped while it is unset.
 */
#include "world/TipManager.h"

#include <algorithm>
#include <cctype>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "platform/scheduler/Scheduler.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "stats/PlayerStats.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/InfoPanelScript.h"
#include "world/CustomTrigger.h"
#include "world/QuestManager.h"

namespace game {

// ---- Tip ----

bool TipManager::Tip::ShowTip() {
  // `shown` is set only after these checks pass, so a tip refused because of the place can be
  // asked for again later.
  if (shown) return false;
  if (GameData::IsInstanceSet() && GameData::Instance().useTestLevel) return false;
  if (!LevelManager::InCity() && !LevelManager::IsStartLevel()) return false;
  shown = true;
  CustomAnalyticsSender::SendTutorialStep(static_cast<std::int32_t>(id), false);
  if (TipManager* manager = TipManager::InstanceIfSet()) {
    // The delayed call keeps the id rather than `this`: tips live by value in a vector, so a tip's
    // address may change before the delay ends.
    const TipId tipId = id;
    manager->Invoke("ShowTouchIcon" + std::to_string(static_cast<int>(id)), showTouchIconDelay, [manager, tipId] {
      if (Tip* self = manager->GetTip(tipId)) self->ShowTouchIcon();
    });
    manager->OnTipShown.Raise(this, TipEventArgs{this});
  }
  return true;
}

void TipManager::Tip::ShowTouchIcon() {
  // On the start level a heal icon needs a wounded hero. At full health the icon is dropped for
  // this showing, not postponed.
  if (showTouchIcon == TouchIconId::HEAL && LevelManager::IsStartLevel()) {
    PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
    if (!hero || !hero->Stats() || hero->Stats()->IsAtFullHealth()) return;
  }
  // The player may have done what the tip asks during the icon's delay.
  if (completed) return;
  if (GuiManager::IsInstanceSet()) GuiManager::Instance().ChangeStateTouchIcon(showTouchIcon, true);
}

void TipManager::Tip::CompleteTip() {
  if (completed) return;
  if (shown) {
    TipManager* manager = TipManager::InstanceIfSet();
    const std::string text = GetTip();
    // The panel is cleared only while it displays this tip's text, so a newer message stays.
    if (manager && !text.empty() && manager->IsShowingMessage(text)) manager->HideMessage();
  } else {
    // Marks the tip as shown so that a later `ShowTip` refuses it.
    shown = true;
  }
  completed = true;
  CustomAnalyticsSender::SendTutorialStep(static_cast<std::int32_t>(id), true);
}

// ---- TipManager ----

void TipManager::InitializeSingleton() {
  for (Tip& tip : tips) tip.tip = tip.GetTip();
}

void TipManager::Start() {
  // Tips whose text is still empty get a second translation here.
  for (Tip& tip : tips)
    if (tip.tip.empty()) tip.tip = tip.GetTip();
  CheckTipOrder();
  if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter())
    if (PlayerStats* stats = hero->Stats(); stats && stats->level) {
      // `this` is passed as the owner, which is the key `OnDestroy` uses to remove the handler.
      stats->level->OnEntityLevelUp.Add(
          [this](PlayerLevel*, const RPGLevelChangeEventArgs& args) { OnHeroLevelUp(args); }, this);
      subscribedHeroLevel_ = stats;
    }
  if (GameManager* game = GameManager::InstanceIfSet()) {
    // Removing first keeps a repeated call from leaving two subscriptions.
    game->OnGameStarted.RemoveOwner(this);
    game->OnGameStarted.Add([this](GameManager& manager) { OnGameStarted(manager); }, this);
    subscribedGame_ = game;
    // With a level already loaded, the handler runs at once instead of waiting for the next event.
    if (game->levelLoaded) OnGameStarted(*game);
  }
}

// The handlers capture `this`, so they must be gone before the manager is. The remembered
// references lead to the very objects subscribed to, even if the current hero is another by now.
void TipManager::OnDestroy() {
  if (GameManager* game = subscribedGame_.Get()) game->OnGameStarted.RemoveOwner(this);
  if (PlayerStats* stats = subscribedHeroLevel_.Get(); stats && stats->level)
    stats->level->OnEntityLevelUp.RemoveOwner(this);
  Singleton<TipManager>::OnDestroy();
}

void TipManager::OnGameStarted(GameManager&) { platform::Scheduler::RunBound(ElixirTipRoutine(), sceneObject()); }

// Level and completion are checked after the delay, not before. A hero of level 89 gets nothing
// until the next game start; level 90 is enough. `completed` is set directly instead of through
// `CompleteTip`, which would take the text off the panel again.
engine::Routine TipManager::ElixirTipRoutine() {
  co_await platform::Scheduler::WaitForSeconds(ELIXIR_TIP_DELAY_SECONDS);
  Tip* tip = GetTip(TipId::CITY__ELIXIRS_FOR_SALE);
  if (!tip || tip->completed) co_return;
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  if (!hero || !hero->Stats() || hero->Stats()->CurrentLevel() < ELIXIR_TIP_HERO_LEVEL) co_return;
  // Shown once, then done at once: it asks nothing of the player.
  if (ShowTip(TipId::CITY__ELIXIRS_FOR_SALE)) tip->completed = true;
}

void TipManager::OnHeroLevelUp(const RPGLevelChangeEventArgs& args) {
  if (args.NewLevel == 2 && LevelManager::IsStartLevel())
    platform::Scheduler::RunBound(CharacterSheetTipRoutine(), sceneObject());
}

engine::Routine TipManager::CharacterSheetTipRoutine() {
  // Waits for the end of combat in steps of 0.49 s. The hero is fetched anew each round, as he may
  // be gone after a wait.
  for (;;) {
    PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
    if (!hero) co_return;
    if (!hero->inCombat) break;
    co_await platform::Scheduler::WaitForSeconds(CHARACTER_SHEET_TIP_POLL_SECONDS);
  }
  if (Tip* tip = GetTip(TipId::TUTORIAL__OPEN_CHARACTER_SHEET); tip && !tip->shown && !tip->completed) tip->ShowTip();
}

bool TipManager::ShowTip(TipId id) {
  Tip* tip = GetTip(id);
  return tip && !tip->shown && tip->ShowTip();
}

bool TipManager::ShowTipIfNotCompleted(TipId id) {
  Tip* tip = GetTip(id);
  return tip && !tip->shown && !tip->completed && tip->ShowTip();
}

// Stricter than `Tip::CompleteTip`: a tip not yet shown is left alone and can still appear later.
void TipManager::CompleteTip(TipId id) {
  if (Tip* tip = GetTip(id); tip && tip->shown && !tip->completed) tip->CompleteTip();
}

void TipManager::ShowTipMessage(const std::string& textKey, InfoPanelMessagePriority priority,
                                const TextArgs& arguments) {
  ShowTwoLineMessage(TIP_HEADER_KEY, textKey, InfoPanelMessageDuration::INDEFINITE, priority, true, arguments);
}

// The same `arguments` fill the placeholders of both lines.
void TipManager::ShowTwoLineMessage(const std::string& firstLineKey, const std::string& secondLineKey,
                                    InfoPanelMessageDuration duration, InfoPanelMessagePriority priority,
                                    bool hidePreviousMessage, const TextArgs& arguments) {
  if (InfoPanelScript* panel = infoPanel.Get())
    panel->ShowMessage(CreateTwoLineMessage(TomeLocalization::GetTranslationText(firstLineKey, arguments),
                                            TomeLocalization::GetTranslationText(secondLineKey, arguments)),
                       duration, priority, hidePreviousMessage);
}

std::string TipManager::CreateTwoLineMessage(const std::string& firstLine, const std::string& secondLine) {
  return QuestManager::CreateTwoLineMessage(firstLine, secondLine);
}

// Hands the key itself to the panel, while `ShowTwoLineMessage` translates first.
void TipManager::ShowMessage(const std::string& textKey, InfoPanelMessageDuration duration,
                             InfoPanelMessagePriority priority, bool hidePreviousMessage, const TextArgs& arguments) {
  if (InfoPanelScript* panel = infoPanel.Get())
    panel->ShowMessage(textKey, duration, priority, hidePreviousMessage, arguments);
}

void TipManager::HideMessage() {
  if (InfoPanelScript* panel = infoPanel.Get()) panel->HideText();
}

bool TipManager::IsShowingMessage(const std::string& text) const {
  const InfoPanelScript* panel = infoPanel.Get();
  return panel && panel->IsDisplayingMessage(text);
}

void TipManager::HideElixirTipIfShowing() {
  const Tip* tip = GetTip(TipId::CITY__ELIXIRS_FOR_SALE);
  if (tip && IsShowingMessage(tip->GetTip())) HideMessage();
}

void TipManager::TriggerEquipChangedTriggers() {
  ++equipChangedTriggerCount;
  // The list is walked directly, so a trigger must not add or remove entries while it runs.
  for (const engine::Ref<CustomTrigger>& trigger : equipChangedTriggers)
    if (CustomTrigger* t = trigger.Get()) t->Trigger();
}

std::vector<bool> TipManager::GetDataSeeds() const {
  std::vector<bool> flags;
  flags.reserve(tips.size());
  for (const Tip& tip : tips) flags.push_back(tip.completed);
  flags.insert(flags.end(), unheldFlags_.begin(), unheldFlags_.end());
  return flags;
}

// Flags only switch tips on; a false flag leaves the tip as it is. With 3 tips and 5 saved flags,
// the first 3 go to the tips, the last 2 into `unheldFlags_`, and `GetDataSeeds` writes 5 again.
void TipManager::LoadDataFromSeeds(const std::vector<bool>& flags) {
  for (std::size_t i = 0; i < tips.size() && i < flags.size(); ++i) {
    if (!flags[i]) continue;
    tips[i].shown = true;
    tips[i].completed = true;
  }
  // For a record shorter than the tip list the minimum is the record's own length, so the rest is
  // empty.
  unheldFlags_.assign(flags.begin() + static_cast<std::ptrdiff_t>(std::min(flags.size(), tips.size())), flags.end());
}

// Compares each id's number with its index and goes on after a mismatch, so that every misplaced
// tip is logged: id 4 at index 3 is one.
bool TipManager::CheckTipOrder() const {
  bool ordered = true;
  for (std::size_t i = 0; i < tips.size(); ++i) {
    if (static_cast<std::size_t>(tips[i].id) == i) continue;
    ordered = false;
    engine::Log::Error("Tip " + ToString(tips[i].id) + " stands at position " + std::to_string(i) +
                       "; saved tip flags would be read into the wrong tip");
  }
  return ordered;
}

}  // namespace game
