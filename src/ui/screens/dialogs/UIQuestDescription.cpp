/*
 * Fills a quest's description, its reward slots and the journal list, and builds the objects they
 * live on. RefreshList makes a row for each started or finished quest, selecting a row passes its
 * quest to the description, and the description hands the rewards to its slots. Rows, slots and
 * the description keep a quest id and look the quest up again when they need it, while the chosen
 * reward is written to the quest's own itemIdSelected. Picking a reward ends in onItemSelected,
 * which lets the owner of the description react. Layout finds the parts by the child names the
 * builders give them.
 */
#include "ui/screens/dialogs/UIQuestDescription.h"

#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/CustomItem.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/framework/ScreenRects.h"
#include "ui/screens/inventory/UIItemDescription.h"

namespace game {

namespace {

void SetShown(engine::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetShown(const engine::ui::Text* text, bool shown) {
  if (text) text->sceneObject().SetActive(shown);
}

// The row object a reward text sits in.
void SetRowShown(const engine::ui::Text* text, bool shown) {
  // The parent is switched rather than the text, so whatever else sits in the row goes with it; a
  // text without a parent is switched itself.
  if (!text) return;
  engine::Transform* row = text->sceneObject().transform().parent();
  SetShown(row ? &row->sceneObject() : &text->sceneObject(), shown);
}

// Null for NONE, and also while no QuestManager is set, so a non-null result implies that the
// manager exists.
QuestManager::Quest* FindQuest(QuestId id) {
  return id != QuestId::NONE && QuestManager::IsInstanceSet() ? QuestManager::Instance().GetQuest(id) : nullptr;
}

PlayerCharacter* FindHero() { return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr; }

// Resets only y; x and z keep their values.
void ScrollToTop(engine::ui::RectTransform* content) {
  if (!content) return;
  engine::Transform& t = content->sceneObject().transform();
  engine::Vec3 p = t.localPosition();
  p.y = 0;
  t.SetLocalPosition(p);
}

// Put off to the next frame, so that slots and rows switched on or off during this one have
// settled by then.
void ScheduleNavigationUpdate() {
  if (UINavigationManager::IsInstanceSet()) UINavigationManager::Instance().ScheduleUpdateAllNavigationNextFrame();
}

}  // namespace

// ---- The description ----

QuestManager::Quest* UIQuestDescription::SelectedQuest() const { return FindQuest(selectedQuest); }

void UIQuestDescription::OnEnable() {
  ScrollToTop(content.Get());
  if (!player) player = FindHero();
}

// Redraws everything from the quest's current state, so it can be called again for the same quest
// after progress or a reward choice.
void UIQuestDescription::SelectQuest(QuestManager::Quest* quest) {
  // Undoes Deselect, which hides every child. It has to come first, because the calls below hide
  // again the parts this quest does not use.
  for (engine::Transform* child : transform().children()) child->sceneObject().SetActive(true);
  selectedQuest = quest ? quest->id : QuestId::NONE;
  if (!quest) return;
  if (title) title->text = quest->GetTitle();
  if (description) description->text = quest->GetDescription();
  if (descriptionCompleted) descriptionCompleted->text = quest->GetDescriptionCompleted();
  // With 3 of 5 the line reads "3/5" and the objective; with 5 of 5 the translated completion note
  // follows in brackets.
  const bool done = quest->currentProgress == quest->endProgress;
  if (objectivesProgress) {
    std::string line = std::to_string(quest->currentProgress) + "/" + std::to_string(quest->endProgress) + " " +
                       quest->GetObjective();
    if (done) line += " (" + TomeLocalization::GetTranslationText("quest_panel__progress_complete") + ")";
    objectivesProgress->text = line;
  }
  if (money) money->text = "    " + CustomTextUtils::GoldText(quest->moneyReward);
  if (experience) experience->text = "    " + std::to_string(quest->experienceReward);

  const bool anyReward = quest->rewardItem1 || quest->rewardItem2;
  // At most one reward group shows. At 5/5 with canShowRewards set it is rewardsParent; at 3/5, or
  // with the flag off, it is futureRewardsParent; without reward items it is neither.
  const bool rewardsNow = anyReward && canShowRewards && done;
  SetShown(rewardsParent.Get(), rewardsNow);
  SetShown(futureRewardsParent.Get(), anyReward && !rewardsNow);

  // The two texts share one place in the layout, so exactly one of them is switched on.
  const bool completedText = showCompleteText && (quest->IsFinished() || quest->IsCompleted());
  SetShown(descriptionCompleted.Get(), completedText);
  SetShown(description.Get(), !completedText);

  // Both groups get the same two rewards, whichever is visible; the parents switched above decide
  // which pair the player sees.
  if (UIQuestItemSlot* slot = itemReward1.Get()) slot->AssignItem(quest, quest->rewardItem1, quest->rewarditemId1);
  if (UIQuestItemSlot* slot = futureItemReward1.Get()) slot->AssignItem(quest, quest->rewardItem1, quest->rewarditemId1);
  if (UIQuestItemSlot* slot = itemReward2.Get()) slot->AssignItem(quest, quest->rewardItem2, quest->rewarditemId2);
  if (UIQuestItemSlot* slot = futureItemReward2.Get()) slot->AssignItem(quest, quest->rewardItem2, quest->rewarditemId2);
  // Must follow AssignItem, which makes a slot interactable when a finished quest offers two
  // items. The future slots are for display and never take the choice.
  for (UIQuestItemSlot* future : {futureItemReward1.Get(), futureItemReward2.Get()})
    if (future) future->interactable = false;

  ShowRewardHints(*quest);
  SetRowShown(experience.Get(), quest->experienceReward > 0);
  // Depends on the receiveMoney flag, not on the amount, unlike the experience row, which hides at
  // 0.
  SetRowShown(money.Get(), quest->receiveMoney);
}

// Shows at most one of the three notes. Two items give chooseReward on a finished quest (if
// showCompleteText is set) and willChooseReward before that; a single item gives willGetOneReward;
// a completed quest or one without items gives none.
void UIQuestDescription::ShowRewardHints(const QuestManager::Quest& quest) {
  const bool both = quest.rewardItem1 && quest.rewardItem2;
  const bool one = !both && (quest.rewardItem1 || quest.rewardItem2);
  if (both) {
    SetShown(willGetOneReward.Get(), false);
    const bool choosing = showCompleteText && quest.IsFinished();
    SetShown(chooseReward.Get(), choosing);
    SetShown(willChooseReward.Get(), !choosing && !quest.IsCompleted());
  } else {
    SetShown(willGetOneReward.Get(), one && !quest.IsCompleted());
    SetShown(willChooseReward.Get(), false);
    SetShown(chooseReward.Get(), false);
  }
}

// Hides the children and leaves the object itself active, so the component stays enabled and the
// next SelectQuest can bring them back.
void UIQuestDescription::Deselect() {
  selectedQuest = QuestId::NONE;
  for (engine::Transform* child : transform().children()) child->sceneObject().SetActive(false);
}

// Compares the item objects by pointer, not by their contents. The check that selectedItem is set
// keeps an empty description from matching a slot whose item is null.
bool UIQuestDescription::IsShownDescriptionForSlot(const UIQuestItemSlot& slot) const {
  const UIItemDescription* shown = itemDescription.Get();
  return shown && shown->selectedItem && shown->selectedItem == slot.item;
}

// ---- A reward slot ----

void UIQuestItemSlot::SetNameColor(const char* hex) {
  if (itemName) itemName->color = inventory::HexColor(hex);
}

void UIQuestItemSlot::SetNameAnimated(bool animated) {
  if (engine::Animator* animator = itemNameAnimator.Get()) animator->SetEnabled(animated);
}

// Draws one reward and restores an earlier choice. Without a reward the slot is hidden and nothing
// else is touched, which is how a quest with one item shows a single slot.
void UIQuestItemSlot::AssignItem(QuestManager::Quest* ofQuest, const std::shared_ptr<CustomItem>& reward,
                                 QuestItemId rewardItemId) {
  if (!reward) {
    sceneObject().SetActive(false);
    return;
  }
  questItemId = rewardItemId;
  quest = ofQuest ? ofQuest->id : QuestId::NONE;
  item = reward;
  inventory::DrawItemRow(*item, icon.Get(), elementIcon.Get(), iconBorder.Get(), itemName.Get());
  SetShown(selectionBorder ? &selectionBorder->sceneObject() : nullptr, false);
  if (itemNameAnimator && ofQuest) {
    // Only a finished quest with both rewards leaves something to pick; then the name animates and
    // the slot accepts clicks. One item, or an unfinished quest, gives a still name and no clicks.
    const bool choosing = ofQuest->IsFinished() && ofQuest->rewardItem1 && ofQuest->rewardItem2;
    SetNameAnimated(choosing);
    interactable = choosing;
    // Runs only while the slot's navigation mode is still None, so a redraw does not repeat it for
    // a slot that already has navigation.
    if (choosing && navigation.mode == engine::ui::NavigationMode::None && UINavigationManager::IsInstanceSet())
      UINavigationManager::Instance().UpdateNavigationAndVisibleElements(this, true);
  }
  SetNameColor(NAME_COLOR);
  const UIQuestDescription* parent = parentDescription.Get();
  // The choice lives on the quest, so a redraw finds it again here. This comes after the colour
  // reset above, which would otherwise wipe the selected look, and it raises onItemSelected just
  // as a click does.
  if (parent && parent->itemsSelectable && ofQuest && ofQuest->itemIdSelected == questItemId) SelectItem();
  sceneObject().SetActive(true);
  ScheduleNavigationUpdate();
}

// Moves the selection to this slot: the previous slot loses its look, the quest records the item,
// and the description remembers the slot. Without a parent description only the slot's look and
// the quest's record change.
void UIQuestItemSlot::SelectItem() {
  UIQuestDescription* parent = parentDescription.Get();
  if (parent)
    if (UIQuestItemSlot* previous = parent->selectedItem.Get(); previous && previous != this) {
      previous->SetNameColor(NAME_COLOR);
      SetShown(previous->selectionBorder ? &previous->selectionBorder->sceneObject() : nullptr, false);
    }
  SetNameColor(SELECTED_NAME_COLOR);
  QuestManager::Quest* ofQuest = FindQuest(quest);
  // The border marks a real choice, so it needs a finished quest; for an earlier one only the name
  // colour changes. SelectionBorderShown below reads the state set here.
  SetShown(selectionBorder ? &selectionBorder->sceneObject() : nullptr, ofQuest && ofQuest->IsFinished());
  if (ofQuest) ofQuest->itemIdSelected = questItemId;
  if (!parent) return;
  parent->selectedItem = this;

  UIQuestItemSlot* rewards[] = {parent->itemReward1.Get(), parent->itemReward2.Get()};
  if (parent->IsShownDescriptionForSlot(*this) || SelectionBorderShown()) {
    if (this == parent->futureItemReward1.Get() || this == parent->futureItemReward2.Get())
      for (UIQuestItemSlot* reward : rewards)
        if (reward) reward->SetNameColor(SELECTED_NAME_COLOR);
  } else {
    for (UIQuestItemSlot* reward : rewards)
      if (reward) reward->SetNameColor(NAME_COLOR);
  }
  // Once something is picked, neither reward needs to call for attention, so both names stop
  // animating, not just this one.
  for (UIQuestItemSlot* reward : rewards)
    if (reward) reward->SetNameAnimated(false);
  // Raised last, so that listeners already see the new itemIdSelected and selectedItem.
  parent->onItemSelected.Raise();
}

// The slots of a description share a single item description, so opening it for one slot replaces
// what another slot showed. The quests button follows it only for slots that have a journal as
// parentList.
void UIQuestItemSlot::EnableItemDescription(bool enable) {
  UIQuestDescription* parent = parentDescription.Get();
  UIItemDescription* shown = parent ? parent->itemDescription.Get() : nullptr;
  if (!shown) return;
  if (enable)
    shown->SelectItem(item);
  else
    shown->Deselect();
  shown->sceneObject().SetActive(enable);
  if (UIQuestList* list = parentList.Get()) SetShown(list->questsButton.Get(), enable);
}

void UIQuestItemSelectableSlot::ShowItemDescriptionAndSelect() {
  UIQuestItemSlot* slot = questItemSlot.Get();
  if (!slot) return;
  const UIQuestDescription* parent = slot->parentDescription.Get();
  // Read before anything changes, because it decides the toggle: a second click on the same reward
  // closes its description, while a click on the other reward switches to that item.
  const bool shownForThis = parent && parent->itemDescription && parent->itemDescription->sceneObject().activeSelf() &&
                            parent->IsShownDescriptionForSlot(*slot);
  slot->EnableItemDescription(!shownForThis);
  // Follows the toggle because SelectItem asks whether the description is showing this slot when
  // it colours the reward names.
  slot->SelectItem();
}

// ---- The journal ----

void UIQuestList::OnEnable() {
  if (!player) player = FindHero();
  // An item description left open from the last visit is closed first, so the journal comes back
  // showing its list.
  if (UIQuestDescription* shown = questDescription.Get())
    if (UIQuestItemSlot* chosen = shown->selectedItem.Get()) chosen->EnableItemDescription(false);
  lastSelectedSlot = nullptr;
  RefreshList();
  SetShown(questsButton.Get(), false);
  ScrollToTop(questListRoot.Get());
  ScheduleNavigationUpdate();
}

void UIQuestList::OnBecameVisible() {
  // RefreshList lists nothing without a player, so a hero that did not exist when the journal was
  // enabled is looked up again here.
  if (!player) player = FindHero();
  RefreshList();
}

void UIQuestList::ClearQuestList() {
  if (engine::ui::RectTransform* root = questListRoot.Get()) {
    // Walks a copy, since each row is destroyed at once and leaves the parent's children during
    // the loop.
    const std::vector<engine::Transform*> rows = root->transform().children();
    for (engine::Transform* row : rows) engine::Runtime::Current().DestroyImmediate(&row->sceneObject());
  }
  // The slot it referred to was one of the rows just destroyed.
  lastSelectedSlot = nullptr;
  // The description is emptied only when there are no quests at all; otherwise it keeps its
  // content until a row is selected.
  const bool noQuests = !QuestManager::IsInstanceSet() || QuestManager::Instance().quests.empty();
  if (noQuests)
    if (UIQuestDescription* shown = questDescription.Get()) shown->Deselect();
}

// Builds a row and wires its parts while it is inactive; RefreshList activates it once its quest
// is assigned. The caller must have checked questListRoot, which is used here without a test.
UIQuestListSlot& UIQuestList::CreateRow() {
  engine::Runtime& rt = engine::Runtime::Current();
  const auto child = [&rt](engine::SceneObject& parent, const char* name) -> engine::SceneObject& {
    engine::SceneObject& object = rt.CreateObject(name);
    object.transform().SetParent(&parent.transform(), false);
    return object;
  };
  engine::SceneObject& object = rt.CreateObject("QuestRow");
  object.SetActive(false);
  object.transform().SetParent(&questListRoot->transform(), false);
  object.transform().SetLocalScale({1, 1, 1});
  UIQuestListSlot& row = object.AddComponent<UIQuestListSlot>();
  row.parentList = this;
  row.questName = &child(object, "Name").AddComponent<engine::ui::Text>();
  row.selectionBorder = &child(object, "SelectionBorder").AddComponent<engine::ui::Image>();
  UIQuestSelectableSlot& button = child(object, "Selectable").AddComponent<UIQuestSelectableSlot>();
  button.questSlot = &row;
  row.selectableSlot = &button;
  return row;
}

// Rebuilds the whole list instead of updating rows. The old rows go even when a missing player,
// manager or root means that no new ones are made.
void UIQuestList::RefreshList() {
  ClearQuestList();
  if (!player || !QuestManager::IsInstanceSet() || !questListRoot) return;
  QuestManager& manager = QuestManager::Instance();
  bool selected = false;
  for (QuestManager::Quest& quest : manager.quests) {
    if (!quest.IsStarted() && !quest.IsFinished()) continue;
    UIQuestListSlot& row = CreateRow();
    row.AssignQuest(&quest);
    row.sceneObject().SetActive(true);
    // The tracked quest, or the first when none is tracked; no row when the tracked one is not listed.
    if (!selected && (manager.activeQuestId == QuestId::NONE || manager.activeQuestId == quest.id)) {
      // This is the same path as a click: it plays the sound, fills the description and passes the
      // quest to SetActiveQuest, also when no quest was tracked before.
      row.SelectQuest();
      selected = true;
    }
  }
}

void UIQuestListSlot::SetSelected(bool selected) {
  SetShown(selectionBorder ? &selectionBorder->sceneObject() : nullptr, selected);
  if (questName)
    questName->color = inventory::HexColor(selected ? UIQuestItemSlot::SELECTED_NAME_COLOR : UIQuestItemSlot::NAME_COLOR);
}

// Keeps the id rather than the pointer, so a later click looks the quest up afresh. The row starts
// unselected; RefreshList selects one afterwards.
void UIQuestListSlot::AssignQuest(QuestManager::Quest* shown) {
  quest = shown ? shown->id : QuestId::NONE;
  SetSelected(false);
  if (questName && shown) questName->text = shown->title;
  if (UIQuestSelectableSlot* button = selectableSlot.Get(); button && UINavigationManager::IsInstanceSet())
    UINavigationManager::Instance().UpdateNavigationAndVisibleElements(button, true);
}

// Selects the row and everything that depends on it. The previous row is cleared through
// lastSelectedSlot, so that reference must be updated on each selection or two rows would look
// selected.
void UIQuestListSlot::SelectQuest() {
  UIQuestList* list = parentList.Get();
  if (list)
    if (UIQuestListSlot* previous = list->lastSelectedSlot.Get(); previous && previous != this) previous->SetSelected(false);
  inventory::PlaySound("INVENTORY_NEXT");
  QuestManager::Quest* shown = FindQuest(quest);
  if (list)
    if (UIQuestDescription* description = list->questDescription.Get()) description->SelectQuest(shown);
  SetSelected(true);
  if (list) list->lastSelectedSlot = this;
  // Instance() needs no check of its own, as FindQuest returns a quest only when the manager is
  // set.
  if (shown) QuestManager::Instance().SetActiveQuest(shown);
}

void UIQuestSelectableSlot::Awake() {
  UINavigationButton::Awake();
  // The handler holds a Ref instead of a bare this, and a click does nothing once the Ref is
  // empty.
  engine::Ref<UIQuestSelectableSlot> self(this);
  onClick.Add([self] {
    if (UIQuestSelectableSlot* button = self.Get()) button->OnClick();
  });
}

namespace {

UIQuestItemSlot& AddRewardSlot(engine::SceneObject& parent, const char* name, UIQuestDescription& description) {
  engine::SceneObject& o = layout::Child(parent, name);
  UIQuestItemSlot& slot = o.AddComponent<UIQuestItemSlot>();
  slot.parentDescription = &description;
  slot.icon = &layout::ChildWith<engine::ui::Image>(o, "Icon");
  slot.iconBorder = &layout::ChildWith<engine::ui::Image>(o, "IconBorder");
  slot.elementIcon = &layout::ChildWith<engine::ui::Image>(o, "Element");
  slot.selectionBorder = &layout::ChildWith<engine::ui::Image>(o, "SelectionBorder");
  engine::SceneObject& label = layout::Child(o, "ItemName");
  slot.itemName = &label.AddComponent<engine::ui::Text>();
  // Sits on the same object as the name text. AssignItem sets up the choice only for slots with an
  // animator, so a slot without one would never become clickable through it.
  slot.itemNameAnimator = &label.AddComponent<engine::Animator>();
  // A reward to choose is chosen by clicking it (or submitting it under the focus); the slot is
  // interactable only while the quest waits for that choice.
  const engine::Ref<UIQuestItemSlot> self(&slot);
  slot.onClick.Add([self] {
    if (UIQuestItemSlot* clicked = self.Get()) clicked->SelectItem();
  });
  return slot;
}

}  // namespace

// The child names are also the paths LayOutQuestDescription places, so a rename has to be made in
// both. The reward parents must exist before the slots are added under them.
UIQuestDescription& AddQuestDescription(engine::SceneObject& parent, UIItemDescription* itemDescription) {
  engine::SceneObject& root = layout::Child(parent, "QuestDescription");
  UIQuestDescription& description = root.AddComponent<UIQuestDescription>();
  description.content = &root.AddComponent<engine::ui::RectTransform>();
  description.title = &layout::ChildWith<engine::ui::Text>(root, "Title");
  description.description = &layout::ChildWith<engine::ui::Text>(root, "Description");
  description.descriptionCompleted = &layout::ChildWith<engine::ui::Text>(root, "DescriptionCompleted");
  description.objectivesProgress = &layout::ChildWith<engine::ui::Text>(root, "ObjectivesProgress");
  // The text gets a row object of its own because SetRowShown switches the text's parent; directly
  // under root it would hide the whole description.
  description.experience = &layout::ChildWith<engine::ui::Text>(layout::Child(root, "ExperienceRow"), "Experience");
  description.money = &layout::ChildWith<engine::ui::Text>(layout::Child(root, "MoneyRow"), "Money");
  description.willChooseReward = &layout::Child(root, "WillChooseReward");
  description.willGetOneReward = &layout::Child(root, "WillGetOneReward");
  description.chooseReward = &layout::Child(root, "ChooseReward");
  description.rewardsParent = &layout::Child(root, "Rewards");
  description.futureRewardsParent = &layout::Child(root, "FutureRewards");
  description.itemReward1 = &AddRewardSlot(*description.rewardsParent, "ItemReward1", description);
  description.itemReward2 = &AddRewardSlot(*description.rewardsParent, "ItemReward2", description);
  description.futureItemReward1 = &AddRewardSlot(*description.futureRewardsParent, "FutureItemReward1", description);
  description.futureItemReward2 = &AddRewardSlot(*description.futureRewardsParent, "FutureItemReward2", description);
  description.itemDescription = itemDescription;
  return description;
}

void LayOutQuestDescription(engine::SceneObject& description, layout::Box box) {
  // Two columns with a gap of 20: a width of 740 gives half = 360, so the second column runs from
  // 380 to 740. Parts that never show together share a place, such as the two description texts
  // and the three reward notes. The lowest row ends at 592 + 130 = 722, the height both callers
  // pass.
  const float w = box.w, half = (box.w - 20) * 0.5f;
  layout::Place(description, box);
  // The rewards to take now and those a later step gives are never shown together; each keeps a
  // row of its own all the same.
  layout::PlaceAll(description, {{"Title", {0, 0, w, 56}},
                                 {"Description", {0, 64, w, 190}},
                                 {"DescriptionCompleted", {0, 64, w, 190}},
                                 {"ObjectivesProgress", {0, 262, w, 80}},
                                 {"ExperienceRow", {0, 350, half, 48}},
                                 {"ExperienceRow/Experience", {0, 0, half, 48}},
                                 {"MoneyRow", {half + 20, 350, half, 48}},
                                 {"MoneyRow/Money", {0, 0, half, 48}},
                                 {"WillChooseReward", {0, 406, w, 40}},
                                 {"WillGetOneReward", {0, 406, w, 40}},
                                 {"ChooseReward", {0, 406, w, 40}},
                                 {"Rewards", {0, 454, w, 130}},
                                 {"Rewards/ItemReward1", {0, 0, half, 130}},
                                 {"Rewards/ItemReward2", {half + 20, 0, half, 130}},
                                 {"FutureRewards", {0, 592, w, 130}},
                                 {"FutureRewards/FutureItemReward1", {0, 0, half, 130}},
                                 {"FutureRewards/FutureItemReward2", {half + 20, 0, half, 130}}});
}

// The list and the description get the same item description, which starts hidden like the quests
// button that appears with it.
UIQuestList& AddQuestJournal(engine::SceneObject& page) {
  engine::SceneObject& itemObject = layout::Child(page, "QuestItemDescription");
  UIItemDescription& item = itemObject.AddComponent<UIItemDescription>();
  itemObject.SetActive(false);
  UIQuestList& list = layout::ChildWith<UIQuestList>(page, "QuestList");
  list.questListRoot = &layout::ChildWith<engine::ui::RectTransform>(list.sceneObject(), "Rows");
  list.itemDescription = &item;
  list.questDescription = &AddQuestDescription(page, &item);
  // Off by default; without it even a finished quest would show its items in the future group,
  // whose slots cannot be clicked.
  list.questDescription->canShowRewards = true;
  engine::SceneObject& back = layout::Child(page, "QuestsButton");
  back.SetActive(false);
  list.questsButton = &back;
  // The quests' list on the left, the picked one on the right.
  layout::PlaceAll(page, {{"QuestList", {40, 24, 420, 720}}, {"QuestList/Rows", {0, 0, 420, 720}}});
  LayOutQuestDescription(list.questDescription->sceneObject(), {500, 24, 740, 722});
  return list;
}

}  // namespace game
