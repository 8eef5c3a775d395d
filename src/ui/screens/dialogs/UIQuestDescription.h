#pragma once
// One quest's description, shared by the quest givers' window and the journal tab: title, texts,
// progress, rewards and the reward slots, where a finished quest with two reward items lets the
// player choose one. The journal lists the started and finished quests beside it.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "types/QuestId.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/screens/sheet/OnScreenWatch.h"
#include "world/QuestManager.h"

namespace engine {
class Animator;
}

namespace game {

class CustomItem;
class PlayerCharacter;
class UIItemDescription;
class UIQuestDescription;
class UIQuestList;

// A reward slot of the description.
class UIQuestItemSlot : public UINavigationButton {
 public:
  static constexpr const char* NAME_COLOR = "#7B6E6DFF";
  static constexpr const char* SELECTED_NAME_COLOR = "#8E8E8EFF";

  engine::Ref<UIQuestList> parentList;  // the journal, when inside it
  engine::Ref<UIQuestDescription> parentDescription;
  std::shared_ptr<CustomItem> item;
  engine::Ref<engine::ui::Image> icon, iconBorder, elementIcon, selectionBorder;
  engine::Ref<engine::ui::Text> itemName;
  QuestId quest = QuestId::NONE;
  QuestItemId questItemId = QuestItemId::NONE;
  engine::Ref<engine::Animator> itemNameAnimator;

  void AssignItem(QuestManager::Quest* ofQuest, const std::shared_ptr<CustomItem>& reward, QuestItemId rewardItemId);
  void SelectItem();
  void EnableItemDescription(bool enable);
  bool SelectionBorderShown() const { return selectionBorder && selectionBorder->sceneObject().activeSelf(); }
  void SetNameColor(const char* hex);
  void SetNameAnimated(bool animated);
};

// The click target of a reward slot.
class UIQuestItemSelectableSlot : public UINavigationButton {
 public:
  engine::Ref<UIQuestItemSlot> questItemSlot;
  void ShowItemDescriptionAndSelect();
};

class UIQuestDescription : public engine::Component {
 public:
  bool showCompleteText = true;
  bool itemsSelectable = true;
  bool canShowRewards = false;
  QuestId selectedQuest = QuestId::NONE;
  engine::Ref<UIItemDescription> itemDescription;
  engine::Ref<engine::ui::RectTransform> content;
  engine::Ref<engine::ui::Text> title, description, descriptionCompleted, objectivesProgress;
  engine::Ref<engine::SceneObject> willChooseReward, willGetOneReward, chooseReward;
  engine::Ref<engine::ui::Text> experience, money;  // each in a row object, its parent
  engine::Event<> onItemSelected;
  engine::Ref<UIQuestItemSlot> selectedItem;
  engine::Ref<UIQuestItemSlot> itemReward1, itemReward2, futureItemReward1, futureItemReward2;
  engine::Ref<engine::SceneObject> rewardsParent, futureRewardsParent;
  engine::Ref<PlayerCharacter> player;

  QuestManager::Quest* SelectedQuest() const;
  void SelectQuest(QuestManager::Quest* quest);
  void Deselect();
  bool IsShownDescriptionForSlot(const UIQuestItemSlot& slot) const;
  void RefreshButtons() {}

 protected:
  void OnEnable() override;

 private:
  void ShowRewardHints(const QuestManager::Quest& quest);
};

class UIQuestListSlot;

// The journal: the started and finished quests, the tracked one (or the first) selected.
class UIQuestList : public engine::Component {
 public:
  engine::Ref<PlayerCharacter> player;
  engine::Ref<engine::ui::RectTransform> questListRoot;  // the rows are made under it
  engine::Ref<UIItemDescription> itemDescription;
  engine::Ref<UIQuestDescription> questDescription;
  engine::Ref<UIQuestListSlot> lastSelectedSlot;
  engine::Ref<engine::SceneObject> questsButton;  // shown while an item description replaces the list

  void RefreshList();
  void ClearQuestList();
  // The journal came into view again: quests may have started or finished while it was covered.
  void OnBecameVisible();

 protected:
  void OnEnable() override;
  void OnDisable() override { onScreen_.Forget(); }
  void Update() override {
    if (onScreen_.CameOnScreen(*this)) OnBecameVisible();
  }

 private:
  UIQuestListSlot& CreateRow();
  OnScreenWatch onScreen_;
};

class UIQuestSelectableSlot;

class UIQuestListSlot : public engine::Component {
 public:
  engine::Ref<UIQuestList> parentList;
  engine::Ref<UIQuestSelectableSlot> selectableSlot;
  QuestId quest = QuestId::NONE;
  engine::Ref<engine::ui::Text> questName;
  engine::Ref<engine::ui::Image> selectionBorder;

  void AssignQuest(QuestManager::Quest* shown);
  void SelectQuest();
  void SetSelected(bool selected);
};

// The row's navigation button.
class UIQuestSelectableSlot : public UINavigationButton {
 public:
  engine::Ref<UIQuestListSlot> questSlot;
  void OnClick() {
    if (UIQuestListSlot* row = questSlot.Get()) row->SelectQuest();
  }

 protected:
  void Awake() override;
};

// A quest description with its reward rows and the four reward slots, under `parent`; a chosen
// reward is shown in `itemDescription`.
UIQuestDescription& AddQuestDescription(engine::SceneObject& parent, UIItemDescription* itemDescription);
// Lays a description's parts out at `box` in its parent: the title, the texts, the experience and
// money rows, the reward notes and the two rows of reward slots.
void LayOutQuestDescription(engine::SceneObject& description, layout::Box box);
// The journal on the sheet's quest page: the list of started and finished quests with the selected
// quest's description and the item description a reward opens.
UIQuestList& AddQuestJournal(engine::SceneObject& page);

}  // namespace game
