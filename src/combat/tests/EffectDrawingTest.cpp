// The spells' effects in the drawn top view: the thorns holding their target, the dragon's flame
// and every kind of blast are drawn where they are, over their reach, each in its own colour laid
// translucently over the floor.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "combat/AreaSpellActions.h"
#include "combat/EffectDrawing.h"
#include "combat/ExplosionTrigger.h"
#include "combat/FlameAction.h"
#include "engine/Engine.h"
#include "engine/draw/FrameDrawer.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/DrawnFrame.h"

namespace game::test {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb At(engine::Vec2 p) {
  const std::uint32_t v = engine::DrawnFrame::Current().Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  return {static_cast<int>(v >> 24), static_cast<int>(v >> 16 & 255), static_cast<int>(v >> 8 & 255)};
}

// `colour` laid over `under` by its alpha.
Rgb Over(engine::Color colour, Rgb under) {
  const auto mix = [&](float c, int u) { return static_cast<int>(c * 255.0f * colour.a + static_cast<float>(u) * (1.0f - colour.a)); };
  return {mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b)};
}

::testing::AssertionResult Is(Rgb got, Rgb want) {
  constexpr int kTolerance = 4;
  if (std::abs(got.r - want.r) <= kTolerance && std::abs(got.g - want.g) <= kTolerance && std::abs(got.b - want.b) <= kTolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel " << got.r << "," << got.g << "," << got.b << " is not " << want.r << ","
                                       << want.g << "," << want.b;
}

// A blast as the content makes one: a trigger sphere of its reach with the blast's script.
template <class Blast>
void AddBlast(engine::SceneObject& o, float reach) {
  o.AddComponent<engine::SphereCollider>(reach).SetIsTrigger(true);
  o.AddComponent<Blast>();
}

TEST(EffectDrawing, EachSpellEffectIsDrawnOverItsReachInItsOwnColour) {
  engine::Runtime rt;
  engine::Screen::Current().width = 640;
  engine::Screen::Current().height = 360;
  engine::SceneObject& camera = rt.CreateObject("Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<engine::Camera>().transform().SetEulerAngles({45, 0, 0});
  engine::draw::FrameDrawer::Current().Enable();
  const struct {
    const char* name;
    std::function<void(engine::SceneObject&)> make;
    engine::Color colour;
    float reach;  // in world units
  } effects[] = {
      {"thorns", [](engine::SceneObject& o) { o.AddComponent<GraspOfThornsEffect>(); }, effect_drawing::kThorns, 0.7f},
      {"flame", [](engine::SceneObject& o) { o.AddComponent<FlameThrowerScript>(); }, effect_drawing::kFlame, 1.6f},
      {"fire arrow's blast", [](engine::SceneObject& o) { AddBlast<ExplosionTrigger>(o, 2.5f); }, effect_drawing::kExplosion, 2.5f},
      {"corpse blast", [](engine::SceneObject& o) { AddBlast<CorpseExplosionTrigger>(o, 3.0f); }, effect_drawing::kExplosion, 3.0f},
      {"bomber's blast", [](engine::SceneObject& o) { AddBlast<SelfDestructTrigger>(o, 2.0f); }, effect_drawing::kExplosion, 2.0f},
  };
  float x = -16.0f;
  std::vector<engine::Vec3> places;
  for (const auto& effect : effects) {
    engine::SceneObject& o = rt.CreateObject(effect.name);
    const engine::Vec3 at{x, 0, 0};
    o.transform().SetPosition(at);
    effect.make(o);
    places.push_back(at);
    x += 8.0f;
  }
  rt.Step(0.02f);
  engine::draw::FrameDrawer::Current().DrawNow();
  const engine::draw::TopView& view = engine::draw::FrameDrawer::Current().topView();
  ASSERT_TRUE(view.shown);
  // The floor far from every effect.
  const Rgb floor = At(view.ToPixel({0, 0, 12}));
  for (std::size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(effects[i].name);
    const engine::Vec3 at = places[i];
    const float reach = effects[i].reach;
    const Rgb want = Over(effects[i].colour, floor);
    EXPECT_TRUE(Is(At(view.ToPixel(at)), want)) << "at its centre";
    EXPECT_TRUE(Is(At(view.ToPixel(at + engine::Vec3{reach * 0.85f, 0, 0})), want)) << "near the edge of its reach";
    EXPECT_TRUE(Is(At(view.ToPixel(at + engine::Vec3{0, 0, reach * 1.25f})), floor)) << "beyond its reach";
  }
  // Each kind tells itself from the others.
  EXPECT_FALSE(Is(Over(effect_drawing::kThorns, floor), Over(effect_drawing::kFlame, floor)));
  EXPECT_FALSE(Is(Over(effect_drawing::kFlame, floor), Over(effect_drawing::kExplosion, floor)));
}

}  // namespace
}  // namespace game::test
