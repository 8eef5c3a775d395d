// The stat points of the character tab and the critical-chance read-out: base and green totals,
// the add buttons, the reset price, the real-time notice, the tooltips and booster mark on opening,
// and the tiers of a chance above 75.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/CustomTextUtils.h"
#include "items/CustomItemGenerator.h"
#include "stats/CriticalChance.h"
#include "stats/PlayerLevel.h"
#include "stats/RPGStatModifier.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "stats/tests/StatTestScene.h"
#include "ui/framework/TextWidgets.h"
#include "ui/screens/sheet/UIStatsPanel.h"

namespace game {
namespace {

// A tenth of a second per frame, which the three-second notice test relies on for its frame
// counts.
constexpr float kFrame = 0.1f;

// A warden with a character tab holding the texts, add buttons, notice and next-level object the
// tests read. The references at the top depend on scene being declared first.
struct StatsScene {
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  PlayerStats& stats = *hero.Stats();
  UIStatsPanel* panel = nullptr;
  engine::ui::Text* strength = nullptr;
  engine::ui::Text* points = nullptr;
  std::vector<engine::ui::Button*> adds;
  engine::SceneObject* notice = nullptr;
  engine::SceneObject* nextLevel = nullptr;

  StatsScene() {
    scene.rt.StepFrames(1, kFrame);
    engine::SceneObject& root = scene.rt.CreateObject("Character tab");
    // Kept inactive while the fields are filled in, so the panel starts with all of them when the
    // root is switched on. The hero has already had one frame by then.
    root.SetActive(false);
    panel = &root.AddComponent<UIStatsPanel>();
    auto child = [&](const std::string& name) -> engine::SceneObject& {
      engine::SceneObject& o = scene.rt.CreateObject(name);
      o.transform().SetParent(&root.transform());
      return o;
    };
    strength = &child("Strength").AddComponent<engine::ui::Text>();
    points = &child("Points").AddComponent<engine::ui::Text>();
    panel->strengthValue = strength;
    panel->pointsToSpent = points;
    // The order of adds is strength, dexterity, vitality, intelligence, and the assignments below
    // depend on it.
    for (const char* name : {"Add strength", "Add dexterity", "Add vitality", "Add intelligence"})
      adds.push_back(&child(name).AddComponent<engine::ui::Button>());
    panel->strengthAddButton = adds[0];
    panel->dexterityAddButton = adds[1];
    panel->vitalityAddButton = adds[2];
    panel->intelligenceAddButton = adds[3];
    notice = &child("Items taken off");
    notice->SetActive(false);
    panel->unusableItemsDialog = notice;
    nextLevel = &child("Next level");
    panel->nextLevelObject = nextLevel;
    root.SetActive(true);
    Frames(1);
  }
  void Frames(int n) { scene.rt.StepFrames(n, kFrame); }
};

TEST(StatsPanel, ElixirsCountAsBaseAndItemsShowAsAGreenTotal) {
  StatsScene w;
  Strength& s = *w.stats.StrengthStat();
  const std::int32_t base = s.StatBaseValue();
  w.panel->UpdateStats();
  EXPECT_EQ(w.strength->text, std::to_string(base));

  ASSERT_TRUE(w.stats.IncreasePermanentStatElixirBonus(RPGStatType::Strength));
  w.panel->UpdateStats();
  EXPECT_EQ(w.strength->text, std::to_string(base + 1)) << "an elixir alone shows one number";

  // The elixir has raised the base to base + 1; the item modifier adds 4, so the green total is
  // base + 5. With a base of 10 the text would show 11 and a green 15.
  s.AddModifier(std::make_shared<RPGStatModTotalAdd>(4.0f));
  s.UpdateModifiers();
  w.panel->UpdateStats();
  EXPECT_EQ(w.strength->text, std::to_string(base + 1) + " (<color=#008000ff>" + std::to_string(base + 5) + "</color>)");
}

TEST(StatsPanel, AddButtonsFollowThePointsAndIntelligenceAlsoGivesEnergy) {
  StatsScene w;
  w.stats.pointsToSpent = 0;
  w.panel->UpdateStats();
  for (const engine::ui::Button* b : w.adds) {
    EXPECT_FALSE(b->sceneObject().activeSelf());
    EXPECT_FALSE(b->interactable);
  }
  w.stats.pointsToSpent = 1;
  Energy& energy = *w.stats.EnergyStat();
  // Starting from zero makes the one energy gained with the intelligence point show up exactly.
  energy.SetStatCurrentValue(0);
  const std::int32_t intelligence = w.stats.IntelligenceStat()->StatBaseValue();
  w.panel->IncreaseIntelligence();
  EXPECT_EQ(w.stats.IntelligenceStat()->StatBaseValue(), intelligence + 1);
  EXPECT_EQ(energy.StatCurrentValue(), 1);
  EXPECT_EQ(w.points->text, "0");
  for (const engine::ui::Button* b : w.adds) EXPECT_FALSE(b->sceneObject().activeSelf());
  // The energy must depend on a point really being spent; otherwise pressing on without points
  // would refill it.
  w.panel->IncreaseIntelligence();  // no point left: nothing, and no free energy
  EXPECT_EQ(energy.StatCurrentValue(), 1);
}

TEST(StatsPanel, TheResetPriceAndTheMaximumLevel) {
  StatsScene w;
  w.stats.level->SetLevelValue(20);
  const CustomRarity rarity = CustomItemGenerator::GetStaticRarity(20);
  // The price is 60 percent of the item price for the rarity of level 20, cut down to a whole
  // number. The cast order repeats a float multiplication followed by truncation, so the results
  // match exactly.
  EXPECT_EQ(w.panel->ReloadPriceCalculation(),
            static_cast<std::int32_t>(static_cast<float>(CustomItemGenerator::GetItemPricePerRarity(rarity)) * 0.6f));
  w.panel->UpdateStats();
  EXPECT_TRUE(w.nextLevel->activeSelf());
  // At the highest level there is nothing further to reach, so the next-level object is hidden.
  w.stats.level->SetLevelValue(w.stats.level->LevelMax());
  w.panel->UpdateStats();
  EXPECT_FALSE(w.nextLevel->activeSelf());
}

TEST(StatsPanel, TheTakenOffNoticeStaysThreeSecondsOfRealTimeWhilePaused) {
  StatsScene w;
  // Game time stands still, so the notice can run out only by real time. At 0.1 seconds a frame,
  // 29 frames make 2.9 seconds and it is still up; two more make 3.1 and it is gone. The exact 3.0
  // is left out, where rounding could decide.
  w.scene.rt.SetTimeScale(0.0f);
  w.panel->ShowUnusableItemsDialog();
  EXPECT_TRUE(w.notice->activeSelf());
  w.Frames(29);
  EXPECT_TRUE(w.notice->activeSelf());
  w.Frames(2);
  EXPECT_FALSE(w.notice->activeSelf());
}

TEST(StatsPanel, OpeningHidesTheTooltipsAndTheBoosterMarkFollowsTheBooster) {
  StatsScene w;
  InAppPurchaseManager& store = w.scene.rt.CreateObject("Store").AddComponent<InAppPurchaseManager>();
  // Marks the cached booster state as current, so the value set in the loop below is the one the
  // panel reads.
  store.boosterRefreshCacheRequired = false;
  engine::SceneObject& booster = w.scene.rt.CreateObject("Booster");
  w.panel->boosterImage = &booster;
  std::vector<engine::SceneObject*> tips;
  // Goes over the addresses of the panel's four tooltip fields, so each gets a script with a
  // tooltip object of its own.
  for (engine::Ref<TooltipScript>* field : {&w.panel->tooltipStrength, &w.panel->tooltipDexterity,
                                            &w.panel->tooltipIntelligence, &w.panel->tooltipVitality}) {
    TooltipScript& tip = w.scene.rt.CreateObject("Attribute").AddComponent<TooltipScript>();
    tip.tooltip = &w.scene.rt.CreateObject("Tooltip");
    *field = &tip;
    tips.push_back(tip.tooltip.Get());
  }
  for (const bool active : {true, false}) {
    store.boosterActiveCached = active;
    // The tooltips are opened first, so that finding them closed after the panel is switched off
    // and on shows that opening it hid them.
    for (engine::SceneObject* tip : tips) tip->SetActive(true);
    w.panel->sceneObject().SetActive(false);
    w.panel->sceneObject().SetActive(true);
    for (const engine::SceneObject* tip : tips) EXPECT_FALSE(tip->activeSelf());
    EXPECT_EQ(booster.activeSelf(), active);
  }
}

TEST(CriticalReadout, AChanceAboveTheFirstTierSplitsIntoColouredTiers) {
  const engine::Color normal{1, 1, 1, 1}, modified{0, 1, 0, 1}, limit{1, 0, 0, 1};
  auto tag = [](const std::string& text, engine::Color c) { return CustomTextUtils::Color(text, c); };
  struct Case {
    int value;
    bool withModifier;
    std::vector<std::pair<std::string, engine::Color>> tiers;
  };
  // The value is cut into pieces of 75 in the limit colour, with the rest last: 200 gives 75, 75
  // and 50. An exact multiple has no rest, so 225 gives three pieces and no "0 %". The modified
  // colour applies to the rest alone, as the two rows for 100 show.
  const std::vector<Case> cases = {
      {40, false, {{"40 %", normal}}},
      {40, true, {{"40 %", modified}}},
      {75, false, {{"75 %", limit}}},
      {100, false, {{"75 %", limit}, {"25 %", normal}}},
      {100, true, {{"75 %", limit}, {"25 %", modified}}},
      {200, false, {{"75 %", limit}, {"75 %", limit}, {"50 %", normal}}},
      {225, false, {{"75 %", limit}, {"75 %", limit}, {"75 %", limit}}},
  };
  for (const Case& c : cases) {
    test::StatScene scene;
    WardenCharacter& hero = scene.AddHero<WardenCharacter>();
    scene.rt.StepFrames(1, kFrame);
    CriticalChance& chance = *hero.Stats()->CriticalChanceStat();
    chance.ClearModifiers();
    chance.SetStatBaseValue(0);
    chance.UpdateModifiers();
    // With no modifiers and a base of 0, what remains is the part that comes from another stat. It
    // is subtracted below so that the total hits the row's value: for 100 with a modifier and a
    // share of 5, the base is 94, and 94 + 5 + 1 = 100.
    const int linked = chance.Value();  // the dexterity's share
    chance.SetStatBaseValue((c.withModifier ? c.value - 1 : c.value) - linked);
    if (c.withModifier) chance.AddModifier(std::make_shared<RPGStatModTotalAdd>(1.0f));
    chance.UpdateModifiers();
    // Stops if the setup missed the intended chance, as the text comparison would then be about
    // another number.
    ASSERT_EQ(chance.Value(), c.value);
    std::string expected;
    for (const auto& [text, colour] : c.tiers)
      expected += (expected.empty() ? "" : ", ") + tag(text, colour);
    EXPECT_EQ(CriticalChanceTiersText(chance, normal, modified, limit), expected) << c.value;
  }
}

}  // namespace
}  // namespace game
