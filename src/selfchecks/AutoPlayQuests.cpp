// The driver's quest errand in the city: while a giver has a quest to offer or one to take back,
// the hero walks beside it and talks to it (the interact action), and in the quest window that
// opens it chooses the first reward where there are two and presses confirm, which takes an
// offered quest or hands in a finished one. The window shows the giver's next quest after that,
// and the errand goes on until no giver has anything; then the shop's errands follow.
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoPlay.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/dialogs/UIQuestDescription.h"
#include "ui/screens/dialogs/UIQuestWindow.h"
#include "world/NpcAndShrineInteractables.h"
#include "world/QuestManager.h"

namespace game {

namespace {

// Frames between two presses in the quest window, and the presses it may take in all.
constexpr int kFramesBetweenQuestPresses = 3;
constexpr int kQuestPressLimit = 60;

// The first giver, in the order they stand, with something to say.
const QuestNPCInteractable* GiverToTalkTo() {
  for (const QuestNPCInteractable* giver : engine::Runtime::Current().FindAll<QuestNPCInteractable>(false))
    if (giver->cell && giver->CanTalk()) return giver;
  return nullptr;
}

UIQuestWindow* ShownQuestWindow() {
  GuiManager* gui = GuiManager::InstanceIfSet();
  UIQuestWindow* window = gui ? gui->questWindow.Get() : nullptr;
  return window && window->sceneObject().activeInHierarchy() ? window : nullptr;
}

}  // namespace

bool AutoPlayDriver::TalkToGivers(PlayerCharacter& hero) {
  AutoPlayErrands& e = errands_;
  const auto done = [&] {
    e.shop = AutoPlayErrands::Shop::Sell;
    e.presses = 0;
    Steer(hero, {}, 0.0f);
    return true;
  };
  // Without a quest window in the scene a talk would only pause the game.
  GuiManager* gui = GuiManager::InstanceIfSet();
  if (!gui || !gui->questWindow) return done();
  if (UIQuestWindow* window = ShownQuestWindow()) {
    // A window the driver cannot work is closed by its close button, as a player backs out: left
    // open it would hold the game paused for good.
    if (++e.questPresses > kQuestPressLimit) {
      engine::Transform* close = window->transform().Find("CloseButton");
      if (!close || !PressButton(&close->sceneObject())) gui->HideQuestWindow();
      return done();
    }
    return WorkQuestWindow(*window);
  }
  if (!hero.isAlive || !hero.spawned) return true;
  const QuestNPCInteractable* giver = GiverToTalkTo();
  if (!giver) return done();
  switch (WalkBeside(hero, giver, e.questPatience)) {
    case AutoPlayWalk::Failed: return done();
    case AutoPlayWalk::Offered:
      Tap(PlayerControls::ACTION_ATTACK_INTERACT);
      e.wait = kFramesBetweenQuestPresses;
      return true;
    case AutoPlayWalk::Walking: return true;
  }
  return true;
}

bool AutoPlayDriver::WorkQuestWindow(UIQuestWindow& window) {
  errands_.wait = kFramesBetweenQuestPresses;
  const QuestManager::Quest* quest = window.SelectedQuest();
  UIQuestDescription* description = window.description.Get();
  if (quest && quest->NeedsRewardSelection() && description) {
    UIQuestItemSlot* reward = description->itemReward1.Get();
    if (reward && PressButton(&reward->sceneObject())) return true;
  }
  engine::ui::Button* confirm = window.confirmButton.Get();
  if (confirm && confirm->interactable && PressButton(&confirm->sceneObject())) return true;
  // A window the driver cannot work is closed the way a player backs out of it.
  Tap(PlayerControls::ACTION_UI_CANCEL);
  return true;
}

}  // namespace game
