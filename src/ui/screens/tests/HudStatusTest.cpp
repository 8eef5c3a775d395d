// The hero's status text, level badge, combat icon and effect icons, driven by the hero's own
// vitals and events and stepped with a fixed frame time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/CustomEffect.h"
#include "combat/WardenCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/TomeLocalization.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "stats/PlayerStats.h"
#include "stats/StatEventArgs.h"
#include "stats/tests/StatTestScene.h"
#include "ui/screens/hud/HudStatusScripts.h"

namespace game {
namespace {

// Builds a warden in the stat test scene, attaches one HUD script per test to bare labels or
// slots, and raises the hero's own events by hand, so no fight has to be played out. The scripts
// react inside the raised event, and the tests read their texts and active flags straight after
// it. Frames are stepped for two reasons: to let a new script start up, and to let a text's time
// run out.
constexpr float kFrame = 0.1f;

// An effect that does nothing but sit on its character.
class StillEffect : public CustomEffect {
 public:
  using CustomEffect::CustomEffect;
  void DoEffect() override {}
};

// The order of the members matters: the scene makes the hero, and the hero's stats supply the
// health reference.
struct Status {
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  Health& health = *hero.Stats()->HealthStat();

  engine::Ref<engine::ui::Text> Label(const std::string& name) {
    return &scene.rt.CreateObject(name).AddComponent<engine::ui::Text>();
  }
  void Seconds(float s) { scene.rt.StepSeconds(s, kFrame); }
};

TEST(StatusText, ANewerEventReplacesTheTextAndItVanishesASecondAfterTheLast) {
  Status s;
  UIStatusText& status = s.scene.rt.CreateObject("StatusText").AddComponent<UIStatusText>();
  status.statusText = s.Label("Text");
  // The script gets its first frame before any event is raised.
  s.Seconds(kFrame);
  s.health.OnAvoidDamage.Raise(&s.health, AvoidDamageEventArgs(nullptr, &s.hero, AvoidType::Dodge));
  EXPECT_EQ(status.statusText->text, TomeLocalization::GetTranslationText("general__dodge"));
  EXPECT_EQ(status.statusText->color, engine::Color::white());
  s.Seconds(0.5f);
  s.health.OnDamageReceived.Raise(
      &s.health, DamageReceivedEventArgs(nullptr, 12, 1.0f, 1.0f, true, false, false, AttackType::MELEE_ATTACK));
  EXPECT_EQ(status.statusText->text, "12");
  s.Seconds(0.8f);  // 1.3 s after the dodge, 0.8 s after the hit
  EXPECT_EQ(status.statusText->text, "12");
  // 1.1 s after the hit, so its second is over and the text is emptied.
  s.Seconds(0.3f);
  EXPECT_EQ(status.statusText->text, "");

  // Energy in yellow with its sign; healing without event data (regeneration) is no event.
  s.hero.Stats()->EnergyStat()->OnEnergyRegained.Raise(s.hero.Stats()->EnergyStat(), EnergyRegainedEventArgs(15));
  EXPECT_EQ(status.statusText->text, "+15");
  EXPECT_EQ(status.statusText->color, engine::Color::yellow());
  // The text written just before has to survive this event; a handler that took it for healing
  // would replace "+15".
  s.health.OnHealingReceived.Raise(&s.health, nullptr);
  EXPECT_EQ(status.statusText->text, "+15");

  // While the text is hidden nothing is written or remembered.
  status.statusText->sceneObject().SetActive(false);
  const float last = status.lastUpdatedTime;
  s.health.OnAvoidDamage.Raise(&s.health, AvoidDamageEventArgs(nullptr, &s.hero, AvoidType::Block));
  // The unchanged time shows that the event was dropped altogether; the text alone would not tell
  // that.
  EXPECT_EQ(status.lastUpdatedTime, last);
  EXPECT_EQ(status.statusText->text, "+15");
}

TEST(LevelBadge, TheLevelUpNoticeWaitsForTheEndOfCombat) {
  Status s;
  UILevelTextIncrease& badge = s.scene.rt.CreateObject("Badge").AddComponent<UILevelTextIncrease>();
  badge.levelText = s.Label("Level");
  badge.levelUpText = s.Label("LevelUp");
  badge.statusText = s.Label("Status");
  s.Seconds(kFrame);
  EXPECT_EQ(badge.levelText->text, "1");
  s.hero.SetInCombat(true);
  // The level goes from 1 to 2 and the badge follows within the call; while the notice is up, the
  // status label is switched off.
  s.hero.Stats()->LevelUp();  // in combat: shown at once
  EXPECT_EQ(badge.levelText->text, "2");
  EXPECT_TRUE(badge.levelUpText->sceneObject().activeSelf());
  EXPECT_FALSE(badge.statusText->sceneObject().activeSelf());
  s.hero.OnCombatStateChange.Raise(&s.hero);  // still in combat: hidden until it ends
  EXPECT_FALSE(badge.levelUpText->sceneObject().activeSelf());
  // The event carries nothing but the hero, and the badge reads this flag when it arrives, so the
  // flag has to change before the event is raised.
  s.hero.inCombat = false;
  s.hero.OnCombatStateChange.Raise(&s.hero);
  // Once combat is over the notice depends on unspent points, so the expectation is taken from the
  // stats and not fixed to a number.
  EXPECT_EQ(badge.levelUpText->sceneObject().activeSelf(), s.hero.Stats()->pointsToSpent > 0);
}

TEST(EffectIcons, AnEnemyShowsItsVisibleEffectsPackedAndTheHeroAllOfThem) {
  Status s;
  EnemyCharacter& orc = s.scene.AddEnemy("Orc", 100);
  const auto effect = [&](CustomCharacter& on, bool visible) {
    auto e = std::make_shared<StillEffect>(nullptr, nullptr, &on, AttackDamageType::PHYSICAL);
    e->visible = visible;
    on.AddEffect(e);
  };
  // The hidden effect goes on first on purpose: without packing, the enemy's visible ones would
  // land in slots 1 and 2. The casts give the list one element type, as the two pointers differ.
  for (CustomCharacter* c : {static_cast<CustomCharacter*>(&orc), static_cast<CustomCharacter*>(&s.hero)}) {
    effect(*c, false);
    effect(*c, true);
    effect(*c, true);
  }
  const auto strip = [&](UIEffects& row, CustomCharacter& of) {
    row.character = &of;
    // Four slots for three effects, so at least one must be switched off even in the hero's row.
    for (int i = 0; i < 4; ++i) {
      engine::SceneObject& slot = s.scene.rt.CreateObject("Slot" + std::to_string(i));
      slot.AddComponent<engine::ui::Image>();
      row.effectsArray.emplace_back(&slot.AddComponent<UIEffect>());
    }
  };
  UIEffects& enemyRow = s.scene.rt.CreateObject("EnemyEffects").AddComponent<UIEffects>();
  strip(enemyRow, orc);
  UIPlayerEffects& heroRow = s.scene.rt.CreateObject("HeroEffects").AddComponent<UIPlayerEffects>();
  strip(heroRow, s.hero);
  s.Seconds(kFrame);
  // Counts the slots that are switched on, wherever they are in the row; the packing needs its own
  // checks below.
  const auto shown = [](const UIEffects& row) {
    int n = 0;
    for (const auto& slot : row.effectsArray) n += slot->sceneObject().activeSelf() ? 1 : 0;
    return n;
  };
  // Two of the enemy's three effects are visible, and they fill slots 0 and 1 with no gap for the
  // hidden one.
  EXPECT_EQ(shown(enemyRow), 2);
  EXPECT_TRUE(enemyRow.effectsArray[0]->sceneObject().activeSelf());
  EXPECT_TRUE(enemyRow.effectsArray[1]->sceneObject().activeSelf());
  // The hero's row ignores the visible flag, so the hidden effect gets a slot too.
  EXPECT_EQ(shown(heroRow), 3);
}

}  // namespace
}  // namespace game
