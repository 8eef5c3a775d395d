// The skills tab: where a newly learned skill lands, slot swaps and emptying, the required-level
// line and rank colours of the info pane, the tree icons, the gold reset that must be paid in
// full and the gem reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/CustomSkill.h"
#include "combat/HeroSkillTrees.h"
#include "combat/PlayerSkills.h"
#include "engine/Engine.h"
#include "dungeon/LevelManager.h"
#include "engine/render/ShaderResources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/tests/GamePhraseTables.h"
#include "items/EquipmentKinds.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "platform/input/InputMapping.h"
#include "platform/services/DeviceFacts.h"
#include "session/GameData.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "types/Difficulty.h"
#include "types/ScopedConstantOverride.h"
#include "ui/framework/TutorialHintPulse.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "stats/PlayerLevel.h"
#include "stats/tests/StatTestScene.h"
#include "ui/screens/sheet/UISkillsMeleeButton.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/sheet/UISkillsPanel.h"
#include "ui/screens/sheet/CharacterSheetPages.h"

namespace game {
namespace {

// Seconds passed to StepFrames for one frame, both by the fixture and by the test at the end that
// builds its own scene.
constexpr float kFrame = 1.0f / 30.0f;

// A warden with a tree of four active skills and one passive, the skills tab with its five slot
// buttons (each with a button image, borders and a delete button) and the info pane's lines.
struct SkillsScene {
  // The initialisers below run in declaration order: hero comes out of scene, and tree is a
  // reference into hero. Keep these three members in this order, or the references bind to objects
  // that do not exist yet.
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  PlayerSkills& tree = *hero.skills;
  std::vector<CustomSkill*> actives;
  CustomSkill* passive = nullptr;
  UISkillsPanel* panel = nullptr;
  // Index and slot number differ by one: slots[0] is slot 1 and slots[4] is slot 5. The tests use
  // both forms, so slots[2] and SelectSlot(3, ...) mean the same button.
  std::vector<UISkillsButton*> slots;
  engine::ui::Text* requiredLevel = nullptr;
  engine::ui::Text* rankDescription = nullptr;
  engine::ui::Button* plus = nullptr;
  engine::ui::Button* select = nullptr;
  engine::SceneObject* choosing = nullptr;
  engine::SceneObject* pointsBlock = nullptr;

  // The scene and hero already exist when this body runs, but the profile is written before the
  // panel and its buttons are made. It goes in through a static accessor rather than into the
  // scene, so each SkillsScene sets it again, with Android unless told otherwise.
  explicit SkillsScene(platform::PlatformProfile profile = platform::PlatformProfile::Android) {
    platform::DeviceFacts::StandIn().profile = profile;
    // Fills block 1, positions 1 to 4, with ids 0 to 3; the passive takes id 4 in block 2. No rank
    // is given, so a test that needs a learned skill must learn it or set unlocked and rank
    // itself.
    for (int i = 0; i < 4; ++i) actives.push_back(&Place(1, i + 1, static_cast<Skill>(i), true));
    passive = &Place(2, 1, static_cast<Skill>(4), false);
    // GemReset::Price() asks for the cost at this same level 30, so the two numbers have to change
    // together.
    SetLevel(30);

    engine::SceneObject& root = Object("Skills tab", nullptr);
    // The tab stays inactive until all its references are filled in. Switching it on at the end
    // lets the panel and the buttons start with a complete set, so new wiring belongs before that
    // call.
    root.SetActive(false);
    panel = &root.AddComponent<UISkillsPanel>();
    for (int s = 1; s <= 5; ++s) {
      engine::SceneObject& b = Object("Slot " + std::to_string(s), &root);
      b.SetActive(false);
      auto& slot = b.AddComponent<UISkillsButton>();
      slot.slot = s;
      slot.skillsPanel = panel;
      // The picture and the clickable button sit on a child, not on the slot object itself. The
      // slot's button field is not assigned here although tests read it, so UISkillsButton has to
      // find it from this child.
      engine::SceneObject& face = Object("Face", &b);
      face.AddComponent<engine::ui::Image>();
      face.AddComponent<engine::ui::Button>();
      slot.selectionBorder = &Object("Selection", &b);
      slot.blinkingBorder = &Object("Blinking", &b);
      slot.deleteButton = &Object("Delete", &b);
      slots.push_back(&slot);
      b.SetActive(true);
    }
    // These assignments must match the numbers given in the loop: the button whose slot is 1 goes
    // to skillSlot1, and so on up to 5.
    panel->skillSlot1 = slots[0];
    panel->skillSlot2 = slots[1];
    panel->skillSlot3 = slots[2];
    panel->skillSlot4 = slots[3];
    panel->skillSlot5 = slots[4];
    panel->selectedSkillPanel = &Object("Info", &root);
    requiredLevel = &Object("Required level", panel->selectedSkillPanel.Get()).AddComponent<engine::ui::Text>();
    rankDescription = &Object("Ranks", panel->selectedSkillPanel.Get()).AddComponent<engine::ui::Text>();
    plus = &Object("Plus", panel->selectedSkillPanel.Get()).AddComponent<engine::ui::Button>();
    select = &Object("Select", panel->selectedSkillPanel.Get()).AddComponent<engine::ui::Button>();
    panel->selectedSkillRequiredLevel = requiredLevel;
    panel->selectedSkillRankDescription = rankDescription;
    panel->selectedSkillPlusButton = plus;
    panel->selectedSkillSelectButton = select;
    choosing = &Object("Choose a slot", &root);
    choosing->SetActive(false);
    panel->slotSelectionPanel = choosing;
    // The panel is never handed this block, just the text two levels below it (block, frame,
    // text). The full-slots test expects the block to be hidden, so the nesting depth is part of
    // what is tested and should not be flattened.
    pointsBlock = &Object("Points block", &root);
    engine::SceneObject& frame = Object("Points frame", pointsBlock);
    panel->pointsToSpent = &Object("Points", &frame).AddComponent<engine::ui::Text>();
    root.SetActive(true);
    Frames(1);
  }

  // A null parent leaves the object at the top level, which the tests use for dialogs, icons and
  // managers that live beside the tab.
  engine::SceneObject& Object(const std::string& name, engine::SceneObject* parent) {
    engine::SceneObject& o = scene.rt.CreateObject(name);
    if (parent) o.transform().SetParent(&parent->transform());
    return o;
  }
  // The skill is a component on the hero, and the tree is given a pointer to it. Placing a second
  // skill at a block and position already in use passes the tree the new one, while the earlier
  // component stays on the hero. The maximum rank of 7 is what the "1/7" texts and the scroll
  // share of rank / 7 rest on.
  CustomSkill& Place(int block, int position, Skill id, bool active) {
    CustomSkill& skill = hero.sceneObject().AddComponent<CustomSkill>();
    skill.id = id;
    skill.active = active;
    skill.passive = !active;
    skill.maxRank = 7;
    tree.SetBlockSkill(block, position, &skill);
    return skill;
  }
  void SetLevel(int level) { hero.Stats()->level->SetLevelValue(level); }
  void Frames(int n) { scene.rt.StepFrames(n, kFrame); }
  // Learns the skill through the info pane's plus button with one fresh point.
  void Learn(CustomSkill& skill) {
    // Sets the points to one rather than adding one, so points left from earlier are dropped. The
    // skill must be shown before AddSkillPoint, which takes no argument and works on the skill the
    // pane has picked.
    tree.pointsToSpent = 1;
    panel->ShowSkillInfo(&skill);
    panel->AddSkillPoint();
  }
  // The slot numbers the skills sit in, as the skills and the buttons both see them.
  std::vector<int> SlotsOf(const std::vector<CustomSkill*>& skills) const {
    // Looks each skill up among the buttons, with -1 when none holds it, and compares that with
    // the skill's own slot field. An unslotted skill must therefore read -1 on both sides. A
    // mismatch is reported without stopping, and the result keeps the order of the argument, so it
    // can be compared with a literal list.
    std::vector<int> out;
    for (const CustomSkill* s : skills) {
      int button = -1;
      for (const UISkillsButton* b : slots)
        if (b->skill.Get() == s) button = b->slot;
      EXPECT_EQ(button, s->slot) << "button and skill disagree";
      out.push_back(s->slot);
    }
    return out;
  }
};

TEST(SkillSlots, ANewActiveSkillLandsInThePlatformsFirstFreeSlot) {
  struct Case {
    platform::PlatformProfile profile;
    std::vector<int> taken;  // slots already holding other skills
    int expected;
  };
  // On the touch profiles the lowest free number wins: with 1 and 2 taken, slot 3. On the desktop
  // the rows show another order: 5 when all are free, 2 once 5 and 4 are taken, then 1, even
  // though slot 3 is still free in that last row.
  const std::vector<Case> cases = {
      {platform::PlatformProfile::Android, {}, 1},
      {platform::PlatformProfile::Android, {1, 2}, 3},
      {platform::PlatformProfile::IOS, {1}, 2},
      {platform::PlatformProfile::Desktop, {}, 5},
      {platform::PlatformProfile::Desktop, {5, 4}, 2},
      {platform::PlatformProfile::Desktop, {5, 4, 2}, 1},
  };
  for (const Case& c : cases) {
    SkillsScene w(c.profile);
    // SelectSlot places whatever selectedSkill points to, so the occupants are set directly
    // without being learned. They come from actives[1] onwards, because actives[0] is the skill to
    // be learned. With four actives, a row can name three taken slots at most.
    for (std::size_t i = 0; i < c.taken.size(); ++i) {
      w.panel->selectedSkill = w.actives[i + 1];
      w.panel->SelectSlot(c.taken[i], false);
    }
    w.Learn(*w.actives[0]);
    EXPECT_EQ(w.actives[0]->rank, 1);
    // SlotsOf also checks that the button agrees, so a skill that knows its slot while the button
    // is empty fails here too.
    EXPECT_EQ(w.SlotsOf({w.actives[0]}), std::vector<int>{c.expected}) << "case " << &c - cases.data();
    EXPECT_FALSE(w.choosing->activeSelf());
  }
}

TEST(SkillSlots, WithEverySlotFullTheSlotChoiceOpensWithBlinkingBorders) {
  SkillsScene w;
  // Four actives cannot fill five slots while one is kept back, so new skills are made with ids 6
  // to 10, clear of the fixture's 0 to 4. The fifth reuses position 1 of block 3, as the positions
  // used here run from 1 to 4. Rank and unlocked are set by hand, so the fillers cost no points.
  for (int s = 1; s <= 5; ++s) {
    CustomSkill& filler = w.Place(3, s <= 4 ? s : 1, static_cast<Skill>(5 + s), true);
    filler.unlocked = true;
    filler.rank = 1;
    w.panel->selectedSkill = &filler;
    w.panel->SelectSlot(s, false);
  }
  w.Learn(*w.actives[0]);
  // The rank is bought but the skill waits without a slot; -1 is the value for "in no slot".
  EXPECT_EQ(w.actives[0]->slot, -1);
  EXPECT_TRUE(w.choosing->activeSelf());
  EXPECT_FALSE(w.pointsBlock->activeSelf());
  EXPECT_FALSE(w.select->sceneObject().activeSelf());
  for (UISkillsButton* b : w.slots) EXPECT_TRUE(b->blinkingBorder->activeSelf()) << b->slot;

  // The waiting skill is still the picked one, so choosing a slot by number is enough to place it,
  // even though a filler holds slot 3. The choice also ends the blinking.
  w.panel->SelectSlot(3, true);
  EXPECT_EQ(w.actives[0]->slot, 3);
  EXPECT_FALSE(w.panel->showBlinkingBorder);
}

TEST(SkillSlots, AssigningMovesSwapsAndPushesOut) {
  SkillsScene w;
  CustomSkill* a = w.actives[0];
  CustomSkill* b = w.actives[1];
  // Picks the skill directly and then assigns it, skipping the info pane. The steps below build on
  // each other: each expected list depends on the assignments before it.
  auto assign = [&](CustomSkill* s, int slot) {
    w.panel->selectedSkill = s;
    w.panel->SelectSlot(slot, true);
  };
  assign(a, 1);
  assign(b, 2);
  assign(a, 1);  // the slot it already holds: stays
  EXPECT_EQ(w.SlotsOf({a, b}), (std::vector<int>{1, 2}));
  assign(a, 2);  // held by b: the two swap
  EXPECT_EQ(w.SlotsOf({a, b}), (std::vector<int>{2, 1}));
  assign(a, 4);  // to a free slot: moves
  EXPECT_EQ(w.SlotsOf({a, b}), (std::vector<int>{4, 1}));
  CustomSkill* c = w.actives[2];
  // The difference from the swap above is that c has no old slot to give in exchange, so b ends at
  // -1. Skill a in slot 4 is not touched.
  assign(c, 1);  // from nowhere onto b: b leaves every slot
  EXPECT_EQ(w.SlotsOf({a, b, c}), (std::vector<int>{4, -1, 1}));
  // Slot 1 carries the selection border because c was assigned last. Slot 4 still holds a, so it
  // offers deletion without being selected; slot 2 has been empty since a moved from it to slot 4,
  // so it offers none.
  EXPECT_TRUE(w.slots[0]->selectionBorder->activeSelf());
  EXPECT_FALSE(w.slots[3]->selectionBorder->activeSelf());
  EXPECT_TRUE(w.slots[3]->deleteButton->activeSelf());
  EXPECT_FALSE(w.slots[1]->deleteButton->activeSelf());
}

TEST(SkillSlots, TheSameSkillTwiceEmptiesTheButtonAndPassivesNeverEnter) {
  SkillsScene w;
  CustomSkill* a = w.actives[0];
  // Calls the button directly instead of going through the panel, so this checks the button's own
  // toggle: the first call fills slot 3, the second with the same skill empties it and resets the
  // skill's slot.
  w.slots[2]->SetSkill(a);
  EXPECT_EQ(a->slot, 3);
  w.slots[2]->SetSkill(a);
  EXPECT_EQ(a->slot, -1);
  EXPECT_EQ(w.slots[2]->skill.Get(), nullptr);
  // An emptied button keeps its Image component; it loses the sprite and fades to an alpha of
  // 0.15.
  const engine::ui::Image* face = w.slots[2]->button->sceneObject().GetComponent<engine::ui::Image>();
  EXPECT_EQ(face->sprite, nullptr);
  EXPECT_FLOAT_EQ(face->color.a, 0.15f);

  // Unlocked and at rank 1, the passive is learned like any other skill, so the refusal below
  // comes from its being passive and not from its being unlearned.
  w.passive->unlocked = true;
  w.passive->rank = 1;
  w.panel->ShowSkillInfo(w.passive);
  w.panel->SelectSlot(1, true);
  EXPECT_EQ(w.passive->slot, -1);
  EXPECT_FALSE(w.select->sceneObject().activeSelf());
  w.Learn(*w.passive);  // learning a passive never opens the slot choice
  EXPECT_FALSE(w.choosing->activeSelf());
}

TEST(SkillInfo, TheRequiredLevelLineAndRankColoursFollowTheHeroLevel) {
  struct Case {
    int level, rank, requiredPlayerLevel;
    std::string line;  // empty: hidden
    bool nextRankGrey;
  };
  // The level asked for belongs to the next rank: rank 4 needs 15, rank 5 needs 25, rank 6 needs
  // 50 and rank 7 needs 70. The rows sit one level below these limits, and for 15 and 70 also
  // exactly on them, where the line must vanish. An unlearned skill uses its own
  // requiredPlayerLevel instead, here 8 against a hero of level 5.
  const std::vector<Case> cases = {
      {14, 3, 0, "main__tabs__skills__label__required_level: 15", true},
      {15, 3, 0, "", false},
      {24, 4, 0, "main__tabs__skills__label__required_level: 25", true},
      {49, 5, 0, "main__tabs__skills__label__required_level: 50", true},
      {69, 6, 0, "main__tabs__skills__label__required_level: 70", true},
      {70, 6, 0, "", false},
      {5, 0, 8, "main__tabs__skills__label__required_level: 8", true},
      {99, 7, 0, "", false},  // maximum rank
  };
  for (const Case& c : cases) {
    SkillsScene w;
    w.SetLevel(c.level);
    CustomSkill& s = *w.actives[0];
    s.rank = c.rank;
    // Keeps the two fields consistent: a skill with a rank is unlocked, and rank 0 is not.
    s.unlocked = c.rank > 0;
    s.requiredPlayerLevel = c.requiredPlayerLevel;
    // With a point in hand, the plus button depends on the level and the rank alone, which is what
    // the last check of the loop relies on.
    w.tree.pointsToSpent = 1;
    w.panel->ShowSkillInfo(&s);
    const std::string where = "level " + std::to_string(c.level) + " rank " + std::to_string(c.rank);
    EXPECT_EQ(w.requiredLevel->sceneObject().activeSelf(), !c.line.empty()) << where;
    EXPECT_EQ(w.requiredLevel->text, c.line) << where;
    // At rank 7 this asks for the text of rank 8, beyond the maximum, and expects it not to start
    // with the grey tag.
    const std::string next = w.panel->GetRankText(&s, c.rank + 1);
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a "starts with" test; otherwise the result is npos.
    EXPECT_EQ(next.rfind("<color=#6A6A6AFF>", 0) == 0, c.nextRankGrey) << where;
    if (c.rank > 0) {
      EXPECT_EQ(w.panel->GetRankText(&s, c.rank).rfind("<color=#9A8161FF>", 0), 0u) << where;
    }
    // Two separate reasons hide the plus: a level that is too low, as with level 14 and rank 3,
    // and the maximum rank, as with level 99 and rank 7, where the required-level line is empty
    // too.
    EXPECT_EQ(w.plus->sceneObject().activeSelf(), c.line.empty() && c.rank < 7) << where;
  }
}

TEST(SkillInfo, TheResetButtonWaitsForASpentPointAndHidesWhileASlotIsChosen) {
  SkillsScene w;
  engine::ui::Button& reset = w.Object("Reset", nullptr).AddComponent<engine::ui::Button>();
  w.panel->resetSkillsButton = &reset;
  // The reset button is attached after the tab was switched on, so its state is brought up to date
  // by hand once. The later steps make no such call, because learning and opening or closing the
  // slot choice must refresh it themselves.
  w.panel->UpdateButtons();
  EXPECT_FALSE(reset.sceneObject().activeSelf()) << "nothing spent yet";
  w.Learn(*w.actives[0]);
  EXPECT_TRUE(reset.sceneObject().activeSelf());
  w.panel->ShowSlotSelection();
  EXPECT_FALSE(reset.sceneObject().activeSelf()) << "a slot is being chosen";
  w.panel->HideSlotSelection();
  EXPECT_TRUE(reset.sceneObject().activeSelf());
}

// The rank texts of a high-ranked skill are scrolled down by its share of the ranks, in the two
// frames after it is picked; the first ranks show from the top.
TEST(SkillInfo, TheRankTextsScrollToTheRanksShareFromRankFourOn) {
  // The text is 500 high with 100 visible, which leaves 400 to scroll. Rank 5 must end at 400 * 5
  // / 7, about 285.7, rank 4 at about 228.6 and rank 7 at the full 400, while rank 3 stays at 0.
  SkillsScene w;
  engine::SceneObject& frame = w.Object("Rank frame", w.panel->selectedSkillPanel.Get());
  frame.AddComponent<engine::ui::RectTransform>().SetSize({300, 200});
  engine::SceneObject& scroll = w.Object("Rank scroll", &frame);
  auto& rect = scroll.AddComponent<engine::ui::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0.5f};  // 100 of the frame's 200 are visible
  rect.offsetMin = {0, 0};
  rect.offsetMax = {0, 400};  // 500 high in all
  engine::Transform& content = w.rankDescription->transform();
  content.SetParent(&scroll.transform(), false);
  w.panel->rankScrollRect = &rect;
  w.panel->rankScrollTransform = &content;
  CustomSkill& s = *w.actives[0];
  s.unlocked = true;
  // The order mixes high and low ranks on purpose of the check: 3 follows 5, so a scroll offset
  // carried over from the skill shown before would be seen.
  for (const int rank : {5, 3, 7, 4}) {
    s.rank = rank;
    // An odd starting offset makes the jump back to 0 visible; from 0 the next check would pass
    // without any reset.
    content.SetLocalPosition({0, -9, 0});
    w.panel->ShowSkillInfo(&s);
    EXPECT_EQ(content.localPosition().y, 0.0f) << rank << ": back to the top at once";
    // The offset is applied over the following frames and not inside ShowSkillInfo. Once it is
    // done the panel must clear updateRankScrollBar.
    w.Frames(2);
    EXPECT_NEAR(content.localPosition().y, rank >= 4 ? 400.0f * rank / 7.0f : 0.0f, 1e-3f) << rank;
    EXPECT_FALSE(w.panel->updateRankScrollBar);
  }
}

// The gold reset dialog beside the skills tab, with the hero's gold and a learned, slotted tree.
struct GoldReset : ::testing::Test {
  SkillsScene w;
  UIResetSkillsDialog* dialog = nullptr;
  engine::ui::Button* buy = nullptr;

  // Learns the first three actives, which land in slots 1, 2 and 3 under the Android profile. The
  // fourth stays unlearned. The dialog is made inactive and wired, and first switched on by Open.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      w.tree.pointsToSpent = 1;
      w.panel->ShowSkillInfo(w.actives[i]);
      w.panel->AddSkillPoint();
    }
    engine::SceneObject& o = w.Object("Reset dialog", nullptr);
    o.SetActive(false);
    dialog = &o.AddComponent<UIResetSkillsDialog>();
    dialog->parent = w.panel;
    buy = &w.Object("Buy", &o).AddComponent<engine::ui::Button>();
    dialog->buyButton = buy;
  }
  // The gold must be set before the dialog is switched on, because opening works out the price and
  // whether the buy button can be pressed. It is switched off first so that a dialog already open
  // goes through its opening again.
  void Open(std::int64_t gold) {
    w.hero.equipment->money = gold;
    dialog->sceneObject().SetActive(false);
    dialog->sceneObject().SetActive(true);
  }
};

TEST_F(GoldReset, PaysTheLevelPriceAndEmptiesEverySlot) {
  Open(1000000);
  // With a price of zero the payment check below would prove nothing, so the test stops here in
  // that case.
  ASSERT_GT(dialog->price, 0);
  EXPECT_EQ(dialog->price, w.panel->ReloadPriceCalculation());
  EXPECT_TRUE(buy->interactable);
  EXPECT_TRUE(dialog->ReloadForMoney());
  EXPECT_EQ(w.hero.equipment->money, 1000000 - dialog->price);
  for (CustomSkill* s : w.actives) {
    EXPECT_EQ(s->rank, 0);
    EXPECT_EQ(s->slot, -1);
  }
  for (UISkillsButton* b : w.slots) EXPECT_EQ(b->skill.Get(), nullptr) << b->slot;
  // The reset gives back all the points of the hero's level, not just the three spent in SetUp,
  // which had overwritten pointsToSpent each time.
  EXPECT_EQ(w.tree.pointsToSpent, w.tree.SkillPointsAtCurrentLevel());
}

TEST_F(GoldReset, IsRefusedWithoutThePriceInHand) {
  // This first opening serves to read the price. The loop then tries no gold and one coin too few,
  // the largest amount that must still be refused.
  Open(0);
  const std::int32_t price = dialog->price;
  for (std::int64_t gold : {std::int64_t{0}, std::int64_t{price} - 1}) {
    Open(gold);
    EXPECT_FALSE(buy->interactable);
    EXPECT_FALSE(dialog->ReloadForMoney());
    EXPECT_EQ(w.hero.equipment->money, gold);
    // A refusal leaves gold, slots and ranks as they were, which is also why the same fixture can
    // go on to the next amount and then to the successful purchase.
    EXPECT_EQ(w.SlotsOf({w.actives[0], w.actives[1], w.actives[2]}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w.actives[0]->rank, 1);
  }
  Open(price);  // exactly the price is enough
  EXPECT_TRUE(buy->interactable);
  EXPECT_TRUE(dialog->ReloadForMoney());
  EXPECT_EQ(w.hero.equipment->money, 0);
}

TEST_F(GoldReset, ReopeningRecomputesThePriceFromTheCurrentLevel) {
  w.SetLevel(2);
  Open(0);
  const std::int32_t low = dialog->price;
  w.SetLevel(60);
  // Opening again after the level change is what recomputes the price; it must match the panel's
  // own calculation. The comparison with the low price allows equality, so two levels may cost the
  // same.
  Open(0);
  EXPECT_EQ(dialog->price, w.panel->ReloadPriceCalculation());
  EXPECT_GE(dialog->price, low);
}

TEST(SkillTree, IconsShowRanksColoursAndBordersOfTheirSkills) {
  SkillsScene w;
  // The panel is not given this manager, yet the greyed icon must end up with its
  // grayScaleMaterial, so the manager has to exist in the scene before UpdateSkills runs.
  GuiManager& gui = w.Object("GUI", nullptr).AddComponent<GuiManager>();
  gui.grayScaleMaterial = std::make_shared<engine::Material>("Greyscale");
  // Builds an icon as the panel reads it: picture and button on the icon itself, the rank text one
  // level further down inside a frame, and the borders as direct children found by name. The names
  // are therefore part of the contract.
  auto icon = [&](const std::string& name) -> engine::SceneObject& {
    engine::SceneObject& o = w.Object(name, nullptr);
    o.AddComponent<engine::ui::Image>();
    o.AddComponent<engine::ui::Button>();
    w.Object("Rank", &w.Object("Frame", &o)).AddComponent<engine::ui::Text>();
    for (const char* border : {"NavigationBorder", "ActiveBorder", "PassiveBorder", "SelectedBorder"})
      w.Object(border, &o).AddComponent<engine::ui::Image>();
    return o;
  };
  engine::SceneObject& learned = icon("Icon 1_1");
  engine::SceneObject& grey = icon("Icon 1_2");
  engine::SceneObject& passive = icon("Icon 2_1");
  // The other two icons get no SelectionBorder. The log check below expects exactly one error for
  // that, naming Icon 1_2, the other active skill, and none for the passive's Icon 2_1.
  w.Object("SelectionBorder", &learned).AddComponent<engine::ui::Image>();
  w.panel->icon1_1 = &learned;
  w.panel->icon1_2 = &grey;
  w.panel->icon2_1 = &passive;
  w.Learn(*w.actives[0]);  // lands in a slot
  // Without points nothing more can be learned, so the unlearned skills are drawn grey.
  w.tree.pointsToSpent = 0;
  // Capturing starts after the setup, so messages from building and learning do not count towards
  // the single error expected from UpdateSkills.
  engine::LogCapture log;
  w.panel->UpdateSkills();

  auto rank = [](engine::SceneObject& o) { return o.GetComponentInChildren<engine::ui::Text>(true)->text; };
  // Looks at direct children alone and compares names exactly. The answer is false for a disabled
  // border and also when no child has that name.
  auto border = [](engine::SceneObject& o, const std::string& name) {
    for (engine::Transform* c : o.transform().children())
      if (c->sceneObject().GetName() == name) return c->sceneObject().GetComponent<engine::ui::Image>()->enabled();
    return false;
  };
  EXPECT_EQ(rank(learned), "<color=#FFFFFFFF>1/7</color>");
  EXPECT_EQ(learned.GetComponent<engine::ui::Image>()->material, nullptr);
  EXPECT_TRUE(border(learned, "SelectionBorder"));
  EXPECT_EQ(grey.GetComponent<engine::ui::Image>()->material, gui.grayScaleMaterial);
  // Grey affects the look alone: the icon can still be pressed, so the skill's info stays within
  // reach.
  EXPECT_TRUE(grey.GetComponent<engine::ui::Button>()->interactable);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{"NULL: Icon 1_2"});
  EXPECT_FALSE(border(passive, "PassiveBorder"));  // greyed

  // With a point to spend, what can be learned lights up in the learnable colour.
  w.tree.pointsToSpent = 1;
  w.panel->UpdateSkills();
  // Whether the passive can be learned is decided by the skill itself, so the colour and border
  // checks apply when it agrees. A learnable passive at rank 0 of 7 then shows its passive border
  // and neither the active nor the selected one.
  if (w.passive->CanLearnSkill()) {
    EXPECT_EQ(rank(passive), "<color=#FFED4EFF>0/7</color>");
    EXPECT_TRUE(border(passive, "PassiveBorder"));
    EXPECT_FALSE(border(passive, "ActiveBorder"));
    EXPECT_FALSE(border(passive, "SelectedBorder"));
  }
}

// The gem reset of the skills tab, over the same learned and slotted tree.
struct GemReset : ::testing::Test {
  SkillsScene w;
  // Created from the scene inside w, so w has to stay declared above it.
  InAppPurchaseManager& store = w.scene.rt.CreateObject("Store").AddComponent<InAppPurchaseManager>();
  UIBuyDescriptionDialog* buy = nullptr;
  UINotEnoughGemsDialog* notEnough = nullptr;

  void SetUp() override {
    // Two learned skills take slots 1 and 2; the refusal test compares against exactly these.
    for (int i = 0; i < 2; ++i) w.Learn(*w.actives[i]);
    buy = &w.Object("Buy reset", nullptr).AddComponent<UIBuyDescriptionDialog>();
    notEnough = &w.Object("Not enough gems", nullptr).AddComponent<UINotEnoughGemsDialog>();
    buy->sceneObject().SetActive(false);
    notEnough->sceneObject().SetActive(false);
    w.panel->buyResetDialog = buy;
    w.panel->notEnoughGemsDialog = notEnough;
  }
  std::int32_t Price() const { return RPGConst::GetResetSkillsGemCost(30); }
};

TEST_F(GemReset, PaysTheGemsResetsAndEmptiesTheSlots) {
  ASSERT_GT(Price(), 0);
  // Five gems more than the price must leave 5, which shows that exactly the price is taken and
  // not the whole balance.
  store.SetCurrentGemCount(Price() + 5);
  w.panel->DialogResetShow();
  EXPECT_TRUE(buy->sceneObject().activeSelf());
  w.panel->DialogBuyReset();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 5);
  EXPECT_EQ(w.actives[0]->rank, 0);
  for (UISkillsButton* b : w.slots) EXPECT_EQ(b->skill.Get(), nullptr) << b->slot;
  EXPECT_FALSE(buy->sceneObject().activeSelf());
}

TEST_F(GemReset, TooFewGemsChangeNothing) {
  // Runs the refusal with purchases enabled and disabled. Enabled, the "not enough gems" dialog
  // opens in place of the buy dialog; disabled, the buy dialog opens and stays up after the failed
  // purchase. Gems, ranks and slots are unchanged in both.
  for (bool inapps : {true, false}) {
    SCOPED_TRACE(inapps);
    // Lives for one turn of the loop, so the constant goes back to its former value before the
    // next turn and after the test.
    ScopedConstantOverride purchases(CustomConstants::ENABLE_INAPPS, inapps);
    store.SetCurrentGemCount(Price() - 1);
    w.panel->DialogResetShow();
    w.panel->DialogBuyReset();
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), Price() - 1);
    EXPECT_EQ(w.actives[0]->rank, 1);
    EXPECT_EQ(w.SlotsOf({w.actives[0], w.actives[1]}), (std::vector<int>{1, 2}));
    EXPECT_EQ(buy->sceneObject().activeSelf(), !inapps);
    EXPECT_EQ(notEnough->sceneObject().activeSelf(), inapps);
    // Both dialogs are closed again so the second turn sees what it opened itself and nothing left
    // from the first.
    buy->sceneObject().SetActive(false);
    notEnough->sceneObject().SetActive(false);
  }
}

TEST(SkillsMeleeButton, ShowsTheMainWeaponAndKeepsItsPictureWithoutOne) {
  SkillsScene w;
  engine::SceneObject& o = w.Object("Melee picture", nullptr);
  o.SetActive(false);
  o.AddComponent<UISkillsMeleeButton>();
  engine::SceneObject& face = w.Object("Face", &o);
  engine::ui::Image& image = face.AddComponent<engine::ui::Image>();
  face.AddComponent<engine::ui::Button>();
  o.SetActive(true);  // no weapon ever: no picture
  EXPECT_FALSE(image.enabled());

  auto axe = std::make_shared<CustomWeapon>();
  axe->icon = "axe";
  w.hero.equipment->mainWeapon = axe;
  // The button takes its picture when it is switched on, so after each change of weapon it is
  // switched off and on again. The sprite is recognised by its name, which equals the weapon's
  // icon.
  o.SetActive(false);
  o.SetActive(true);
  ASSERT_NE(image.sprite, nullptr);
  EXPECT_EQ(image.sprite->GetName(), "axe");
  EXPECT_TRUE(image.enabled());

  w.hero.equipment->mainWeapon = nullptr;  // taken off: the picture stays
  o.SetActive(false);
  o.SetActive(true);
  ASSERT_NE(image.sprite, nullptr);
  EXPECT_EQ(image.sprite->GetName(), "axe");
}

TEST(SkillsTab, TheFocusedIconOrSlotShowsItsNavigationBorderAndADialogLocksTheTabs) {
  SkillsScene w;
  auto& events = w.scene.rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
  GuiManager& gui = w.Object("GUI", nullptr).AddComponent<GuiManager>();
  engine::SceneObject& icon = w.Object("Icon 1_1", nullptr);
  icon.AddComponent<engine::ui::Button>();
  engine::ui::Image& iconBorder = w.Object("NavigationBorder", &icon).AddComponent<engine::ui::Image>();
  w.panel->icon1_1 = &icon;
  // The slot's focus target is the child that carries the Button, not the slot object, so the
  // navigation border has to be attached there.
  engine::SceneObject& face = w.slots[0]->button->sceneObject();
  engine::ui::Image& slotBorder = w.Object("NavigationBorder", &face).AddComponent<engine::ui::Image>();

  // The borders follow the event system's selection in the frame update, so a frame must pass
  // before each check. Moving the focus also has to switch the previous border off.
  events.SetSelectedGameObject(&icon);
  w.Frames(1);
  EXPECT_TRUE(iconBorder.enabled());
  EXPECT_FALSE(slotBorder.enabled());
  events.SetSelectedGameObject(&face);
  w.Frames(1);
  EXPECT_FALSE(iconBorder.enabled());
  EXPECT_TRUE(slotBorder.enabled());

  EXPECT_FALSE(gui.forbidTabSwitch);
  // Switches the object on directly instead of calling ShowSlotSelection: the panel must derive
  // the tab lock from whether the choice is active, frame by frame, and release it the same way.
  w.choosing->SetActive(true);  // the slot choice is up
  w.Frames(1);
  EXPECT_TRUE(gui.forbidTabSwitch);
  w.choosing->SetActive(false);
  w.Frames(1);
  EXPECT_FALSE(gui.forbidTabSwitch);
}

// Learned from the pane a tree icon opened, the skill hands the focus back to that icon once the
// plus button is gone (the last point spent); while points are left the focus stays.
TEST(SkillsTab, LearningTheLastPointGivesTheFocusBackToTheTreeIcon) {
  SkillsScene w;
  w.scene.rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
  UINavigationManager& navigation = w.Object("Navigation", nullptr).AddComponent<UINavigationManager>();
  platform::InputSystem::Get().ConnectJoystick("Pad");  // focus is kept under a gamepad only
  engine::SceneObject& icon = w.Object("Icon 1_1", nullptr);
  engine::ui::Button& iconButton = icon.AddComponent<engine::ui::Button>();
  // Takes the place of the first active in the tree. Being passive, it goes into no slot and opens
  // no slot choice when learned, so nothing else competes for the focus.
  CustomSkill& skill = w.Place(1, 1, Skill::WARDEN__SHOCKWAVE, false);
  w.SetLevel(30);
  // Two points give one purchase that leaves the plus button in place and one that removes it, the
  // two cases compared below.
  w.tree.pointsToSpent = 2;
  w.panel->ShowSkillInfo(&skill);
  // Set after ShowSkillInfo, so the remembered icon stands when AddSkillPoint runs. It must
  // survive the first purchase and be cleared once the focus has gone back to it.
  w.panel->lastSelectedSkillIcon = &icon;  // as the icon's click leaves it
  w.panel->AddSkillPoint();
  EXPECT_NE(navigation.lastSetCurrentSelection.Get(), &iconButton) << "a point is left: the plus stays";
  EXPECT_EQ(w.panel->lastSelectedSkillIcon.Get(), &icon);
  w.panel->AddSkillPoint();
  EXPECT_EQ(navigation.lastSetCurrentSelection.Get(), &iconButton);
  EXPECT_FALSE(w.panel->lastSelectedSkillIcon);
}

TEST(SkillsTab, OnTheStartLevelLearnableSkillsPulseUntilThePointsAreSpent) {
  SkillsScene w;
  // The pulse looks its shader up by this name, so it is registered before a frame can start the
  // hints.
  engine::ShaderResources::Current().Register(TutorialHintPulse::kShaderName);
  LevelManager& levels = w.scene.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  levels.difficultySettings.push_back({Difficulty::NORMAL, 1.0f, 1.0f, 1.0f});
  levels.currentDifficulty = Difficulty::NORMAL;
  levels.currentLocation = CustomLocation::DUNGEON;
  levels.currentFloor = DungeonFloor::TUTORIAL;
  engine::ui::Image* borders[2] = {};
  engine::SceneObject* icons[2] = {&w.Object("Icon 1_1", nullptr), &w.Object("Icon 1_2", nullptr)};
  // The pulse of a tree icon sits on its NavigationBorder child, as the component check below
  // shows, while the plus button pulses on its own object and therefore needs an Image there.
  for (int i = 0; i < 2; ++i) {
    icons[i]->AddComponent<engine::ui::Button>();
    borders[i] = &w.Object("NavigationBorder", icons[i]).AddComponent<engine::ui::Image>();
  }
  w.panel->icon1_1 = icons[0];
  w.panel->icon1_2 = icons[1];
  w.plus->sceneObject().AddComponent<engine::ui::Image>();
  w.tree.pointsToSpent = 1;
  ASSERT_TRUE(w.actives[0]->CanLearnSkill());
  // Just two icons are wired to the panel, so at most two can pulse. The first is asserted to be
  // learnable; the second counts if its own rules allow it, which makes the total 1 or 2.
  const int learnable = 1 + (w.actives[1]->CanLearnSkill() ? 1 : 0);
  w.Frames(1);
  EXPECT_TRUE(w.panel->tutorialHintsActive);
  EXPECT_EQ(TutorialHintPulse::activePulseCount(), learnable);  // the icons, no skill picked
  EXPECT_NE(borders[0]->sceneObject().GetComponent<TutorialHintPulse>(), nullptr);

  w.panel->ShowSkillInfo(w.actives[0]);  // picked and learnable: only the plus button pulses
  w.Frames(1);
  EXPECT_EQ(TutorialHintPulse::activePulseCount(), 1);
  ASSERT_NE(w.plus->sceneObject().GetComponent<TutorialHintPulse>(), nullptr);
  EXPECT_TRUE(w.plus->sceneObject().GetComponent<TutorialHintPulse>()->countedAsActive);

  w.choosing->SetActive(true);  // a dialog over the tab: nothing pulses
  w.Frames(1);
  EXPECT_FALSE(w.panel->tutorialHintsActive);
  EXPECT_EQ(TutorialHintPulse::activePulseCount(), 0);
  w.choosing->SetActive(false);
  // The dialog is closed again in the same step, so this time the lack of points is what keeps the
  // pulses off.
  w.tree.pointsToSpent = 0;
  w.Frames(1);
  EXPECT_EQ(TutorialHintPulse::activePulseCount(), 0);

  // Points and a closed dialog are both restored, which leaves the floor as the one condition that
  // differs from the pulsing case.
  levels.currentFloor = DungeonFloor::MINES_2;  // elsewhere: never
  w.tree.pointsToSpent = 1;
  w.Frames(1);
  EXPECT_EQ(TutorialHintPulse::activePulseCount(), 0);
}

// The skills tab as the gameplay scene lays it out, over the game's Warden tree: a click on a tree
// icon shows the skill's name, its description with the skill's numbers and its rank lines, in
// each language the game ships.
TEST(SkillsTab, AClickedTreeIconShowsTheSkillsNameDescriptionAndRanksInTheGamesWords) {
  struct Case {
    const char* language;
    // A pointer to member lets a row name which icon field of the panel to click; it is resolved
    // against the panel built in each turn.
    engine::Ref<engine::SceneObject> UISkillsPanel::*icon;
    const char* name;
    const char* inDescription;  // a number of the skill at its first rank, as the text writes it
    const char* inRanks;
  };
  // The German rows expect a space before the percent sign and the English ones do not, so the
  // numbers must be formatted by language and not just placed into translated text.
  const Case cases[] = {
      {"English", &UISkillsPanel::icon1_1, "Whirlwind", "75% of your melee damage", "75% damage, 60 energy"},
      {"English", &UISkillsPanel::icon1_2, "Berserk", "full bonus of 10%", "up to +30% critical chance"},
      {"German", &UISkillsPanel::icon1_1, "Wirbelwind", "75 % deines Nahkampfschadens", "75 % Schaden, 60 Energie"},
      {"German", &UISkillsPanel::icon1_2, "Berserker", "vollen Bonus von 10 %", "bis zu +30 % kritische Trefferchance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.name);
    test::StatScene scene;
    // The phrases are loaded before the tree and the panel are built, so the names and texts are
    // available from the start. This test uses the game's own builders instead of SkillsScene with
    // its bare skills.
    test::LoadGamePhrases(scene.rt, c.language);
    WardenCharacter& hero = scene.AddHero<WardenCharacter>();
    HeroSkillTrees::ForRuntime().Build(hero, *hero.skills, CharacterClass::WARDEN);
    UISkillsPanel& panel = AddSkillsPanel(scene.rt.CreateObject("SkillsTabContent"));
    scene.rt.StepFrames(1, kFrame);
    engine::SceneObject* icon = (panel.*c.icon).Get();
    ASSERT_NE(icon, nullptr);
    icon->GetComponent<engine::ui::Button>()->Click();
    scene.rt.StepFrames(1, kFrame);
    ASSERT_TRUE(panel.selectedSkillPanel->activeSelf());
    EXPECT_EQ(panel.selectedSkillName->text, c.name);
    const std::string& description = panel.selectedSkillDescription->text;
    EXPECT_TRUE(test::Readable(description));
    EXPECT_NE(description.find(c.inDescription), std::string::npos) << description;
    const std::string& ranks = panel.selectedSkillRankDescription->text;
    // Phrase keys join their parts with a double underscore, as in main__tabs__skills, so finding
    // one here means that a key was shown without being translated.
    EXPECT_EQ(ranks.find("__"), std::string::npos) << ranks;
    EXPECT_NE(ranks.find(c.inRanks), std::string::npos) << ranks;
  }
}

}  // namespace
}  // namespace game
