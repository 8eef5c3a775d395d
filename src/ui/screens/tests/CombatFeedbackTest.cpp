// Feedback on characters through the engine: the damage numbers an enemy receives and its health
// bar, driven by the enemy's own health vital and stepped with a fixed frame time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/WardenCharacter.h"
#include "engine/animation/Animator.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyStats.h"
#include "stats/Health.h"
#include "stats/StatEventArgs.h"
#include "stats/tests/StatTestScene.h"
#include "ui/screens/combat/UIDamagePopUp.h"
#include "ui/screens/combat/UIHealthBar.h"

namespace game {
namespace {

// Raises damage events and writes health values on one enemy in a live test scene, then reads what
// the pop-up and the health bar made of them. Feedback supplies the hero, the enemy and the frame
// stepping, and Bar adds a wired health bar on top. The pop-up tests raise the health vital's
// damage event directly, while the bar tests go through SetStatCurrentValue. Table cases build a
// fresh scene each, so no merge window or shown bar carries over from one to the next.
constexpr float kFrame = 0.05f;

// Members initialise in the order declared: the scene has to come first, because the references
// below it point at objects it creates.
struct Feedback {
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  EnemyCharacter& orc = scene.AddEnemy("Orc", 100);
  Health& health = *orc.Stats()->HealthStat();

  engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = scene.rt.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    return o;
  }
  // The number two levels below the character, as the game's canvas holds it.
  UIDamagePopUp& PopUp() {
    // The test never assigns the pop-up's text or animator, so the pop-up finds them itself; both
    // are added before it to be present whenever it looks.
    engine::SceneObject& text = Child(Child(orc.sceneObject(), "Canvas"), "DamageText");
    text.AddComponent<engine::ui::Text>();
    text.AddComponent<engine::Animator>();
    return text.AddComponent<UIDamagePopUp>();
  }
  // Raises the event only and does not set the vital's value itself. The rolled multiplier fills
  // two consecutive arguments of the event.
  void Hit(std::int32_t damage, float rolledCritical, AttackType type = AttackType::MELEE_ATTACK, bool strong = false) {
    health.OnDamageReceived.Raise(&health, DamageReceivedEventArgs(&hero, damage, rolledCritical, rolledCritical, true,
                                                                   false, strong, type));
  }
  // Time advances in steps of 0.05 s, so a gap of 0.2 s is four frames and 0.25 s is five.
  void Seconds(float seconds) { scene.rt.StepSeconds(seconds, kFrame); }
  // Names come in call order. A merged hit fires no trigger, so the length of the list is the
  // count of numbers started.
  static std::vector<std::string> Triggers(const UIDamagePopUp& p) {
    std::vector<std::string> names;
    for (const auto& call : p.animator->triggerLog()) names.push_back(call.name);
    return names;
  }
};

// 40 and 15 merge to 55 and keep the higher tier: 2.0 then 1.0 still reads "55!!". The trigger
// stays that of the first hit, even when the second is the critical one. Gaps of 0.25 s merge and
// 0.4 s does not, so the window ends between them.
TEST(DamagePopUp, HitsWithinTheWindowAddUpWithTheHigherCriticalTier) {
  struct Case {
    const char* name;
    float firstCritical, secondCritical, gap;
    std::string shown;
    std::vector<std::string> triggers;
  };
  const Case cases[] = {
      {"a critical then a normal hit 0.2 s later", 2.0f, 1.0f, 0.2f, "55!!", {"Crit"}},
      {"a normal then a critical hit", 1.0f, 2.5f, 0.2f, "55!!!", {"Hit"}},
      {"two normal hits", 1.0f, 1.0f, 0.25f, "55", {"Hit"}},
      {"past the window: a new number", 2.0f, 1.0f, 0.4f, "15", {"Crit", "Hit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feedback f;
    UIDamagePopUp& popUp = f.PopUp();
    f.Seconds(0.1f);
    f.Hit(40, c.firstCritical);
    f.Seconds(c.gap);
    f.Hit(15, c.secondCritical);
    popUp.SetDamageText();  // as the number's animation writes it
    EXPECT_EQ(popUp.damageText->text, c.shown);
    EXPECT_EQ(Feedback::Triggers(popUp), c.triggers);
  }
}

// The multiplier chooses the marks and leaves the amount alone: 40 at 2.0 reads "40!!", not 80.
// Each multiplier gets its own scene, as a second hit could merge into the first.
TEST(DamagePopUp, CriticalMarksFollowTheRolledMultiplier) {
  for (const auto& [multiplier, marks] : {std::pair{2.5f, "!!!"}, std::pair{2.0f, "!!"}, std::pair{1.5f, "!"},
                                          std::pair{1.0f, ""}}) {
    SCOPED_TRACE(multiplier);
    Feedback f;
    UIDamagePopUp& popUp = f.PopUp();
    f.Seconds(0.1f);
    f.Hit(40, multiplier);
    EXPECT_EQ(popUp.damageText->text, "");  // the animation writes it
    popUp.SetDamageText();
    EXPECT_EQ(popUp.damageText->text, std::string("40") + marks);
  }
}

// Timeline: ticks at 0.1 s and 0.6 s, the blow at 0.7 s, a last tick at 0.8 s. The first three
// start a number each, hence three triggers; the fourth joins the blow, 20 + 5 = 25.
TEST(DamagePopUp, DamageOverTimeStartsNumbersButNeverOpensTheWindow) {
  Feedback f;
  UIDamagePopUp& popUp = f.PopUp();
  f.Seconds(0.1f);
  f.Hit(5, 1.0f, AttackType::DAMAGE_OVER_TIME);
  f.Seconds(0.5f);
  f.Hit(5, 1.0f, AttackType::DAMAGE_OVER_TIME);
  // A blow right after a tick is a number of its own: the tick opened no window.
  f.Seconds(0.1f);
  f.Hit(20, 1.0f, AttackType::MELEE_ATTACK, true);
  popUp.SetDamageText();
  EXPECT_EQ(popUp.damageText->text, "20");
  EXPECT_EQ(popUp.damageText->color, UIDamagePopUp::kStrongColor);
  EXPECT_EQ(Feedback::Triggers(popUp), (std::vector<std::string>{"Hit", "Hit", "Hit"}));
  // A tick inside that blow's window merges into it with its marks.
  f.Seconds(0.1f);
  f.Hit(5, 1.0f, AttackType::DAMAGE_OVER_TIME);
  // No frame and no SetDamageText call lies between the hit and this check: a merge rewrites a
  // text that is already showing, unlike a first hit, which waits for the animation.
  EXPECT_EQ(popUp.damageText->text, "25");
}

// ---- Health bar ----

struct Bar : Feedback {
  // These three are initialised in declaration order, and each is parented to the one before it,
  // so they must not be reordered.
  UIHealthBar& bar;
  engine::ui::RectTransform& frame;
  engine::ui::RectTransform& fill;
  Bar()
      : bar(Child(orc.sceneObject(), "HealthBar").AddComponent<UIHealthBar>()),
        frame(Child(bar.sceneObject(), "Frame").AddComponent<engine::ui::RectTransform>()),
        fill(Child(frame.sceneObject(), "Fill").AddComponent<engine::ui::RectTransform>()) {
    // A width of 100 makes one percent of health one unit of fill, which keeps the expected
    // offsets easy to read.
    frame.SetSize({100.0f, 10.0f});
    bar.barArea = &frame;
    bar.barFill = &fill;
    bar.barFillImage = &fill.sceneObject().AddComponent<engine::ui::Image>();
    bar.canvas = &frame.sceneObject().AddComponent<engine::ui::Canvas>();
    bar.textBarValues = &Child(bar.sceneObject(), "Values").AddComponent<engine::ui::Text>();
    // Stepped only after every reference is assigned, so the bar's first frames find them all.
    Seconds(0.1f);
  }
};

TEST(HealthBar, AnEnemyBarAppearsWhenHitAndStaysAtFullHealth) {
  Bar b;
  EXPECT_FALSE(b.bar.IsBarShown());
  b.health.SetStatCurrentValue(80);
  EXPECT_TRUE(b.bar.IsBarShown());
  EXPECT_EQ(b.bar.textBarValues->text, "80 / 100");
  b.health.SetStatCurrentValue(100);
  EXPECT_TRUE(b.bar.IsBarShown());  // once seen, for the rest of its life
  // Dead: the bar goes, its canvas three seconds later.
  b.orc.isAlive = false;
  // The alive flag is cleared first, so that the enemy already counts as dead when the change to 0
  // arrives.
  b.health.SetStatCurrentValue(0);
  EXPECT_FALSE(b.bar.sceneObject().activeSelf());
  // A copy of the reference, taken while the canvas exists; Get() turns null once the canvas is
  // destroyed. The checks at 2.9 s and 3.2 s bracket the three seconds.
  const engine::Ref<engine::ui::Canvas> canvas = b.bar.canvas;
  b.Seconds(2.9f);
  EXPECT_NE(canvas.Get(), nullptr);
  b.Seconds(0.3f);
  EXPECT_EQ(canvas.Get(), nullptr);
}

// Each threshold belongs to the worse colour: 51 is healthy but 50 wounded, 31 wounded but 30
// critical. The fill's right edge moves with it, so 51 gives -49 and 30 gives -70.
TEST(HealthBar, TheFillChangesColourAtHalfAndAtThreeTenths) {
  struct Case {
    std::int32_t health;
    engine::Color color;
  };
  for (const Case& c : {Case{51, UIHealthBar::kHealthyFill}, Case{50, UIHealthBar::kWoundedFill},
                        Case{31, UIHealthBar::kWoundedFill}, Case{30, UIHealthBar::kCriticalFill}}) {
    SCOPED_TRACE(c.health);
    Bar b;
    b.health.SetStatCurrentValue(c.health);
    EXPECT_EQ(b.bar.barFillImage->color, c.color);
    EXPECT_FLOAT_EQ(b.fill.offsetMax.x, static_cast<float>(c.health) - 100.0f);  // p x 100 - 100
  }
}

TEST(HealthBar, OnlyALivingEnemyCanBeMarked) {
  Bar b;
  b.bar.SetTargetHighlighted(true, true);
  EXPECT_TRUE(b.bar.IsTargetOutlineShown());
  EXPECT_TRUE(b.bar.IsBarShown());  // marked at full health
  ASSERT_TRUE(b.bar.HasTargetOutlineImage());
  EXPECT_EQ(b.bar.TargetOutlineImage()->color, UIHealthBar::TargetOutlineInRangeColor);
  // Unmarked before dying, so that the last check sees a refused mark and not one left over.
  b.bar.SetTargetHighlighted(false, false);
  b.orc.isAlive = false;
  b.bar.SetTargetHighlighted(true, true);
  EXPECT_FALSE(b.bar.IsTargetOutlineShown());
}

// The outline image serves both purposes: its object is active in the friendly colour while
// IsTargetOutlineShown still answers false, since that speaks only of the target mark.
TEST(HealthBar, APetAlwaysShowsTheFriendlyOutline) {
  Bar pet;
  pet.orc.friendly = true;
  pet.bar.SetTargetHighlighted(true, false);
  EXPECT_FALSE(pet.bar.IsTargetOutlineShown());
  EXPECT_TRUE(pet.bar.TargetOutlineImage()->sceneObject().activeSelf());
  EXPECT_EQ(pet.bar.TargetOutlineImage()->color, UIHealthBar::FriendlyTargetOutlineColor);
}

TEST(HealthBar, TheVisibilityRule) {
  struct Case {
    bool enemy, alive, damaged, effect, marked, shown;
  };
  // A living enemy needs one reason to show its bar: damage, an effect or a mark. The last two
  // rows show that a mark does not help a non-enemy, and that no reason helps a dead one.
  const Case cases[] = {
      {true, true, false, false, false, false}, {true, true, true, false, false, true},
      {true, true, false, true, false, true},   {true, true, false, false, true, true},
      {false, true, false, false, true, false}, {true, false, true, true, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UIHealthBar::ShouldShowHealthBar(c.enemy, c.alive, c.damaged, c.effect, c.marked), c.shown);
}

}  // namespace
}  // namespace game
