// The character tab's read-out: each value with its colour (normal, changed by bonuses, at its
// limit), the bare-hand melee range, the armour cap and the maximum level, redrawn on the hero's
// changes while the tab is hidden too.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/NetworkReachability.h"
#include "stats/Health.h"
#include "stats/PlayerLevel.h"
#include "stats/RPGStatModifier.h"
#include "stats/StatClasses.h"
#include "stats/tests/StatTestScene.h"
#include "ui/screens/sheet/UIInfoPanel.h"

namespace game {
namespace {

// Drives a character panel in a small engine scene and compares its text, colours and sub-panels
// with the hero's live stats. A fixture builds the hero, the services and the panel, and activates
// the panel last, so its first values can be checked with no further call. One test then changes
// stats and calls the refresh itself. The other hides the panel and makes no refresh call, so the
// new text there has to come from the stat changes themselves.
constexpr float kFrame = 0.1f;
// Three different colours, so a comparison tells exactly which state the panel chose.
const engine::Color kNormal{1, 1, 1, 1}, kModified{0, 1, 0, 1}, kLimit{1, 0, 0, 1};

// Members initialise in declaration order, and later ones use earlier ones: the hero needs the
// scene, the stats need the hero, and the panel needs its root. Keep that order when adding
// members.
struct Readout {
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  PlayerStats& stats = *hero.Stats();
  // What magic find asks: the booster, remote configuration and the network.
  InAppPurchaseManager& store = scene.rt.CreateObject("Store").AddComponent<InAppPurchaseManager>();
  RemoteConfigManager& remote = scene.rt.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
  platform::NetworkReachabilityVerifier& network =
      scene.rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();
  engine::SceneObject& root = Inactive("Character tab");
  UIInfoPanel& panel = root.AddComponent<UIInfoPanel>();

  // Switches the object off before the caller adds components, so the panel is added under an
  // inactive root and can be given its fields first.
  engine::SceneObject& Inactive(const char* name) {
    engine::SceneObject& o = scene.rt.CreateObject(name);
    o.SetActive(false);
    return o;
  }

  // Parents the new text to the still inactive root and stores it in the panel's own field, which
  // is passed by reference.
  engine::ui::Text* Text(engine::Ref<engine::ui::Text>& field) {
    engine::SceneObject& o = scene.rt.CreateObject("Value");
    o.transform().SetParent(&root.transform());
    field = &o.AddComponent<engine::ui::Text>();
    return field.Get();
  }
  Readout() {
    store.boosterRefreshCacheRequired = false;  // no booster
    store.boosterActiveCached = false;
    scene.rt.StepFrames(1, kFrame);
    panel.normalTextColor = kNormal;
    panel.modifiedTextColor = kModified;
    panel.limitReachedTextColor = kLimit;
    // The braced list holds pointers to the fields, so each pass fills the panel's member and not
    // a copy.
    for (auto* field : {&panel.playerNameValue, &panel.levelValue, &panel.healthValue, &panel.meleeDamageRangeValue,
                        &panel.rangedDamageRangeValue, &panel.rangedDamageLabel, &panel.physicalValue,
                        &panel.magicFindValue, &panel.goldFindValue, &panel.experienceValue})
      Text(*field);
    panel.experiencePanel = &scene.rt.CreateObject("Experience");
    panel.nextLevelPanel = &scene.rt.CreateObject("Next level");
    hero.name = "Hero";
    // Comes last: the first checks read the texts without calling UpdateStats, so the colours,
    // text fields and hero name must be in place by now.
    root.SetActive(true);
  }
};

TEST(CharacterReadout, ValuesAndTheirColours) {
  Readout r;
  EXPECT_EQ(r.panel.playerNameValue->text, "Hero");
  EXPECT_EQ(r.panel.rangedDamageLabel->text, "main__tabs__character__label__ranged_damage");
  Health& health = *r.stats.HealthStat();
  EXPECT_EQ(r.panel.healthValue->text,
            std::to_string(health.StatCurrentValue()) + " / " + std::to_string(health.Value()));
  EXPECT_EQ(r.panel.healthValue->color, kNormal);
  // No weapon at all: the bare hands' range; no ranged weapon: none.
  EXPECT_EQ(r.panel.meleeDamageRangeValue->text, std::to_string(r.stats.MinMeleeDamageStat()->Value()) + " - " +
                                                     std::to_string(r.stats.MaxMeleeDamageStat()->Value()));
  EXPECT_EQ(r.panel.rangedDamageRangeValue->text, "0 - 0");
  EXPECT_EQ(r.panel.magicFindValue->color, kNormal);

  // The chosen enemy power level raises magic find without a modifier of the stat.
  r.hero.enemyPowerLevelIndex = 5;
  health.AddModifier(std::make_shared<RPGStatModTotalAdd>(10.0f));
  health.UpdateModifiers();
  // Far more armour than the cap needs: the read-out below stops at 75% and takes the limit
  // colour.
  r.stats.ArmorStat()->SetRealBaseValue(5000);
  r.panel.UpdateStats();
  EXPECT_EQ(r.panel.magicFindValue->color, kModified);
  // The expected text is computed from the stat with its power level bonus, so retuning that bonus
  // does not break the check.
  EXPECT_EQ(r.panel.magicFindValue->text,
            CustomUtils::PercentageString(r.stats.MagicFindStat()->ValueWithBonusFromCurrentEnemyPowerLevel(), "%"));
  EXPECT_EQ(r.panel.healthValue->color, kModified);
  EXPECT_EQ(r.panel.physicalValue->text, CustomUtils::PercentageString(75, "%"));
  EXPECT_EQ(r.panel.physicalValue->color, kLimit);

  EXPECT_TRUE(r.panel.experiencePanel->activeSelf());
  // Reads the maximum from the level itself, so the test holds if the level cap changes.
  r.stats.level->SetLevelValue(r.stats.level->LevelMax());
  r.panel.UpdateStats();
  EXPECT_EQ(r.panel.levelValue->color, kLimit);
  EXPECT_FALSE(r.panel.experiencePanel->activeSelf());
  EXPECT_FALSE(r.panel.nextLevelPanel->activeSelf());
}

TEST(CharacterReadout, FollowsTheHeroWhileHidden) {
  Readout r;
  r.root.SetActive(false);
  Health& health = *r.stats.HealthStat();
  // No UpdateStats follows, so a panel that refreshed only while visible would still show the old
  // health.
  health.SetStatCurrentValue(3);
  EXPECT_EQ(r.panel.healthValue->text, "3 / " + std::to_string(health.Value()));
  r.stats.level->SetCurrentExp(r.stats.level->ExpRequire() + 7);  // a level up
  // Guards the next check: without a real level up, an unchanged text of 1 would match too.
  ASSERT_GT(r.stats.level->Level(), 1);
  EXPECT_EQ(r.panel.levelValue->text, std::to_string(r.stats.level->Level()));
}

}  // namespace
}  // namespace game
