// The hit-direction arcs through the engine: a hero with his camera, enemies placed around him,
// blows raised by the hero's health vital, frames stepped with a fixed time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/WardenCharacter.h"
#include "engine/render/Camera.h"
#include "enemies/EnemyCharacter.h"
#include "session/GameManager.h"
#include "stats/Health.h"
#include "stats/StatEventArgs.h"
#include "stats/tests/StatTestScene.h"
#include "ui/framework/UIKitHelpers.h"
#include "ui/screens/combat/HitDirectionIndicator.h"

namespace game {
namespace {

constexpr float kFrame = 0.05f;
using Indicator = HitDirectionIndicator;

struct Arcs {
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  engine::Camera* camera = nullptr;
  Indicator* indicator = nullptr;
  engine::ui::RectTransform* area = nullptr;

  Arcs() {
    // The camera behind the hero, who stands at the origin facing east (+z).
    engine::SceneObject& rig = scene.rt.CreateObject("Camera");
    rig.transform().SetPosition({0, 2, -4});
    rig.transform().SetRotation(engine::Quat::Euler(10, 0, 0));
    camera = &rig.AddComponent<engine::Camera>();
    hero.cameraBack = &rig;
    engine::SceneObject& hud = scene.rt.CreateObject("HUD");
    hud.AddComponent<engine::ui::Canvas>();
    hud.AddComponent<engine::ui::RectTransform>().SetSize({1920, 1080});
    engine::SceneObject& layer = scene.rt.CreateObject("HitDirectionIndicator");
    layer.transform().SetParent(&hud.transform(), false);
    area = &AddStretchedRect(layer);
    indicator = &layer.AddComponent<Indicator>();
    GameManager::UnpauseGame();
    Frames(1);
  }
  void Frames(int n) { scene.rt.StepFrames(n, kFrame); }
  EnemyCharacter& EnemyAt(engine::Vec3 at, const std::string& name = "Orc") {
    EnemyCharacter& enemy = scene.AddEnemy(name, 100);
    enemy.transform().SetPosition(at);
    return enemy;
  }
  void Hit(EnemyCharacter& by, std::int32_t damage, AttackType type = AttackType::MELEE_ATTACK) {
    Health& health = *hero.Stats()->HealthStat();
    health.OnDamageReceived.Raise(&health, DamageReceivedEventArgs(&by, damage, 1.0f, 1.0f, true, false, false, type));
  }
  int ActiveSlots() const {
    int n = 0;
    for (const auto& slot : indicator->slots) n += slot.active ? 1 : 0;
    return n;
  }
  engine::Vec2 HeroPoint() const {
    const engine::Vec3 screen = camera->WorldToScreenPoint(hero.transform().position() + engine::Vec3{0, 1, 0});
    engine::Vec2 local{};
    engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, {screen.x, screen.y}, nullptr, local);
    return local;
  }
  static engine::Vec2 ArcPoint(const Indicator::Slot& slot) {
    return slot.image->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
  }
};

TEST(HitDirection, AnUnseenEnemyHittingFromTheRightPutsTheArcOnTheRight) {
  Arcs a;
  EnemyCharacter& enemy = a.EnemyAt({6, 0, 0});  // to the hero's right, outside the view
  a.Hit(enemy, 1);
  a.Frames(1);
  ASSERT_EQ(a.ActiveSlots(), 1);
  const Indicator::Slot& slot = a.indicator->slots[0];
  EXPECT_TRUE(slot.image->enabled());
  EXPECT_TRUE(a.indicator->OwnCanvasEnabled());
  const engine::Vec2 offset = Arcs::ArcPoint(slot) - a.HeroPoint();
  EXPECT_NEAR(offset.x, 130.0f, 0.01f);
  EXPECT_NEAR(offset.y, 0.0f, 0.01f);
  EXPECT_NEAR(Indicator::ArcRotation(90.0f), -90.0f, 1e-3f);  // a quarter turn clockwise
  // A tiny blow still draws at 0.6 and a little more: 2 x damage / maximum health on top.
  const float maxHealth = static_cast<float>(a.hero.Stats()->HealthStat()->MaxHealth());
  EXPECT_FLOAT_EQ(slot.strength, 0.6f + 2.0f / maxHealth);
}

TEST(HitDirection, SeenEnemiesPetsTicksAndEmptyBlowsShowNothing) {
  struct Case {
    const char* name;
    engine::Vec3 at;
    bool pet;
    AttackType type;
    std::int32_t damage;
  };
  const Case cases[] = {
      {"an enemy in view", {0, 0, 6}, false, AttackType::MELEE_ATTACK, 10},
      {"a pet", {6, 0, 0}, true, AttackType::MELEE_ATTACK, 10},
      {"damage over time", {6, 0, 0}, false, AttackType::DAMAGE_OVER_TIME, 10},
      {"no damage", {6, 0, 0}, false, AttackType::MELEE_ATTACK, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arcs a;
    EnemyCharacter& enemy = a.EnemyAt(c.at);
    enemy.friendly = c.pet;
    a.Hit(enemy, c.damage, c.type);
    a.Frames(1);
    EXPECT_EQ(a.ActiveSlots(), 0);
    EXPECT_FALSE(a.indicator->OwnCanvasEnabled());
  }
}

TEST(HitDirection, ArcsHideWhilePausedAndEndAfterTheirLife) {
  Arcs a;
  EnemyCharacter& enemy = a.EnemyAt({-6, 0, 0});
  a.Hit(enemy, 1000);  // a heavy blow: full strength
  a.Frames(1);
  EXPECT_FLOAT_EQ(a.indicator->slots[0].strength, 1.0f);
  GameManager::PauseGame();
  a.Frames(40);  // game time stands still
  EXPECT_FALSE(a.indicator->slots[0].image->enabled());
  EXPECT_EQ(a.ActiveSlots(), 1);
  GameManager::UnpauseGame();
  a.Frames(1);
  EXPECT_TRUE(a.indicator->slots[0].image->enabled());
  EXPECT_LT(Arcs::ArcPoint(a.indicator->slots[0]).x, a.HeroPoint().x);  // from the left
  a.scene.rt.StepSeconds(1.5f, kFrame);
  EXPECT_EQ(a.ActiveSlots(), 0);
  EXPECT_FALSE(a.indicator->OwnCanvasEnabled());
}

TEST(HitDirection, AFifthUnseenAttackerTakesTheOldestArc) {
  Arcs a;
  EnemyCharacter* enemies[5];
  for (int i = 0; i < 5; ++i) enemies[i] = &a.EnemyAt({6.0f + static_cast<float>(i), 0, 0}, "Orc" + std::to_string(i));
  for (int i = 0; i < 4; ++i) {
    a.Hit(*enemies[i], 5);
    a.Frames(2);
  }
  a.Hit(*enemies[0], 5);  // a repeated blow restarts its own arc
  a.Frames(1);
  a.Hit(*enemies[4], 5);
  EXPECT_EQ(a.ActiveSlots(), 4);
  EXPECT_EQ(a.indicator->slots[1].enemy.Get(), enemies[4]);  // the second was the oldest by then
  EXPECT_EQ(a.indicator->slots[0].enemy.Get(), enemies[0]);
}

TEST(HitDirection, TheGeometryOfTheEllipseAndTheArc) {
  // From straight behind the camera's view: 65 below the hero, upside down.
  const float behind = Indicator::AttackerYaw({0, 0, 1}, {0, 0, -3});
  EXPECT_NEAR(std::fabs(behind), 180.0f, 1e-3f);
  const engine::Vec2 below = Indicator::EllipsePoint({10, 20}, behind);
  EXPECT_NEAR(below.x, 10.0f, 1e-3f);
  EXPECT_NEAR(below.y, 20.0f - 65.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(Indicator::ArcRotation(behind)), 180.0f, 1e-3f);
  EXPECT_NEAR(Indicator::AttackerYaw({0, 0, 1}, {2, 5, 0}), 90.0f, 1e-3f);  // height does not count
  EXPECT_EQ(Indicator::AttackerYaw({0, 1, 0}, {1, 0, 0}), 0.0f);            // no flat forward
  EXPECT_TRUE(Indicator::IsOnScreen({0.5f, 0.5f, 1.0f}));
  EXPECT_FALSE(Indicator::IsOnScreen({0.5f, 0.5f, -1.0f}));
  // The arc: opaque along the middle of its band at the top, clear in the corners below.
  const engine::Texture2DPtr arc = Indicator::BuildArcTexture(160, 64, 60);
  EXPECT_GT(arc->GetPixel(80, 54).a, 0.9f);
  EXPECT_EQ(arc->GetPixel(0, 0).a, 0.0f);
  EXPECT_EQ(arc->GetPixel(159, 0).a, 0.0f);
  EXPECT_EQ(arc->GetPixel(80, 10).a, 0.0f);  // inside the ring
}

TEST(HitDirection, NearTheEdgeTheArcKeepsItsMargin) {
  Arcs a;
  a.area->offsetMax = {-1700, 0};  // a narrow layer: the hero's point is near its right edge
  EnemyCharacter& enemy = a.EnemyAt({6, 0, 0});
  a.Hit(enemy, 5);
  a.Frames(1);
  ASSERT_EQ(a.ActiveSlots(), 1);
  const float halfWidth = a.area->rectSize().x * 0.5f;
  EXPECT_LE(Arcs::ArcPoint(a.indicator->slots[0]).x, halfWidth - Indicator::RECT_MARGIN + 1e-3f);
}

}  // namespace
}  // namespace game
