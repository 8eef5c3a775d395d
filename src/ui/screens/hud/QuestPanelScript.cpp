/*
 * Keeps the HUD's quest button and quest messages in step with the quest manager. Quest events
 * arrive as callbacks, which post a two-line message where one is due and pass the quest on to the
 * panel reload, or schedule the pick of the next quest. The message panel's hide event also leads
 * to a new pick. All these paths first ask whether the level is over, and that check clears the
 * tracker as well as answering. `activeQuest` is the state they share, and the button's press
 * handler reads it too. A separate small component passes shown tips on to the tip manager's
 * message call.
 */
#include "ui/screens/hud/QuestPanelScript.h"

#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "session/GameManager.h"
#include "ui/screens/hud/InfoPanelScript.h"
#include "ui/framework/LayoutHelpers.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game {

namespace {

// Invoke and CancelInvoke must use this same name, or a pending pick could not be withdrawn.
constexpr const char* SET_NEXT_ACTIVE_QUEST = "SetNextActiveQuest";

// Null while no quest manager exists; callers test the result before use.
QuestManager* Quests() { return QuestManager::IsInstanceSet() ? &QuestManager::Instance() : nullptr; }

}  // namespace

// Progress 3 of 10 reads "3/10". The numbers are not clamped, so 12 of 10 would read "12/10".
std::string QuestPanelScript::ProgressText(const Quest& quest) {
  return std::to_string(quest.currentProgress) + "/" + std::to_string(quest.endProgress);
}

void QuestPanelScript::Start() {
  QuestManager* quests = Quests();
  if (quests) {
    // The manager and the message panel are remembered so that OnDestroy unsubscribes from the
    // very objects used here, without looking them up again.
    quests_ = quests;
    quests->OnQuestStarted.Add([this](Quest* q, const QuestEventArgs& a) { OnQuestStarted(q, a); }, this);
    quests->OnQuestUpdated.Add([this](Quest* q, const QuestEventArgs& a) { OnQuestUpdated(q, a); }, this);
    quests->OnQuestCompleted.Add([this](Quest* q, const QuestEventArgs& a) { OnQuestCompleted(q, a); }, this);
    quests->OnActiveQuestChange.Add([this](QuestManager* m, const QuestEventArgs& a) { OnActiveQuestChange(m, a); },
                                    this);
    if (InfoPanelScript* panel = quests->questPanel.Get()) {
      panel_ = panel;
      panel->OnLastTextHide.Add([this](InfoPanelScript*) { OnLastTextHide(); }, this);
    }
  }
  // Picks the quest that was already active before this component subscribed.
  SetNextActiveQuest();
}

void QuestPanelScript::OnDestroy() {
  if (QuestManager* quests = quests_.Get()) {
    quests->OnQuestStarted.RemoveOwner(this);
    quests->OnQuestUpdated.RemoveOwner(this);
    quests->OnQuestCompleted.RemoveOwner(this);
    quests->OnActiveQuestChange.RemoveOwner(this);
  }
  if (InfoPanelScript* panel = panel_.Get()) panel->OnLastTextHide.RemoveOwner(this);
}

void QuestPanelScript::ShowButton(bool shown) {
  if (engine::SceneObject* button = buttonObject.Get())
    if (button->activeSelf() != shown) button->SetActive(shown);
}

// More than a query: once the level is completed or finished it cancels the pending pick, forgets
// the quest, hides the message and switches the button off. Handlers call it first and stop on
// true, so that a late quest event cannot bring the tracker back.
bool QuestPanelScript::BlockQuestPanelUpdate() {
  const bool completed = GameManager::IsInstanceSet() && GameManager::Instance().completeLevelCalled;
  const bool finished = LevelManager::IsInstanceSet() && LevelManager::Instance().levelFinished;
  if (!completed && !finished) return false;
  CancelInvoke(SET_NEXT_ACTIVE_QUEST);
  activeQuest = nullptr;
  if (QuestManager* quests = Quests()) quests->HideMessage();
  ShowButton(false);
  return true;
}

void QuestPanelScript::SetNextActiveQuest() {
  if (BlockQuestPanelUpdate()) return;
  QuestManager* quests = Quests();
  // With no manager or no active quest this is null, which also empties `activeQuest` and makes
  // the reload hide the button.
  Quest* next = quests ? quests->GetActiveQuest() : nullptr;
  activeQuest = next;
  engine::Log::Info("NextActiveQuest: " + (next ? next->GetTitle() : std::string()));
  ReloadPanel(next);
}

// Three cases: a different quest becomes the active one, the same quest or null refreshes the
// progress of the one already held, and a completed or absent active quest hides the button.
// Passing null therefore does not clear `activeQuest`.
void QuestPanelScript::ReloadPanel(Quest* newQuest) {
  engine::ui::Text* text = buttonProgressText.Get();
  if (newQuest && newQuest != activeQuest) {
    activeQuest = newQuest;
    ShowButton(true);
    if (text && newQuest) text->text = ProgressText(*newQuest);
  } else if (activeQuest && !activeQuest->IsCompleted()) {
    if (text) {
      std::string progress = ProgressText(*activeQuest);
      // The label is assigned only when the text differs, so repeated events with unchanged
      // progress leave it alone.
      if (text->text != progress) text->text = std::move(progress);
    }
  } else {
    ShowButton(false);
  }
}

void QuestPanelScript::OnQuestStarted(Quest* /*sender*/, const QuestEventArgs& args) {
  if (BlockQuestPanelUpdate()) return;
  if (QuestManager* quests = Quests(); quests && args.Quest)
    quests->ShowTwoLineMessage("quest__general__started", args.Quest->objectiveKey, InfoPanelMessageDuration::LONG,
                               InfoPanelMessagePriority::NORMAL, true);
  ReloadPanel(args.Quest);
}

void QuestPanelScript::OnQuestUpdated(Quest* /*sender*/, const QuestEventArgs& args) {
  if (BlockQuestPanelUpdate()) return;
  Quest* quest = args.Quest;
  // The started state is tested before the finished one. A quest in neither state, or no quest at
  // all, gets no header and so no message, but the panel is reloaded all the same.
  const char* header = !quest               ? nullptr
                       : quest->IsStarted()  ? "quest__general__updated"
                       : quest->IsFinished() ? "quest__general__finished"
                                             : nullptr;
  // A non-null header implies a non-null quest, which is why `quest` is used below without its own
  // test.
  if (QuestManager* quests = Quests(); quests && header)
    quests->ShowTwoLineMessage(header, quest->objectiveKey, InfoPanelMessageDuration::NORMAL,
                               InfoPanelMessagePriority::NORMAL, true);
  ReloadPanel(quest);
}

void QuestPanelScript::OnQuestCompleted(Quest* /*sender*/, const QuestEventArgs& /*args*/) {
  if (BlockQuestPanelUpdate()) return;
  QuestManager* quests = Quests();
  // If the manager still has an active quest, the change to it waits for the delay; otherwise the
  // panel is reloaded at once.
  if (quests && quests->GetActiveQuest()) {
    // One pending pick: a second completion restarts the wait instead of picking twice.
    CancelInvoke(SET_NEXT_ACTIVE_QUEST);
    Invoke(SET_NEXT_ACTIVE_QUEST, NEXT_QUEST_DELAY_SECONDS, [this] { SetNextActiveQuest(); });
  } else {
    ReloadPanel(nullptr);
  }
}

void QuestPanelScript::OnActiveQuestChange(QuestManager* /*sender*/, const QuestEventArgs& args) {
  if (BlockQuestPanelUpdate()) return;
  ReloadPanel(args.Quest);
}

// Comes when a message has run out by itself; clearing the line through the panel's HideText does
// not raise it.
void QuestPanelScript::OnLastTextHide() {
  if (BlockQuestPanelUpdate()) return;
  SetNextActiveQuest();
}

void QuestPanelScript::ToggleTextVisibility() {
  QuestManager* quests = Quests();
  // The level-over check is not needed here, since it empties `activeQuest` and this test then
  // ends the press.
  if (!activeQuest || !quests) return;
  const InfoPanelScript* panel = quests->questPanel.Get();
  // No text is passed, so a press hides whatever message is on screen, even one in its hide phase.
  // Only an empty line brings up the current quest.
  if (panel && panel->IsDisplayingMessage()) {
    quests->HideMessage();
    return;
  }
  // A completed quest can still be the active one until the next pick, so it has a header of its
  // own.
  const char* header = activeQuest->IsCompleted() ? "quest__general__completed" : "quest__general__current_quest";
  quests->ShowMessage(QuestManager::CreateTwoLineMessage(TomeLocalization::GetTranslationText(header),
                                                         activeQuest->GetObjective()));
}

// ---- Tips ----

void TipPanelScript::Start() {
  if (!TipManager::IsInstanceSet()) return;
  TipManager& tips = TipManager::Instance();
  tips_ = &tips;
  // The handler captures nothing and looks the manager up again when it fires; `this` is passed
  // only as the owner by which OnDestroy removes it.
  tips.OnTipShown.Add(
      [](TipManager::Tip*, const TipManager::TipEventArgs& args) {
        if (args.tip && TipManager::IsInstanceSet())
          TipManager::Instance().ShowTipMessage(args.tip->tipKey, InfoPanelMessagePriority::NORMAL);
      },
      this);
}

void TipPanelScript::OnDestroy() {
  if (TipManager* tips = tips_.Get()) tips->OnTipShown.RemoveOwner(this);
}

QuestPanelScript& AddQuestTracker(engine::SceneObject& hud) {
  engine::SceneObject& object = layout::Child(hud, "QuestPanel");
  // The script sits on the parent of the button, so switching the button off does not switch off
  // the tracker that has to show it again.
  QuestPanelScript& quest = object.AddComponent<QuestPanelScript>();
  engine::SceneObject& button = layout::Child(object, "QuestButton");
  quest.buttonObject = &button;
  quest.buttonProgressText = &layout::ChildWith<engine::ui::Text>(button, "QuestProgress");
  const engine::Ref<QuestPanelScript> self(&quest);
  button.AddComponent<engine::ui::Button>().onClick.Add([self] {
    if (QuestPanelScript* q = self.Get()) q->ToggleTextVisibility();
  });
  // The button starts hidden; the reload shows it when it takes over a different quest.
  button.SetActive(false);
  layout::Child(hud, "TipPanel").AddComponent<TipPanelScript>();
  return quest;
}

}  // namespace game
