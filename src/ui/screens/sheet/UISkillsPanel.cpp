/*
 * Runs the skills tab: draws the skill tree, shows and raises the picked skill, places active
 * skills in five slots and sells a reset for gems or gold. Changes go into PlayerSkills, whose
 * events bring the redraw back to the panel and its slot buttons. The slot buttons read the
 * panel's selectedSkill and showBlinkingBorder to choose their borders, so those are set before a
 * refresh. The tree is not drawn until Start has run. Both ways of paying for a reset end in
 * MoneyReward.
 */
#include "ui/screens/sheet/UISkillsPanel.h"

#include <array>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomSkill.h"
#include "combat/PlayerSkills.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "items/PlayerEquipment.h"
#include "online/services/CustomAnalyticsSender.h"
#include "session/GameManager.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "types/SaveReason.h"
#include "ui/framework/TutorialHintPulse.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

namespace {

void SetActive(engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

bool Shown(const engine::SceneObject* object) { return object && object->activeInHierarchy(); }

engine::Color NormalColor() {
  return UINavigationManager::IsInstanceSet() ? UINavigationManager::Instance().normalColor : engine::Color::white();
}

// Makes a new sprite object on each call, so two sprites of the same skill are different pointers
// and cannot be compared to tell skills apart.
engine::SpritePtr IconSprite(const CustomSkill& skill) {
  return std::make_shared<engine::Sprite>(skill.icon, nullptr, engine::Rect{});
}

// The hero level a rank above `rank` waits for, by the rank gates; 0 when the level is reached.
std::int32_t NextRankGate(std::int32_t rank, std::int32_t level) {
  // The gate for a rank sits at the index one below it: a skill at rank 3 waits for rank 4, whose
  // level is kRankLevelGates[3]. Ranks 1 to 3 have no gate of their own here, and from rank 7 on
  // there is none left to wait for.
  if (rank < 3 || rank > 6) return 0;
  const std::int32_t gate = CustomSkill::kRankLevelGates[rank];
  return level < gate ? gate : 0;
}

// Whether the hero's level keeps it from rank `rank` of the skill.
bool OutOfReach(const CustomSkill& skill, std::int32_t rank, std::int32_t level) {
  // The skill's own level requirement blocks all its ranks; the gates then block single ranks.
  // Rank 4 reads entry 3, the same entry NextRankGate reads for a skill standing at rank 3.
  if (level < skill.requiredPlayerLevel) return true;
  return rank >= 4 && rank <= 7 && level < CustomSkill::kRankLevelGates[rank - 1];
}

// The phrase with its "{0}" replaced by the number (already coloured where wanted).
std::string WithNumber(const std::string& phrase, const std::string& number) {
  // Only the first "{0}" is replaced, and a translation without one is returned as it is.
  std::string line = TomeLocalization::GetTranslationText(phrase);
  if (auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, number);
  return line;
}

}  // namespace

// ---- Slot button ----

engine::ui::Image* UISkillsButton::ButtonImage() const {
  const engine::ui::Button* b = button.Get();
  return b ? b->sceneObject().GetComponent<engine::ui::Image>() : nullptr;
}

PlayerSkills* UISkillsButton::Tree() {
  PlayerCharacter* hero = player.Get();
  return hero ? hero->skills.Get() : nullptr;
}

// The flag goes up before the work because SetSkill, called at the end, calls Init again. Raised
// afterwards, the two would call each other without end, since skill is not assigned until Init
// returns.
void UISkillsButton::Init() {
  if (wasInitialized) return;
  wasInitialized = true;
  if (!button) button = GetComponentInChildren<engine::ui::Button>(true);
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  if (engine::ui::Image* image = ButtonImage()) image->SetEnabled(image->sprite != nullptr);
  if (PlayerSkills* tree = Tree()) {
    // The tree knows which skill belongs to this slot number, so a choice made earlier appears on
    // the button without a click.
    CustomSkill* held = tree->GetSelectedSkill(slot);
    if (held && held != skill.Get()) SetSkill(held);
  }
}

void UISkillsButton::SetSkill(CustomSkill* newSkill) {
  Init();
  // Setting the skill the slot already holds empties it, as null does. A caller that wants the
  // skill to stay must unset the slot first, as SelectSlot does.
  if (!newSkill || newSkill == skill.Get()) {
    UnsetSkill(false);
    return;
  }
  skill = newSkill;
  newSkill->SetSlot(slot);
  if (engine::ui::Image* image = ButtonImage()) {
    image->sprite = IconSprite(*newSkill);
    image->SetEnabled(true);
    image->color = NormalColor();
  }
  // Both borders compare this slot's skill with the panel's picked one, so they are worked out
  // after skill has been replaced.
  ReloadBlinkingBorder();
  ReloadSelectionBorder();
  SetActive(deleteButton.Get(), true);
}

void UISkillsButton::UnsetSkill(bool buttonClicked) {
  Init();
  // A slot of -1 marks the skill as being in no slot; DrawTreeIcon reads it to decide on the
  // icon's border.
  if (CustomSkill* held = skill.Get()) held->slot = -1;
  skill = nullptr;
  // The image is not disabled here but left faint and without a sprite, so the empty slot can
  // still be seen. SetSkill brings the normal colour back.
  if (engine::ui::Image* image = ButtonImage()) {
    image->sprite = nullptr;
    image->color.a = 0.15f;
  }
  if (buttonClicked && button && UINavigationManager::IsInstanceSet())
    UINavigationManager::Instance().SetCurrentSelection(button.Get(), true);
  SetActive(blinkingBorder.Get(), false);
  SetActive(selectionBorder.Get(), false);
  // Raised once the slot is empty and its borders are off, so that listeners see the new state.
  // This button listens too while enabled, and may switch its blinking border on again if a slot
  // is being chosen.
  if (PlayerSkills* tree = Tree()) tree->OnSkillSelected.Raise(tree);
  SetActive(deleteButton.Get(), false);
}

void UISkillsButton::SelectSlot() {
  if (UISkillsPanel* panel = skillsPanel.Get()) panel->SelectSlot(slot, true);
}

void UISkillsButton::ReloadSelectionBorder() {
  const UISkillsPanel* panel = skillsPanel.Get();
  const bool holdsPicked = panel && skill && skill.Get() == panel->selectedSkill.Get();
  SetActive(selectionBorder.Get(), holdsPicked);
}

// While a slot is being chosen, each slot blinks except the one already holding the picked skill.
// With the picked skill in slot 2, slots 1, 3, 4 and 5 blink, whether empty or taken.
void UISkillsButton::ReloadBlinkingBorder() {
  const UISkillsPanel* panel = skillsPanel.Get();
  const bool blink = panel && panel->showBlinkingBorder && (!skill || skill.Get() != panel->selectedSkill.Get());
  SetActive(blinkingBorder.Get(), blink);
}

void UISkillsButton::UpdateButton(PlayerSkills* /*sender*/) {
  ReloadBlinkingBorder();
  ReloadSelectionBorder();
}

void UISkillsButton::OnEnable() {
  Init();
  ReloadBlinkingBorder();
  ReloadSelectionBorder();
  if (PlayerSkills* tree = Tree()) {
    // The tree is remembered so that OnDisable removes the handler from the very one it was added
    // to, even if the hero's tree has been exchanged in between.
    subscribed = tree;
    tree->OnSkillSelected.Add([this](PlayerSkills* sender) { UpdateButton(sender); }, this);
  }
}

void UISkillsButton::OnDisable() {
  if (PlayerSkills* tree = subscribed.Get()) tree->OnSkillSelected.RemoveOwner(this);
  subscribed = nullptr;
}

// ---- Panel ----

PlayerSkills* UISkillsPanel::Tree() {
  // Hero and tree are looked up on demand and then kept, so the other methods call this instead of
  // reading skills directly. It returns null as long as there is no hero, and callers must allow
  // for that.
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  if (!skills)
    if (PlayerCharacter* hero = player.Get()) skills = hero->skills.Get();
  return skills.Get();
}

// Does not look the hero up itself but uses the one Tree() has stored; without a hero or stats the
// level counts as 1.
std::int32_t UISkillsPanel::HeroLevel() {
  PlayerCharacter* hero = player.Get();
  PlayerStats* stats = hero ? hero->Stats() : nullptr;
  return stats ? stats->CurrentLevel() : 1;
}

void UISkillsPanel::Subscribe() {
  PlayerSkills* tree = Tree();
  // Start and OnEnable both come here in either order. The remembered tree keeps the second call
  // from adding the handlers twice, which would redraw twice per event.
  if (!tree || subscribed.Get() == tree) return;
  subscribed = tree;
  tree->OnSkillPointSpent.Add([this](PlayerSkills* sender) { OnSkillPointSpent(sender); }, this);
  // A slot change needs only the redraw that OnLoadGame does, so the same method serves slot
  // changes, level-ups and loaded games.
  tree->OnSkillSelected.Add([this](PlayerSkills* sender) { OnLoadGame(sender); }, this);
  PlayerStats* stats = player ? player->Stats() : nullptr;
  if (stats && stats->level && levelSubscribed.Get() != stats) {
    levelSubscribed = stats;
    stats->level->OnEntityLevelUp.Add(
        [this](PlayerLevel*, const RPGLevelChangeEventArgs&) {
          OnLoadGame(nullptr);
          RefreshTabMarker();
        },
        this);
  }
  if (!loadGameSubscribed && GameManager::IsInstanceSet()) {
    loadGameSubscribed = true;
    GameManager::Instance().onLoadGame.Add([this](GameManager&) { OnLoadGame(nullptr); }, this);
  }
}

void UISkillsPanel::RefreshTabMarker() {
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    if (UISwitchMenu* tabs = gui->characterTabs.Get()) tabs->UpdateSkillsImportant();
}

void UISkillsPanel::Start() {
  Subscribe();
  if (engine::ui::Text* hint = hintText.Get()) hint->text = TomeLocalization::GetTranslationText("main__tabs__skills__label__hint");
  // The slots take their skills from the tree before initialized goes up. Until then UpdateSkills
  // returns at once, so the events these calls raise do not draw the tree half set up;
  // ReloadWindow then draws it once.
  for (UISkillsButton* b : {skillSlot1.Get(), skillSlot2.Get(), skillSlot3.Get(), skillSlot4.Get(), skillSlot5.Get()})
    if (b) b->Init();
  initialized = true;
  ReloadWindow();
}

void UISkillsPanel::OnEnable() {
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ChangeStateTouchIcon(TouchIconId::SKILLS, false);
  if (!Tree()) return;
  Subscribe();
  // The points are corrected before anything is drawn, so the counter and the plus button work
  // with the right number.
  FixPoints();
  UpdateSkills();
  UpdateButtons();
  if (engine::ui::Text* hint = hintText.Get()) hint->sceneObject().SetActive(true);
  // Each opening starts with nothing picked: the hint is back, the skill's panel is hidden and the
  // rank list stands at its top.
  selectedSkill = nullptr;
  SetActive(selectedSkillPanel.Get(), false);
  ScrollRanksTo(0.0f);
  inventory::PlaySound("INVENTORY_NEXT");
}

// The panel's subscriptions last while it is merely disabled, so a hidden tab keeps up with the
// hero. They end here because the handlers hold a plain pointer to this panel.
void UISkillsPanel::OnDestroy() {
  if (PlayerSkills* tree = subscribed.Get()) {
    tree->OnSkillPointSpent.RemoveOwner(this);
    tree->OnSkillSelected.RemoveOwner(this);
  }
  if (PlayerStats* stats = levelSubscribed.Get(); stats && stats->level) stats->level->OnEntityLevelUp.RemoveOwner(this);
  if (loadGameSubscribed && GameManager::IsInstanceSet()) GameManager::Instance().onLoadGame.RemoveOwner(this);
}

// A hero saved by an older version may hold fewer points than its level earned.
void UISkillsPanel::FixPoints() {
  PlayerSkills* tree = Tree();
  if (!tree) return;
  // What is compared is spent plus unspent, not the unspent points alone, since a hero who has
  // used points rightly has fewer left.
  const std::int32_t earned = tree->SkillPointsAtCurrentLevel();
  const std::int32_t spent = tree->PointsSpent();
  const std::int32_t total = tree->pointsToSpent + spent;
  if (earned == total) return;
  engine::Log::Info("SkillPointsAtCurrentLevel: " + std::to_string(earned));
  engine::Log::Info("pointsToSpend: " + std::to_string(tree->pointsToSpent));
  engine::Log::Info("PointsSpent: " + std::to_string(spent));
  engine::Log::Info("Total (pointsToSpend + PointsSpent): " + std::to_string(total));
  engine::Log::Info("Old character - Points to add for spending: " + std::to_string(earned - total));
  // With 12 points earned, 7 spent and 3 left, the total is 10, so the unspent points become 12 -
  // 7 = 5. Ranks already bought are not touched.
  tree->pointsToSpent = earned - spent;
}

void UISkillsPanel::OnSkillPointSpent(PlayerSkills* /*sender*/) {
  UpdateSkills();
  UpdateButtons();
  // The picked skill's rank, texts and level requirement may have changed with the point, so its
  // panel is filled again as well as the tree.
  if (CustomSkill* picked = selectedSkill.Get()) ShowSkillInfo(picked);
  RefreshTabMarker();
  const PlayerSkills* tree = Tree();
  const PlayerStats* stats = player ? player->Stats() : nullptr;
  if (tree) inventory::LeadOnFromLastPoint(tree->pointsToSpent, stats ? stats->pointsToSpent : 0, TouchIconId::STATS);
}

// Leaves the picked skill's texts alone; ReloadWindow is the redraw that includes them.
void UISkillsPanel::OnLoadGame(PlayerSkills* /*sender*/) {
  UpdateSkills();
  UpdateButtons();
}

void UISkillsPanel::ReloadWindow() {
  UpdateSkills();
  UpdateButtons();
  if (CustomSkill* picked = selectedSkill.Get()) ShowSkillInfo(picked);
}

// Closing the slot choice first brings the points counter back and lets the reset button be
// considered again, as UpdateButtons hides it during a choice.
void UISkillsPanel::ReloadParentAfterReward() {
  HideSlotSelection();
  ReloadWindow();
}

std::int32_t UISkillsPanel::ReloadPriceCalculation() {
  return inventory::HeroLevelItemPriceShare(0.8f);
}

// Gives what a reset buys and nothing more: paying before it, and saving and any full redraw after
// it, are the callers' part.
void UISkillsPanel::MoneyReward() {
  if (PlayerSkills* tree = Tree()) tree->ResetSkills();
  EmptySlots();
}

void UISkillsPanel::EmptySlots() {
  // Passing true moves the navigation focus to each slot button in turn, so it ends on the last
  // slot that is bound.
  for (UISkillsButton* b : {skillSlot1.Get(), skillSlot2.Get(), skillSlot3.Get(), skillSlot4.Get(), skillSlot5.Get()})
    if (b) b->UnsetSkill(true);
}

void UISkillsPanel::UpdateSkills() {
  if (!initialized) return;
  PlayerSkills* tree = Tree();
  if (!tree) return;
  if (engine::ui::Text* points = pointsToSpent.Get()) points->text = std::to_string(tree->pointsToSpent);
  const std::vector<engine::SceneObject*> icons = TreeIcons();
  const std::vector<CustomSkill*> treeSkills = TreeSkills();
  // Icons and skills are matched by index alone, so TreeIcons and TreeSkills must list the tree in
  // the same order, row by row.
  for (std::size_t i = 0; i < icons.size(); ++i)
    if (icons[i] && treeSkills[i]) DrawTreeIcon(*icons[i], *treeSkills[i], tree->pointsToSpent);
}

std::vector<CustomSkill*> UISkillsPanel::TreeSkills() {
  PlayerSkills* tree = Tree();
  // Sixteen nulls rather than an empty list, so callers can index it alongside TreeIcons without
  // checking its size.
  if (!tree) return std::vector<CustomSkill*>(16, nullptr);
  return {tree->skill1_1.Get(), tree->skill1_2.Get(), tree->skill1_3.Get(), tree->skill1_4.Get(),
          tree->skill2_1.Get(), tree->skill2_2.Get(), tree->skill2_3.Get(), tree->skill2_4.Get(),
          tree->skill3_1.Get(), tree->skill3_2.Get(), tree->skill3_3.Get(), tree->skill3_4.Get(),
          tree->skill4_1.Get(), tree->skill4_2.Get(), tree->skill4_3.Get(), tree->skill4_4.Get()};
}

namespace {

// Looks at the icon's direct children only and takes the first with that name; it gives null if
// there is none or if it carries no image.
engine::ui::Image* BorderImage(engine::SceneObject& icon, const char* name) {
  for (engine::Transform* child : icon.transform().children())
    if (child->sceneObject().GetName() == name) return child->sceneObject().GetComponent<engine::ui::Image>();
  return nullptr;
}

void EnableBorder(engine::SceneObject& icon, const char* name, bool enabled) {
  if (engine::ui::Image* border = BorderImage(icon, name)) border->SetEnabled(enabled);
}

}  // namespace

void UISkillsPanel::DrawTreeIcon(engine::SceneObject& icon, CustomSkill& skill, std::int32_t points) {
  const bool learnable = skill.CanLearnSkill();
  // Full colour means the skill is learned or can be learned now. With 0 points left, a skill at
  // rank 1 stays coloured while an unlearned one turns grey even if its other conditions are met.
  const bool fullColour = (points > 0 && learnable) || skill.IsLearned();
  if (auto* button = icon.GetComponent<engine::ui::Button>()) {
    // Locked skills stay clickable so that their description and requirements can be read; only
    // the tint tells them apart.
    button->interactable = true;
    if (UINavigationManager* navigation = UINavigationManager::InstanceIfSet())
      button->colors.normalColor = skill.unlocked ? navigation->normalColor : navigation->disabledColor;
  }
  if (auto* image = icon.GetComponent<engine::ui::Image>()) {
    image->sprite = IconSprite(skill);
    const GuiManager* gui = GuiManager::InstanceIfSet();
    // A null material draws the icon in plain colour, which is also what happens when there is no
    // GUI manager to supply the grey one.
    image->material = fullColour || !gui ? nullptr : gui->grayScaleMaterial;
  }
  if (auto* rank = icon.GetComponentInChildren<engine::ui::Text>(true))
    rank->text = std::string(points > 0 && learnable ? "<color=#FFED4EFF>" : "<color=#FFFFFFFF>") +
                 std::to_string(skill.rank) + "/" + std::to_string(skill.maxRank) + "</color>";
  const bool inSlot = skill.slot != -1;
  // Active skills carry a single border, shown while the skill is in a slot. The borders further
  // down belong to the other icons, hence the return.
  if (skill.active) {
    if (fullColour) {
      EnableBorder(icon, "SelectionBorder", inSlot);
    } else if (engine::ui::Image* border = BorderImage(icon, "SelectionBorder")) {
      border->SetEnabled(false);
    } else {
      engine::Log::Error("NULL: " + icon.GetName());
    }
    return;
  }
  EnableBorder(icon, "ActiveBorder", fullColour && skill.active);
  EnableBorder(icon, "PassiveBorder", fullColour && skill.passive);
  EnableBorder(icon, "SelectedBorder", fullColour && inSlot);
}

std::vector<engine::SceneObject*> UISkillsPanel::TreeIcons() const {
  return {icon1_1.Get(), icon1_2.Get(), icon1_3.Get(), icon1_4.Get(), icon2_1.Get(), icon2_2.Get(),
          icon2_3.Get(), icon2_4.Get(), icon3_1.Get(), icon3_2.Get(), icon3_3.Get(), icon3_4.Get(),
          icon4_1.Get(), icon4_2.Get(), icon4_3.Get(), icon4_4.Get()};
}

bool UISkillsPanel::AnyDialogShown() const {
  // Tests the objects' own flags, unlike Shown, which also asks their parents: a dialog left open
  // beneath a hidden parent still counts here.
  const auto shown = [](const engine::SceneObject* o) { return o && o->activeSelf(); };
  return (buyResetDialog && shown(&buyResetDialog->sceneObject())) ||
         (notEnoughGemsDialog && shown(&notEnoughGemsDialog->sceneObject())) || shown(resetSkillsDialog.Get()) ||
         shown(slotSelectionPanel.Get());
}

void UISkillsPanel::UpdateTutorialHints() {
  PlayerSkills* tree = Tree();
  const bool wanted = LevelManager::IsStartLevel() && tree && tree->pointsToSpent > 0 && !AnyDialogShown();
  engine::ui::Button* plus = selectedSkillPlusButton.Get();
  engine::ui::Image* plusImage = plus ? plus->sceneObject().GetComponent<engine::ui::Image>() : nullptr;
  const std::vector<engine::SceneObject*> icons = TreeIcons();
  if (!wanted) {
    // This runs on each Update, so the hints are switched off once, on the change from wanted to
    // not wanted, and the flag then spares the loop over the icons.
    if (!tutorialHintsActive) return;
    tutorialHintsActive = false;
    TutorialHintPulse::SetVisible(plusImage, false);
    for (engine::SceneObject* icon : icons)
      if (icon) TutorialHintPulse::SetVisible(BorderImage(*icon, "NavigationBorder"), false);
    return;
  }
  tutorialHintsActive = true;
  CustomSkill* picked = selectedSkill.Get();
  // One step is pointed out at a time. If the picked skill can be raised and the plus button is
  // visible, only the plus pulses; otherwise the icons of learnable skills do.
  const bool plusPulses = picked && picked->CanLearnSkill() && plus && plus->sceneObject().activeInHierarchy();
  TutorialHintPulse::SetVisible(plusImage, plusPulses);
  const std::vector<CustomSkill*> treeSkills = TreeSkills();
  for (std::size_t i = 0; i < icons.size(); ++i)
    if (icons[i])
      TutorialHintPulse::SetVisible(BorderImage(*icons[i], "NavigationBorder"),
                                    !plusPulses && treeSkills[i] && treeSkills[i]->CanLearnSkill());
}

void UISkillsPanel::Update() {
  if (!initialized) return;
  UpdateTutorialHints();
  // Written on each Update and not just when a dialog opens or closes, so tab switching is free
  // again as soon as the last dialog is gone, whichever way it closed.
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->forbidTabSwitch = AnyDialogShown();
  const engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  currentNavigationSelectedObject = events ? events->currentSelectedGameObject() : nullptr;
  // The borders are redone only when the focus has moved, which saves walking over the icons and
  // slots on each Update.
  if (currentNavigationSelectedObject.Get() == lastNavigationSelectedObject.Get()) return;
  lastNavigationSelectedObject = currentNavigationSelectedObject.Get();
  ReloadNavigationBorder();
}

void UISkillsPanel::ReloadNavigationBorder() {
  // With nothing focused the pointer is null and matches no object in the list, so all the
  // navigation borders go off.
  const engine::SceneObject* focused = currentNavigationSelectedObject.Get();
  std::vector<engine::SceneObject*> marked = TreeIcons();
  for (UISkillsButton* slot : {skillSlot1.Get(), skillSlot2.Get(), skillSlot3.Get(), skillSlot4.Get(), skillSlot5.Get()})
    if (slot && slot->button) marked.push_back(&slot->button->sceneObject());
  for (engine::SceneObject* object : marked)
    if (object) EnableBorder(*object, "NavigationBorder", object == focused);
}

void UISkillsPanel::DialogResetShow() {
  if (UIBuyDescriptionDialog* dialog = buyResetDialog.Get())
    dialog->Show(RPGConst::GetResetSkillsGemCost(HeroLevel()), true);
}

void UISkillsPanel::DialogBuyReset() {
  // The price is worked out again at the moment of buying, by the same rule as in DialogResetShow,
  // so it follows the hero's current level.
  const std::int32_t price = RPGConst::GetResetSkillsGemCost(HeroLevel());
  const inventory::GemPayment paid =
      inventory::PayGems(price, GemPurpose::RESET_SKILL, buyResetDialog.Get(), notEnoughGemsDialog.Get());
  // A refused payment leaves before the skills are touched. Both a paid and a free reset go on,
  // and differ only in the reason given to the save.
  if (paid == inventory::GemPayment::Refused) return;
  MoneyReward();
  // Saving comes after the reward, so the stored hero already has the reset skills and empty
  // slots.
  if (GameManager::IsInstanceSet())
    GameManager::Instance().SavePlayerToSaveGame(paid == inventory::GemPayment::Free ? SaveReason::SKILLS_RESET_BOUGHT_CHEATS
                                                                                    : SaveReason::SKILLS_RESET_BOUGHT);
  if (UIBuyDescriptionDialog* dialog = buyResetDialog.Get()) dialog->Hide();
}

// 0 means no level stands in the way, which includes a skill at its last rank. The skill's own
// requirement is reported before the rank gates: if it asks for level 10 and the hero has 8, the
// answer is 10.
std::int32_t UISkillsPanel::PendingRequiredLevel(const CustomSkill* skill) {
  if (!skill || skill->rank >= skill->maxRank) return 0;
  const std::int32_t level = HeroLevel();
  if (level < skill->requiredPlayerLevel) return skill->requiredPlayerLevel;
  return NextRankGate(skill->rank, level);
}

void UISkillsPanel::ShowSkillInfo(CustomSkill* skill) {
  if (!skill) return;
  if (engine::ui::Text* hint = hintText.Get()) hint->sceneObject().SetActive(false);
  SetActive(selectedSkillPanel.Get(), true);
  // Must be set before UpdateButtons at the end, which decides from it on the plus and select
  // buttons and on the slots' borders.
  selectedSkill = skill;
  if (engine::ui::Image* icon = selectedSkillIcon.Get()) icon->sprite = IconSprite(*skill);
  if (engine::ui::Text* t = selectedSkillName.Get()) t->text = skill->NameText();
  if (engine::ui::Text* t = selectedSkillDescription.Get()) t->text = skill->DescriptionText();
  const std::string rank = std::to_string(skill->rank) + "/" + std::to_string(skill->maxRank);
  if (engine::ui::Text* t = selectedSkillRank.Get()) t->text = rank;
  if (engine::ui::Text* t = selectedSkillRankDescription.Get()) t->text = GetRankDescription(skill);
  ScrollRanksTo(0.0f);
  if (engine::ui::Text* t = selectedSkillCooldownText.Get()) {
    std::string line;
    // Passive skills and those without a cooldown get an empty line, which also clears the text of
    // the skill shown before. The number turns blue when an equipped item shortens cooldowns.
    if (skill->active && skill->CooldownAmount() > 0.0f) {
      const PlayerCharacter* hero = player.Get();
      const bool reduced = hero && hero->equipment &&
                           hero->equipment->HasEnchantedItemWithItemEffectEquipped(CustomItemEffect::COOLDOWN_REDUCTION);
      const std::string seconds = std::to_string(skill->Cooldown());
      line = WithNumber("main__tabs__skills__label__cooldown", reduced ? CustomTextUtils::Blue(seconds) : seconds);
    }
    t->text = line;
  }
  if (engine::ui::Text* t = selectedSkillEnergyRequiredText.Get())
    t->text = skill->active && skill->energyRequired > 0
                  ? WithNumber("main__tabs__skills__label__energy_cost", std::to_string(skill->energyRequired))
                  : "";
  // The label is for purely passive skills; one that is both active and passive shows nothing
  // here.
  if (engine::ui::Text* t = selectedSkillStatus.Get())
    t->text = !skill->active && skill->passive
                  ? "<color=#833F9EFF>" + TomeLocalization::GetTranslationText("main__tabs__skills__label__passive") + "</color>"
                  : "";
  if (engine::ui::Text* t = selectedSkillRequiredLevel.Get()) {
    const std::int32_t required = PendingRequiredLevel(skill);
    t->sceneObject().SetActive(required > 0);
    t->text = required > 0 ? TomeLocalization::GetTranslationText("main__tabs__skills__label__required_level") + ": " +
                                 std::to_string(required)
                           : "";
  }
  if (engine::ui::Text* t = selectedSkillRequiredSkill.Get()) {
    const PlayerSkills* tree = Tree();
    // A skill with no prerequisite is met at once. Otherwise the hero's rank in the other skill
    // must reach the required one, and without a tree it counts as not met.
    const bool met = skill->requiredPrerequisiteSkill == Skill::NONE ||
                     (tree && tree->GetSkillRank(skill->requiredPrerequisiteSkill) >= skill->requiredPrerequisiteRank);
    t->text = met ? ""
                  : TomeLocalization::GetTranslationText("main__tabs__skills__label__required_skill",
                                                         {skill->PrerequisiteNameText(), skill->requiredPrerequisiteRank});
  }
  UpdateButtons();
  // Two flags make MoveScrollBasedOnRank run twice, so that the second run can use the height the
  // list has after its new text is laid out.
  updateRankScrollBar = true;
  updateRankScrollBarNextFrame = true;
}

void UISkillsPanel::ScrollRanksTo(float height) {
  engine::Transform* content = rankScrollTransform.Get();
  if (!content) return;
  engine::Vec3 p = content->localPosition();
  p.y = height;
  content->SetLocalPosition(p);
}

void UISkillsPanel::MoveScrollBasedOnRank() {
  if (!updateRankScrollBar) return;
  // The first run clears only the next-frame flag and the second clears the other, after which the
  // list is left alone and the player can scroll freely.
  if (updateRankScrollBarNextFrame)
    updateRankScrollBarNextFrame = false;
  else
    updateRankScrollBar = false;
  const CustomSkill* skill = selectedSkill.Get();
  const engine::ui::RectTransform* rect = rankScrollRect.Get();
  if (!skill || !rect || !rankScrollTransform) return;
  const engine::Transform* parent = rect->transform().parent();
  const auto* parentRect = parent ? parent->sceneObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  // The part of the parent's height that the anchors span is the visible window; whatever the list
  // is taller than this can be scrolled.
  const float visible = (parentRect ? parentRect->rectSize().y : 0.0f) * (rect->anchorMax.y - rect->anchorMin.y);
  constexpr std::int32_t kFirstScrolledRank = 4;
  const bool scrolled = skill->rank >= kFirstScrolledRank && skill->maxRank > 0;
  // The offset grows with the rank: for a list 500 high in a window of 200, rank 4 of 5 gives (500
  // - 200) * 4 / 5 = 240. Below rank 4 the list stays at its top.
  ScrollRanksTo(scrolled ? (rect->rectSize().y - visible) * static_cast<float>(skill->rank) /
                               static_cast<float>(skill->maxRank)
                         : 0.0f);
}

std::string UISkillsPanel::GetRankDescription(CustomSkill* skill) {
  std::string text;
  for (std::int32_t r = 1; r <= skill->maxRank; ++r) text += GetRankText(skill, r);
  return text;
}

std::string UISkillsPanel::GetRankText(CustomSkill* skill, std::int32_t rank) {
  if (rank > skill->maxRank) return "";
  // The current rank and those the hero's level does not reach get a colour each. The others keep
  // the label's own, so the closing tag is added only if an opening one was.
  std::string colour;
  if (rank == skill->rank)
    colour = "<color=#9A8161FF>";
  else if (rank > skill->rank && OutOfReach(*skill, rank, HeroLevel()))
    colour = "<color=#6A6A6AFF>";
  std::string text = colour + TomeLocalization::GetTranslationText("main__tabs__skills__label__rank_" + std::to_string(rank)) +
                     ": " + skill->RankText(rank) + "\n";
  if (!colour.empty()) text += "</color>";
  return text;
}

std::string UISkillsPanel::GetCurrentRankText(CustomSkill* skill) {
  if (skill->rank == 0) return "";
  return "<color=#8E8E8EFF><color=#9A8161FF>" + TomeLocalization::GetTranslationText("main__tabs__skills__label__current_rank") +
         " " + std::to_string(skill->rank) + ":</color>\n" + skill->RankText(skill->rank) + "\n</color><size=15>\n</size>";
}

std::string UISkillsPanel::GetNextRankText(CustomSkill* skill) {
  // At the last rank there is no next one, and the text for rank + 1 must not be asked for.
  if (skill->rank >= skill->maxRank) return "";
  const char* key = skill->IsLearned() ? "main__tabs__skills__label__next_rank" : "main__tabs__skills__label__first_rank";
  return "<color=#8E8E8EFF><color=#9A8161FF>" + TomeLocalization::GetTranslationText(key) + ":</color>\n" +
         skill->RankText(skill->rank + 1) + "</color>\n";
}

void UISkillsPanel::AddSkillPoint() {
  CustomSkill* skill = selectedSkill.Get();
  PlayerSkills* tree = Tree();
  if (!skill || !tree) return;
  // Read before the flag is changed, as this alone tells the first point in a skill from later
  // ones; only the first offers an active skill a slot.
  const bool wasUnlocked = skill->unlocked;
  // Set before the tree is called, so any redraw the call sets off already sees the skill as
  // unlocked.
  skill->unlocked = true;
  tree->AddSkillPoint(skill);
  inventory::PlaySound("PLUS_BUTTON");
  ShowSkillInfo(skill);
  if (!wasUnlocked && skill->active) {
    // A newly learned active skill goes into a free slot by itself, and false keeps the focus
    // where it is. With all five taken, the player is asked which slot to give up.
    if (UISkillsButton* free = GetEmptySlot()) {
      SelectSlot(free->slot, false);
    } else {
      UpdateSkills();
      UpdateButtons();
      ShowSlotSelection();
      return;
    }
  }
  UpdateSkills();
  UpdateButtons();
  // The plus button is gone (the last rank, or the last point): the focus goes back to the icon.
  const engine::ui::Button* plus = selectedSkillPlusButton.Get();
  // The check relies on UpdateButtons just above having settled whether the plus button is still
  // visible. The remembered icon is cleared once used, so later calls do not pull the focus back
  // to it.
  engine::SceneObject* icon = lastSelectedSkillIcon.Get();
  if ((!plus || !plus->sceneObject().activeInHierarchy()) && icon) {
    if (UINavigationManager* navigation = UINavigationManager::InstanceIfSet()) {
      navigation->SetCurrentSelection(icon->GetComponent<engine::ui::Button>(), true);
      navigation->ScheduleUpdateAllNavigationNextFrame();
    }
    lastSelectedSkillIcon = nullptr;
  }
}

// Slots are numbered from 1. Any other number gives null, which SelectSlot takes as a reason to do
// nothing.
UISkillsButton* UISkillsPanel::GetSlotBySlot(std::int32_t slot) {
  switch (slot) {
    case 1: return skillSlot1.Get();
    case 2: return skillSlot2.Get();
    case 3: return skillSlot3.Get();
    case 4: return skillSlot4.Get();
    case 5: return skillSlot5.Get();
    default: return nullptr;
  }
}

UISkillsButton* UISkillsPanel::GetSlotBySkill(const CustomSkill* skill) {
  if (!skill) return nullptr;
  for (std::int32_t s = 1; s <= 5; ++s)
    if (UISkillsButton* b = GetSlotBySlot(s); b && b->skill.Get() == skill) return b;
  return nullptr;
}

// Phones fill the slots in reading order; elsewhere the slots nearest the keyboard hand first.
UISkillsButton* UISkillsPanel::GetEmptySlot() {
  static constexpr std::array<std::int32_t, 5> kMobile{1, 2, 3, 4, 5};
  static constexpr std::array<std::int32_t, 5> kDesktop{5, 4, 2, 1, 3};
  // The first empty slot in the order wins: off phones, with 5 and 4 taken, the next skill goes to
  // slot 2.
  for (std::int32_t s : CustomPlatformUtils::IsMobile() ? kMobile : kDesktop)
    if (UISkillsButton* b = GetSlotBySlot(s); b && !b->skill) return b;
  return nullptr;
}

void UISkillsPanel::SelectSlot(std::int32_t newSlotId, bool buttonClicked) {
  CustomSkill* picked = selectedSkill.Get();
  UISkillsButton* target = GetSlotBySlot(newSlotId);
  if (!picked || !picked->active || !target) return;
  UISkillsButton* old = GetSlotBySkill(picked);
  // If the picked skill sits in another slot and the target is taken, the two trade places: with A
  // in slot 1 and B in slot 2, moving A to slot 2 first puts B in slot 1 and then A in slot 2.
  if (target->skill && old) {
    // Equal skills mean the target is the slot the skill is already in. It is emptied first
    // because SetSkill with the skill it holds would clear it; this way the skill ends up where it
    // was.
    if (target->skill.Get() == old->skill.Get())
      old->UnsetSkill(true);
    else
      old->SetSkill(target->skill.Get());
  } else if (old) {
    // The old slot is emptied before the target is filled. The other way round, UnsetSkill would
    // write -1 over the slot number the skill had just received.
    old->UnsetSkill(true);
  }
  target->SetSkill(picked);
  if (buttonClicked && target->button && UINavigationManager::IsInstanceSet())
    UINavigationManager::Instance().SetCurrentSelection(target->button.Get(), true);
  UpdateSkills();
  // Lowered before the event is raised, so the slot buttons that listen stop blinking when they
  // work out their borders.
  showBlinkingBorder = false;
  if (PlayerSkills* tree = Tree()) tree->OnSkillSelected.Raise(tree);
}

void UISkillsPanel::ShowSlotSelection() {
  showBlinkingBorder = true;
  // Hides the object two levels above the points text, so the counter's surroundings go with it.
  // HideSlotSelection climbs the same two levels, and the two must stay alike if the layout
  // changes.
  if (engine::ui::Text* points = pointsToSpent.Get())
    if (engine::Transform* up = points->transform().parent(); up && up->parent()) up->parent()->sceneObject().SetActive(false);
  SetActive(slotSelectionPanel.Get(), true);
  if (selectedSkillSelectButton) selectedSkillSelectButton->sceneObject().SetActive(false);
  // Comes last because it reads whether the selection panel is showing, and refreshes the slots so
  // that they begin to blink.
  UpdateButtons();
}

void UISkillsPanel::HideSlotSelection() {
  showBlinkingBorder = false;
  // The panel is hidden before UpdateButtons runs; otherwise that would still find a choice going
  // on and keep the select and reset buttons hidden.
  SetActive(slotSelectionPanel.Get(), false);
  if (engine::ui::Text* points = pointsToSpent.Get())
    if (engine::Transform* up = points->transform().parent(); up && up->parent()) up->parent()->sceneObject().SetActive(true);
  const CustomSkill* picked = selectedSkill.Get();
  if (selectedSkillSelectButton)
    selectedSkillSelectButton->sceneObject().SetActive(picked && picked->unlocked && picked->active);
  UpdateButtons();
}

// Settles which buttons show from the current state alone, so it can be called after any change.
// Plus needs an unspent point and a skill that can be learned, select an unlocked active skill,
// reset at least one spent point; the last two also hide during a slot choice.
void UISkillsPanel::UpdateButtons() {
  PlayerSkills* tree = Tree();
  CustomSkill* picked = selectedSkill.Get();
  const bool choosing = Shown(slotSelectionPanel.Get());
  if (engine::ui::Button* plus = selectedSkillPlusButton.Get())
    plus->sceneObject().SetActive(tree && tree->pointsToSpent > 0 && picked && picked->CanLearnSkill());
  if (engine::ui::Button* select = selectedSkillSelectButton.Get())
    select->sceneObject().SetActive(picked && picked->unlocked && picked->active && !choosing);
  if (engine::ui::Button* reset = resetSkillsButton.Get())
    reset->sceneObject().SetActive(tree && tree->PointsSpent() > 0 && !choosing);
  for (std::int32_t s = 1; s <= 5; ++s)
    if (UISkillsButton* b = GetSlotBySlot(s)) b->UpdateButton(tree);
}

// ---- Gold reset dialog ----

PlayerCharacter* UIResetSkillsDialog::Hero() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  return player.Get();
}

void UIResetSkillsDialog::OnEnable() {
  Hero();
  // The price is fetched on each opening, before the two refreshes, since one prints it and the
  // other compares the hero's gold with it.
  if (UISkillsPanel* panel = parent.Get()) price = panel->ReloadPriceCalculation();
  RefreshReloadPrice();
  RefreshMoney();
  if (engine::ui::Button* watch = watchAddButton.Get()) watch->interactable = true;
  CustomAnalyticsSender::SendAdOffer("skills_reset");
  lastCheckOnlineTime = engine::Time::unscaledTime();
  retryCount = 0;
}

void UIResetSkillsDialog::RefreshReloadPrice() {
  if (engine::SceneObject* label = buyButtonText.Get())
    if (auto* args = label->GetComponentInChildren<TomeLocalizedTextArgs>(true)) args->SetArg(price, 0);
}

void UIResetSkillsDialog::RefreshMoney() {
  const PlayerCharacter* hero = Hero();
  // Without a hero or equipment the gold reads as 0, so the text still gets a value.
  const std::int64_t gold = hero && hero->equipment ? hero->equipment->money : 0;
  if (engine::ui::Text* t = moneyText.Get()) t->text = CustomTextUtils::GoldText(gold);
  // Having exactly the price is enough: with 500 gold and a price of 500 the button can be
  // pressed. ReloadForMoney applies the same limit.
  if (engine::ui::Button* buy = buyButton.Get()) buy->interactable = gold >= price;
}

bool UIResetSkillsDialog::ReloadForMoney() {
  PlayerCharacter* hero = Hero();
  PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr;
  UISkillsPanel* panel = parent.Get();
  // The button is greyed when short, but a stale press or a second tap must not buy on credit.
  if (!gear || !panel || gear->money < price) {
    // Draws the gold and the button again, so a press that came too late also corrects what the
    // dialog shows.
    RefreshMoney();
    return false;
  }
  inventory::PlaySound("MONEY_ACTION");
  // The gold is taken before the reset and the save comes after both, so the stored hero has paid
  // and has been reset. The check above keeps the sum from going below zero.
  gear->money -= price;
  panel->MoneyReward();
  panel->ReloadWindow();
  if (GameManager::IsInstanceSet()) GameManager::Instance().SavePlayerToSaveGame(SaveReason::SKILLS_RESET_BOUGHT);
  RefreshMoney();
  return true;
}

}  // namespace game
